// The production delivery: finished packages that leave for a customer. Its lines are summed from the packages, and
// tied to sales-order lines and to the rows of the delivery plan. The goods leave stock when a dispatch takes the
// delivery over; the delivery itself posts only the packing materials of its package type.
#include "core/components/db_routines.h"
#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/documents/receipt_types.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/quick_search.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/source_records.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "documents/pickers/order_match.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/slips/drafted_slip.h"
#include "forms/base/form_ports.h"
#include "forms/library/card_facts.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"
#include "production/deliveries/delivery_requests.h"
#include "production/deliveries/delivery_rules.h"
#include "production/deliveries/delivery_saving.h"
#include "production/deliveries/delivery_windows.h"
#include "production/packages/package_ports.h"

namespace kavrel {
namespace {

using namespace production;

constexpr int PackageKind = 8081, SalesDispatch = 102, SalesOrder = 103;

/// What the change log and the save leave to the save in the rows that a memory table drafts.
const QStringList stampColumns{"SID", "COMPANYID", "CPERIODID", "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"};

/// The production order behind a package: through its rolls and their job orders.
const QString orderOfPackageRolls = R"(
    SELECT TOP 1 O.PORDERSID, O.ACTID, O.ACTNO, O.ACTNAME, O.ORDERSID, O.ORDERSITEMNO FROM VE_PORDERS O
    WHERE O.COMPANYID = :CI AND O.CPERIODID = :PI AND O.PORDERSID IN (
        SELECT J.PORDERSID FROM VE_PJOBORDERPROT J WHERE J.COMPANYID = O.COMPANYID AND J.RECEIPTID IN (
            SELECT R.PJOBORDERID FROM PROLLPRO R WHERE R.COMPANYID = O.COMPANYID AND R.CPERIODID = O.CPERIODID
                AND R.PPACKAGEID = :ID)))";

/// An open package of that number, or one that the stored delivery holds already.
int packageOfNumber(const QString& number, int delivery) {
    return db()
        .scalar(R"(
            SELECT TOP 1 PPACKAGEID FROM PPACKAGE WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGENO = :NO
              AND (STATUS = 2 OR PPACKAGEID IN (SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI
                   AND CPERIODID = :PI AND PDELIVERYID = :ID)))",
                session().CompanyId, session().CPeriodId, number, delivery)
        .toInt();
}

/// Under the customer check, the name of the customer other than the delivery's that the package was made for: its
/// own, else its production order's. Empty where the package may go.
QString otherCustomerOf(int package, int customer) {
    if (package == 0 || !isSwitchOn("YESNO_PPACKAGEACTCHECK"))
        return {};
    const TupQuery owner(R"(
        SELECT TOP 1 A.ACTID, A.ACTNAME FROM VE_PPACKAGE A JOIN VE_PPACKAGEITEM B ON B.COMPANYID = A.COMPANYID
            AND B.CPERIODID = A.CPERIODID AND B.PPACKAGEID = A.PPACKAGEID
        WHERE A.COMPANYID = :CI AND A.CPERIODID = :PI AND A.PPACKAGEID = :ID)",
                         session().CompanyId, session().CPeriodId, package);
    int id = owner.IsEmpty() ? 0 : owner["ACTID"].AsInteger();
    QString name = owner.IsEmpty() ? QString() : owner["ACTNAME"].AsString();
    if (id == 0) {
        const TupQuery order(orderOfPackageRolls, session().CompanyId, session().CPeriodId, package);
        id = order.IsEmpty() ? 0 : order["ACTID"].AsInteger();
        name = order.IsEmpty() ? QString() : order["ACTNAME"].AsString();
    }
    return id > 0 && id != customer ? name : QString();
}

/// The package's entry warehouse, production order and number; no row when it is not found.
TupQuery headerOfPackage(int package) {
    return TupQuery("SELECT TOP 1 DEPOTIDENTRY, PORDERSID, PPACKAGENO FROM VE_PPACKAGE WHERE COMPANYID = :CI AND "
                    "CPERIODID = :PI AND PPACKAGEID = :ID",
                    session().CompanyId, session().CPeriodId, package);
}

/// The package's stock and its quantities of it; of a package of several stocks, the first.
TupQuery stockOfPackage(int package) {
    return TupQuery("SELECT STOCKID, STOCKNO, STOCKNAME, SUM(QUANTITY) QUANTITY, SUM(QUANTITY2) QUANTITY2, "
                    "SUM(QUANTITY3) QUANTITY3 FROM VE_PPACKAGEITEM WHERE COMPANYID = :CI AND CPERIODID = :PI "
                    "AND PPACKAGEID = :ID GROUP BY STOCKID, STOCKNO, STOCKNAME",
                    session().CompanyId, session().CPeriodId, package);
}

/// The sales-order line that the package was made for: its own, or its production order's.
std::pair<int, int> orderLineOfPackage(int package) {
    const TupQuery own(R"(
        SELECT TOP 1 B.ORDERSID, B.ORDERSITEMNO FROM VE_PPACKAGE A JOIN VE_PPACKAGEITEM B
            ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID AND B.PPACKAGEID = A.PPACKAGEID
        WHERE A.COMPANYID = :CI AND A.CPERIODID = :PI AND A.PPACKAGEID = :ID)",
                       session().CompanyId, session().CPeriodId, package);
    if (!own.IsEmpty() && own["ORDERSID"].AsInteger() != 0)
        return {own["ORDERSID"].AsInteger(), own["ORDERSITEMNO"].AsInteger()};
    const TupQuery order(orderOfPackageRolls, session().CompanyId, session().CPeriodId, package);
    if (order.IsEmpty())
        return {0, 0};
    return {order["ORDERSID"].AsInteger(), order["ORDERSITEMNO"].AsInteger()};
}

/// With order matching in types T, D and B, each package is tied to its own order line, numbered by its place.
Record orderLinkOfPackage(int position, int package, const Values& quantities) {
    const auto [order, orderLine] = orderLineOfPackage(package);
    return {{"ITEMNO", position},        {"ORDERSID", order},          {"ORDERSITEMNO", orderLine},
            {"QUANTITY", quantities[0]}, {"QUANTITY2", quantities[1]}, {"QUANTITY3", quantities[2]}};
}

/// A new delivery of the packages, drafted as its screen drafts the one whose scan box takes their numbers in turn:
/// each open package once, in their order, and under the customer check a package made for another customer left
/// off with the screen's warning. With order matching outside types T, D and B it has no order links, since no one is
/// there to match them.
DocumentDraft deliveryOfPackages(const PackageShipment& shipment) {
    DocumentDraft draft{.formCode = DeliveryKind};
    QStringList scanned;
    QList<int> ids;
    std::vector<Record> packages, matched;
    int productionOrder = 0;
    for (const QString& typed : shipment.packageNumbers) {
        const QString number = typed.trimmed();
        if (number.isEmpty() || scanned.contains(number))
            continue;
        scanned << number;
        int package = packageOfNumber(number, 0);
        if (const QString other = otherCustomerOf(package, shipment.accountId); !other.isEmpty()) {
            MsgUyar(QString("Bu paket %1 adlı cariye ait").arg(other));
            package = 0;
        }
        // The header shows the production order of the last package entered.
        const TupQuery header = headerOfPackage(package);
        productionOrder = header.IsEmpty() ? 0 : header["PORDERSID"].AsInteger();
        if (package == 0 || ids.contains(package))
            continue;
        ids << package;
        const TupQuery stock = stockOfPackage(package);
        packages.push_back({{"PPACKAGEID", package}, {"STOCKREF", stock.IsEmpty() ? 0 : stock["STOCKID"].AsInteger()}});
        const auto quantity = [&](const char* name) { return stock.IsEmpty() ? Value() : stock[name].value(); };
        matched.push_back(orderLinkOfPackage(static_cast<int>(ids.size()), package,
                                             {quantity("QUANTITY"), quantity("QUANTITY2"), quantity("QUANTITY3")}));
    }
    draft.header = {{"TRANSDATE", QDateTime(ServerDate(), QTime())},
                    {"ACTID", shipment.accountId},
                    {"DEPOTIDEXIT", shipment.depotId},
                    {"DELIVERYSTATUS", int(DeliveryStatus::Open)},
                    {"PORDERSID", productionOrder}};
    draft.lines = linesOfPackages(ids);
    std::vector<Record> links;
    if (!isSwitchOn("YESNO_PDELORDERMATCH"))
        links = orderLinksOfPackageRows(ids, draft.lines);
    else if (IsErpTypeIn("TDB"))
        links = std::move(matched);
    draftAsDelivery(draft, std::move(packages), std::move(links), {});
    return draft;
}

class TfrmPDelivery final : public DraftedSlip {
public:
    /// Shows the stored delivery, to be printed.
    void show(int id) { qryMasterReOpen(id); }

    /// Prints the delivery just saved: by the report whose name begins with `choice`, else by its own print.
    void printShipped(const QString& choice) {
        if (choice.isEmpty())
            return BTNYazClick();
        QString escaped = choice;
        for (const char* special : {"[", "%", "_"})
            escaped.replace(special, QString("[%1]").arg(special));
        const QString report = db().scalar("SELECT TOP 1 REPORTNAME FROM REPORTSCR WHERE FORMID = :FORMID "
                                           "AND REPORTNAME LIKE :CHOICE ORDER BY REPORTNAME",
                                           DeliveryKind, escaped + "%")
                                   .toString();
        recordPrinter->printAtOnce(RaporEkraniHazirla(), report.isEmpty() ? choice : report, false);
    }

private:
    TupMemoryData& tmpPDeliveryPack = detail("PDeliveryPack", R"(
        SELECT * FROM VE_PDELIVERYPACK
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND PDELIVERYID = :PDELIVERYID)");
    TupMemoryData& tmpDOrders = detail("DOrders", R"(
        SELECT * FROM PDELIVERYORDERS
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND PDELIVERYID = :PDELIVERYID ORDER BY ITEMNO)");
    TupMemoryData& tmpPDeliveryPlanTrans = withRole(DataRole::SourceLinks, detail("PDeliveryPlanTrans", R"(
        SELECT * FROM PDELIVERYPLANTRANS
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND PDELIVERYID = :PDELIVERYID ORDER BY TRANSITEMNO)"));
    TupQuery& qryBagliEvraklar = add<TupQuery>("qryBagliEvraklar");
    TupTextEdit& edtTransferRef = add<TupTextEdit>("edtTransferRef");
    TupTextEdit& edtPaketNo = add<TupTextEdit>("edtPaketNo");
    TupCheckBox& chkDetayOlustur = add<TupCheckBox>("chkDetayOlustur");
    TupFlatButton& btnHizliPaket = add<TupFlatButton>("btnHizliPaket");

    QStringList notFound;    ///< package numbers of the data import that name no package
    bool rebuilding = false; ///< the lines are being made from the packages
    TabSheet* packagesPage = nullptr;

    QString settingsSection() const { return QString("frmPDelivery_%1").arg(session().UserId); }

    void define() override {
        master({.table = "VE_PDELIVERY", .key = "PDELIVERYID", .lines = "VE_PDELIVERYITEM"});
        DraftedSlip::define();
        Caption = "Sevkiyat İşlemleri";
        MasterNoField = "PDELIVERYNO";
        list({{"PDELIVERYNO", "Sevk No"},
              {"TRANSDATE", "Tarih"},
              {"ACTNO", "Müşteri No"},
              Column{"ACTNAME", "Müşteri Adı"}.width(30),
              Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice().width(16),
              Column{"DELIVERYSTATUS", "Sevk Durumu"}.choice().width(14),
              Column{"DELIVERYRECEIPTID", "İrsaliye Ref."}.hidden()});
        // The types the user may use are read at creation and again at each drop-down, so that a type defined
        // meanwhile is offered.
        const auto offersTypes = [this](CustomEdit& edit) {
            ReceiptTypeCombosunuDoldur(edit, DeliveryKind);
            edit.Properties.OnInitPopup += [this, &edit] { ReceiptTypeCombosunuDoldur(edit, DeliveryKind); };
        };
        group(
            " Sevkiyat Bilgileri ",
            Columns{Fields{Edit{"PDELIVERYNO", "Sevk No"}.width(16), DateEdit{"TRANSDATE", "Tarih"}.required(),
                           Lookup{"ACTNO", "Müşteri No"}.width(16), Lookup{"ACTNAME", "Müşteri Adı"}.width(34),
                           Choice{"DEPOTIDEXIT", "Çıkış Depo"}.named("EDTDEPOTIDEXIT").width(24)},
                    Fields{Choice{"RECEIPTTYPE", "Evrak Türü"}.named("EDTRECEIPTTYPE").with(offersTypes).width(24),
                           Choice{"DELIVERYSTATUS", "Sevk Durumu"}.readOnly().width(24),
                           Choice{"STOCKPACKAGEID", "Paket Tipi"}.width(24), Choice{"LABELID", "Etiket Tipi"}.width(24),
                           Edit{"PORDERSNO", "Ürt.Sip.No"}.readOnly().noTabStop().width(16)}});
        packagesPage = &page(
            "Paketler",
            Grid{tmpPDeliveryPack,
                 {Column{"PPACKAGENO", "Paket No"}.width(16),
                  Column{"TPRODUCTID", "Top Ref."}.hidden(!IsErpTypeIn("TB")),
                  Column{"TPRODUCTNO", "Top No"}.readOnly().hidden(!IsErpTypeIn("TB")),
                  Column{"STOCKNO", "Stok No"}.readOnly(), Column{"STOCKNAME", "Stok Adı"}.readOnly().width(30),
                  Column{"QUANTITY", "Miktar", Footer::Sum}.readOnly(), Column{"QUANTITY2", "Miktar 2"}.readOnly(),
                  Column{"QUANTITY3", "Miktar 3"}.readOnly(), Column{"ACTNAME", "Müşteri"}.readOnly().width(24),
                  Column{"DEPOTIDENTRY", "Paket Giriş Depo"}.choice().readOnly().hidden()}}
                .navigator()
                .newItemRow("Satır Eklemek İçin Buraya Tıklayınız. Veya Insert Tuşuna Basınız")
                .named("grdPackages"),
            Inline{Edit{edtTransferRef, "Transfer Ref."}.width(10).onChange([this] { transferRefEntered(); }),
                   Edit{edtPaketNo, "Paket No"}.width(16),
                   Check{chkDetayOlustur, "Paket Okuttukça Detay Oluşsun"}
                       .value(IniReadBool(settingsSection(), "chkDetayOlustur"))
                       .onChange(
                           [this] { IniWriteBool(settingsSection(), "chkDetayOlustur", chkDetayOlustur.Checked()); }),
                   Stretch{},
                   Button{btnHizliPaket, "Hızlı Paket Oluştur", [this] { quickPackages(); }}.icon("select")});
        page("Notlar", Memo{"NOTES", "Notlar"}.noLabel().height(8));
        page(
            "Başlık Bilgileri",
            Group{" Fişin Bağlı Olduğu Evraklar ",
                  Grid{qryBagliEvraklar,
                       {{"YERI", "Evrak"}, {"RECEIPTNO", "Fiş No"}, {"DOCUMENTNO", "Evrak No"}, {"TRANSDATE", "Tarih"}}}
                      .readOnly()
                      .onDblClick([this] { openLinkedDocument(); })
                      .named("grdBagliEvraklar")});
        // A delivery without packages has its lines typed by hand.
        lines({Column{"ITEMNO", "Sıra No"}.readOnly(),
               Column{"STOCKNO", "Stok No"}.lookup(),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(30),
               Column{"GRADEID", "Nitelik"}.choice(),
               {"QUANTITY", "Miktar", Footer::Sum},
               Column{"QUANTITY2", "Miktar 2"},
               Column{"UNIT2NAME", "Birim 2"}.readOnly(),
               Column{"QUANTITY3", "Miktar 3"},
               Column{"UNIT3NAME", "Birim 3"}.readOnly()});
        tmpDetail.with({{"UNIT2NAME", ftWideString, 20}, {"UNIT3NAME", ftWideString, 20}});
        tmpPDeliveryPack.with({{"STOCKID", ftInteger},
                               {"STOCKNO", ftWideString, 30},
                               {"STOCKNAME", ftWideString, 100},
                               {"QUANTITY", ftFloat},
                               {"QUANTITY2", ftFloat},
                               {"QUANTITY3", ftFloat},
                               {"ACTID", ftInteger},
                               {"ACTNO", ftWideString, 30},
                               {"ACTNAME", ftWideString, 100},
                               {"DEPOTIDENTRY", ftInteger},
                               {"TPRODUCTNO", ftWideString, 30}});
        tmpPDeliveryPack.calculated("ORDERSID", ftInteger);
        tmpPDeliveryPack.calculated("ORDERSITEMID", ftInteger);
        pmIslemler.item("miIrsaliyeyeGit", "İrsaliyesine Git", [this] { openDispatch(); });
        pmIslemler.item("miPaketeGit", "Pakete Git", [this] { openPackage(); });
        pmIslemler.item("miSevkiyatPlanlari", "Sevkiyat Planları", [this] { choosePlanRows(); });
        pmIslemler.item("miPaketSec", "Paket Seç", [this] { pickPackages(); });
        pmIslemler.item("miSiparisEsle", "Sipariş Eşleştir", [this] { matchOrders(); });
    }

    void FormCreate() override {
        DraftedSlip::FormCreate();
        declareLookup(tmpPDeliveryPack, "PPACKAGEID", {"PPACKAGENO"});
        declareLookup(qryMaster, "DEPOTIDEXIT", {}, "DEPOTID");
        declareLookup(tmpPDeliveryPack, "DEPOTIDENTRY", {}, "DEPOTID");
        tmpPDeliveryPack["PPACKAGENO"].OnChange += [this] { packageNumberTyped(); };
        tmpPDeliveryPack["PPACKAGEID"].OnChange += [this] { packageChosen(); };
        tmpPDeliveryPack["TPRODUCTID"].OnChange += [this] { rollEntered(); };
        tmpPDeliveryPack.BeforePost += [this] { packageBeforePost(); };
        tmpPDeliveryPack.AfterPost += [this] { packageAfterPost(); };
        tmpPDeliveryPack.OnCalcFields += [](DataSet& package) { orderLineOfRow(package); };
        tmpDetail["STOCKID"].OnChange += [this] { showUnitNames(); };
        tmpDetail.BeforeDelete += [this] { dropPlanLinksOf(tmpDetail["ITEMNO"].AsInteger()); };
        qryMaster["RECEIPTTYPE"].OnChange += [this] { documentTypeChanged(); };
        prepareLinkedDocuments();
    }

    void ReceiptTypeCombosunuDoldur(CustomEdit& edit, int root) {
        LoadReceiptType(edit.Properties, root);
        if (GridColumn* column = dbgSorgulaTv.findColumn("RECEIPTTYPE"))
            LoadReceiptType(column->Properties, root);
    }

    bool editing() const { return qryMaster.editing(); }

    void SetButtons() override {
        DraftedSlip::SetButtons();
        btnHizliPaket.Enabled = editing();
    }

    void MainPopupMenuOnPopup() override {
        DraftedSlip::MainPopupMenuOnPopup();
        const bool onPackages = currentView() == viewOf(tmpPDeliveryPack);
        showMenuItem("miPaketSec", onPackages);
        showMenuItem("miPaketeGit", onPackages);
        enableMenuItem("miPaketSec", editing());
        showMenuItem("miSiparisEsle", isSwitchOn("YESNO_PDELORDERMATCH"));
    }

    // Entering

    void BTNYeniClick() override {
        DraftedSlip::BTNYeniClick();
        pcAyrinti.setActivePage(*packagesPage);
        qryMaster["DELIVERYSTATUS"] = int(DeliveryStatus::Open);
    }

    void qryMasterAfterInsert() override {
        DraftedSlip::qryMasterAfterInsert();
        qryMaster["TRANSDATE"] = QDateTime(ServerDate(), QTime());
        qryMaster["DELIVERYSTATUS"] = int(DeliveryStatus::Open);
        edtTransferRef.Clear();
    }

    void documentTypeChanged() {
        const int type = qryMaster["RECEIPTTYPE"].AsInteger();
        if (OnLoadTmp || !editing() || type == 0)
            return;
        qryMaster["DEPOTIDEXIT"] = GetDocumentTypeValue(type, "DEPOTID");
        qryMaster["LABELID"] = GetDocumentTypeValue(type, "GLBALERTID");
        qryMaster["STOCKPACKAGEID"] = GetDocumentTypeValue(type, "GLBPAYMENTID");
    }

    void showUnitNames() {
        const int stock = tmpDetail["STOCKID"].AsInteger();
        tmpDetail["UNIT2NAME"] = stock > 0 ? GetStokUnitName(stock, 1) : QString();
        tmpDetail["UNIT3NAME"] = stock > 0 ? GetStokUnitName(stock, 2) : QString();
    }

    // Packages

    void packageNumberTyped() {
        if (OnLoadTmp || !tmpPDeliveryPack.editing())
            return;
        tmpPDeliveryPack["PPACKAGEID"] =
            packageOfNumber(tmpPDeliveryPack["PPACKAGENO"].AsString().trimmed(), masterKey().AsInteger());
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter") && ActiveControl() == &edtPaketNo && !edtPaketNo.Text().trimmed().isEmpty()) {
            key.swallow();
            return packageScanned(edtPaketNo.Text().trimmed());
        }
        DraftedSlip::FormKeyDown(key);
    }

    void packageScanned(const QString& number) {
        edtPaketNo.Clear();
        if (tmpPDeliveryPack.State() == dsInsert)
            tmpPDeliveryPack.Cancel();
        if (editing() && tmpPDeliveryPack.findRow("PPACKAGENO", {number}) < 0) {
            tmpPDeliveryPack.Append();
            tmpPDeliveryPack["PPACKAGENO"] = number;
            tmpPDeliveryPack.Post();
        }
        if (Showing())
            edtPaketNo.SetFocus();
    }

    void transferRefEntered() {
        const QString reference = edtTransferRef.Text().trimmed();
        if (!editing() || reference.isEmpty())
            return;
        const TupQuery rolls("SELECT PPACKAGEID, PROLLPRONO, DEPOTID FROM PROLLPRO WHERE COMPANYID = :CI AND "
                             "CPERIODID = :PI AND TRANSFERID = :REF",
                             session().CompanyId, session().CPeriodId, reference.toInt());
        if (tmpPDeliveryPack.State() == dsInsert)
            tmpPDeliveryPack.Cancel();
        qryMaster["DEPOTIDEXIT"] = rolls.IsEmpty() ? 0 : rolls["DEPOTID"].AsInteger();
        for (DataRow roll : rolls.rows())
            addPackage(roll["PPACKAGEID"].AsInteger(), roll["PROLLPRONO"].value());
    }

    void addPackage(int id, const Value& number = {}) {
        tmpPDeliveryPack.Append();
        tmpPDeliveryPack["PPACKAGEID"] = id;
        if (!number.isNull())
            tmpPDeliveryPack["PPACKAGENO"] = number;
        tmpPDeliveryPack.Post();
    }

    /// Under the customer check, a package made for another customer stays off the delivery.
    void packageChosen() {
        if (OnLoadTmp)
            return;
        const QString other =
            otherCustomerOf(tmpPDeliveryPack["PPACKAGEID"].AsInteger(), qryMaster["ACTID"].AsInteger());
        if (other.isEmpty())
            return;
        if (!OnDisVeriAl)
            MsgUyar(QString("Bu paket %1 adlı cariye ait").arg(other));
        tmpPDeliveryPack["PPACKAGEID"] = 0;
    }

    void rollEntered() {
        if (OnLoadTmp || !IsErpTypeIn("TB"))
            return;
        const int roll = tmpPDeliveryPack["TPRODUCTID"].AsInteger();
        const TupQuery product("SELECT TOP 1 PPACKAGEID, PPACKAGENO FROM VE_TPRODUCT WHERE COMPANYID = :CI AND "
                               "TPRODUCTID = :ID",
                               session().CompanyId, roll);
        const bool found = roll >= 1 && !product.IsEmpty();
        tmpPDeliveryPack["PPACKAGEID"] = found ? product["PPACKAGEID"].AsInteger() : 0;
        tmpPDeliveryPack["PPACKAGENO"] = found ? product["PPACKAGENO"].AsString() : QString();
    }

    void packageBeforePost() {
        DataSet& row = tmpPDeliveryPack;
        if (!OnLoadTmp && row["TPRODUCTID"].AsInteger() > 0)
            row["PPACKAGEID"] = db().scalar("SELECT PPACKAGEID FROM TPRODUCT WHERE COMPANYID = :CI AND CPERIODID = "
                                            ":PI AND TPRODUCTID = :ID",
                                            session().CompanyId, session().CPeriodId, row["TPRODUCTID"].AsInteger())
                                    .toInt();
        const int package = row["PPACKAGEID"].AsInteger();
        const TupQuery header = headerOfPackage(package);
        row["DEPOTIDENTRY"] = header["DEPOTIDENTRY"].value();
        if (!header.IsEmpty())
            row["PPACKAGENO"] = header["PPACKAGENO"].value();
        if (!OnLoadTmp && editing())
            qryMaster["PORDERSID"] = header.IsEmpty() ? 0 : header["PORDERSID"].AsInteger();
        const TupQuery stock = stockOfPackage(package);
        for (const char* name : {"STOCKID", "STOCKNO", "STOCKNAME", "QUANTITY", "QUANTITY2", "QUANTITY3"})
            row[name] = stock.IsEmpty() ? Value() : stock[name].value();
        row["STOCKREF"] = stock.IsEmpty() ? 0 : stock["STOCKID"].AsInteger();
        showCustomerOf(row, package);

        if (OnLoadTmp) {
            row["TPRODUCTNO"] = row["TPRODUCTID"].IsNull() ? QString() : row["TPRODUCTID"].AsString();
        } else if (package == 0) {
            if (!OnDisVeriAl) {
                row.Cancel();
                throw Abort();
            }
            notFound << row["PPACKAGENO"].AsString();
        }
    }

    void showCustomerOf(DataSet& row, int package) {
        const int productionOrder = qryMaster["PORDERSID"].AsInteger();
        const TupQuery customer(productionOrder > 0 ? QString("SELECT TOP 1 ACTID, ACTNO, ACTNAME FROM VE_PORDERS "
                                                              "WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                                                              "PORDERSID = :ID")
                                                    : orderOfPackageRolls,
                                session().CompanyId, session().CPeriodId,
                                productionOrder > 0 ? productionOrder : package);
        for (const char* name : {"ACTID", "ACTNO", "ACTNAME"})
            row[name] = customer.IsEmpty() ? Value() : customer[name].value();
    }

    void packageAfterPost() {
        if (OnLoadTmp)
            return;
        DataSet& row = tmpPDeliveryPack;
        const int package = row["PPACKAGEID"].AsInteger();
        const bool repeated = [&] {
            int same = 0;
            for (DataRow other : row.rows())
                same += other["PPACKAGEID"].AsInteger() == package &&
                        other["STOCKREF"].AsInteger() == row["STOCKREF"].AsInteger();
            return same > 1;
        }();
        if (package == 0 || repeated)
            row.Delete();
        if (chkDetayOlustur.Checked())
            linesFromPackages();
    }

    /// The sales-order line that the package was made for: its own, or its production order's.
    static void orderLineOfRow(DataSet& package) {
        const auto [order, line] = orderLineOfPackage(package["PPACKAGEID"].AsInteger());
        package["ORDERSID"] = order;
        package["ORDERSITEMID"] = line;
    }

    void pickPackages() {
        if (!editing())
            return;
        const auto chosen = pickOpenPackages(*this, {.accountId = qryMaster["ACTID"].AsInteger(),
                                                     .depotId = qryMaster["DEPOTIDEXIT"].AsInteger(),
                                                     .date = qryMaster["TRANSDATE"].AsDateTime()});
        for (const int package : chosen) {
            if (tmpPDeliveryPack.Locate("PPACKAGEID", package)) {
                tmpPDeliveryPack.Edit();
                tmpPDeliveryPack.Post(); // reads the package's stock and quantities again
            } else {
                addPackage(package);
            }
        }
    }

    void quickPackages() {
        if (!editing())
            return;
        for (const QuickPackage& package : chooseQuickPackages(*this, {.accountId = qryMaster["ACTID"].AsInteger()}))
            if (tmpPDeliveryPack.findRow("PPACKAGEID", {package.id}) < 0)
                addPackage(package.id, package.number);
        if (qryMaster["ACTID"].AsInteger() == 0 && !tmpPDeliveryPack.IsEmpty() &&
            tmpPDeliveryPack["PPACKAGEID"].AsInteger() > 0)
            qryMaster["ACTID"] =
                db().scalar("SELECT ACTID FROM PPACKAGE WHERE COMPANYID = :CI AND CPERIODID = :PI "
                            "AND PPACKAGEID = :ID",
                            session().CompanyId, session().CPeriodId, tmpPDeliveryPack["PPACKAGEID"].AsInteger());
    }

    // The data import of the form gives package numbers.

    void MenuItemVeriAlOlay(int definitionId) override {
        notFound.clear();
        DraftedSlip::MenuItemVeriAlOlay(definitionId);
        if (notFound.isEmpty())
            return;
        QStringList quoted;
        for (const QString& number : notFound)
            quoted << QuoteStr(number);
        MsgUyar(quoted.join(", ") + " Nolu Top(lar) Yok.");
    }

    // Lines

    void tmpDetailBeforePost() override {
        if (!OnLoadTmp && tmpDetail["STOCKID"].AsInteger() < 1) {
            tmpDetail.Cancel();
            throw Abort();
        }
        DraftedSlip::tmpDetailBeforePost();
    }

    void tmpDetailAfterPost() override {
        DraftedSlip::tmpDetailAfterPost();
        if (!OnLoadTmp && !IsErpTypeIn("TDB"))
            choosePlanRows();
    }

    QList<int> packageIds() {
        QList<int> ids;
        for (DataRow package : tmpPDeliveryPack.rows())
            ids << package["PPACKAGEID"].AsInteger();
        return ids;
    }

    void linesFromPackages() {
        if (tmpPDeliveryPack.editing())
            tmpPDeliveryPack.Post();
        if (tmpPDeliveryPack.IsEmpty())
            return;
        const Override<bool> flag(rebuilding, true);
        const std::vector<Record> lines = linesOfPackages(packageIds());
        tmpDetail.EmptyTable();
        for (const Record& line : lines) {
            tmpDetail.Append();
            for (const auto& [name, value] : line.columns())
                if (tmpDetail.has(name))
                    tmpDetail[name] = value;
            tmpDetail.Post();
        }
        DetailItemNo = static_cast<int>(lines.size());
        if (!isSwitchOn("YESNO_PDELORDERMATCH"))
            orderLinksFromPackages();
    }

    // Order and plan links

    void orderLinksFromPackages() {
        tmpDOrders.EmptyTable();
        for (const Record& link : orderLinksOfPackageRows(packageIds(), Record::allOf(tmpDetail))) {
            tmpDOrders.Append();
            tmpDOrders["COMPANYID"] = session().CompanyId;
            tmpDOrders["CPERIODID"] = session().CPeriodId;
            tmpDOrders["PDELIVERYID"] = masterKey().value();
            for (const auto& [name, value] : link.columns())
                tmpDOrders[name] = value;
            tmpDOrders.Post();
        }
    }

    void appendOrderLink(const OrderLink& link) {
        tmpDOrders.append({{"COMPANYID", session().CompanyId},
                           {"CPERIODID", session().CPeriodId},
                           {"PDELIVERYID", masterKey().value()},
                           {"ITEMNO", link.itemNo},
                           {"ORDERSID", link.orderId},
                           {"ORDERSITEMNO", link.orderItemNo},
                           {"QUANTITY", link.quantity},
                           {"QUANTITY2", link.quantity2},
                           {"QUANTITY3", link.quantity3}});
    }

    /// With order matching: in types T, D and B each package is tied to its own order line; elsewhere the user
    /// matches the lines in the order-matching window, which starts from the links there were: the delivery keeps only
    /// what it confirms, and none when it is closed any other way.
    void matchOrders() {
        if (IsErpTypeIn("TDB")) {
            if (!editing())
                return;
            tmpDOrders.EmptyTable();
            int position = 0;
            for (DataRow package : tmpPDeliveryPack.rows())
                appendOrderLink({++position, package["ORDERSID"].AsInteger(), package["ORDERSITEMID"].AsInteger(),
                                 package["QUANTITY"].AsFloat(), package["QUANTITY2"].AsFloat(),
                                 package["QUANTITY3"].AsFloat()});
            return;
        }
        TupMemoryData lines({{"ITEMNO", ftInteger},
                             {"STOCKID", ftInteger},
                             {"STOCKNO", ftWideString, 30},
                             {"STOCKNAME", ftWideString, 100},
                             {"DESCRIPTION", ftWideString, 100},
                             {"GRADEID", ftInteger},
                             {"GRADENAME", ftWideString, 150},
                             {"QUANTITY", ftFloat}});
        for (DataRow line : tmpDetail.rows())
            lines.append({{"ITEMNO", line["ITEMNO"].value()},
                          {"STOCKID", line["STOCKID"].value()},
                          {"STOCKNO", line["STOCKNO"].value()},
                          {"STOCKNAME", line["STOCKNAME"].value()},
                          {"DESCRIPTION", line["STOCKNAME"].value()},
                          {"GRADEID", line["GRADEID"].value()},
                          {"GRADENAME", tmpDetail.has("GRADENAME") ? line["GRADENAME"].value() : Value()},
                          {"QUANTITY", line["QUANTITY"].value()}});
        TupMemoryData matches({{"ROOTRECEIPTITEMNO", ftInteger},
                               {"RECEIPTID", ftInteger},
                               {"ITEMNO", ftInteger},
                               {"QUANTITY", ftFloat},
                               {"QUANTITY2", ftFloat},
                               {"QUANTITY3", ftFloat}});
        for (DataRow link : tmpDOrders.rows())
            if (lines.findRow("ITEMNO", {link["ITEMNO"].value()}) >= 0)
                matches.append({{"ROOTRECEIPTITEMNO", link["ITEMNO"].value()},
                                {"RECEIPTID", link["ORDERSID"].value()},
                                {"ITEMNO", link["ORDERSITEMNO"].value()},
                                {"QUANTITY", link["QUANTITY"].value()},
                                {"QUANTITY2", link["QUANTITY2"].value()},
                                {"QUANTITY3", link["QUANTITY3"].value()}});
        tmpDOrders.EmptyTable();
        const bool confirmed = matchLinesToOrders({.owner = *this,
                                                   .root = SalesDispatch,
                                                   .senderRoot = DeliveryKind,
                                                   .accountId = qryMaster["ACTID"].AsInteger(),
                                                   .orderKind = SalesOrder,
                                                   .date = qryMaster["TRANSDATE"].AsDateTime(),
                                                   .lines = lines,
                                                   .viewOnly = !editing()},
                                                  matches);
        if (!confirmed)
            return;
        for (DataRow match : matches.rows())
            appendOrderLink({match["ROOTRECEIPTITEMNO"].AsInteger(), match["RECEIPTID"].AsInteger(),
                             match["ITEMNO"].AsInteger(), match["QUANTITY"].AsFloat(), match["QUANTITY2"].AsFloat(),
                             match["QUANTITY3"].AsFloat()});
    }

    void dropPlanLinksOf(int itemNo) {
        tmpPDeliveryPlanTrans.filterBy({});
        for (int row = tmpPDeliveryPlanTrans.rowCount() - 1; row >= 0; --row)
            if (tmpPDeliveryPlanTrans.valueAt(row, tmpPDeliveryPlanTrans["ITEMNO"]).toInt() == itemNo) {
                tmpPDeliveryPlanTrans.moveTo(row);
                tmpPDeliveryPlanTrans.Delete();
            }
    }

    void choosePlanRows() {
        if (tmpDetail.IsEmpty() || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        const int itemNo = tmpDetail["ITEMNO"].AsInteger();
        std::vector<PlanLink> links;
        for (DataRow link : tmpPDeliveryPlanTrans.rows())
            if (link["ITEMNO"].AsInteger() == itemNo)
                links.push_back({link["ORDERSID"].AsInteger(), link["ORDERSITEMNO"].AsInteger(),
                                 link["TRANSDATE"].AsDateTime(), link["QUANTITY"].AsFloat()});
        const auto chosen =
            choosePlanRowsOf(*this, {.deliveryId = qryMaster.State() == dsInsert ? -1 : masterKey().AsInteger(),
                                     .accountId = qryMaster["ACTID"].AsInteger(),
                                     .date = qryMaster["TRANSDATE"].AsDateTime(),
                                     .stockId = tmpDetail["STOCKID"].AsInteger(),
                                     .stockNo = tmpDetail["STOCKNO"].AsString(),
                                     .stockName = tmpDetail["STOCKNAME"].AsString(),
                                     .quantity = tmpDetail["QUANTITY"].AsFloat(),
                                     .quantityText = tmpDetail["QUANTITY"].DisplayText(),
                                     .links = links});
        if (!chosen || !editing())
            return;
        dropPlanLinksOf(itemNo);
        for (const PlanLink& link : *chosen)
            tmpPDeliveryPlanTrans.append({{"COMPANYID", session().CompanyId},
                                          {"CPERIODID", session().CPeriodId},
                                          {"PDELIVERYID", masterKey().value()},
                                          {"ITEMNO", itemNo},
                                          {"ORDERSID", link.orderId},
                                          {"ORDERSITEMNO", link.orderItemNo},
                                          {"TRANSDATE", link.planned},
                                          {"QUANTITY", link.quantity}});
    }

    // Saving

    void prepareSave() override {
        if (qryMaster["DEPOTIDEXIT"].Required && qryMaster["DEPOTIDEXIT"].AsInteger() == 0)
            MessageAbort("Giriş Depo Seçiniz", mtWarning);
        if (tmpPDeliveryPack.State() == dsInsert && tmpPDeliveryPack["PPACKAGEID"].AsInteger() == 0)
            tmpPDeliveryPack.Cancel();
        // The content that the package type asks for is the kind's to check, on the lines that are saved: those of the
        // packages, as they are rebuilt now.
        linesFromPackages();
        if (isSwitchOn("YESNO_PDELORDERMATCH"))
            matchOrders();
        DraftedSlip::prepareSave();
    }

    int draftKind() const override { return DeliveryKind; }

    DocumentDraft draft() override {
        DocumentDraft document = DraftedSlip::draft();
        draftAsDelivery(document, Record::allOf(tmpPDeliveryPack, stampColumns),
                        Record::allOf(tmpDOrders, stampColumns), Record::allOf(tmpPDeliveryPlanTrans, stampColumns));
        return document;
    }

    void afterSave() override {
        DraftedSlip::afterSave();
        qryBagliEvraklar.Close();
        qryBagliEvraklar.Open();
    }

    // Deleting

    bool mayDelete() override {
        if (db().scalar("SELECT COUNT(*) FROM PDELIVERYTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                        "RECEIPTID = :ID",
                        session().CompanyId, session().CPeriodId, masterKey().AsInteger())
                .toInt() > 0) {
            MsgUyar("Bu Sevkiyat İrsaliyelere Alınmış Silemezsiniz", mtWarning);
            return false;
        }
        return DraftedSlip::mayDelete();
    }

    // In the delete's transaction, once the user has confirmed it: the delivery goes by the withdraw of documents,
    // which gives its packages and their rolls back and takes its packing materials back by its kind's rules.
    void deleteRecord() override {
        try {
            withdrawDocument({.kind = DeliveryKind,
                              .id = masterKey().AsInteger(),
                              .table = "PDELIVERY",
                              .formCode = Tag,
                              .deleteProcedure = deleteProcedure()});
        } catch (const SaveRefused& refusal) {
            throw Error(refusal.message());
        }
        recordWithdrawn();
    }

    // Where the delivery went

    void prepareLinkedDocuments() {
        qryBagliEvraklar
            .sql(R"(
            SELECT DISTINCT :LABEL1 YERI, B.RECEIPTNO, B.DOCUMENTNO, B.TRANSDATE, B.TRANSTYPE ROOT, B.RECEIPTID ROOTID
            FROM PDELIVERYTRANS A JOIN DELIVERY B ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID
                AND A.ROOTID = B.RECEIPTID
            WHERE A.COMPANYID = :COMPANYID AND A.CPERIODID = :CPERIODID AND A.RECEIPTID = :PDELIVERYID AND A.ROOT = 102
            UNION
            SELECT DISTINCT :LABEL2 YERI, B.RECEIPTNO, B.DOCUMENTNO, B.TRANSDATE, B.TRANSTYPE ROOT, B.RECEIPTID ROOTID
            FROM PDELIVERYTRANS A JOIN DELIVERY B ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID
                AND A.ROOTID = B.RECEIPTID
            WHERE A.COMPANYID = :COMPANYID AND A.CPERIODID = :CPERIODID AND A.RECEIPTID = :PDELIVERYID AND A.ROOT = 303)")
            .detailOf(qryMaster);
        qryBagliEvraklar.ParamByName("LABEL1") =
            TranslateText("İrsaliye", "TfrmPDelivery", DeliveryKind, -1, "baglievrak1");
        qryBagliEvraklar.ParamByName("LABEL2") =
            TranslateText("Stok Transfer", "TfrmPDelivery", DeliveryKind, -1, "baglievrak2");
    }

    void openLinkedDocument() {
        if (!qryBagliEvraklar.IsEmpty())
            KaynakAc(qryBagliEvraklar["ROOT"].AsInteger(), "RECEIPTID", qryBagliEvraklar["ROOTID"].AsInteger());
    }

    void openDispatch() {
        const QString dispatch =
            DBLookupValue("PDELIVERYTRANS", "ROOTID", "COMPANYID;RECEIPTID", {session().CompanyId, masterKey().value()})
                .toString();
        if (!dispatch.isEmpty() && dispatch != "0")
            KaynakAc(SalesDispatch, "RECEIPTID", dispatch.toInt());
    }

    void openPackage() {
        if (tmpPDeliveryPack.IsEmpty())
            return;
        const QString package = DBLookupValue("PPACKAGE", "PPACKAGEID", "COMPANYID;PPACKAGEID",
                                              {session().CompanyId, tmpPDeliveryPack["PPACKAGEID"].value()})
                                    .toString();
        if (!package.isEmpty() && package != "0")
            KaynakAc(PackageKind, "PPACKAGEID", package.toInt());
    }
};

const RegisterForm<TfrmPDelivery> delivery{"TfrmPDelivery"};

} // namespace

QString production::shipPackages(Component&, const PackageShipment& shipment) {
    DocumentDraft draft = deliveryOfPackages(shipment);
    try {
        return saveDocument(draft).number;
    } catch (const SaveRefused& refusal) {
        throw Error(refusal.message());
    }
}

namespace {

/// The packaging form ships a job order's packages by a delivery that it prints at once.
class Deliveries final : public PackageDeliveries {
    QString deliverPackages(Component& owner, const PackagesToDeliver& packages) override {
        DocumentDraft draft = deliveryOfPackages(
            {.accountId = packages.actId, .depotId = packages.exitDepotId, .packageNumbers = packages.packageNos});
        SavedDocument saved;
        try {
            saved = saveDocument(draft);
        } catch (const SaveRefused& refusal) {
            throw Error(refusal.message());
        }
        for (const QString& notice : saved.notices)
            MsgUyar(notice);
        if (packages.printChoice.isEmpty() || !packages.mayPrintChoice || packages.mayPrintChoice()) {
            const Owned<> form = makeFormWithCode("TfrmPDelivery", DeliveryKind, &owner);
            auto& delivery = dynamic_cast<TfrmPDelivery&>(*form);
            delivery.show(saved.id);
            delivery.printShipped(packages.printChoice);
        }
        return saved.number;
    }
};
[[maybe_unused]] const auto& delivering = packageDeliveries.connect<Deliveries>();

} // namespace
} // namespace kavrel
