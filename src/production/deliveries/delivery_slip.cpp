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
#include "forms/base/form_ports.h"
#include "forms/library/card_facts.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"
#include "posting/engine/movement_rows.h"
#include "production/deliveries/delivery_requests.h"
#include "production/deliveries/delivery_rules.h"
#include "production/deliveries/delivery_windows.h"
#include "production/packages/package_ports.h"

namespace kavrel {
namespace {

using namespace production;

constexpr int DeliveryKind = 8091, PackageKind = 8081, SalesDispatch = 102, SalesOrder = 103;
constexpr int PackingMaterial = 3540;
enum PackageStatus { NotDelivered = 2, Delivered = 3 };

/// The item rows of the packages on a delivery's list, in the list's order.
std::vector<PackedItem> itemsOfPackages(const DataSet& packages) {
    std::vector<PackedItem> items;
    for (DataRow package : packages.rows()) {
        const TupQuery rows("SELECT STOCKID, ORDERSID, ORDERSITEMNO, QUANTITY, QUANTITY2, QUANTITY3 FROM "
                            "VE_PPACKAGEITEM WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID = :ID "
                            "ORDER BY ITEMNO",
                            session().CompanyId, session().CPeriodId, package["PPACKAGEID"].AsInteger());
        for (DataRow item : rows.rows())
            items.push_back({item["STOCKID"].AsInteger(), item["ORDERSID"].AsInteger(),
                             item["ORDERSITEMNO"].AsInteger(), item["QUANTITY"].AsFloat(), item["QUANTITY2"].AsFloat(),
                             item["QUANTITY3"].AsFloat()});
    }
    return items;
}

/// The production order behind a package: through its rolls and their job orders.
const QString orderOfPackageRolls = R"(
    SELECT TOP 1 O.PORDERSID, O.ACTID, O.ACTNO, O.ACTNAME, O.ORDERSID, O.ORDERSITEMNO FROM VE_PORDERS O
    WHERE O.COMPANYID = :CI AND O.CPERIODID = :PI AND O.PORDERSID IN (
        SELECT J.PORDERSID FROM VE_PJOBORDERPROT J WHERE J.COMPANYID = O.COMPANYID AND J.RECEIPTID IN (
            SELECT R.PJOBORDERID FROM PROLLPRO R WHERE R.COMPANYID = O.COMPANYID AND R.CPERIODID = O.CPERIODID
                AND R.PPACKAGEID = :ID)))";

class TfrmPDelivery final : public TfrmupFisForm {
public:
    QString ship(const PackageShipment& shipment) {
        BTNYeniClick();
        qryMaster["ACTID"] = shipment.accountId;
        qryMaster["DEPOTIDEXIT"] = shipment.depotId;
        for (const QString& number : shipment.packageNumbers) {
            try {
                packageScanned(number);
            } catch (const Abort&) {
                // a number that names no open package is dropped, as when it is scanned
            }
        }
        btnKaydetClick();
        return qryMaster["PDELIVERYNO"].AsString();
    }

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
        TfrmupFisForm::define();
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
        lines({Column{"ITEMNO", "Sıra No"}.readOnly(),
               Column{"STOCKNO", "Stok No"},
               Column{"STOCKNAME", "Stok Adı"}.width(30),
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
        TfrmupFisForm::FormCreate();
        declareLookup(tmpPDeliveryPack, "PPACKAGEID", {"PPACKAGENO"});
        declareLookup(qryMaster, "DEPOTIDEXIT", {}, "DEPOTID");
        declareLookup(tmpPDeliveryPack, "DEPOTIDENTRY", {}, "DEPOTID");
        tmpPDeliveryPack["PPACKAGENO"].OnChange += [this] { packageNumberTyped(); };
        tmpPDeliveryPack["PPACKAGEID"].OnChange += [this] { packageChosen(); };
        tmpPDeliveryPack["TPRODUCTID"].OnChange += [this] { rollEntered(); };
        tmpPDeliveryPack.BeforePost += [this] { packageBeforePost(); };
        tmpPDeliveryPack.AfterPost += [this] { packageAfterPost(); };
        tmpPDeliveryPack.OnCalcFields += [](DataSet& package) { orderLineOfPackage(package); };
        tmpDetail["STOCKID"].OnChange += [this] { showUnitNames(); };
        tmpDetail.BeforeDelete += [this] { dropPlanLinksOf(tmpDetail["ITEMNO"].AsInteger()); };
        qryMaster["RECEIPTTYPE"].OnChange += [this] { documentTypeChanged(); };
        for (TupMemoryData* links : {&tmpPDeliveryPack, &tmpDOrders, &tmpPDeliveryPlanTrans})
            stored(*links).BeforePost += [this](DataSet& row) { row["PDELIVERYID"] = masterKey().value(); };
        prepareLinkedDocuments();
    }

    void ReceiptTypeCombosunuDoldur(CustomEdit& edit, int root) {
        LoadReceiptType(edit.Properties, root);
        if (GridColumn* column = dbgSorgulaTv.findColumn("RECEIPTTYPE"))
            LoadReceiptType(column->Properties, root);
    }

    bool editing() const { return qryMaster.editing(); }

    void SetButtons() override {
        TfrmupFisForm::SetButtons();
        btnHizliPaket.Enabled = editing();
    }

    void MainPopupMenuOnPopup() override {
        TfrmupFisForm::MainPopupMenuOnPopup();
        const bool onPackages = currentView() == viewOf(tmpPDeliveryPack);
        showMenuItem("miPaketSec", onPackages);
        showMenuItem("miPaketeGit", onPackages);
        enableMenuItem("miPaketSec", editing());
        showMenuItem("miSiparisEsle", isSwitchOn("YESNO_PDELORDERMATCH"));
    }

    // Entering

    void BTNYeniClick() override {
        TfrmupFisForm::BTNYeniClick();
        pcAyrinti.setActivePage(*packagesPage);
        qryMaster["DELIVERYSTATUS"] = int(DeliveryStatus::Open);
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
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

    /// An open package of that number, or one that this delivery holds already.
    int packageOfNumber(const QString& number) {
        return db()
            .scalar(R"(
            SELECT TOP 1 PPACKAGEID FROM PPACKAGE WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGENO = :NO
              AND (STATUS = 2 OR PPACKAGEID IN (SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI
                   AND CPERIODID = :PI AND PDELIVERYID = :ID)))",
                    session().CompanyId, session().CPeriodId, number, masterKey().AsInteger())
            .toInt();
    }

    void packageNumberTyped() {
        if (OnLoadTmp || !tmpPDeliveryPack.editing())
            return;
        tmpPDeliveryPack["PPACKAGEID"] = packageOfNumber(tmpPDeliveryPack["PPACKAGENO"].AsString().trimmed());
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter") && ActiveControl() == &edtPaketNo && !edtPaketNo.Text().trimmed().isEmpty()) {
            key.swallow();
            return packageScanned(edtPaketNo.Text().trimmed());
        }
        TfrmupFisForm::FormKeyDown(key);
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
        const int package = tmpPDeliveryPack["PPACKAGEID"].AsInteger();
        if (OnLoadTmp || package == 0 || !isSwitchOn("YESNO_PPACKAGEACTCHECK"))
            return;
        TupQuery owner(R"(
            SELECT TOP 1 A.ACTID, A.ACTNAME FROM VE_PPACKAGE A JOIN VE_PPACKAGEITEM B ON B.COMPANYID = A.COMPANYID
                AND B.CPERIODID = A.CPERIODID AND B.PPACKAGEID = A.PPACKAGEID
            WHERE A.COMPANYID = :CI AND A.CPERIODID = :PI AND A.PPACKAGEID = :ID)",
                       session().CompanyId, session().CPeriodId, package);
        int customer = owner.IsEmpty() ? 0 : owner["ACTID"].AsInteger();
        QString name = owner.IsEmpty() ? QString() : owner["ACTNAME"].AsString();
        if (customer == 0) {
            const TupQuery order(orderOfPackageRolls, session().CompanyId, session().CPeriodId, package);
            customer = order.IsEmpty() ? 0 : order["ACTID"].AsInteger();
            name = order.IsEmpty() ? QString() : order["ACTNAME"].AsString();
        }
        if (customer > 0 && customer != qryMaster["ACTID"].AsInteger()) {
            if (!OnDisVeriAl)
                MsgUyar(QString("Bu paket %1 adlı cariye ait").arg(name));
            tmpPDeliveryPack["PPACKAGEID"] = 0;
        }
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
        const TupQuery header("SELECT TOP 1 DEPOTIDENTRY, PORDERSID, PPACKAGENO FROM VE_PPACKAGE WHERE COMPANYID = "
                              ":CI AND CPERIODID = :PI AND PPACKAGEID = :ID",
                              session().CompanyId, session().CPeriodId, package);
        row["DEPOTIDENTRY"] = header["DEPOTIDENTRY"].value();
        if (!header.IsEmpty())
            row["PPACKAGENO"] = header["PPACKAGENO"].value();
        if (!OnLoadTmp && editing())
            qryMaster["PORDERSID"] = header.IsEmpty() ? 0 : header["PORDERSID"].AsInteger();
        const TupQuery stock("SELECT STOCKID, STOCKNO, STOCKNAME, SUM(QUANTITY) QUANTITY, SUM(QUANTITY2) QUANTITY2, "
                             "SUM(QUANTITY3) QUANTITY3 FROM VE_PPACKAGEITEM WHERE COMPANYID = :CI AND CPERIODID = :PI "
                             "AND PPACKAGEID = :ID GROUP BY STOCKID, STOCKNO, STOCKNAME",
                             session().CompanyId, session().CPeriodId, package);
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
    static void orderLineOfPackage(DataSet& package) {
        const int id = package["PPACKAGEID"].AsInteger();
        const TupQuery own(R"(
            SELECT TOP 1 B.ORDERSID, B.ORDERSITEMNO FROM VE_PPACKAGE A JOIN VE_PPACKAGEITEM B
                ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID AND B.PPACKAGEID = A.PPACKAGEID
            WHERE A.COMPANYID = :CI AND A.CPERIODID = :PI AND A.PPACKAGEID = :ID)",
                           session().CompanyId, session().CPeriodId, id);
        const bool ownLine = !own.IsEmpty() && own["ORDERSID"].AsInteger() != 0;
        const TupQuery order(ownLine ? QString("SELECT 0 ORDERSID, 0 ORDERSITEMNO WHERE 1 = 0") : orderOfPackageRolls,
                             session().CompanyId, session().CPeriodId, id);
        const TupQuery& line = ownLine ? own : order;
        package["ORDERSID"] = line.IsEmpty() ? 0 : line["ORDERSID"].AsInteger();
        package["ORDERSITEMID"] = line.IsEmpty() ? 0 : line["ORDERSITEMNO"].AsInteger();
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
        TfrmupFisForm::MenuItemVeriAlOlay(definitionId);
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
        TfrmupFisForm::tmpDetailBeforePost();
    }

    void tmpDetailAfterPost() override {
        TfrmupFisForm::tmpDetailAfterPost();
        if (!OnLoadTmp && !IsErpTypeIn("TDB"))
            choosePlanRows();
    }

    void linesFromPackages() {
        if (tmpPDeliveryPack.editing())
            tmpPDeliveryPack.Post();
        if (tmpPDeliveryPack.IsEmpty())
            return;
        const Override<bool> flag(rebuilding, true);
        QStringList ids;
        for (DataRow package : tmpPDeliveryPack.rows())
            ids << QString::number(package["PPACKAGEID"].AsInteger());
        const bool perPackageLine = isSwitchOn("YESNO_STOCKMERGEPACK");
        const QString groups = perPackageLine ? "I.PPACKAGEID, I.ITEMNO, I.STOCKID, I.GRADEID" : "I.STOCKID, I.GRADEID";
        const TupQuery sums(QString(R"(
            SELECT %1, MAX(S.STOCKNO) STOCKNO, MAX(S.STOCKNAME) STOCKNAME, MAX(S.STOCKTYPE) STOCKTYPE,
                SUM(I.QUANTITY) AS QUANTITY, SUM(I.QUANTITY2) AS QUANTITY2, SUM(I.QUANTITY3) AS QUANTITY3
            FROM PPACKAGEITEM I JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
            WHERE I.COMPANYID = :CI AND I.CPERIODID = :PI AND I.PPACKAGEID IN (%2)
            GROUP BY %1 ORDER BY %1)")
                                .arg(groups, ids.join(',')),
                            session().CompanyId, session().CPeriodId);
        tmpDetail.EmptyTable();
        int itemNo = 0;
        for (DataRow sum : sums.rows()) {
            tmpDetail.Append();
            for (const char* name :
                 {"STOCKID", "STOCKNO", "STOCKNAME", "STOCKTYPE", "GRADEID", "QUANTITY", "QUANTITY2", "QUANTITY3"})
                if (tmpDetail.has(name))
                    tmpDetail[name] = sum[name].value();
            tmpDetail["ITEMNO"] = ++itemNo;
            tmpDetail.Post();
        }
        DetailItemNo = itemNo;
        if (!isSwitchOn("YESNO_PDELORDERMATCH"))
            orderLinksFromPackages();
    }

    // Order and plan links

    void orderLinksFromPackages() {
        std::vector<DeliveryLine> lines;
        for (DataRow line : tmpDetail.rows())
            lines.push_back({line["ITEMNO"].AsInteger(), line["STOCKID"].AsInteger()});
        tmpDOrders.EmptyTable();
        for (const OrderLink& link : orderLinksOfPackages(itemsOfPackages(tmpPDeliveryPack), lines))
            appendOrderLink(link);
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
    /// matches the lines in the order-matching window, and closing it any other way keeps the links there were.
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
        tmpDOrders.EmptyTable();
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
        // The content is checked on the lines that will be saved: those of the packages, as they are rebuilt now.
        linesFromPackages();
        checkPackageContent();
        if (isSwitchOn("YESNO_PDELORDERMATCH"))
            matchOrders();
        int transItemNo = 0;
        for (DataSet& link : tmpPDeliveryPlanTrans) {
            link.Edit();
            link["TRANSITEMNO"] = ++transItemNo;
            link["COMPANYID"] = session().CompanyId;
            link.Post();
        }
        TfrmupFisForm::prepareSave();
    }

    /// A package type names how much of each stock one delivery holds.
    void checkPackageContent() {
        const int type = qryMaster["STOCKPACKAGEID"].AsInteger();
        if (type <= 0)
            return;
        const TupQuery content("SELECT * FROM VE_STOCKPACKAGESTOCK WHERE COMPANYID = :CI AND STOCKPACKAGEID = :ID "
                               "AND PACKAGESTOCK = 1",
                               session().CompanyId, type);
        for (DataRow row : content.rows()) {
            double inside = 0;
            for (DataRow line : tmpDetail.rows())
                if (line["STOCKID"].AsInteger() == row["STOCKID"].AsInteger() &&
                    line["GRADEID"].AsInteger() == row["GRADEID"].AsInteger())
                    inside += line["QUANTITY"].AsFloat();
            if (std::abs(inside - row["QUANTITY"].AsFloat()) > 1e-9)
                MessageAbort("Paketleme Tanımlarında " + row["STOCKNO"].AsString() + " " + row["GRADENAME"].AsString() +
                                 " Stoğun Paket İçi Miktarı " + row["QUANTITY"].DisplayText() +
                                 " Olmalı. \r Paket İçinde " + formatNumber(inside, "###,##0.#") + " Var.",
                             mtWarning);
        }
    }

    /// In the save's transaction, so that a save that fails takes no number from the document type's series.
    void numberDelivery() {
        if (qryMaster.State() != dsInsert || !qryMaster["PDELIVERYNO"].AsString().trimmed().isEmpty())
            return;
        if (const int type = qryMaster["RECEIPTTYPE"].AsInteger(); type > 0)
            qryMaster["PDELIVERYNO"] = KartNoDuzenleTipli(type);
        if (!qryMaster["PDELIVERYNO"].AsString().trimmed().isEmpty())
            return;
        if (isSwitchOn("YESNO_PDELNOAUTOINC")) {
            const QString next = GetKartLastNo("VE_PDELIVERY", "PDELIVERYNO");
            qryMaster["PDELIVERYNO"] = next.isEmpty() ? QString("00000001") : next;
        } else {
            qryMaster["PDELIVERYNO"] =
                GetKartLastNoTarih("VE_PDELIVERY", "PDELIVERYNO", qryMaster["TRANSDATE"].AsDate());
        }
    }

    /// Packages and rolls that the delivery held when it was last saved are open again until it is written.
    void beforeWriting() override {
        numberDelivery();
        setRollStatus(NotDelivered);
        db().execute(R"(
            UPDATE PPACKAGE SET STATUS = 2 WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID IN (
                SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI AND CPERIODID = :PI AND PDELIVERYID = :ID))",
                     session().CompanyId, session().CPeriodId, masterKey().AsInteger());
        TfrmupFisForm::beforeWriting();
    }

    void writeWithRecord() override {
        TfrmupFisForm::writeWithRecord();
        db().execute(R"(
            UPDATE PPACKAGE SET STATUS = 3 WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID IN (
                SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI AND CPERIODID = :PI AND PDELIVERYID = :ID))",
                     session().CompanyId, session().CPeriodId, masterKey().AsInteger());
        setRollStatus(Delivered);
        postPackingMaterials();
    }

    void setRollStatus(PackageStatus status) {
        for (const char* rolls : {"PROLLPRO", "PTHREADROLL"})
            db().execute(QString(R"(
                UPDATE %1 SET STATUS = :STATUS WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID IN (
                    SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI AND CPERIODID = :PI
                    AND PDELIVERYID = :ID))")
                             .arg(rolls),
                         int(status), session().CompanyId, session().CPeriodId, masterKey().AsInteger());
    }

    void removePackingMaterials() {
        db().execute("DELETE FROM STOCKTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
                     session().CompanyId, DeliveryKind, masterKey().AsInteger());
    }

    /// The materials that the package type wraps one delivery in leave stock once a delivery, however many packages
    /// it holds. A later save replaces them.
    void postPackingMaterials() {
        removePackingMaterials();
        const int type = qryMaster["STOCKPACKAGEID"].AsInteger();
        if (type <= 0)
            return;
        const TupQuery materials("SELECT * FROM VE_STOCKPACKAGESTOCK WHERE COMPANYID = :CI AND STOCKPACKAGEID = :ID "
                                 "AND ISNULL(PACKAGESTOCK, 0) = 0",
                                 session().CompanyId, type);
        MovementRows rows("STOCK");
        for (DataRow material : materials.rows())
            rows.append({{"STOCKID", material["STOCKID"].value()},
                         {"GRADEID", material["GRADEID"].value()},
                         {"DEPOTID", material["DEPOTID"].value()},
                         {"TRANSDATE", qryMaster["TRANSDATE"].value()},
                         {"QEXIT", material["QUANTITY"].value()},
                         {"QENTRY", 0},
                         {"DESCRIPTION", qryMaster["PDELIVERYNO"].AsString() + " Nolu Üretim Sevkiyatta Kullanıldı"},
                         {"TRANSTYPE", PackingMaterial},
                         {"ROOT", DeliveryKind},
                         {"ROOTID", masterKey().value()},
                         {"ROOTRECEIPTNO", qryMaster["PDELIVERYNO"].value()},
                         {"ROOTRECEIPTITEMNO", -1}});
        rows.write();
    }

    void afterSave() override {
        TfrmupFisForm::afterSave();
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
        return TfrmupFisForm::mayDelete();
    }

    void TablesDelete() override {
        setRollStatus(NotDelivered);
        db().execute(R"(
            UPDATE PPACKAGE SET STATUS = 2 WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID IN (
                SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI AND CPERIODID = :PI AND PDELIVERYID = :ID))",
                     session().CompanyId, session().CPeriodId, masterKey().AsInteger());
        removePackingMaterials();
        TfrmupFisForm::TablesDelete();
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

QString production::shipPackages(Component& owner, const PackageShipment& shipment) {
    const Owned<> form = makeFormWithCode("TfrmPDelivery", DeliveryKind, &owner);
    return dynamic_cast<TfrmPDelivery&>(*form).ship(shipment);
}

namespace {

/// The packaging form ships a job order's packages by a delivery that it prints at once.
class Deliveries final : public PackageDeliveries {
    QString deliverPackages(Component& owner, const PackagesToDeliver& packages) override {
        const Owned<> form = makeFormWithCode("TfrmPDelivery", DeliveryKind, &owner);
        auto& delivery = dynamic_cast<TfrmPDelivery&>(*form);
        const QString number = delivery.ship(
            {.accountId = packages.actId, .depotId = packages.exitDepotId, .packageNumbers = packages.packageNos});
        if (packages.printChoice.isEmpty() || !packages.mayPrintChoice || packages.mayPrintChoice())
            delivery.printShipped(packages.printChoice);
        return number;
    }
};
[[maybe_unused]] const auto& delivering = packageDeliveries.connect<Deliveries>();

} // namespace
} // namespace kavrel
