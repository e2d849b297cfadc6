// How an accounting voucher is numbered, what its header sums, and what its delete keeps of it, whoever saves or
// deletes it.

#include "core/data/number_series.h"
#include "core/documents/document_kinds.h"
#include "core/ledger/voucher_backup.h"
#include "core/lists/temp_tables.h"
#include "core/session/session.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/debit_credit_lines.h"
#include "documents/slips/slip_line_defaults.h"
#include "platform/data/dataset.h"
#include "posting/engine/movement_rows.h"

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

/// A line that code writes without a currency is in the company's money, and one without the kind of its document in
/// the e-ledger of no particular kind ("Diğer"), as a new line on the screen is; its amounts in its currency follow
/// from its amounts; and each takes what the slip base gives a new line.
void completeTheLines(const DocumentInSave& document) {
    DataSet& lines = document.lines;
    giveLinesTheHeadersCodeAndProject(document.header, lines);
    lines.forEach([&] {
        const bool ofNoKind = lines.has("EDEFTEROT") && lines["EDEFTEROT"].IsNull();
        if (!ofNoKind && !lines["CURRCODE"].AsString().trimmed().isEmpty())
            return;
        lines.Edit();
        KurDuzelt(session().SystemDoviz, "", lines);
        if (ofNoKind)
            lines["EDEFTEROT"] = "Diğer";
        lines.Post();
    });
    DebitCreditLines::valueInCurrency(lines);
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
                                      .completeLines = completeTheLines,
                                      .complete = sumTheLines,
                                      .withdraw = keepDeleted,
                                      .number = voucherNumber}};

} // namespace
} // namespace kavrel
