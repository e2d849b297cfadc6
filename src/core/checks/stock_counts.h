#pragma once

namespace kavrel {

class DataSet;

enum class DocumentAction { Change = 0, Delete = 1, Save = 2 };

/// An approved stock count freezes the documents before it. Warns and aborts when one, made at or after the document,
/// covers one of its stocks in the same warehouse, and STOCKCOUNTLOOK locks this action for the kind.
/// Saving checks the edited lines, the others the saved lines. A line whose number and quantity `unchangedRows` holds
/// (as ROOTRECEIPTITEMNO and QUANTITY) passes. Any of the three may be null.
void zuqSayimVarmi(int zuqRoot, DocumentAction Islem, DataSet& header, DataSet* savedLines, DataSet* editedLines,
                   DataSet* unchangedRows);

} // namespace kavrel
