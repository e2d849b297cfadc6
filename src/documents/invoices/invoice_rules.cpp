#include "documents/invoices/invoice_rules.h"

#include "core/numbers/currency.h"
#include "platform/data/formats.h"

namespace kavrel {

QString noteStatingRate(const QString& note, const QString& currency, double rate, const QString& localCurrency) {
    const QString mark = " DÖVİZ KURU : ";
    if (currency.isEmpty() || isLocalCurrency(currency) || note.contains(mark))
        return note;
    return currency + mark + formatNumber(rate) + " " + localCurrency + "\r\n" + note;
}

} // namespace kavrel
