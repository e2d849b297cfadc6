// Starting, changing, deleting and cancelling a document with priced lines.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "documents/items/e_document_port.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/rules/taken_over.h"
#include "documents/saving/document_withdraw.h"
#include "forms/base/form_ports.h"
#include "posting/engine/cost_rows.h"
#include "posting/engine/undo.h"

namespace kavrel {
namespace {

using namespace kind;

/// A stored link table, and how its source is named to the user.
struct Source {
    const DataSet& links;
    const char* words;
};

/// Asks about each source that has given the document lines.
bool goesOnDespite(std::initializer_list<Source> sources, const QString& question) {
    return std::ranges::all_of(sources, [&](const Source& source) {
        return source.links.IsEmpty() || MsgSor(source.words + (" Gelen Satırlar var\r " + question));
    });
}

bool isLockedAsEDocument(TfrmFISPARAMIKTARCLASS& document, int operation) {
    return handlesEDocuments(document) && eDocumentHandling->IsEDocumentLocked(document, operation);
}

} // namespace

void TfrmFISPARAMIKTARCLASS::BTNYeniClick() {
    TfrmFISPARACLASS::BTNYeniClick();
    if (qryMaster.State() != dsInsert)
        return;
    if (handlesEDocuments(*this))
        eDocumentHandling->eIrsaliyeAlanlariniDoldur(*this);
    PaymentTypeAyarla();
}

void TfrmFISPARAMIKTARCLASS::BTNDuzeltClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    if (qryMaster["STATUS"].AsInteger() == StatusCancelled)
        return;
    TRANSDATEVALUE = qryMaster["TRANSDATE"].AsDateTime();
    if (kindHas(KindTrait::MatchesOrdersOnlyUnlinked))
        showMenuItem("miSiparisEsle", qryOrdersTrans.IsEmpty());
    if (!goesOnDespite({{qryPDeliveryTrans, "Üretim Sevkiyatından"},
                        {qryStockTransRecTrans, "Stok Transfer Fişlerinden"},
                        {qryTalepTrans, "Taleplerden"}},
                       "Değiştirmek İstediğinize Eminmisiniz?"))
        return;
    refuseWhenTakenOver(Withdrawal::Change);
    if (!isLockedAsEDocument(*this, RightEdit))
        TfrmFISPARACLASS::BTNDuzeltClick();
}

// Deleting

void TfrmFISPARAMIKTARCLASS::BTNSilClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    if (!goesOnDespite({{qryPDeliveryTrans, "Üretim Sevkiyattan"},
                        {qryOrdersTrans, "Siparişlerden"},
                        {qryStockTransRecTrans, "Stok Transfer Fişlerinden"},
                        {qryTalepTrans, "Taleplerden"}},
                       "Silmek İstediğinize Eminmisiniz?"))
        return;
    refuseWhenTakenOver(Withdrawal::Delete);
    if (!isLockedAsEDocument(*this, RightDelete))
        TfrmFISPARACLASS::BTNSilClick();
}

void TfrmFISPARAMIKTARCLASS::qryMasterBeforeDelete() {
    beforeWithdraw();
    TfrmFISPARACLASS::qryMasterBeforeDelete();
}

void TfrmFISPARAMIKTARCLASS::beforeWithdraw() { withdrawDocument(); }

void TfrmFISPARAMIKTARCLASS::withdrawDocument() {
    if (reservations && consumesReservations())
        reservations->StokReserveSil(Root.Root, documentId());
    if (documentCalendar)
        documentCalendar->DeleteDocSchedulerEvents(Root.Root, documentId(), 0);
    if (vehicleTracking && kindHas(KindTrait::TracksVehicles))
        vehicleTracking->AracTakipKayitSil(qryMaster, Root.Root);
    CostTransDelete(Root.Root, documentId());
}

void TfrmFISPARAMIKTARCLASS::qryMasterAfterDelete() { TfrmFISPARACLASS::qryMasterAfterDelete(); }

// Cancelling

void TfrmFISPARAMIKTARCLASS::miEvrakIptalClick() {
    if (qryMaster.editing())
        return;
    requireRight(Tag, RightCancelDocument);
    DetayKayitAc();
    if (qryMaster.IsEmpty())
        return;
    const int id = documentId();
    if (zuqKayitAcikmi2(true))
        throw Abort();
    const auto release = qScopeGuard([this] { guarded([this] { zuqKayitAcikmi2(false); }); });
    qryMasterReOpen(id);
    if (qryMaster.IsEmpty() || qryMaster["STATUS"].AsInteger() == StatusCancelled)
        return;
    if (FieldValueOrDefault(qryMaster, "ACCCHECK", false).toBool())
        MessageAbort("Bu evrak muhasebeleşmiş.\rÖnce muhasebe fişini siliniz.");
    if (!DonemIslemKontrol())
        MessageAbort("Bu Dönemde İşlem Yapamazsınız.");
    refuseWhenTakenOver(Withdrawal::Cancel);
    if (!BakiyeKapamaKontrol(Root.Root) ||
        !MsgSor("Bu evrak iptal edilecek. Evrak üzerinde birdaha işlem yapamazsınız. \rEminmisiniz?"))
        return;
    const QString reason = ShowInputBox("İptal Nedeni Giriş", "Neden : ").value_or(QString());

    TableLoadAllTemp();
    if (linkedRequests)
        linkedRequests->BagliTalepleriGoster(asRecord());
    reportingFailure(*this, [&] {
        const Override takingBack(OnDelete, true);
        transact("miEvrakIptal", [&] { cancelDocument(reason); });
    });
    qryMasterListReOpen(id);
    qryMasterReOpen(id);
    SetButtons();
}

/// The kind's own refusal, which its save and its withdraw apply too: told before the user begins.
void TfrmFISPARAMIKTARCLASS::refuseWhenTakenOver(Withdrawal action) {
    if (const QString refusal = takenOverRefusal(Root.Root, documentId(), action); !refusal.isEmpty())
        MessageAbort(refusal);
}

void TfrmFISPARAMIKTARCLASS::cancelDocument(const QString& reason) {
    withdrawDocument();
    kavrel::withdrawDocument(
        {.kind = Root.Root, .id = documentId(), .cancels = true, .reason = reason, .formCode = Tag});
}

} // namespace kavrel
