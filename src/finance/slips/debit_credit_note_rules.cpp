// What the save of a debit-credit note moves, whoever saves it: each line that names an account debits or credits it.

#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/debit_credit_lines.h"
#include "platform/data/dataset.h"
#include "posting/engine/movement_types.h"

namespace kavrel {
namespace {

constexpr int DebitCreditNote = 414;

/// A cancelled note moves nothing.
void postNote(const TRootRecord& written, const DocumentInSave& note) {
    if (note.header.has("STATUS") && note.header["STATUS"].AsInteger() == StatusCancelled)
        return;
    TRootRecord document = written;
    document.RootNo = document.RootNo.left(30);
    DebitCreditLines::post(document, note.lines, "ACT", movement::Note);
}

/// The header sums its lines as the screen sums them, whoever wrote the draft, and its document number is its number.
const KindRulesRegistration notes{
    {.kinds = {DebitCreditNote},
     .documentNoFromNumber = true,
     .makesVoucher = voucherOfItsScreen, // its screen makes it once the save has committed
     .complete = [](const DocumentInSave& note) { DebitCreditLines::sum(note.header, note.lines); },
     .posts = postNote}};

} // namespace
} // namespace kavrel
