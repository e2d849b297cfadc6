#include "documents/slips/drafted_slip.h"

#include "core/messages/dialogs.h"
#include "documents/saving/document_save.h"
#include "forms/base/record_names.h"
#include "platform/data/query.h"

namespace kavrel {

DocumentDraft DraftedSlip::draft() {
    const bool changing = qryMaster.State() == dsEdit && masterKey().AsInteger() > 0;
    DocumentDraft document{.kind = draftKind(),
                           .id = changing ? masterKey().AsInteger() : 0,
                           .newKey = changing ? 0 : drawnKeyOfNewRecord(),
                           .formCode = Tag,
                           .table = GetOrgTblName(MasterTblName)};
    draftRecordOf(*this, document);
    return document;
}

void DraftedSlip::store() {
    QStringList notices;
    try {
        storeThrough([&] {
            DocumentDraft document = draft();
            const SavedDocument saved = saveDocument(std::move(document));
            notices = saved.notices;
            writeWithStoredKey(saved.id, saved.number);
            // The screen keeps the header and the lines as the save stored them, with their numbers and amounts.
            StoredRecord stored{.key = saved.id, .header = saved.header.columns()};
            stored.rows.emplace_back(&qryDetail, std::vector<TupQuery::StoredRow>{});
            stored.writtenBySave.emplace_back(&qryDetail, saved.lines);
            return stored;
        });
    } catch (const SaveRefused& refusal) {
        // Told as the screens tell a refusal, once nothing of the save is left.
        MessageAbort(refusal.message());
    }
    for (const QString& notice : notices)
        MsgUyar(notice);
}

} // namespace kavrel
