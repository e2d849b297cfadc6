// The purchase request: who asks for what, by when, for which budget; its approvals and its status.
#include "documents/requests/request_form.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/links/lines_of_no_source.h"
#include "documents/prices/line_amounts.h"
#include "documents/requests/request_saving.h"
#include "documents/requests/request_status.h"
#include "documents/requests/request_totals.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_marks.h"
#include "documents/totals/totals_calculator.h"
#include "forms/base/form_ports.h"
#include "forms/library/card_facts.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

#include "stock/units/unit_conversion.h"
#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int RequestKind = 322;

bool lastFormChecksBudgets = false; ///< the switch as the purchase-request screen made last read it

constexpr std::array<const char*, 5> approvalBoxes{"cbOnay1", "cbOnay2", "cbOnay3", "cbOnay4", "cbOnay5"};

} // namespace

TfrmSatinalmaTalepleri::TfrmSatinalmaTalepleri() = default;
TfrmSatinalmaTalepleri::~TfrmSatinalmaTalepleri() = default;

bool TfrmSatinalmaTalepleri::budgetApprovalsOn() { return lastFormChecksBudgets; }

// Creation

void TfrmSatinalmaTalepleri::upFormBeforeCreate() {
    dispatcher().OnExecuteFormTag = RequestKind;
    dispatcher().OnExecuteFormParam = QString::number(RequestKind);
    budgetApprovals_ = isSwitchOn("YESNO_BUTCEONAYKONTROL");
    lastFormChecksBudgets = budgetApprovals_;
    statusMail_ = isSwitchOn("YESNO_TALEPSONONAYMAIL");
    pastDatesRefused_ = isSwitchOn("YESNO_ISTTARIHKONTROL");
    InButce = true;
    TfrmFISPARACLASS::upFormBeforeCreate();
    bool isNumber = false;
    MaliyetTipi = GetSysParam("MALIYETTIPI_322").toInt(&isNumber);
    if (!isNumber)
        MaliyetTipi = 0;
}

void TfrmSatinalmaTalepleri::define() {
    TfrmFISPARACLASS::define();
    Caption = "Satınalma Talepleri";
    declareLookup(qryMaster, "STATUS", {}, "STATUSPR");
    declareLookup(tmpDetail, "STATUS", {}, "STATUSPR");
    // The request names its cards on its lines.
    headerCard().Required = false;
    get<Control>("gbCari").Visible = false;
    tmpDetail["TOTAL"].Required = false;
    defineRequestHeader();
    defineRequestLines();
    miIslemler.item("miSetReqStatus", "Durum 2( ReqStatus Düzelt)", [this] { miSetReqStatusClick(); });
    pmIslemler.separator("miIslemlerCizgi");
    BTNDocuments.OnClick += [this](TupFlatButton&) { BTNDocumentsClick(); };
    wireRequest();
}

void TfrmSatinalmaTalepleri::defineRequestHeader() {
    qryMaster["DEPOTIDREQ"].LookupKeyFields = "DEPOTID";
    qryMaster["CANCELEMPLOYEE"].LookupKeyFields = "EMPLOYEEID";
    qryMaster["REJECTREASON"].DisplayLabel = "Red Gerekçe";
    qryMaster["CANCELREASON"].DisplayLabel = "İptal Gerekçesi";
    declareLookup(qryMaster, "REQSTATUS", {}, "REQSTATUS");
    group("Talep Bilgileri", Choice{"DEPARTMANID", "Departman"}.named("cbDepartman"),
          Choice{"DEPOTIDREQ", "İsteyen Depo"}.named("edtDepotIdReq"), Lookup{"BUDGETNO", "Bütçe"}.named("edtBudgetNo"),
          Lookup{"ACCCOSTCENTERNO", "Masraf Merk."}.named("edtCostCenter"),
          Choice{"REQSTATUS", "Talep Durum"}.readOnly().noTabStop());
    page(headerPage,
         Columns{Group{"İptal ve Red", Choice{"CANCELEMPLOYEE", "İptal Eden Pers."}.readOnly(),
                       Edit{"CANCELREASON", "İptal Gerekçesi"}, Edit{"REJECTREASON", "Red Gerekçe"}}
                     .named("gbIptal"),
                 Group{"Üretim", Number{"PORDERSID", "Ürt.Sip.Ref."}.readOnly(),
                       Number{"PORDERSQUANTITY", "Ü.Sip.Miktar"}.readOnly()},
                 Group{"Diğer", Check{"OFFBUDGET", "Bütçesiz"}, Check{"EMERGENCY", "Acil"},
                       Check{"AVAILLINKDOC", "Bağ.Dök.Var"}.readOnly(), Check{"SENDDOC", "Gönd."}.readOnly()}});
    const auto approver = [](int box) { return Choice{approverColumn(box), "Onaylayan"}.readOnly().noTabStop(); };
    page("Onay Bilgileri", Columns{Group{"Onay Bilgileri", Check{"APPROVE2", "1. Onay"}.named(approvalBoxes[0]),
                                         approver(0), Check{"APPROVE3", "2. Onay"}.named(approvalBoxes[1]), approver(1),
                                         Check{"APPROVE4", "3. Onay"}.named(approvalBoxes[2]), approver(2),
                                         Check{"APPROVE5", "4. Onay"}.named(approvalBoxes[3]), approver(3),
                                         Check{"APPROVE", "Son Onay"}.named(approvalBoxes[4]), approver(4)}
                                       .named("gbOnay"),
                                   Stretch{}})
        .Name = "tsOnay";
    for (int box = 0; box < 5; ++box)
        qryMaster[approverColumn(box)].LookupKeyFields = "EMPLOYEEID";
    // While "1. Onay" is not his to tick, the final approval is given without the order of the levels.
    finalApprovalBox = &get<Control>(approvalBoxes[0]);
    for (Control* group : slot<Container>(Slot::HeaderGroups).controls())
        if (group->Caption() == "Talep Bilgileri")
            group->Weight = 14;
        else if (group == &slot(Slot::CurrencyGroup))
            group->Weight = 7;
    list({{"DEPARTMANNAME", "Departman"},
          Column{"REQSTATUS", "Talep Durum"},
          {"EMERGENCY", "Acil"},
          {"OFFBUDGET", "Bütçesiz"},
          Column{"APPROVE", "Son Onay"}});
}

void TfrmSatinalmaTalepleri::defineRequestLines() {
    tmpDetail.with({FieldDef{"UNIT2NAME", ftWideString, 50}, FieldDef{"UNIT3NAME", ftWideString, 50}});
    tmpDetail.calculated("REMQUANTITY", ftFloat).DisplayLabel = "Kalan";
    declareLookup(tmpDetail, "REQSTATUS", {}, "REQSTATUS");
    tmpDetail["REJECTREASON"].DisplayLabel = "Red Gerekçe";
    tmpDetail["BUDGETNO"].DisplayLabel = "Bütçe No";
    tmpDetail["BUDGETNAME"].DisplayLabel = "Bütçe Adı";
    tmpDetail["DEPOTID"].LookupKeyFields = "DEPOTID";
    lines({Column{"QUANTITY", "Miktar", Footer::Sum}.width(9), Column{"UNITNAME", "Birim"}.choice().width(7),
           Column{"PRICE", "Fiyat"}.width(11), Column{"CURRPRICE", "Döviz Fiyat"}.hidden()},
          "TOTAL");
    lines({Column{"NETPRICE", "Net Fiyat"}.readOnly().hidden(),
           Column{"NETTOTAL", "Net Tutar", Footer::Sum}.readOnly().width(12)},
          "CURRCODE");
    lines({Column{"GRADENAME", "Nitelik"}.lookup().hidden(),
           Column{"QUANTITY2", "Miktar 2"}.hidden(),
           Column{"UNIT2NAME", "Birim 2"}.readOnly().hidden(),
           Column{"QUANTITY3", "Miktar 3"}.hidden(),
           Column{"UNIT3NAME", "Birim 3"}.readOnly().hidden(),
           Column{"QTYSELECT", "Miktar Seç"}.choice({{"2", "Miktar 2"}, {"3", "Miktar 3"}}).hidden(),
           Column{"DQUANTITY", "Karşılanan", Footer::Sum}.readOnly().width(9),
           Column{"REMQUANTITY", "Kalan", Footer::Sum}.readOnly().width(8),
           Column{"REQUIREDDATE", "İstenen Tarih"}.width(10),
           Column{"STATUS", "Durum"}.choice().width(7),
           Column{"REQSTATUS", "Durum 2"}.choice().readOnly().width(14),
           Column{"REJECTREASON", "Red Gerekçe"}.hidden(),
           Column{"BUDGETNO", "Bütçe No"}.lookup().width(10),
           Column{"BUDGETNAME", "Bütçe Adı"}.lookup().hidden(),
           Column{"OFFBUDGETED", "Bütçesiz Toplam", Footer::Sum}.readOnly().width(10),
           Column{"ACCCOSTCENTERNO", "Masraf Merk."}.lookup().hidden(),
           Column{"ACTNO", "Cari"}.lookup().hidden(),
           Column{"ACTNAME", "Cari Adı"}.lookup().hidden(),
           Column{"DEPOTID", "Depo"}.choice().hidden(),
           Column{"PJOBORDERID", "İşemri Ref."}.hidden()},
          "DESCRIPTION");
    for (const char* name : {"UNITNAME", "CURREXC", "CURRTOTAL"})
        DBGDetailBand.column(name).Visible = false;
}

void TfrmSatinalmaTalepleri::wireRequest() {
    const auto whenTyped = [this](const char* name, std::function<void()> handler) {
        qryMaster[name].OnChange += [this, handler](Field&) {
            if (qryMaster.editing() && !OnLoadTmp && !OnInsert)
                handler();
        };
    };
    whenTyped("EMPLOYEEID", [this] {
        DepartmanlariDoldur();
        takeEmployeeData();
    });
    whenTyped("DEPARTMANID", [this] {
        PersOnayBilgisiAl();
        SetOnayKontrol();
    });
    whenTyped("OFFBUDGET", [this] { SetOnayKontrol(); });
    whenTyped("EMERGENCY", [this] { SetOnayKontrol(); });
    whenTyped("DEPOTIDREQ", [this] {
        qryMaster["DEPOTID"] = qryMaster["DEPOTIDREQ"].value();
        DetaydakiAlaniDegistir("DEPOTID", "Detaydaki Depolar Değişsin mi?");
    });
    whenTyped("STATUS", [this] { statusChanged(); });
    for (int box = 0; box < 5; ++box)
        qryMaster[approvalColumn(box)].OnChange += [this, box](Field& approval) {
            if (qryMaster.editing() && !OnLoadTmp)
                approvalChanged(approval, box);
        };
    // The approvals wait while a line is typed.
    dsDetail.OnStateChange += [this] { get<Control>("gbOnay").Enabled = !tmpDetail.editing(); };
    tmpDetail["REQUIREDDATE"].OnChange += [this](Field&) {
        if (!OnLoadTmp && tmpDetail.editing())
            checkRequiredDate();
    };
}

void TfrmSatinalmaTalepleri::FormShow() {
    TfrmFISPARACLASS::FormShow();
    // Requests are charged to the expense budgets of departments and projects.
    for (const char* name : {"BUDGETID", "BUDGETNO", "BUDGETNAME"})
        if (Field* field = tmpDetail.FindField(name))
            field->Origin = "(BUDGETTYPE IN (6401,6403))";
}

void TfrmSatinalmaTalepleri::SetMasterFieldCaption() {
    TfrmFISPARACLASS::SetMasterFieldCaption();
    SetOnayKontrol();
    DepartmanlariDoldur();
}

int TfrmSatinalmaTalepleri::departmentId() const { return qryMaster["DEPARTMANID"].AsInteger(); }

bool TfrmSatinalmaTalepleri::isSaved() const { return qryMaster.State() != dsInsert && documentId() > 0; }

/// The user's main and further departments and the request's own, for the department combo.
void TfrmSatinalmaTalepleri::DepartmanlariDoldur() {
    if (loadedDepartment_ == departmentId())
        return;
    loadedDepartment_ = departmentId();
    ChoiceItems items{{0, ""}};
    for (DataSet& row : TupQuery(R"(
            SELECT E.DEPARTMANID, D.DEPARTMANNAME FROM VE_EMPLOYEE E
                JOIN DEPARTMAN D ON D.COMPANYID = E.COMPANYID AND D.DEPARTMANID = E.DEPARTMANID
                WHERE E.COMPANYID = :COMPANYID AND E.EMPLOYEEID = :EMPLOYEEID
            UNION SELECT E.DEPARTMANID, D.DEPARTMANNAME FROM EMPLOYEEDEPT E
                JOIN DEPARTMAN D ON D.COMPANYID = E.COMPANYID AND D.DEPARTMANID = E.DEPARTMANID
                WHERE E.COMPANYID = :COMPANYID AND E.EMPLOYEEID = :EMPLOYEEID
            UNION SELECT DEPARTMANID, DEPARTMANNAME FROM DEPARTMAN
                WHERE COMPANYID = :COMPANYID AND DEPARTMANID = :DEPARTMANID)",
                                 session().CompanyId, session().EmployeeId, departmentId()))
        items.push_back({row["DEPARTMANID"].value(), row["DEPARTMANNAME"].AsString()});
    get<CustomEdit>("cbDepartman").Properties.setItems(items);
}

/// The requester's department and its cost centre.
void TfrmSatinalmaTalepleri::takeEmployeeData() {
    TupQuery& employee = GetPerBilgi(qryMaster["EMPLOYEEID"].AsInteger());
    if (employee.IsEmpty())
        return;
    for (const char* name : {"ACCCOSTCENTERID", "ACCCOSTCENTERNO", "DEPARTMANID"})
        if (qryMaster.has(name) && employee.has(name))
            qryMaster[name] = employee[name].value();
}

// A new request, and editing one

void TfrmSatinalmaTalepleri::BTNYeniClick() {
    EskiStatus = 2;
    TfrmFISPARACLASS::BTNYeniClick();
    if (!qryMaster.editing())
        return;
    qryMaster["EMPLOYEEID"] = session().EmployeeId;
    takeEmployeeData();
}

void TfrmSatinalmaTalepleri::qryMasterAfterInsert() {
    VEskiSonOnay = false;
    VEskiStatus = 2;
    storedLines_.clear();
    UpdateBudgetList.clear();
    qryMaster["STATUS"] = 2;
    qryMaster["REQSTATUS"] = AwaitsFinalApproval;
    EskiStatus = 2;
    loadedDepartment_ = -1;
    DepartmanlariDoldur();
    TfrmFISPARACLASS::qryMasterAfterInsert();
}

void TfrmSatinalmaTalepleri::BTNDuzeltClick() {
    EskiStatus = qryMaster["STATUS"].AsInteger();
    if (budgetApprovals_) {
        const bool ofHisDepartments =
            departmentId() == 0 ||
            TableHasRecord("EMPLOYEE", CompanyCond() + " AND EMPLOYEEID = :E AND DEPARTMANID = :D",
                           {session().EmployeeId, departmentId()}) ||
            TableHasRecord("EMPLOYEEDEPT", CompanyCond() + " AND EMPLOYEEID = :E AND DEPARTMANID = :D",
                           {session().EmployeeId, departmentId()});
        if (!ofHisDepartments) {
            MsgUyar("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
            return;
        }
    }
    TfrmFISPARACLASS::BTNDuzeltClick();
    if (!qryMaster.editing())
        return;
    SetOnayKontrol();
    if (hasSlot(Slot::TransDate))
        slot(Slot::TransDate).Enabled = pastDatesRefused_ && slot(Slot::TransDate).Enabled;
}

void TfrmSatinalmaTalepleri::qryMasterBeforeEdit() {
    TfrmFISPARACLASS::qryMasterBeforeEdit();
    VEskiSonOnay = qryMaster["APPROVE"].AsBoolean();
    VEskiStatus = EskiStatus = qryMaster["STATUS"].AsInteger();
    PersOnayBilgisiAl();
}

void TfrmSatinalmaTalepleri::qryMasterAfterEdit() {
    storedLines_ = Record::allOf(qryDetail);
    collectStoredBudgets(true);
    TfrmFISPARACLASS::qryMasterAfterEdit();
    DepartmanlariDoldur();
}

/// Carries a new status of the header into the lines, with the reason of a rejection or a cancellation.
void TfrmSatinalmaTalepleri::statusChanged() {
    if (tmpDetail.IsEmpty())
        return;
    const int status = qryMaster["STATUS"].AsInteger();
    qryMaster["CANCELEMPLOYEE"] = status == StatusOpen ? 0 : session().EmployeeId;
    if (status == EskiStatus)
        return;
    if (status == StatusRefused)
        askReason(qryMaster["REJECTREASON"]);
    else if (status == StatusCancelled)
        askReason(qryMaster["CANCELREASON"]);
    if (!MsgSor(status == StatusOpen ? "Satırlardaki Talepler Açılsın mı?" : "Satırlardaki Talepler Kapatılsın mı?"))
        return;
    const auto remember = qScopeGuard([this, status] { EskiStatus = status; });
    const Override withoutLots(PLotEnabled, false);
    tmpDetail.CheckBrowseMode();
    tmpDetail.forEach([this, status] {
        tmpDetail.Edit();
        tmpDetail["REJECTREASON"] = qryMaster["REJECTREASON"].value();
        tmpDetail["STATUS"] = status;
        tmpDetail.Post();
    });
}

// Lines

void TfrmSatinalmaTalepleri::tmpDetailBeforeInsert() {
    if (!OnLoadTmp && OnayVarmiSonraki())
        throw Abort();
    TfrmFISPARACLASS::tmpDetailBeforeInsert();
}

void TfrmSatinalmaTalepleri::tmpDetailAfterInsert() {
    TfrmFISPARACLASS::tmpDetailAfterInsert();
    if (OnLoadTmp)
        return;
    VEskiTutar = 0;
    VEskiButceId = 0;
    tmpDetail["STATUS"] = StatusOpen;
    tmpDetail["BUDGETID"] = qryMaster["BUDGETID"].value();
    tmpDetail["ACCCOSTCENTERID"] = qryMaster["ACCCOSTCENTERID"].value();
}

void TfrmSatinalmaTalepleri::tmpDetailBeforeEdit() {
    TfrmFISPARACLASS::tmpDetailBeforeEdit();
    VEskiTutar = tmpDetail["NETTOTAL"].AsFloat();
    VEskiButceId = tmpDetail["BUDGETID"].AsInteger();
}

void TfrmSatinalmaTalepleri::tmpDetailBeforeDelete() {
    if (!OnLoadTmp) {
        if (OnayVarmiSonraki())
            throw Abort();
        if (tmpDetail["STATUS"].AsInteger() == StatusClosed)
            MessageAbort(OrderedLineUndeletable);
        if (isSaved() && lineIsLinked(tmpDetail["ITEMNO"].AsInteger()))
            MessageAbort(LinkedLineUnchangeable);
    }
    TfrmFISPARACLASS::tmpDetailBeforeDelete();
}

void TfrmSatinalmaTalepleri::tmpDetailCARDIDChange(Field& Sender) {
    TfrmFISPARACLASS::tmpDetailCARDIDChange(Sender);
    const int stock = tmpDetail["STOCKID"].AsInteger();
    tmpDetail["UNIT2NAME"] = stock > 0 ? GetStokUnitName(stock, 1) : QString();
    tmpDetail["UNIT3NAME"] = stock > 0 ? GetStokUnitName(stock, 2) : QString();
}

void TfrmSatinalmaTalepleri::tmpDetailCalcFields() {
    TfrmFISPARACLASS::tmpDetailCalcFields();
    if (!DetaySatirToplama)
        tmpDetail["REMQUANTITY"] = tmpDetail["QUANTITY"].AsFloat() - tmpDetail["DQUANTITY"].AsFloat();
}

void TfrmSatinalmaTalepleri::DBGDetailBandEditValueChanged(GridColumn& column) {
    TfrmFISPARACLASS::DBGDetailBandEditValueChanged(column);
    if (tmpDetail.State() == dsInsert && IslemsizEvrakYok) {
        MsgUyar(LineOfNoSource);
        tmpDetail.Cancel();
        throw Abort();
    }
    const QString name = column.FieldName();
    if (name == "STATUS")
        lineStatusChanged();
    else if (name == "QUANTITY" || name == "QUANTITY2" || name == "QUANTITY3")
        BirimCevrimleri(tmpDetail, name);
}

/// A rejected line asks why.
void TfrmSatinalmaTalepleri::lineStatusChanged() {
    if (tmpDetail["STATUS"].AsInteger() != StatusRefused)
        return;
    askReason(tmpDetail["REJECTREASON"]);
}

/// The reason of a rejection or a cancellation, asked in a box by the field's caption, as much of it as its column
/// holds.
void TfrmSatinalmaTalepleri::askReason(Field& reason) {
    if (const auto typed = ShowInputBox(reason.DisplayLabel, reason.DisplayLabel, reason.AsString()))
        reason = reason.Size > 0 ? typed->left(reason.Size) : *typed;
}

void TfrmSatinalmaTalepleri::TmpDetailSatirAlanDegisti(Field& field) {
    TfrmFISPARACLASS::TmpDetailSatirAlanDegisti(field);
    if (field.FieldKind == fkCalculated || !tmpDetail.editing())
        return;
    RecalcLineAmounts(field);
    // What offers and orders took of a line stays as it was taken; only its status may change.
    if (field.FieldName() != "STATUS" && isSaved() && lineIsLinked(tmpDetail["ITEMNO"].AsInteger())) {
        MsgUyar(LinkedLineUnchangeable);
        tmpDetail.Cancel();
        throw Abort();
    }
}

bool TfrmSatinalmaTalepleri::lineIsLinked(int itemNo) const {
    return TableHasRecord("REQUESTTRANS", CompanyPeriodCond() + " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                          {documentId(), itemNo});
}

void TfrmSatinalmaTalepleri::tmpDetailBeforePost() {
    TfrmFISPARACLASS::tmpDetailBeforePost();
    if (OnLoadTmp) {
        const int stock = tmpDetail["STOCKID"].AsInteger();
        tmpDetail["UNIT2NAME"] = stock > 0 ? GetStokUnitName(stock, 1) : QString();
        tmpDetail["UNIT3NAME"] = stock > 0 ? GetStokUnitName(stock, 2) : QString();
        return;
    }
    if (lineCard().AsInteger() == 0 && tmpDetail["DESCRIPTION"].AsString().trimmed().isEmpty()) {
        tmpDetail.Cancel();
        throw Abort();
    }
    // The save posts every line again; one that asks nothing anew is not held to what has changed since it was stored.
    const Record line = Record::of(tmpDetail);
    const Record* stored = storedLineOf(line);
    if (asksQuantityAnew(line, stored))
        if (const QString refusal =
                minimumQuantityRefusal(tmpDetail["STOCKID"].AsInteger(), tmpDetail["QUANTITY"].AsFloat());
            !refusal.isEmpty()) {
            MsgUyar(refusal);
            throw Abort();
        }
    if (datedAnew(line, stored))
        checkRequiredDate();
}

const Record* TfrmSatinalmaTalepleri::storedLineOf(const Record& line) const {
    if (!isSaved() || line["ITEMNO"].isNull())
        return nullptr;
    const auto stored = std::ranges::find_if(
        storedLines_, [&](const Record& one) { return one["ITEMNO"].toInt() == line["ITEMNO"].toInt(); });
    return stored == storedLines_.end() ? nullptr : &*stored;
}

/// An open line cannot be needed in the past: the date is refused, or becomes today.
void TfrmSatinalmaTalepleri::checkRequiredDate() {
    Field& date = tmpDetail["REQUIREDDATE"];
    if (tmpDetail["STATUS"].AsInteger() != StatusOpen || !neededInThePast(StatusOpen, date.value()))
        return;
    if (pastDatesRefused_) {
        MsgUyar(PastRequiredDate);
        date.Clear();
        throw Abort();
    }
    date = QDateTime(ServerDate(), {});
}

void TfrmSatinalmaTalepleri::TmpDetailSatirTopla() {
    if (DetaySatirToplama || recalculating_)
        return;
    if (!qryMaster.editing())
        return;
    const bool changed =
        tmpDetail["NETTOTAL"].AsFloat() != VEskiTutar || tmpDetail["BUDGETID"].AsInteger() != VEskiButceId;
    VButceKontrol = changed;
    const auto rearm = qScopeGuard([this] { VButceKontrol = true; });
    BaslikHesapla();
}

void TfrmSatinalmaTalepleri::BaslikHesapla() {
    if (!InButce || OnAfScrl || OnLoadTmp || recalculating_ || !qryMaster.editing())
        return;
    {
        const Override running(recalculating_, true);
        const Override summing(InToplamlariHesapla, true);
        sumRequest();
    }
    ButceKontrol();
    SetOnayKontrol();
}

void TfrmSatinalmaTalepleri::sumRequest() {
    const Override quiet(DetaySatirToplama, true);
    sumPurchaseRequest(qryMaster, tmpDetail);
}

// Saving and deleting

void TfrmSatinalmaTalepleri::prepareSave() {
    if (!cancellationComplete(qryMaster["STATUS"].AsInteger(), qryMaster["CANCELEMPLOYEE"].AsInteger(),
                              tmpNotes.IsEmpty() ? QString() : tmpNotes["NOTES"].AsString())) {
        MsgUyar(CancellationNeedsNote);
        throw Abort();
    }
    tmpDetail.CheckBrowseMode();
    VButceKontrol = true;
    BaslikHesapla();
    TfrmFISPARACLASS::prepareSave();
}

void TfrmSatinalmaTalepleri::afterSave() {
    TfrmFISPARACLASS::afterSave();
    if (!qryMaster.editing()) {
        // The save worked out the states of the request and its lines where they are stored.
        qryMaster.Requery();
        qryDetail.Requery();
        TableLoadAllTemp();
    }
    guarded([this] { remindNextApprovers(); });
    if (statusMail_ && !qryMaster.editing())
        TalepMailGonder();
}

void TfrmSatinalmaTalepleri::BTNSilClick() {
    if (!GetYetki(Tag, BTNSil.Tag)) {
        MsgUyar("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        return;
    }
    if (qryMaster.IsEmpty() || qryMaster.editing())
        return;
    if (const QString refusal = requestDeleteRefusal(documentId()); !refusal.isEmpty()) {
        MsgUyar(refusal);
        return;
    }
    TfrmFISPARACLASS::BTNSilClick();
}

void TfrmSatinalmaTalepleri::collectStoredBudgets(bool anew) {
    if (anew)
        UpdateBudgetList.clear();
    if (budgetUpdater)
        budgetUpdater->collectBudgets(Tag, UpdateBudgetList, qryMaster, &qryDetail);
}

// Upkeep

void TfrmSatinalmaTalepleri::MainPopupMenuOnPopup() {
    TfrmFISPARACLASS::MainPopupMenuOnPopup();
    const bool overLines = currentView() == &DBGDetailBand;
    showMenuItem("miIslemler", overLines);
    showMenuItem("miIslemlerCizgi", overLines);
}

void TfrmSatinalmaTalepleri::miSetReqStatusClick() {
    if (!MsgSor("Durum 2(REQSTATUS) Alanı Yeniden Kontrol Edilsin mi?"))
        return;
    TupMemoryData noted;
    noted.with({FieldDef{"RECEIPTID", ftInteger}, FieldDef{"ITEMNO", ftInteger}}).Open();
    qryMasterListReOpen(masterKey().value()); // the list, as it stands now
    // The list holds the requests of every period that the user may see, each read in its own.
    const bool periodListed = qryMasterList.has("CPERIODID");
    for (const auto& listed : qryMasterList.rows()) {
        const Value period = periodListed ? listed["CPERIODID"].value() : Value(session().CPeriodId);
        for (DataSet& line : TupQuery("SELECT RECEIPTID, ITEMNO FROM REQUESTITEM WHERE " + CompanyCond() +
                                          " AND CPERIODID = :CPERIODID AND RECEIPTID = :ID ORDER BY ITEMNO",
                                      period, listed[MasterAutoIncName].value())) {
            noted.Append();
            noted["RECEIPTID"] = line["RECEIPTID"].value();
            noted["ITEMNO"] = line["ITEMNO"].value();
            noted.Post();
        }
    }
    inTransaction([&] { dnSetTalepReqStatus(noted); });
    qryMasterListReOpen(masterKey().value());
}

void TfrmSatinalmaTalepleri::BTNDocumentsClick() {
    if (qryMaster.State() == dsInsert || qryMaster.IsEmpty())
        return;
    const bool attached = TableHasRecord("DOCUMENTS", "ROOT = :ROOT AND ROOTID = :ID", {MasterTblName, documentId()});
    if (isDetailPageShown() && !qryMaster.editing())
        btnDetayAcClick(); // back to the list
    if (qryMaster.editing()) {
        qryMaster["AVAILLINKDOC"] = attached;
        return;
    }
    // Whether documents are attached is noted on the stored request, beside any save of it.
    markDocument("REQUEST", documentId(), {{"AVAILLINKDOC", attached ? 1 : 0}});
    qryMasterListReOpen(masterKey().value());
}

const RegisterForm<TfrmSatinalmaTalepleri> purchaseRequests{"TfrmSatinalmaTalepleri"};

} // namespace kavrel
