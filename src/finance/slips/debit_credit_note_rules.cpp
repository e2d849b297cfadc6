// What the save of a debit-credit note moves, whoever saves it: each line that names an account debits or credits it.

#include "core/data/conditions.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/debit_credit_lines.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "posting/engine/movement_types.h"

#include <optional>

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

/// The description that the screen gives a new line: its document type's, else the company's for notes.
QString defaultDescription(const DataSet& header) {
    const int type = header.has("RECEIPTTYPE") ? header["RECEIPTTYPE"].AsInteger() : 0;
    const QString ofType =
        type == 0
            ? QString()
            : db().scalar("SELECT DEFAULTDESC FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                          type)
                  .toString();
    return ofType.isEmpty() ? GetSysParam("DEFAULTACIKLAMA_414") : ofType;
}

/// A line that code writes without what the screen gives a new line gets it: its due date, its currency and amounts
/// in it, and the default description.
void completeLines(const DocumentInSave& note) {
    DebitCreditLines::completeDrafted(note.header, note.lines, "ACT");
    std::optional<QString> described;
    note.lines.forEach([&] {
        if (!note.lines["DESCRIPTION"].IsNull())
            return;
        if (!described)
            described = defaultDescription(note.header);
        note.lines.Edit();
        note.lines["DESCRIPTION"] = *described;
        note.lines.Post();
    });
}

/// The header sums its lines as the screen sums them, whoever wrote the draft, and its document number is its number.
const KindRulesRegistration notes{
    {.kinds = {DebitCreditNote},
     .documentNoFromNumber = true,
     .makesVoucher = voucherOfItsScreen, // its screen makes it once the save has committed
     .completeLines = completeLines,
     .complete = [](const DocumentInSave& note) { DebitCreditLines::sum(note.header, note.lines); },
     .posts = postNote}};

} // namespace
} // namespace kavrel
