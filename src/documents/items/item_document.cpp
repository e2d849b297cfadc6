// Setting a document with priced lines up, and showing its state.

#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"

#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/edocuments/setup_check.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/carriage.h"
#include "documents/items/delivery_pages.h"
#include "platform/ui/timer.h"

namespace kavrel {
namespace {

using namespace kind;

/// Waits, so that it does not stand between the user and the screen.
void warnAboutEDocumentSetup(Form& form) {
    const QString warning = IsEDocCompany() ? CheckEDocSetupConsistency(form.Tag) : QString();
    if (warning.isEmpty())
        return;
    Timer& timer = form.add<Timer>("tmrEDocumentCompanyDefined");
    timer.OnTimer += [&timer, warning] {
        timer.stop();
        MsgUyar(warning, mtWarning);
    };
    timer.start(5000);
}

} // namespace

TfrmFISPARAMIKTARCLASS::TfrmFISPARAMIKTARCLASS() { rateRecalculatesCurrencyTotal = false; }
TfrmFISPARAMIKTARCLASS::~TfrmFISPARAMIKTARCLASS() = default;

ItemDocumentRecord TfrmFISPARAMIKTARCLASS::asRecord() {
    return {.kind = Root.Root,
            .id = documentId(),
            .header = qryMaster,
            .lines = tmpDetail,
            .storedLines = qryDetail,
            .orderLinks = tmpOrdersTrans,
            .offerLinks = tmpTeklifTrans,
            .requestLinks = tmpTalepTrans,
            .lots = tmpStockLots};
}

QString TfrmFISPARAMIKTARCLASS::offerLinkTable() const {
    return hasTrait(ARoot, KindTrait::OfferLinksInPurchaseTable) ? "PURCHTRANS" : "SALESTRANS";
}

int TfrmFISPARAMIKTARCLASS::accountId() const { return qryMaster["ACTID"].AsInteger(); }

void TfrmFISPARAMIKTARCLASS::define() {
    if (kindHas(KindTrait::AccountIsCustomer))
        trMasterCaption = "Müşteri";
    else if (kindHas(KindTrait::AccountIsSupplier))
        trMasterCaption = "Satıcı";
    TfrmFISPARACLASS::define();

    defineHeaderEdits();
    defineItemLines();
    defineTotals();
    defineItemPages();
    defineItemMenus();
    wireHeader();
    wireItemLines();
}

bool TfrmFISPARAMIKTARCLASS::mixesLineCards() {
    return !kindHas(KindTrait::StockLinesOnly) && TfrmFISPARACLASS::mixesLineCards();
}

void TfrmFISPARAMIKTARCLASS::IslemKartiniDuzenle() {
    TfrmFISPARACLASS::IslemKartiniDuzenle();
    if (kindHas(KindTrait::HeaderCardOptional)) {
        slot<CustomEdit>(Slot::CardNo).Required = false;
        for (Field* field : {&headerCard(), &headerCardNo(), &headerCardName()})
            field->Required = false;
    }
}

void TfrmFISPARAMIKTARCLASS::upFormBeforeCreate() { TfrmFISPARACLASS::upFormBeforeCreate(); }

void TfrmFISPARAMIKTARCLASS::upFormAfterCreate() {
    TfrmFISPARACLASS::upFormAfterCreate();
    readSettings();
}

void TfrmFISPARAMIKTARCLASS::FormCreate() {
    TfrmFISPARACLASS::FormCreate();
    warnAboutEDocumentSetup(*this);
}

void TfrmFISPARAMIKTARCLASS::readSettings() {
    const QString ofKind = QString::number(Root.Root);
    DefVATINOUT = includesVatOf(Root.Root, DocumentType{}, DefVATINOUT);
    DefStockDueDate = isSwitchOn("YESNO_STOCKDUEDATE_" + ofKind);
    DefMergeSameStockOrd = isSwitchOn("YESNO_MERGESAMESTOCKORD_" + ofKind);

    if (kindHas(KindTrait::PricedAtCost))
        MaliyetTipi = static_cast<int>(GetSysParamInt("MALIYETTIPI_" + ofKind));
    if (kindHas(KindTrait::MarksUpCostPrices))
        KarYuzde = static_cast<double>(GetSysParamInt("KARYUZDE_102"));
}

void TfrmFISPARAMIKTARCLASS::SetDefaultSetting() {
    TfrmFISPARACLASS::SetDefaultSetting();
    if (qryMaster["RECEIPTTYPE"].AsInteger() == 0) {
        DefVATINOUT = includesVatOf(Root.Root, DocumentType{}, DefVATINOUT);
        DefMergeSameStockOrd = isSwitchOn(QString("YESNO_MERGESAMESTOCKORD_%1").arg(Root.Root));
        return;
    }
    DefPAYMENTTYPE = paymentTypeOf(Root.Root, documentType());
    DefVATINOUT = includesVatOf(Root.Root, documentType());
    DefVat = documentType().vat;
    DefMergeSameStockOrd = documentType().mergesOrderLines;
}

void TfrmFISPARAMIKTARCLASS::FormShow() {
    TfrmFISPARACLASS::FormShow();
    if (!tmpDetail.has("BUDGETNO"))
        return;
    QString budgets;
    if (kindHas(KindTrait::UsesIncomeBudgets))
        budgets = "(BUDGETTYPE IN (6402,6404))";
    else if (kindHas(KindTrait::UsesExpenseBudgets))
        budgets = "(BUDGETTYPE IN (6401,6403))";
    else
        return;
    tmpDetail["BUDGETNO"].Origin = tmpDetail["BUDGETNAME"].Origin = budgets;
}

void TfrmFISPARAMIKTARCLASS::FormClose(TCloseAction& action) {
    // An edit takes the lines out of the budgets.
    const bool wasEditing = qryMaster.State() == dsEdit;
    TfrmFISPARACLASS::FormClose(action);
    if (action == caFree && wasEditing)
        SetMultiplier(true, true, false);
}

// Showing a document

void TfrmFISPARAMIKTARCLASS::OnAfterScroll(DataSet& data) {
    if (!isDetailPageShown())
        return;
    OdemeTipiDoldur();
    PaymentTypeAyarla();
    pcMainChange();
    TfrmFISPARACLASS::OnAfterScroll(data);
    delivery_->refresh();
    if (carriage_) {
        carriage_->showDocument();
        if (kindHas(KindTrait::ChecksCarrierForEDispatch) && HasEDocIntegrator({dteDespatch}))
            carriage_->SetEDispatchCarrierTab();
    }
}

/// "İptal" is not for choosing; it is there only to be shown.
void TfrmFISPARAMIKTARCLASS::pcMainChange() {
    TfrmFISPARACLASS::pcMainChange();
    const bool showsCancelled = qryMaster["STATUS"].AsInteger() == StatusCancelled;
    FillSpecTypeCombo(slot<CustomEdit>(Slot::Status).Properties,
                      showsCancelled ? std::vector{OpenOrClosedGroup, CancelledGroup} : std::vector{OpenOrClosedGroup});
}

void TfrmFISPARAMIKTARCLASS::pcAyrintiChange() {
    TfrmFISPARACLASS::pcAyrintiChange();
    if (delivery_)
        delivery_->refresh();
}

void TfrmFISPARAMIKTARCLASS::SetButtons() {
    TfrmFISPARACLASS::SetButtons();
    if (TopluIslem || !qryMaster.Active())
        return;
    get<Control>("BTNBarkod").Enabled = qryMaster.editing() && barcodeWindow;
    const DataSet& shown = isDetailPageShown() ? qryMaster : qryMasterList;
    if (FieldValueOrDefault(shown, "STATUS", 0).toInt() == StatusCancelled)
        BTNDuzelt.Enabled = false;
}

void TfrmFISPARAMIKTARCLASS::BaslikFocus() {
    if (Control& account = slot(Slot::CardNo); account.CanFocus())
        account.SetFocus();
}

namespace {
const RegisterForm<TfrmFISPARAMIKTARCLASS> registration{"TfrmFISPARAMIKTARCLASS"};
}

} // namespace kavrel
