// Sales orders taken from customers and purchase orders given to suppliers. An order posts nothing: later dispatches
// and invoices take its lines over, and their links keep what was delivered of each line.

#include "documents/orders/order_form.h"
#include "documents/orders/order_packaging.h"
#include "documents/orders/order_trees.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "documents/links/line_links.h"
#include "documents/orders/order_rules.h"
#include "documents/orders/order_saving.h"
#include "documents/orders/order_status.h"
#include "documents/plans/payment_plan.h"
#include "documents/prices/line_amounts.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/document_type.h"
#include "platform/ui/screen.h"
#include "stock/library/line_rows.h"
#include "stock/reservations/reservation_dialogs.h"
#include "stock/units/unit_conversion.h"

#include <set>

namespace kavrel {
namespace {

/// `TRANSPORTTIMETYPE` of an account: the unit of its transport time.
enum TransportUnit { Days = 4400, Months = 4401, Years = 4402, Hours = 4403, Minutes = 4404, Seconds = 4405 };

/// The rights of an order's form to reserve stock for a line and to block the stock of an order.
constexpr int RightReserve = 1000014, RightBlockStock = 1000015;
constexpr int ReservationDialogCode = 900048;

/// When goods must leave to arrive on `delivery`; none for a unit that is not known.
std::optional<QDateTime> shippingDate(const QDateTime& delivery, int amount, int unit) {
    switch (unit) {
    case Days:
        return delivery.addDays(-amount);
    case Months:
        return delivery.addMonths(-amount);
    case Years:
        return delivery.addYears(-amount);
    case Hours:
        return delivery.addSecs(-3600LL * amount);
    case Minutes:
        return delivery.addSecs(-60LL * amount);
    case Seconds:
        return delivery.addSecs(-amount);
    default:
        return std::nullopt;
    }
}

bool isBlankDate(const Field& date) {
    return date.IsNull() || !date.AsDateTime().isValid() || date.AsDate().year() < 1900;
}

} // namespace

TfrmOrders::TfrmOrders() : packaging_(std::make_unique<OrderPackaging>(*this)) {}
TfrmOrders::~TfrmOrders() = default;

void TfrmOrders::define() {
    TfrmFISPARAMIKTARCLASS::define();
    // Their fields are those of the tables; the save of the document's tables leaves them alone.
    tmpPProConfOrd.like(add<TupQuery>("configurationRows").sql("SELECT * FROM PPROCONFITEMORD WHERE 1 = 0"));
    tmpPProConfOrd1.like(add<TupQuery>("configuredItems").sql("SELECT * FROM PPROTREEOPEN WHERE 1 = 0"))
        .with({{"ORDERSID", ftInteger},
               {"ORDERSITEMNO", ftInteger},
               {"PPROCONFID", ftInteger},
               {"OPSSTOCKDESC", ftWideString, 50},
               {"OPTIONALSEL", ftBoolean},
               {"GRADENAMETOP", ftWideString, 150}});
    tmpPProConfOrd.Open();
    tmpPProConfOrd1.Open();
    if (purchases()) {
        offerRejection(*this);
        offerRejectedStatus(dbgSorgulaTv.column("STATUS").Properties);
    }
    page("Sipariş Bilgileri",
         Columns{Group{"Tolerans", Number{"TOLERANSRATE", "Tolerans [+] %"}, Number{"TOLERANSQTY", "Tolerans Mik. [+]"},
                       Number{"TOLRATENEGATIVE", "Tolerans [-] %"}, Number{"TOLQTYNEGATIVE", "Tolerans Mik. [-]"}}
                     .named("gbTolerans"),
                 Group{"İlgili", Choice{"ACTCONTACTID", "İlgili"}.named("cbActContact")}.named("gbIlgili"),
                 Group{"Onay", Check{"APPROVE2", "I.Onay"}.named("cbSiparisOnay1"),
                       Check{"APPROVE3", "II.Onay"}.named("cbSiparisOnay2"),
                       Check{"APPROVE", "Son Onay"}.named("cbOnay"), Edit{"REJECTREASON", "Red Gerekçe"}.readOnly()}
                     .named("gbOnay"),
                 Group{"Parti", Number{"PARTYSIZE", "Parti Büyüklüğü"}}.named("gbParti"), Stretch{}});
    qryMaster["DELIVERYDATE"].DisplayLabel = "Teslim Tarih";
    qryMaster["REJECTREASON"].DisplayLabel = "Red Gerekçe";
    list({{"DELIVERYDATE", "Teslim Tarih"}, Column{"APPROVE", "Son Onay"}.hidden()});
    defineOrderLines();
    definePaymentPlan();
    defineReservations();
    packaging_->define();
    // The product configurator and the screen of an order's product tree are not part of this program: their items
    // show where they belong, and stay disabled.
    pmIslemler.item("miUrunKonfigurator", "Ürün Konfigratörü").Enabled = false;
    pmIslemler.item("miPProductConfOpsAktar", "Dekor Seç").Enabled = false;
    pmIslemler.item("miRezervasyon", "Rezervasyon", [this] { miRezervasyonClick(); });
    pmIslemler.separator("miRezervasyonCizgi");
    pmIslemler.item("miStokBlokla", "Stok Blokla", [this] { miStokBloklaClick(); });
    pmIslemler.item("miSiparisDurum", "Sipariş Durum", [this] { miSiparisDurumClick(); });
    pmIslemler.item("miSendMailAct", "Sipariş Verilecek Cari'ye Mail Gönder", [this] { miSendMailActClick(); });
    pmIslemler.item("miUrunAgaci", "Ürün Ağacına Git").Enabled = false;
    wireOrder();
    wireBatches();
}

/// The line reserves lot by lot what the warehouse has and others have not reserved; a browsed order only shows.
void TfrmOrders::miRezervasyonClick() {
    if (tmpDetail.IsEmpty())
        return;
    if (tmpDetail["STATUS"].AsInteger() == StatusClosed) {
        MsgUyar("Pasif Sipariş detayı Rezerve Edilemez!");
        return;
    }
    if (!GetYetki(Tag, RightReserve)) {
        MsgUyar("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        return;
    }
    const Owned<> form = makeFormWithCode("TfrmStokRezervasyon", ReservationDialogCode, this);
    auto& dialog = dynamic_cast<TfrmStokRezervasyon&>(*form);
    const bool editing = qryMaster.editing();
    const Value line = tmpDetail["ITEMNO"].value();
    dialog.StokId = tmpDetail["STOCKID"].AsInteger();
    dialog.GradeId = tmpDetail["GRADEID"].AsInteger();
    dialog.DepotId = tmpDetail["DEPOTID"].AsInteger();
    dialog.Root = qryMaster["TRANSTYPE"].AsInteger();
    dialog.RootId = editing ? documentId() : 0;
    dialog.RootReceiptItemNo = editing ? line.toInt() : 0;
    dialog.Acilis();
    DataSet& offered = dialog.tmpStokList;
    if (!editing) {
        auto& grid = dialog.get<TupAdvGrid>("dbgStokList").view();
        grid.Editing = false;
        for (const char* name : {"NEWRESERVE", "NEWRESERVE2", "NEWRESERVE3"})
            grid.column(name).Visible = false;
    } else {
        if (qryStockReserve.rowCount() != tmpStockReserve.rowCount())
            dialog.tempRezerve = &tmpStockReserve;
        bool reserved = false;
        for (int row = 0; row < tmpStockReserve.rowCount(); ++row) {
            const auto value = [&](const char* name) { return tmpStockReserve.valueAt(row, tmpStockReserve[name]); };
            if (value("ROOTRECEIPTITEMNO") != line)
                continue;
            reserved = true;
            if (!offered.Locate("STOCKID;GRADEID;STOCKLOTSID",
                                {dialog.StokId, dialog.GradeId, value("STOCKLOTSID").toInt()}))
                continue;
            offered.Edit();
            offered["NEWRESERVE"] = value("QENTRY");
            offered["NEWRESERVE2"] = value("QENTRY2");
            offered["NEWRESERVE3"] = value("QENTRY3");
            offered["STATUS"] = value("STATUS");
            offered.Post();
        }
        // A line without reservations is offered what the lots have, the oldest first.
        double left = tmpDetail["QUANTITY"].AsFloat();
        for (int row = 0; !reserved && row < offered.rowCount() && left > 0; ++row) {
            offered.moveTo(row);
            const double taking = std::min(left, offered["KULMIKTAR"].AsFloat());
            if (taking <= 0)
                continue;
            offered.Edit();
            offered["NEWRESERVE"] = taking;
            BirimCevrimleri(offered, "NEWRESERVE");
            offered.Post();
            left -= taking;
        }
        offered.First();
    }
    if (dialog.ShowModal() != mrOk || !editing)
        return;
    for (int row = tmpStockReserve.rowCount() - 1; row >= 0; --row) {
        tmpStockReserve.moveTo(row);
        if (tmpStockReserve["ROOTRECEIPTITEMNO"].value() == line)
            tmpStockReserve.Delete();
    }
    for (DataSet& chosen : offered) {
        if (chosen["NEWRESERVE"].AsFloat() <= 0 && chosen["NEWRESERVE2"].AsFloat() <= 0 &&
            chosen["NEWRESERVE3"].AsFloat() <= 0)
            continue;
        tmpStockReserve.Append();
        for (Field* field : chosen.Fields())
            if (tmpStockReserve.has(field->FieldName()) && field->FieldKind != fkCalculated &&
                field->FieldName() != "QUANTITY")
                tmpStockReserve[field->FieldName()] = field->value();
        tmpStockReserve["QENTRY"] = chosen["NEWRESERVE"];
        tmpStockReserve["QENTRY2"] = chosen["NEWRESERVE2"];
        tmpStockReserve["QENTRY3"] = chosen["NEWRESERVE3"];
        tmpStockReserve["ROOT"] = Root.Root;
        tmpStockReserve["ROOTRECEIPTITEMNO"] = line;
        tmpStockReserve.Post();
    }
}

void TfrmOrders::miStokBloklaClick() {
    if (!GetYetki(Tag, RightBlockStock)) {
        MsgUyar("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        return;
    }
    ShowOrderStockBlockForm(qryMasterList[MasterAutoIncName].AsInteger());
}

void TfrmOrders::miSiparisDurumClick() {
    showOrderStatus(*this, qryMaster["RECEIPTNO"].AsString(), accountId(), documentId(),
                    tmpDetail.IsEmpty() ? 0 : tmpDetail["ITEMNO"].AsInteger());
}

void TfrmOrders::defineOrderLines() {
    tmpDetail.calculated("REMQUANTITY", ftFloat).DisplayLabel = "Bakiye";
    tmpDetail.calculated("DQUANTITYPERCENT", ftFloat).DisplayLabel = "Teslim %";
    tmpDetail["REFUSECAUSE"].DisplayLabel = "Red Sebebi";
    lines({Column{"DELIVERYDATE", "Teslim Tarihi"}.width(10),
           Column{"DQUANTITY", "Teslim Edilen Miktar", Footer::Sum}.readOnly().width(9),
           Column{"REMQUANTITY", "Bakiye", Footer::Sum}.readOnly().width(8),
           Column{"DQUANTITYPERCENT", "Teslim %"}.format("0.##").readOnly().hidden(),
           Column{"STATUS", "Durum"}.choice().width(7), Column{"PARTYCOUNT", "Parti Adeti"}.width(7),
           Column{"REFUSECAUSE", "Red Sebebi"}.choice().hidden(!purchases()),
           Column{"SHIPPINGDATE", "Yükleme Tarihi"}.hidden(), Column{"WDELIVERYDATE", "İstenen Tarih"}.hidden(),
           Column{"CERTAIN", "Kesinleşmiş"}.hidden(), Column{"OPPORDERSNO", "Karşı Sip. No"}.hidden(),
           Column{"GLBPERIODID", "Dönem"}.choice().hidden(), Column{"TOLERANSRATE", "Tolerans % [+]"}.hidden(),
           Column{"TOLERANSQTY", "Tolerans Mik.[+]"}.hidden(), Column{"TOLRATENEGATIVE", "Tolerans % [-]"}.hidden(),
           Column{"TOLQTYNEGATIVE", "Tolerans Mik.[-]"}.hidden(), Column{"PRODUCTWDTH", "İstenen En"}.hidden(),
           Column{"WEAVQUANTITY", "İstenen Gramaj"}.hidden(), Column{"HEIGHT", "Boy"}.hidden()},
          "DESCRIPTION");
}

void TfrmOrders::definePaymentPlan() {
    page(sells() ? "Tahsilat Planı" : "Ödeme Planı",
         Grid{tmpDCPlanOrders,
              {Column{"TRANSDATE", "Tarih"}.required(),
               {"CODE", "Kod"},
               Column{"DESCRIPTION", "Açıklama"}.width(30),
               Column{"CURRCODE", "Döviz"}.choice(),
               {"CURRDATE", "Döviz Tarih"},
               {"CURREXC", "Döviz Kuru"},
               {"CURRTOTAL", "Döviz Tutar"},
               {"TOTAL", "Tutar", Footer::Sum},
               Column{"PAYMENTTOTAL", "Ödenen Tutar", Footer::Sum}.readOnly().hidden(),
               Column{"ITEMNO", "Sıra No"}.readOnly().hidden()}}
             .fitColumns()
             .named("dbgDCPlanOrders"))
        .Name = "tabOdemePlani";

    DataSet& plan = tmpDCPlanOrders;
    plan.AfterInsert += [this, &plan] {
        if (OnLoadTmp)
            return;
        const Override copying(plan.Tag, TagFilledByCode);
        plan["ITEMNO"] = ++OdemePlanSiraNo;
        for (const char* name : {"CURRCODE", "CURRDATE", "CURREXC"})
            plan[name] = qryMaster[name];
    };
    for (const char* name : {"TOTAL", "CURRTOTAL", "CURREXC"}) {
        plan[name].OnChange += [this, &plan](Field& changed) {
            if (OnLoadTmp || planInStep_ || plan.Tag == TagFilledByCode)
                return;
            const Override inStep(planInStep_, true);
            RecalcLineAmounts(changed);
        };
    }
}

void TfrmOrders::wireOrder() {
    // Only a new date moves the delivery: the account's rule runs the date's rule again, and must keep what was typed.
    whenEdited("TRANSDATE", [this] { qryMaster["DELIVERYDATE"] = qryMaster["TRANSDATE"]; });
    whenEdited("DELIVERYDATE", [this] { offerDeliveryDateToLines(*this); });
    whenEdited("STATUS", [this] { ApplyStatusToLines(qryMaster, tmpDetail, EskiStatus, "Siparişler"); });
    for (const char* name : {"TOLERANSRATE", "TOLERANSQTY", "TOLRATENEGATIVE", "TOLQTYNEGATIVE"}) {
        whenEdited(name, [this, name] {
            if (isSwitchOn("YESNO_TOLERANS_" + QString::number(Tag)))
                DetaydakiAlaniDegistir(name, "Detaydaki Tolerans Değerleri Değişsin mi?", true);
        });
    }
    for (const char* name : {"APPROVE", "APPROVE2", "APPROVE3"}) {
        qryMaster[name].OnChange += [this](Field& approval) {
            if (qryMaster.editing() && !OnLoadTmp)
                OnayKontrol(approval);
        };
    }

    const auto whenTyped = [this](const char* name, std::function<void()> handler) {
        tmpDetail[name].OnChange += [this, handler] {
            if (!OnLoadTmp && !OnIslemSecim)
                handler();
        };
    };
    whenTyped("DELIVERYDATE", [this] {
        if (const auto date = shippingDate(tmpDetail["DELIVERYDATE"].AsDateTime(), TransPortDay, TransPortType))
            tmpDetail["SHIPPINGDATE"] = *date;
    });
    whenTyped("GLBPERIODID", [this] {
        const int period = tmpDetail["GLBPERIODID"].AsInteger();
        if (period <= 0)
            return;
        const Value finish =
            db().scalar("SELECT FINISHDATE FROM GLBPERIOD WHERE " + CompanyCond() + " AND GLBPERIODID = :ID", period);
        if (!finish.isNull())
            tmpDetail["DELIVERYDATE"] = finish;
    });
    whenTyped("STATUS", [this] { settleLineRejection(*this); });
}

// Reservations

void TfrmOrders::defineReservations() {
    tmpStockReserve.BeforePost += [this] {
        if (OnLoadTmp)
            return;
        tmpStockReserve["ROOTID"] = qryMaster["RECEIPTID"];
        if (tmpStockReserve["ROOTRECEIPTITEMNO"].IsNull())
            tmpStockReserve["ROOTRECEIPTITEMNO"] = tmpDetail["ITEMNO"];
    };
}

/// The order's plan, the reservations that the user made, packages and configured values go with it; the kind
/// completes the reservations (`reservationsToSave`) and settles what follows them once its lines are stored.
DocumentDraft TfrmOrders::draft() {
    DocumentDraft document = TfrmFISPARAMIKTARCLASS::draft();
    addRows(document, tmpDCPlanOrders, {.table = "DCPLANORDERS", .byColumn = "ROOTID"});
    addRows(document, tmpStockReserve, {.table = "STOCKRESERVE", .byColumn = "ROOTID", .ownKey = "STOCKRESERVEID"});
    addRows(document, tmpOrdPackTip, {.table = "ORDERSPACKAGETYPE"});
    addRows(document, tmpOrdPackItems, {.table = "ORDERSPACKAGES"});
    addRows(document, tmpPProConfValue, {.table = "PPROCONFVALUES", .byColumn = "ORDERSID"});
    return document;
}

/// The lots that a line issues: a sales order reserves them, a subcontracting purchase order sends them out.
void TfrmOrders::draftLots(DocumentDraft& document) {
    const bool issues = kindHas(KindTrait::IssuesLots) || kindHas(KindTrait::RequestsLots) || CutingType;
    for (Record& lot : Record::allOf(tmpStockLots)) {
        if (issues && lot["ENTRYEXIT"].toInt() == static_cast<int>(StockSide::Exit))
            document.lots.push_back(std::move(lot));
    }
}

void TfrmOrders::afterSaveCommitted() {
    TfrmFISPARAMIKTARCLASS::afterSaveCommitted();
    // After the commit, so that a new order's request links are stored and a failed save mails nothing.
    SiparisMailGonder();
}

void TfrmOrders::TransTableBeforeDelete() {
    TfrmFISPARAMIKTARCLASS::TransTableBeforeDelete();
    for (int row = tmpStockReserve.rowCount() - 1; row >= 0; --row) {
        tmpStockReserve.moveTo(row);
        if (tmpStockReserve["ROOTRECEIPTITEMNO"].AsInteger() == tmpDetail["ITEMNO"].AsInteger())
            tmpStockReserve.Delete();
    }
}

void TfrmOrders::writeWithDocument() {
    TfrmFISPARAMIKTARCLASS::writeWithDocument();
    if (sells())
        writeConfiguredTrees({qryMaster, tmpDetail, tmpPProConfOrd, tmpPProConfOrd1});
}

void TfrmOrders::TableLoadAllTemp() {
    TfrmFISPARAMIKTARCLASS::TableLoadAllTemp();
    TupQuery rows("SELECT * FROM PPROCONFITEMORD WHERE COMPANYID = :COMPANYID AND ORDERSID = :RECEIPTID",
                  session().CompanyId, documentId());
    tmpPProConfOrd.LoadFromDataSet(rows);
    tmpPProConfOrd1.EmptyTable();
}

// The account

void TfrmOrders::readTransportTime() {
    TransPortDay = TransPortType = 0;
    if (accountId() == 0)
        return;
    TupQuery account("SELECT TRANSPORTTIME, TRANSPORTTIMETYPE FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                     accountId());
    if (!account.IsEmpty()) {
        TransPortDay = account["TRANSPORTTIME"].AsInteger();
        TransPortType = account["TRANSPORTTIMETYPE"].AsInteger();
    }
}

void TfrmOrders::qryMasterCARDIDChange(Field& Sender) {
    TfrmFISPARAMIKTARCLASS::qryMasterCARDIDChange(Sender);
    readTransportTime();
    offerContacts();
}

/// The contact persons of the order's account.
void TfrmOrders::offerContacts() {
    ChoiceItems contacts{{0, ""}};
    for (DataSet& contact : TupQuery("SELECT ACTCONTACTID, NAME, SURNAME FROM ACTCONTACTS WHERE " + CompanyCond() +
                                         " AND ACTID = :ID ORDER BY NAME, SURNAME",
                                     accountId()))
        contacts.push_back({contact["ACTCONTACTID"].value(),
                            (contact["NAME"].AsString() + ' ' + contact["SURNAME"].AsString()).trimmed()});
    get<CustomEdit>("cbActContact").Properties.setItems(contacts);
}

// The header

void TfrmOrders::qryMasterAfterInsert() {
    TfrmFISPARAMIKTARCLASS::qryMasterAfterInsert();
    OdemePlanSiraNo = 0;
    packaging_->restartNumbering(true);
    qryMaster["STATUS"] = StatusOpen;
    qryMaster["PARTYSIZE"] = 0;
    if (qryMaster["DELIVERYDATE"].IsNull())
        qryMaster["DELIVERYDATE"] = qryMaster["TRANSDATE"];
}

void TfrmOrders::qryMasterBeforeEdit() {
    TfrmFISPARAMIKTARCLASS::qryMasterBeforeEdit();
    OdemePlanSiraNo = 0;
    packaging_->restartNumbering(false);
    for (int row = 0; row < tmpDCPlanOrders.rowCount(); ++row)
        OdemePlanSiraNo = std::max(OdemePlanSiraNo, tmpDCPlanOrders.valueAt(row, tmpDCPlanOrders["ITEMNO"]).toInt());
}

void TfrmOrders::qryMasterRECEIPTTYPEChange() {
    TfrmFISPARAMIKTARCLASS::qryMasterRECEIPTTYPEChange();
    if (!qryMaster.editing() || OnLoadTmp || qryMaster["RECEIPTTYPE"].AsInteger() == 0)
        return;
    const DocumentType& type = documentType();
    for (const auto& [name, value] : {std::pair{"TOLERANSRATE", type.toleranceRate},
                                      {"TOLERANSQTY", type.toleranceQuantity},
                                      {"TOLRATENEGATIVE", type.toleranceRateUnder},
                                      {"TOLQTYNEGATIVE", type.toleranceQuantityUnder}}) {
        if (!SameFloat(qryMaster[name].AsFloat(), value) || qryMaster[name].IsNull())
            qryMaster[name] = value;
    }
}

/// The base offers the header the open and closed statuses; a purchase order may be rejected too.
void TfrmOrders::pcMainChange() {
    TfrmFISPARAMIKTARCLASS::pcMainChange();
    if (purchases())
        offerRejectedStatus(slot<CustomEdit>(Slot::Status).Properties);
}

void TfrmOrders::BTNYeniClick() {
    TfrmFISPARAMIKTARCLASS::BTNYeniClick();
    EskiStatus = StatusOpen;
}

// Approvals

/// Whoever may sign an order up to its total gives the final approval; above it, each their own stage.
void TfrmOrders::SetOnayCheckBoxlari() {
    if (!signer_) {
        TupQuery employee("SELECT SIGNLIMITORDERS, APPROVEITEMORDERS, CURRCODE FROM EMPLOYEE WHERE " + CompanyCond() +
                              " AND EMPLOYEEID = :ID",
                          session().EmployeeId);
        signer_ = Signer{employee["SIGNLIMITORDERS"].AsFloat(), employee["APPROVEITEMORDERS"].AsInteger(),
                         employee["CURRCODE"].AsString()};
    }
    if (signer_->limit <= 0)
        return;
    auto &first = get<Control>("cbSiparisOnay1"), &second = get<Control>("cbSiparisOnay2"),
         &final = get<Control>("cbOnay");
    for (Control* box : {&first, &second, &final})
        box->Enabled = false;
    const double limit = signer_->limit * (signer_->currency.isEmpty() || isLocalCurrency(signer_->currency)
                                               ? 1.0
                                               : DovizKur(qryMaster["TRANSDATE"].value(), signer_->currency));
    if (qryMaster["TOTAL"].AsFloat() <= limit) {
        final.Enabled = true;
        return;
    }
    switch (signer_->level) {
    case 1:
        first.Enabled = true;
        break;
    case 2:
        second.Enabled = true;
        break;
    case 3:
    case 10:
        final.Enabled = true;
        break;
    default:
        break;
    }
}

void TfrmOrders::BaslikHesapla() {
    TfrmFISPARAMIKTARCLASS::BaslikHesapla();
    if (qryMaster.editing())
        SetOnayCheckBoxlari();
}

void TfrmOrders::BTNDuzeltClick() {
    // A finally approved purchase order stays with the one who approved it.
    if (purchases() && isSwitchOn("YESNO_APPROVE_203") && !session().AdminMode && qryMaster["APPROVE"].AsBoolean() &&
        qryMaster["EDITUSERID"].AsInteger() != session().UserId) {
        MsgUyar("Son Onaylayan (" +
                db().scalar("SELECT USERNAME FROM AUTUSERS WHERE USERID = :ID", qryMaster["EDITUSERID"]).toString() +
                ") dışında değişiklik yapılamaz.");
        return;
    }
    if (sells() && TableHasRecord("STOCKBLOCKAGE", CompanyPeriodCond() + " AND RECEIPTID = :ID", {documentId()}))
        MessageAbort("Stok Bloklama İşlemi Var.");
    TfrmFISPARAMIKTARCLASS::BTNDuzeltClick();
    if (!qryMaster.editing())
        return;
    readTransportTime();
    offerContacts();
    EskiStatus = qryMaster["STATUS"].AsInteger();
    SetOnayCheckBoxlari();
}

void TfrmOrders::BTNSilClick() {
    // The withdraw refuses these too; told before the user is asked.
    if (const QString refusal = batchedOrderRefusal(documentId()); !refusal.isEmpty())
        MessageAbort(refusal, mtWarning);
    if (const QString refusal = deliveredOrderRefusal(documentId()); !refusal.isEmpty())
        MessageAbort(refusal);
    TfrmFISPARAMIKTARCLASS::BTNSilClick();
}

// The lines

void TfrmOrders::tmpDetailAfterInsert() {
    TfrmFISPARAMIKTARCLASS::tmpDetailAfterInsert();
    if (OnLoadTmp)
        return;
    for (const char* name : {"DELIVERYDATE", "TOLERANSRATE", "TOLERANSQTY", "TOLRATENEGATIVE", "TOLQTYNEGATIVE"})
        tmpDetail[name] = qryMaster[name];
    tmpDetail["CERTAIN"] = true;
    tmpDetail["STATUS"] = StatusOpen;
    tmpDetail["DQUANTITY"] = 0;
}

void TfrmOrders::tmpDetailBeforePost() {
    if (InKayitYapistir) {
        tmpDetail["DQUANTITY"] = 0;
        tmpDetail["PPROTREEID"] = 0;
        tmpDetail["GRADEID"] = 0;
        tmpPProConfOrd.EmptyTable();
        tmpPProConfOrd1.EmptyTable();
    }
    if (tmpDetail["STATUS"].IsNull())
        tmpDetail["STATUS"] = StatusOpen;
    TfrmFISPARAMIKTARCLASS::tmpDetailBeforePost();
}

void TfrmOrders::tmpDetailCalcFields() {
    TfrmFISPARAMIKTARCLASS::tmpDetailCalcFields();
    const double ordered = tmpDetail["QUANTITY"].AsFloat(), delivered = tmpDetail["DQUANTITY"].AsFloat();
    tmpDetail["REMQUANTITY"] = ordered - delivered;
    tmpDetail["DQUANTITYPERCENT"] = ordered == 0 || delivered == 0 ? 0.0 : delivered / ordered * 100;
}

// Saving

void TfrmOrders::prepareSave() {
    completeEntry();
    if (sells() && session().iseDocCompany) {
        const bool manualReceiver = !qryMaster["RECEIVER_GIBINVTAG"].AsString().isEmpty() ||
                                    !qryMaster["RECEIVER_GIBDESTAG"].AsString().isEmpty();
        if (manualReceiver && !qryMaster["RECEIVER_TAXNO"].AsString().isEmpty() &&
            qryMaster["RECEIVER_TAXOFFICE"].AsString().isEmpty())
            refuseAt(qryMaster["RECEIVER_TAXOFFICE"],
                     "Teslimat Adresini (Manuel) kullanımında, vergi dairesi belirtilmesi zorunludur.");
    }
    refuseOtherAccountOfBatches();
    packaging_->checkPackedQuantities();
    if (isBlankDate(qryMaster["DELIVERYDATE"]))
        refuseAt(qryMaster["DELIVERYDATE"], "Teslim Tarihi Hatalı veya Eksik\nLütfen tamamlayınız...");
    tmpDCPlanOrders.CheckBrowseMode();
    const double planned = tmpDCPlanOrders.sum("TOTAL");
    if (!orderPlanAddsUpTo(planned, qryMaster["TOTAL"].AsFloat()))
        MessageAbort("Ödeme/Tahsilat Planı Toplamı ile Fiş Toplamına Eşit Değil.");
    if (qryMaster.State() == dsInsert && ServerDate() > qryMaster["DELIVERYDATE"].AsDate())
        refuseAt(qryMaster["DELIVERYDATE"], "Teslim tarihi bugünden önceki tarih olamaz.");
    TfrmFISPARAMIKTARCLASS::prepareSave();
}

// Commands

void TfrmOrders::MainPopupMenuOnPopup() {
    TfrmFISPARAMIKTARCLASS::MainPopupMenuOnPopup();
    const bool onList = currentView() == &dbgSorgulaTv, onLines = currentView() == &DBGDetailBand;
    showMenuItem("miRezervasyon", sells() && onLines);
    showMenuItem("miRezervasyonCizgi", sells() && onLines);
    showMenuItem("miStokBlokla", sells() && onList);
    showMenuItem("miSendMailAct", !qryMaster.editing());
    showMenuItem("miPaketKopyala", packaging_->offersCopy());
    showMenuItem("miUrunKonfigurator", sells());
    showMenuItem("miPProductConfOpsAktar", purchases());
    showMenuItem("miUrunAgaci", !tmpDetail.IsEmpty() && tmpDetail["PPROTREEID"].AsInteger() > 0);
    enableMenuItem("miStokBlokla", !qryMasterList.IsEmpty() && qryMasterList["STATUS"].AsInteger() == StatusOpen);
    for (TupFlatButton* voucher : {&btnMuhKayitAt, &btnMuhKayitSil, &btnMuhFisBul})
        voucher->Visible = voucher->Enabled = false;
}

void TfrmOrders::SetButtons() {
    TfrmFISPARAMIKTARCLASS::SetButtons();
    packaging_->enableRequest(!qryMaster.editing());
    for (TupFlatButton* voucher : {&btnMuhKayitAt, &btnMuhKayitSil, &btnMuhFisBul})
        voucher->Visible = voucher->Enabled = false;
}

namespace {
const RegisterForm<TfrmOrders> registration{"TfrmOrders"};
} // namespace

} // namespace kavrel
