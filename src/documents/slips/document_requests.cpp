#include "documents/slips/document_requests.h"

#include "core/screens/form_making.h"
#include "documents/slips/document_slip.h"

namespace kavrel {
namespace {

/// What a new document draws for itself when it is saved.
const QStringList keys{"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO"};

/// The record's columns that the row has and lets be written, in the record's order.
void enter(DataSet& row, const Record& record) {
    for (const auto& [column, value] : record.columns()) {
        Field* field = row.FindField(column);
        if (!field || field->ReadOnly || keys.contains(column))
            continue;
        *field = value;
    }
}

} // namespace

void startDocument(Component& owner, const DocumentRequest& request) {
    const DocumentDraft& draft = request.draft;
    const Owned<> made = Dispatch(request.screen + '_' + QString::number(draft.kind), draft.kind).make(&owner);
    auto& document = roleOf<TfrmFISCLASS>(*made);
    document.AskAboutPriceChange = false;
    document.BTNYeniClick();
    enter(document.qryMaster, draft.header);
    document.masterKey() = 0; // a new document, whose key the save draws

    // The lines are taken as they stand, numbered in their order; the header's totals follow from them.
    DataSet& line = document.tmpDetail;
    const Override loading(document.OnLoadTmp, true);
    for (const Record& given : draft.lines) {
        const int itemNo = line.RecordCount() + 1;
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
}

} // namespace kavrel
