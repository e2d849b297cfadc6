#pragma once

#include <QMap>
#include <QString>

#include <vector>

namespace kavrel::schema {

/// One row of a `.rows` file: its texts by column name.
using DataRow = QMap<QString, QString>;
using DataRows = std::vector<DataRow>;

/// The rows of a text in the format that README.md of this folder describes. Errors name `source` and the line.
DataRows parseDataRows(const QString& source, const QString& text);

/// The rows of "<topic>.rows" in this folder, or of all files of the subfolder `topic` in the order of their names.
DataRows readDataRows(const QString& topic);

} // namespace kavrel::schema
