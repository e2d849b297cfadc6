#include "edocuments/incoming/dispatch_references.h"

#include "core/numbers/numbers.h"
#include "core/text/text.h"
#include "platform/sql/value.h"

namespace kavrel {
namespace {

template <class Key>
int placeOf(const TIrsRecList& list, const Key& key, Key TIrsRec::*member) {
    const auto found = std::ranges::find(list, key, member);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

int TIrsRecList::IndexOf(int itemNo) const { return placeOf(*this, itemNo, &TIrsRec::fItemNo); }

int TIrsRecList::IndexOf(const QString& documentNo) const {
    return documentNo.isEmpty() ? -1 : placeOf(*this, documentNo, &TIrsRec::fDocumnetNo);
}

TIrsRecList ParseIrsRecList(const QString& text) {
    TIrsRecList list;
    TIrsRec reference;
    for (const QString& record : SplitDelimited(';', text.trimmed())) {
        // A document number may hold blanks: only the colons part a record.
        const QStringList parts = record.split(':');
        if (parts.isEmpty())
            continue;
        reference.fDocumnetNo = parts[0];
        if (parts.size() > 1)
            reference.fItemNo = Value(parts[1]).toInt();
        if (parts.size() > 2)
            reference.fQuantity = StrToFloatLocale(parts[2]);
        if (parts.size() > 3)
            reference.fReceiptID = Value(parts[3]).toInt();
        reference.fReceiptNo = parts.value(4, reference.fReceiptNo);
        list.push_back(reference);
    }
    return list;
}

} // namespace kavrel
