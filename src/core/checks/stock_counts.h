#pragma once

#include "platform/sql/value.h"

#include <optional>

namespace kavrel {

class DataSet;

enum class DocumentAction { Change = 0, Delete = 1, Save = 2 };

/// An approved stock count freezes the documents before it. Warns and aborts when one, made at or after the document,
/// covers one of its stocks in the same warehouse, and STOCKCOUNTLOOK locks this action for the kind.
/// Saving checks the edited lines, the others the saved lines. A line whose number and quantity `unchangedRows` holds
/// (as ROOTRECEIPTITEMNO and QUANTITY) passes. Any of the three may be null.
void zuqSayimVarmi(int zuqRoot, DocumentAction Islem, DataSet& header, DataSet* savedLines, DataSet* editedLines,
                   DataSet* unchangedRows);
/// The text and values of the counts that `zuqSayimVarmi` reads, for `sql::Connection::readAhead`; empty where it
/// reads none.
std::optional<std::pair<QString, Values>> stockCountReading(int zuqRoot, DocumentAction Islem, DataSet& header,
                                                            DataSet* savedLines, DataSet* editedLines,
                                                            DataSet* unchangedRows);

} // namespace kavrel
