// What the save of a carry-over slip does beside its tables, whoever saves it: each line's opening balance is a
// movement of its card.
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/debit_credit_lines.h"
#include "platform/data/dataset.h"
#include "posting/engine/movement_types.h"

#include <map>

namespace kavrel {
namespace {

constexpr int AccountCarryOver = 415;

/// The ledger of each kind of carry-over, whose card each line names.
const std::map<int, QString> ledgerOf{{AccountCarryOver, "ACT"}, {612, "BANK"}, {711, "CASH"}, {887, "WORKER"}};

const KindRulesRegistration carryOvers{{
    .kinds = {AccountCarryOver, 612, 711, 887},
    // An account's carry-over takes its number as its document number, but in an e-ledger's books (`beforeHeader`);
    // the others' are typed by hand.
    .documentNoFromNumber = false,
    // A line that code writes gets what the screen gives a new line.
    .completeLines =
        [](const DocumentInSave& slip) {
            DebitCreditLines::completeDrafted(slip.header, slip.lines, ledgerOf.at(slip.draft.kind));
        },
    // The header sums its lines, as a draft by code may bring them changed.
    .complete =
        [](const DocumentInSave& slip) {
            slip.header["TRANSTYPE"] = slip.draft.kind;
            DebitCreditLines::sum(slip.header, slip.lines);
        },
    // An account's carry-over without a document number is known by its own, but in an e-ledger's books.
    .beforeHeader =
        [](const DocumentInSave& slip) {
            if (slip.draft.kind == AccountCarryOver && !session().edefterSirketi &&
                slip.header["DOCUMENTNO"].AsString().isEmpty())
                slip.header["DOCUMENTNO"] = slip.header["RECEIPTNO"].value();
        },
    .posts =
        [](const TRootRecord& slip, const DocumentInSave& in) {
            if (in.header["STATUS"].AsInteger() != StatusCancelled)
                DebitCreditLines::post(slip, in.lines, ledgerOf.at(slip.Root), movement::CarryOver);
        },
}};

} // namespace
} // namespace kavrel
