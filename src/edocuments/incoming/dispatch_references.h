#pragma once

#include <QString>
#include <vector>

namespace kavrel {

/// A dispatch that a line of an incoming invoice is matched with.
struct TIrsRec {
    QString fDocumnetNo;
    int fItemNo = -1; ///< of the invoice's line
    double fQuantity = 0;
    int fReceiptID = -1; ///< -1 for a dispatch that is not on record
    QString fReceiptNo = {};
};

struct TIrsRecList : std::vector<TIrsRec> {
    // -1 when there is none.
    int IndexOf(int itemNo) const;
    int IndexOf(const QString& documentNo) const;
};

/// Of a line's `SelectedIrsaliyeList`: "number:line:quantity:id:own number;...". What a record leaves out is as in the
/// one before. Raises for a number that is none.
TIrsRecList ParseIrsRecList(const QString& text);

} // namespace kavrel
