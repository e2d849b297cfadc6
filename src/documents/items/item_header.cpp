// What follows when the header of a document with priced lines changes.

#include "core/accounts/payment_days.h"
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/carriage.h"
#include "documents/items/delivery_pages.h"
#include "documents/items/e_document_port.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/items/withholding_codes.h"
#include "documents/slips/record_fields.h"
#include "documents/totals/document_totals.h"
#include "forms/base/form_ports.h"

namespace kavrel {
namespace {

using namespace kind;

/// With YESNO_BASLIKHESAPLA, a document of this many lines is calculated only on demand and when it is saved.
constexpr int manyLines = 30;

bool isStockLine(const DataSet& line) { return integerIn(line, "STOCKID") > 0; }

} // namespace

void TfrmFISPARAMIKTARCLASS::whenEdited(const QString& fieldName, std::function<void()> handler) {
    if (Field* field = qryMaster.FindField(fieldName)) {
        field->OnChange += [this, handler] {
            if (qryMaster.editing() && !OnLoadTmp)
                handler();
        };
    }
}

void TfrmFISPARAMIKTARCLASS::wireHeader() {
    for (const char* name : {"DISCOUNT1", "DISCOUNTTOTAL1", "DISCOUNT2", "DISCOUNTTOTAL2", "TAKEUPDIV", "TAKEUPMULT",
                             "STOPAJRATE", "ROTATETOTAL", "MANUELVAT"})
        whenEdited(name, [this] { BaslikHesapla(); });
    whenEdited("CURRDISCOUNTTOTAL1", [this] {
        if (!InToplamlariHesapla)
            qryMaster["DISCOUNTTOTAL1"] = qryMaster["CURRDISCOUNTTOTAL1"].AsFloat() * qryMaster["CURREXC"].AsFloat();
    });
    whenEdited("TAKEUPCODE", [this] { proposeWithholdingShare(qryMaster); });
    whenEdited("PAYMENTTYPE", [this] { PaymentTypeAyarla(); });
    whenEdited("DUEDAY", [this] { dueDaysChanged(); });
    whenEdited("DUEDATE", [this] { dueDateChanged(); });
    if (kindHas(KindTrait::FallsDueFromDelivery))
        whenEdited("DELIVERYDATE", [this] { dueDaysChanged(); });
    whenEdited("DEPOTID", [this] { DetaydakiAlaniDegistir("DEPOTID", "Detaydaki Depolar Değişsin mi?"); });
    whenEdited("STOCKPRICETYPEID", [this] { repriceByHeaderPriceType(); });
    whenEdited("BUDGETID", [this] {
        if (qryMaster["BUDGETID"].AsInteger() > 0)
            DetaydakiAlaniDegistir("BUDGETID", "Detaydaki Bütçe ayarları değişsin mi", true);
    });
    whenEdited("ACTUALDESPATCHTIME", [this] {
        if (handlesEDocuments(*this))
            eDocumentHandling->despatchTimeChanged(*this);
    });
}

void TfrmFISPARAMIKTARCLASS::qryMasterAfterInsert() {
    PEskiOnayDurum = false;
    UpdateBudgetList.clear();
    TfrmFISPARACLASS::qryMasterAfterInsert();
    qryMaster["PAYMENTTYPE"] = DefPAYMENTTYPE;
    pcMainChange();
    if (linkedRequests)
        linkedRequests->dnBagliTalepler(asRecord(), tmpBagliTalepler, true);
    if (carriage_)
        carriage_->showDocument();
}

void TfrmFISPARAMIKTARCLASS::qryMasterBeforeEdit() {
    PEskiOnayDurum = FieldValueOrDefault(qryMaster, "APPROVE", false).toBool();
    TfrmFISPARACLASS::qryMasterBeforeEdit();
}

void TfrmFISPARAMIKTARCLASS::qryMasterAfterEdit() {
    TfrmFISPARACLASS::qryMasterAfterEdit();
    // What the stored document touches must be brought up to date too, should this edit leave it.
    if (linkedRequests)
        linkedRequests->dnBagliTalepler(asRecord(), tmpBagliTalepler, true);
    if (budgetUpdater)
        budgetUpdater->collectBudgets(Root.Root, UpdateBudgetList, qryMaster, &qryDetail);
}

// The account and the document type

void TfrmFISPARAMIKTARCLASS::qryMasterCARDIDChange(Field& Sender) {
    TfrmFISPARACLASS::qryMasterCARDIDChange(Sender);
    if (!qryMaster.editing() || OnLoadTmp || Root.BaslikCard != "ACT" || accountId() == 0)
        return;
    takeTaxDetails(*this);
    delivery_->takeDefaultAddresses();
    OdemeTipiDoldur();
    if (kindHas(KindTrait::RepricesForAccount) && !InDataKurtar && !repriceForAccount())
        return;
    if (carriage_)
        carriage_->LoadAccountDrivers();
    qryMasterTRANSDATEChange();
}

/// False when the user wants the lines to stay as they came.
bool TfrmFISPARAMIKTARCLASS::repriceForAccount() {
    if (AskAboutPriceChange && !DontAskAgain.DontAsk) {
        DontAskAgain.SetActive();
        DontAskAgain.Result = MsgSor("Fiş detayındaki fiyatlar değiştirilsin mi?");
    }
    if (DontAskAgain.DontAsk && !DontAskAgain.Result)
        return false;
    changeEachLine([this] {
        if (isStockLine(tmpDetail))
            TmpDetailSatirAlanDegisti(tmpDetail["STOCKNO"]);
    });
    return true;
}

void TfrmFISPARAMIKTARCLASS::qryMasterRECEIPTTYPEChange() {
    TfrmFISPARACLASS::qryMasterRECEIPTTYPEChange();
    if (qryMaster["RECEIPTTYPE"].AsInteger() != 0)
        assignIfPresent(qryMaster, "MANUELVAT", documentType().manualVat);
    if (carriage_)
        carriage_->SetEDispatchCarrierTab();
    if (!qryMaster.editing() || OnLoadTmp || InKayitYapistir)
        return;

    if (qryMaster["RECEIPTTYPE"].AsInteger() != 0) {
        qryMaster["PAYMENTTYPE"] = DefPAYMENTTYPE;
        const Record terms = termsOfType(documentType());
        for (const auto& [name, setting] : terms.columns()) {
            if (qryMaster.has(name) && setting.toDouble() != qryMaster[name].AsFloat())
                qryMaster[name] = setting;
        }
        qryMaster["DESCRIPTION"] =
            (qryMaster["DESCRIPTION"].AsString() + ' ' + documentType().defaultDescription).trimmed();
        if (Root.BaslikCard != "CASH")
            qryMaster["CASHID"] = DefPAYMENTTYPE == PaymentAtOnce ? DefCashId : 0;
    }
    if (!InDataKurtar)
        applyDocumentTypeToLines();
}

void TfrmFISPARAMIKTARCLASS::applyDocumentTypeToLines() {
    const int priceType = documentType().stockPriceType;
    bool reprices = false;
    if (priceType > 0 && isStockLine(tmpDetail) && tmpDetail["STOCKPRICETYPEID"].AsInteger() != priceType) {
        const QString name = GetCompanyFieldValue("STOCKPRICETYPE", "STOCKPRICETYPENO", "STOCKPRICETYPEID", priceType);
        reprices = MsgSor("Fiyatlar " + name + " Fiyat Tipi ile Değiştirilsin mi?");
        if (reprices)
            DontAskAgain = {.DontAsk = true, .Result = true};
    }
    changeEachLine([&] {
        if (reprices && isStockLine(tmpDetail) && tmpDetail["STOCKPRICETYPEID"].AsInteger() > 0)
            tmpDetail["STOCKPRICETYPEID"] = priceType;
        tmpDetail["VATINOUT"] = DefVATINOUT;
    });
}

void TfrmFISPARAMIKTARCLASS::repriceByHeaderPriceType() {
    const int priceType = qryMaster["STOCKPRICETYPEID"].AsInteger();
    if (priceType == 0 || tmpDetail.IsEmpty() || InKayitYapistir ||
        !MsgSor("Detaylardaki Stok Fiyatları Tekrar oluşturulacak. Eminmisiniz?"))
        return;
    changeEachLine([&] { tmpDetail["STOCKPRICETYPEID"] = priceType; });
    tmpDetail.First();
}

// Payment

void TfrmFISPARAMIKTARCLASS::PaymentTypeAyarla() {
    const bool atOnce = qryMaster["PAYMENTTYPE"].AsInteger() == PaymentAtOnce;
    for (Slot place : {Slot::Cash, Slot::CardAccount, Slot::CardInstalments, Slot::CardAmount})
        slot(place).Enabled = atOnce;
    get<Control>("edtCASHTOTAL").Visible = atOnce;
    if (!qryMaster.editing())
        return;
    if (atOnce) {
        if (qryMaster["CASHID"].AsInteger() == 0 && DefCashId > 0)
            qryMaster["CASHID"] = DefCashId;
        return;
    }
    for (const char* name : {"CASHID", "BANKID", "BANKTOTAL", "GLBPAYMENTID"}) {
        // The cash box or bank of an expense paid from one is the header's card.
        Field& field = qryMaster[name];
        if (&field != &headerCard() && field.AsFloat() != 0)
            field = 0;
    }
}

double TfrmFISPARAMIKTARCLASS::GetBankTotal() { return qryMaster["BANKTOTAL"].AsFloat(); }

void TfrmFISPARAMIKTARCLASS::qryMasterCalcFields(DataSet& data) {
    if (&data == &qryMaster && !storesCashReceived)
        qryMaster["CASHTOTAL"] = qryMaster["TOTAL"].AsFloat() - GetBankTotal();
    TfrmFISPARACLASS::qryMasterCalcFields(data);
}

/// An account that has payment terms of its own is offered only those.
void TfrmFISPARAMIKTARCLASS::OdemeTipiDoldur() {
    auto& terms = slot<CustomEdit>(Slot::PaymentTerms);
    const QString ofAccount =
        QString("SELECT GLBPAYMENTID FROM ACTGLBPAYMENT WHERE %1 AND ACTID = %2").arg(CompanyCond()).arg(accountId());
    LoadKeptComboValues(terms.Properties, &qryMaster["GLBPAYMENTID"],
                        "SELECT GLBPAYMENTID, DESCRIPTION FROM GLBPAYMENT WHERE " + CompanyCond() +
                            " AND (GLBPAYMENTID IN (" + ofAccount + ") OR NOT EXISTS (" + ofAccount + "))",
                        {"GLBPAYMENT", "ACTGLBPAYMENT"});
}

// Dates

QDate TfrmFISPARAMIKTARCLASS::dueBase() {
    const Field* delivery = qryMaster.FindField("DELIVERYDATE");
    return dueBaseOf(Root.Root, qryMaster["TRANSDATE"].AsDate(), delivery ? delivery->AsDate() : QDate());
}

void TfrmFISPARAMIKTARCLASS::dueDaysChanged() {
    if (qryMaster["DUEDATE"].editedByUser() || InToplamlariHesapla || InKayitYapistir)
        return;
    qryMaster["DUEDATE"] = dueBase().addDays(qryMaster["DUEDAY"].AsInteger());
    qryMaster["DUEOPSDATE"] = qryMaster["DUEDATE"];
}

void TfrmFISPARAMIKTARCLASS::dueDateChanged() {
    const Field& due = qryMaster["DUEDATE"];
    if (!due.editedByUser() || due.IsNull())
        return;
    qryMaster["DUEOPSDATE"] = due;
    qryMaster["DUEDAY"] = dueBase().daysTo(due.AsDate());
    if (qryMaster["DUEDAY"].AsInteger() < 0)
        MsgUyar("Vade Tarihi İşlem Tarihinden Küçük");
}

void TfrmFISPARAMIKTARCLASS::qryMasterTRANSDATEChange() {
    TfrmFISPARACLASS::qryMasterTRANSDATEChange();
    if (!qryMaster.editing() || OnLoadTmp || qryMaster["TRANSDATE"].IsNull())
        return;
    qryMaster["DUEDAY"] = dueDaysOf(Root.Root, accountId(), qryMaster["TRANSDATE"].AsDate());

    if (accountId() > 0 && tmpDetail.has("STOCKID")) {
        TModalResult answerForAllLines = mrNone;
        changeEachLine([&] { SozlesmeFiyatDegisikligiKontrolEt(tmpDetail, answerForAllLines); });
    }
}

// Totals

void TfrmFISPARAMIKTARCLASS::qryMasterCURREXCChange() {
    TfrmFISPARACLASS::qryMasterCURREXCChange();
    if (const double discount = qryMaster["CURRDISCOUNTTOTAL1"].AsFloat(); discount > 0 && qryMaster.editing())
        qryMaster["DISCOUNTTOTAL1"] = discount * qryMaster["CURREXC"].AsFloat();
}

void TfrmFISPARAMIKTARCLASS::BaslikHesapla() {
    if (!BaslikHesaplama || InKaydet || tmpDetail.RecordCount() < manyLines)
        recalculateNow();
}

void TfrmFISPARAMIKTARCLASS::recalculateNow() {
    if (OnLoadTmp || OnAfScrl || OnInsert || OnBaslikHesapla || InToplamlariHesapla || !qryMaster.editing())
        return;
    // Worked out from the same header and lines, the totals come out as they stand. A shipping cost may be converted at
    // a rate of the day, read anew each time, and moving to the last line is asked of a calculation.
    const std::pair revisions{qryMaster.revision(), tmpDetail.revision()};
    const bool plain = !SonSatiraGit && (!qryMaster.has("SHIPPING") || qryMaster["SHIPPING"].AsFloat() == 0);
    if (plain && settledTotals_ == revisions)
        return;
    settledTotals_.reset();
    const Override calculating(OnBaslikHesapla, true);
    const Override summing(InToplamlariHesapla, true);
    ToplamlariHesapla(qryMaster, tmpDetail, DefStockDueDate);
    if (plain && std::pair{qryMaster.revision(), tmpDetail.revision()} == revisions)
        settledTotals_ = revisions;
}

void TfrmFISPARAMIKTARCLASS::TmpDetailSatirTopla() {
    if (!DetaySatirToplama && !NoCalculateHeading)
        BaslikHesapla();
}

void TfrmFISPARAMIKTARCLASS::tmpDetailAfterPost() {
    TfrmFISPARACLASS::tmpDetailAfterPost();
    if (!OnLoadTmp && !OnBaslikHesapla) {
        const bool onDemand = BaslikHesaplama && tmpDetail.RecordCount() >= manyLines;
        lbEkranId.Visible = onDemand;
        lbEkranId.Enabled = onDemand;
    }
}

void TfrmFISPARAMIKTARCLASS::changeEachLine(const std::function<void()>& change) {
    tmpDetail.CheckBrowseMode();
    if (tmpDetail.IsEmpty())
        return;
    {
        const Override notLineByLine(OnBaslikHesapla, true);
        const Override withoutLotDialogs(PLotEnabled, false);
        tmpDetail.forEach([&] {
            tmpDetail.Edit();
            change();
            tmpDetail.CheckBrowseMode();
        });
    }
    BaslikHesapla();
}

} // namespace kavrel
