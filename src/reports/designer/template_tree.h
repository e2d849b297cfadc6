#pragma once

#include "platform/report/xml_node.h"

#include <QByteArray>

/// A template as the designer edits it: its own elements, with its includes left as they are.
namespace kavrel::designer {

/// Raises with the line when the text is no XML.
report::Node readTree(const QByteArray& xml);
QByteArray writeTree(const report::Node& root);

/// The text of the embedded query, the `Memo` named "frxRaporSql"; made when missing.
report::Node& embeddedQuery(report::Node& root);
/// The version of a template, raised at each save of the designer: "1.1.1." and the number of saves.
void raiseVersion(report::Node& root);

} // namespace kavrel::designer
