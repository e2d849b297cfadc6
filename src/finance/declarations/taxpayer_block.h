#pragma once

#include <QStringList>

namespace kavrel {

class DataSet;

/// An element with its text, escaped, on a line of its own.
QString declarationElement(const QString& element, const QString& value);

/// The lines of a declaration's general part after its period: the taxpayer, the one responsible, who prepared and who
/// sends it and the certified accountant, from the company's row, ending with "</genel>".
QStringList taxpayerBlock(const DataSet& company);

} // namespace kavrel
