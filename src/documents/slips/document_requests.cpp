#include "documents/slips/document_requests.h"

#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "documents/slips/document_slip.h"
#include "forms/cards/user_fields.h"

namespace kavrel {
namespace {

/// What a new document draws for itself when it is saved.
const QStringList keys{"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO"};

/// The record's columns that the row has and lets be written, in the record's order; `typed` is told of each.
void enter(DataSet& row, const Record& record, const std::function<void(Field&)>& typed = {}) {
    for (const auto& [column, value] : record.columns()) {
        Field* field = row.FindField(column);
        if (!field || field->ReadOnly || keys.contains(column))
            continue;
        *field = value;
        if (typed)
            typed(*field);
    }
}

} // namespace

int startDocument(Component& owner, const DocumentRequest& request) {
    const DocumentDraft& draft = request.draft;
    const QString screen = request.screen + '_' + QString::number(draft.kind);
    const Dispatch call(screen, draft.kind);
    const Owned<> made =
        request.storedBy ? OpenCardFormByKey(&owner, screen, request.storedBy->first, false, request.storedBy->second)
        : request.listsNothing ? call.makePicker(&owner)
                               : call.make(&owner);
    auto& document = roleOf<TfrmFISCLASS>(*made);
    if (request.storedBy && !document.qryMaster.IsEmpty()) {
        document.ShowModal();
        return document.documentId();
    }
    document.AskAboutPriceChange = false;
    document.BTNYeniClick();
    if (request.linesWithoutStock) {
        document.Root.DetayBos = true;
        document.lineCard().Required = false;
    }
    enter(document.qryMaster, draft.header);
    document.masterKey() = 0; // a new document, whose key the save draws
    if (DataSet* own = document.userFields().values(); own && !request.userFields.empty()) {
        if (own->IsEmpty())
            own->Append();
        else if (!own->editing())
            own->Edit();
        enter(*own, request.userFields);
    }

    DataSet& line = document.tmpDetail;
    for (const Record& given : draft.lines) {
        if (request.entersLines) {
            line.Append();
            enter(line, given, [&](Field& field) {
                if (request.typedLineColumns.contains(field.FieldName()))
                    document.TmpDetailSatirAlanDegisti(field);
            });
            line.Post();
            continue;
        }
        // Taken as it stands: nothing is worked out, and the lines are numbered in their order.
        const int itemNo = line.RecordCount() + 1;
        const Override loading(document.OnLoadTmp, true);
        line.Append();
        enter(line, given);
        line["ITEMNO"] = document.DetailItemNo = itemNo;
        line.Post();
    }
    document.BaslikHesapla();
    if (!draft.notes.isEmpty()) {
        document.tmpNotes.Edit();
        document.tmpNotes["NOTES"] = draft.notes;
        document.tmpNotes.Post();
    }
    document.AskAboutPriceChange = request.asksAboutPriceChanges;
    document.ShowModal();
    return document.qryMaster.Active() ? document.documentId() : 0;
}

} // namespace kavrel
