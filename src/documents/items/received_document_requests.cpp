#include "documents/items/received_document_requests.h"

#include "core/data/field_copy.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "documents/items/item_document.h"

namespace kavrel {
namespace {

void enterWhereHas(DataSet& row, const QString& column, const Value& value) {
    if (Field* field = row.FindField(column))
        *field = value;
}

void enterHeader(TfrmFISPARAMIKTARCLASS& form, const ReceivedDocumentDraft& draft) {
    form.headerCard() = draft.account;
    for (const auto& [column, value] : draft.header)
        enterWhereHas(form.qryMaster, column, value);
}

/// Answers the number that the screen gave each line of the draft, in their order.
std::vector<Value> enterLines(TfrmFISPARAMIKTARCLASS& form, const ReceivedDocumentDraft& draft) {
    const Field* headerRate = form.qryMaster.FindField("CURREXC");
    const Value rate = headerRate && !headerRate->IsNull() ? headerRate->value() : Value(1.0);
    DataSet& line = form.tmpDetail;
    std::vector<Value> numbers;
    for (const EnteredColumns& given : draft.lines) {
        line.Append();
        for (const auto& [column, value] : given) {
            Field* field = line.FindField(column);
            if (!field)
                continue;
            *field = column == "CURREXC" && value.isNull() ? rate : value;
            if (draft.typedLineColumns.contains(column))
                form.TmpDetailSatirAlanDegisti(*field);
        }
        line.Post();
        numbers.push_back(FieldValueOrDefault(line, "ITEMNO", Value()));
    }
    if (!draft.linesWaitForDispatches)
        return numbers;
    auto* aside = dynamic_cast<TupMemoryData*>(form.FindComponent("_tmpDetail"));
    if (!aside)
        aside = &form.add<TupMemoryData>("_tmpDetail");
    aside->LoadFromDataSet(form.tmpDetail);
    form.tmpDetail.EmptyTable();
    return numbers;
}

void fill(TfrmFISPARAMIKTARCLASS& form, const ReceivedDocumentDraft& draft) {
    enterHeader(form, draft);
    std::vector<Value> numbers;
    try {
        numbers = enterLines(form, draft);
    } catch (...) {
        if (draft.totalsOnRefusedLine)
            form.BaslikHesapla();
        throw;
    }
    form.BaslikHesapla();
    form.tmpNotes.append({{"NOTES", draft.notes}});
    form.BaslikHesapla();
    if (!draft.dispatchLinks)
        return;
    TupMemoryData& links = form.tmpDeliveryTrans;
    links.EmptyTable();
    for (EnteredColumns link : *draft.dispatchLinks) {
        for (auto& [column, value] : link) {
            const qsizetype line = value.toInt() - 1;
            if (column == "ROOTRECEIPTITEMNO" && line >= 0 && line < qsizetype(numbers.size()) &&
                !numbers[line].isNull())
                value = numbers[line];
        }
        link.emplace_back("ROOTID", form.documentId());
        links.append(link);
    }
}

} // namespace

int openReceivedDocument(Component* owner, const ReceivedDocumentRequest& request) {
    const Owned<> made = Dispatch(request.screen, request.kind).make(owner);
    auto& form = roleOf<TfrmFISPARAMIKTARCLASS>(*made);
    form.eInvWithDespatches.insert(form.eInvWithDespatches.end(), request.dispatches.begin(), request.dispatches.end());
    form.isFromInComingEDoc = true;
    form.BTNKaydet.ModalResult = mrOk;
    if (request.onSaved)
        form.OnRecSave += request.onSaved;
    if (request.storedId > 0) {
        reopenList(form, {"RECEIPTID = :REFID"}, "REFID", request.storedId);
        if (form.qryMasterList.RecordCount() != 1) {
            MsgUyar(request.notFound);
            return -1;
        }
        form.btnDetayAcClick();
        editRecord(form);
        form.ShowModal();
        return request.storedId;
    }
    form.loadingIncomingEDocument(true);
    collectingWarnings([&] {
        form.BTNYeniClick();
        form.IslemsizKayitYok = false;
        form.IslemsizEvrakYok = false;
        fill(form, request.draft());
        // The form names the e-document's PDF, which is kept with it once saved.
        form.Hint = request.pdfFile;
    });
    form.loadingIncomingEDocument(false);
    if (form.ShowModal() != mrOk || form.qryMaster.editing() || form.documentId() <= 0)
        return -1;
    return form.documentId();
}

} // namespace kavrel
