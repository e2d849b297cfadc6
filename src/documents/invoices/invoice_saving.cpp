// Saving, changing and deleting an invoice.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/invoices/export_details.h"
#include "documents/invoices/invoice_form.h"
#include "documents/invoices/invoice_payments.h"
#include "documents/invoices/invoice_ports.h"
#include "documents/invoices/invoice_rules.h"
#include "documents/invoices/sale_checks.h"
#include "documents/items/item_ports.h"
#include "documents/links/source_links.h"
#include "documents/plans/payment_plan.h"
#include "documents/prices/price_difference.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/kind_rules.h"

namespace kavrel {
namespace {

using kind::PurchaseInvoice;
using kind::SalesInvoice;

} // namespace

// Saving

void TfrmFaturalar::prepareSave() {
    completeEntry();
    if (CheckPriceWithCurrPrice())
        throw Abort();
    checkLineCurrencies();
    checkDispatchesStillOpen();
    if (export_)
        export_->prepareSave();
    if (invoicePriceDifferences && !sells())
        invoicePriceDifferences->SozlesmeFiyatFarki(asRecord());
    payments_->prepareSave();
    EvrakNoKontrol();
    TfrmFISPARAMIKTARCLASS::prepareSave();
}

void TfrmFaturalar::completeRecord() {
    TfrmFISPARAMIKTARCLASS::completeRecord();
    if (!screenHas(FormRule::NotesExchangeRate))
        return;
    const QString note = tmpNotes["NOTES"].AsString();
    const QString stated =
        noteStatingRate(note, qryMaster["CURRCODE"].AsString(), qryMaster["CURREXC"].AsFloat(), session().SystemDoviz);
    if (stated == note)
        return;
    tmpNotes.Edit();
    tmpNotes["NOTES"] = stated;
    tmpNotes.Post();
}

void TfrmFaturalar::afterSave() {
    TfrmFISPARAMIKTARCLASS::afterSave();
    // Opened by the e-invoice desk for this one document.
    if (!qryMaster.editing() && BTNKaydet.ModalResult == mrOk && isSwitchOn("YESNO_EFATURA")) {
        AutoClose = true;
        ModalResult = mrOk;
    }
}

void TfrmFaturalar::checkLineCurrencies() {
    if (!sells())
        return;
    if (const std::optional<SaleFinding> finding = currencyFinding(qryMaster, tmpDetail))
        refuseAt(qryMaster[finding->column], finding->text);
}

/// Somebody else may have invoiced them since they were picked. The user then starts the lines again.
void TfrmFaturalar::checkDispatchesStillOpen() {
    std::set<int> dispatches;
    for (int row = 0; row < tmpDeliveryTrans.rowCount(); ++row)
        dispatches.insert(tmpDeliveryTrans.valueAt(row, tmpDeliveryTrans["RECEIPTID"]).toInt());
    for (const int dispatch : dispatches) {
        const QString reason = dispatchTakenRefusal(dispatch, qryMaster.State() == dsEdit ? documentId() : 0);
        if (reason.isEmpty())
            continue;
        for (TupMemoryData* rows : {&tmpDeliveryTrans, &tmpDetail, &tmpStockLots, &tmpStockSeries})
            rows->EmptyTable();
        recalculateNow();
        MessageAbort(reason);
    }
}

void TfrmFaturalar::EvrakNoKontrol() {
    const QString number = qryMaster["DOCUMENTNO"].AsString();
    if (!sells() && !number.isEmpty() &&
        TableHasRecord("INVOICE",
                       CompanyPeriodCond() +
                           " AND TRANSTYPE = :KIND AND RECEIPTID <> :ID AND ACTID = :ACTID AND DOCUMENTNO = :NUMBER",
                       {Root.Root, documentId(), accountId(), number}) &&
        !MsgSor("Bu müşteriye ait, bu Evrak Nolu Kayıt yapılmıştır. Devam Edilsinmi?"))
        throw Abort();
}

/// The invoice goes with its plan, its card payments and its links to instalment sales.
DocumentDraft TfrmFaturalar::draft() {
    DocumentDraft document = TfrmFISPARAMIKTARCLASS::draft();
    addRows(document, tmpDCPlan, {.table = "DCPLAN"});
    document.plan = std::move(document.rows.back().rows);
    document.rows.pop_back();
    completePlanRows(document.header, Root.Root, document.plan);
    addRows(document, tmpInvPayBanka, {.table = "INVOICEPAYMENTBANK"});
    addRows(document, tmpRootTrans, {.table = "ROOTTRANS", .byColumn = "TROOTID"});
    return document;
}

void TfrmFaturalar::describeForPosting(TRootRecord& document) {
    TfrmFISPARAMIKTARCLASS::describeForPosting(document);
    document.PostedByInstalmentSale =
        !qryRootTrans.IsEmpty() && qryRootTrans.findRow("ROOT", {kind::InstalmentSale}) >= 0;
}

void TfrmFaturalar::afterSaveCommitted() {
    TfrmFISPARAMIKTARCLASS::afterSaveCommitted();
    CreateAutoPriceDiffInvoice(Root.Root, qryMaster, tmpDetail);
    // Only a sale of a price-difference type is spread; the form has read its type already.
    if (invoicePriceDifferences && sells() && documentType().priceDifference)
        invoicePriceDifferences->FiyatFarkiIslemleri(asRecord());
}

// The other buttons

void TfrmFaturalar::BTNYeniClick() {
    const Override onlyActive(ComboSQLFilter, {"EMPLOYEEID;STATUS=2"});
    TfrmFISPARAMIKTARCLASS::BTNYeniClick();
    if (export_)
        export_->IhracatAyarla();
}

void TfrmFaturalar::BTNDuzeltClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    if (const QString reason = madeElsewhere(qryMaster["SALESTYPE"].AsInteger()); !reason.isEmpty())
        MessageAbort(reason + "Değiştiremezsiniz");
    if (FiyatFarkiKesilmis())
        MessageAbort(costCorrectedRefusal);
    TfrmFISPARAMIKTARCLASS::BTNDuzeltClick();
    if (qryMaster.editing())
        OnRecEdit(documentId());
}

/// Whether another document has corrected what this purchase cost.
bool TfrmFaturalar::FiyatFarkiKesilmis() const { return costCorrectedByAnother(Root.Root, documentId()); }

void TfrmFaturalar::btnVazgecClick() {
    const bool wasEditing = qryMaster.editing();
    const int id = documentId();
    TfrmFISPARAMIKTARCLASS::btnVazgecClick();
    if (wasEditing && !qryMaster.editing())
        OnRecCancel(id);
}

void TfrmFaturalar::FormClose(TCloseAction& action) {
    const bool isSaved = AutoClose || (documentId() != 0 && !qryMaster.editing());
    TfrmFISPARAMIKTARCLASS::FormClose(action);
    if (isFromInComingEDoc && isSaved && action != caNone)
        ModalResult = BTNKaydet.ModalResult;
}

// Deleting

void TfrmFaturalar::BTNSilClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    if (!qryRootTrans.IsEmpty() && !MsgSor("Taksitli Satıştan Gelen Satırlar var\rSilmek istediğinize Eminmisiniz?"))
        return;
    if (qryMaster["SALESTYPE"].AsInteger() == InstalmentSale)
        MessageAbort(madeElsewhere(InstalmentSale) + "Silemezsiniz");
    const int id = documentId();
    TfrmFISPARAMIKTARCLASS::BTNSilClick();
    if (qryMaster.IsEmpty() || documentId() != id)
        OnRecDelete(id);
}

} // namespace kavrel
