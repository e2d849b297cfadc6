#include "documents/invoices/invoice_rules.h"

#include "core/numbers/currency.h"
#include "documents/saving/document_draft.h"
#include "platform/data/formats.h"

namespace kavrel {

QString noteStatingRate(const QString& note, const Record& header, const QString& localCurrency) {
    const QString mark = " DÖVİZ KURU : ";
    const QString currency = header["CURRCODE"].toString();
    if (currency.isEmpty() || isLocalCurrency(currency) || note.contains(mark))
        return note;
    return currency + mark + formatNumber(header["CURREXC"].toDouble()) + " " + localCurrency + "\r\n" + note;
}

} // namespace kavrel
