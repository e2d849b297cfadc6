#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kavrel {

/// The cells of a worksheet as text, row by row from row 1 and column A; a row may be shorter than others.
using SheetCells = std::vector<QStringList>;

/// Reads the first worksheet of an Excel workbook (.xlsx or .xls) or a comma-, semicolon- or tab-separated text
/// file. A number reads as Excel shows it on a Turkish workstation without a format: "1234,5". Raises with a message
/// for the user when the file is missing or is none of these.
SheetCells readSpreadsheet(const QString& path);

} // namespace kavrel
