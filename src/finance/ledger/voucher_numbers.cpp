// How an accounting voucher is numbered, what its header sums, and what its delete keeps of it, whoever saves or
// deletes it.

#include "core/data/number_series.h"
#include "core/documents/document_kinds.h"
#include "core/ledger/voucher_backup.h"
#include "core/lists/temp_tables.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/saving/kind_rules.h"

namespace kavrel {
namespace {

/// Its type's series or the kind's counter, else the next number of the vouchers ("01" for the first); for a number
/// that another voucher holds, the next one after it.
QString voucherNumber(const QString& taken, const DocumentInSave& document) {
    if (!taken.isEmpty())
        return GetKartLastNo("ACCRECEIPT", "RECEIPTNO", taken);
    const int kind = document.draft.kind;
    QString number = drawSlipNumber(
        document.header,
        {.kind = kind, .formCode = document.draft.formCode > 0 ? document.draft.formCode : kind, .transType = kind});
    if (number.isEmpty())
        number = GetKartLastNo("ACCRECEIPT", "RECEIPTNO");
    return number.isEmpty() ? QString("01") : number;
}

/// The header's DEBIT and CREDIT are its lines' sums, as its screen sums them, whatever the draft brings.
void sumTheLines(const DocumentInSave& document) {
    HizliToplamDataSet(document.header, document.lines, "DEBIT;CREDIT", "DEBIT;CREDIT");
}

/// A deleted voucher is kept among the period's deleted vouchers, from which it can be brought back.
void keepDeleted(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Delete)
        MuhFisYedekle(stored.id);
}

// A voucher's document number is typed by hand, and it moves nothing but its own lines.
const KindRulesRegistration vouchers{{.kinds = {kind::Voucher},
                                      .documentNoFromNumber = false,
                                      .posting = movesNothing,
                                      .complete = sumTheLines,
                                      .withdraw = keepDeleted,
                                      .number = voucherNumber}};

} // namespace
} // namespace kavrel
