#include "production/deliveries/delivery_requests.h"
#include "production/deliveries/delivery_rules.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/selections/tick_list_form.h"
#include "platform/ui/edits/edits.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

class Delivery : public TradingTest {
protected:
    static CardDriver openDeliveries() { return openCard("frmPDelivery", 8091); }

    /// A package as the packaging screen leaves it: open, with its content lines of (stock, quantity, order line).
    static int package(const QString& number, std::vector<std::tuple<int, double, int>> items, int customer = 0) {
        const int id = 100 + count("PPACKAGE");
        insert("PPACKAGE", {{"COMPANYID", session().CompanyId},
                            {"CPERIODID", session().CPeriodId},
                            {"PPACKAGEID", id},
                            {"PPACKAGENO", number},
                            {"TRANSDATE", QDate::currentDate()},
                            {"ACTID", customer},
                            {"DEPOTIDENTRY", firm::MainDepot},
                            {"STATUS", 2}});
        int itemNo = 0;
        for (const auto& [stock, quantity, orderLine] : items)
            insert("PPACKAGEITEM", {{"COMPANYID", session().CompanyId},
                                    {"CPERIODID", session().CPeriodId},
                                    {"PPACKAGEID", id},
                                    {"ITEMNO", ++itemNo},
                                    {"STOCKID", stock},
                                    {"GRADEID", 0},
                                    {"QUANTITY", quantity},
                                    {"ORDERSID", orderLine > 0 ? 900 : 0},
                                    {"ORDERSITEMNO", orderLine}});
        return id;
    }

    static void scan(CardDriver& delivery, const QString& number) {
        delivery.focus("edtPaketNo").type(number).press("Enter");
    }

    static CardDriver deliver(const QStringList& packages) {
        CardDriver delivery = openDeliveries();
        delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
        for (const QString& number : packages)
            scan(delivery, number);
        return delivery;
    }

    static QStringList statuses() { return rows("SELECT PPACKAGENO, STATUS FROM PPACKAGE ORDER BY PPACKAGENO"); }
};

TEST(DeliveryRules, APackageGivesTheOrderLinksItsFirstItemRowOnly) {
    using namespace production;
    const std::vector<PackedItems> packages{{{41, 900, 1, 5, 1}, {41, 900, 2, 3}, {42, 900, 3, 2}},
                                            {},
                                            {{43, 901, 1, 9}},
                                            {{42, 900, 3, 2}},
                                            {{41, 900, 1, 1, 2, 3}}};
    EXPECT_THAT(orderLinksOfPackages(packages, {{1, 41}, {2, 42}, {3, 41}}),
                ElementsAre(OrderLink{1, 900, 1, 6, 3, 3}, OrderLink{2, 900, 3, 2}))
        << "the rows after a package's first give nothing, nor a package without rows or whose first row's stock has "
           "no line; the first line of a stock takes all of it";
}

TEST_F(Delivery, ScannedPackagesBecomeLinesAndAreDeliveredUntilTheDeliveryIsDeleted) {
    package("P001", {{firm::Pen, 10, 1}, {firm::Notebook, 4, 2}});
    package("P002", {{firm::Pen, 6, 1}});
    package("P003", {{firm::Paper, 2, 0}});
    insert("PROLLPRO", {{"PROLLPROID", 1}, {"PROLLPRONO", "T1"}, {"PPACKAGEID", 100}, {"STATUS", 2}});
    const auto roll = [] { return rows("SELECT STATUS FROM PROLLPRO"); };
    auto delivery = deliver({"P001", "P002", "P001", "NOPE"});
    EXPECT_THAT(delivery.rows("grdPackages", {"PPACKAGENO", "STOCKNO", "QUANTITY"}),
                ElementsAre("P001|KALEM|10", "P002|KALEM|6"))
        << "a package scanned twice stays once; a number of no package is dropped";
    const GridView& packages = delivery.grid("grdPackages");
    EXPECT_TRUE(packages.NewItemRow());
    EXPECT_EQ(packages.NewItemRowText(), "Satır Eklemek İçin Buraya Tıklayınız. Veya Insert Tuşuna Basınız");
    delivery.save();
    delivery.screenshot("production_delivery");
    EXPECT_THAT(delivery.lines({"ITEMNO", "STOCKNO", "QUANTITY"}), ElementsAre("1|KALEM|16", "2|DEFTER|4"));
    EXPECT_THAT(statuses(), ElementsAre("P001|3", "P002|3", "P003|2"));
    EXPECT_THAT(roll(), ElementsAre("3")) << "the roll of a package delivered";
    EXPECT_THAT(rows("SELECT ITEMNO, ORDERSID, ORDERSITEMNO, QUANTITY FROM PDELIVERYORDERS ORDER BY ITEMNO, "
                     "ORDERSITEMNO"),
                ElementsAre("1|900|1|16"))
        << "the notebooks are the first package's second item row, which gives no link";
    EXPECT_THAT(rows("SELECT PDELIVERYNO, DELIVERYSTATUS FROM PDELIVERY"), ElementsAre("00000001|15076"));
    EXPECT_EQ(onHand("KALEM"), 100) << "the goods leave with the dispatch, not with the delivery";

    delivery.change();
    answer(Yes).to("silinsin");
    delivery.focus("grdPackages").press("Ctrl+Del");
    delivery.save();
    EXPECT_THAT(statuses(), ElementsAre("P001|2", "P002|3", "P003|2")) << "the package taken off is open again";
    EXPECT_THAT(roll(), ElementsAre("2")) << "and so is its roll";

    answer(Yes).to("Silmek");
    delivery.remove();
    EXPECT_THAT(statuses(), ElementsAre("P001|2", "P002|2", "P003|2"));
    EXPECT_EQ(count("PDELIVERYPACK"), 0);
}

TEST_F(Delivery, APackageTypeChecksTheContentAndPostsItsMaterialsOnce) {
    insert("STOCKPACKAGE", {{"COMPANYID", session().CompanyId}, {"STOCKPACKAGEID", 7}, {"PACKAGENAME", "Koli"}});
    const auto content = [](int stock, double quantity, bool packed) {
        insert("STOCKPACKAGESTOCK", {{"COMPANYID", session().CompanyId},
                                     {"STOCKPACKAGEID", 7},
                                     {"STOCKID", stock},
                                     {"GRADEID", 0},
                                     {"QUANTITY", quantity},
                                     {"DEPOTID", firm::MainDepot},
                                     {"PACKAGESTOCK", packed}});
    };
    content(firm::Pen, 10, true);     // what one delivery holds
    content(firm::Paper, 0.5, false); // what it is wrapped in
    package("P001", {{firm::Pen, 9, 0}});
    package("P002", {{firm::Pen, 1, 0}});

    auto delivery = deliver({"P001"});
    delivery.enter({{"STOCKPACKAGEID", "Koli"}});
    expectMessage("Paket İçinde 9 Var.");
    delivery.save();
    EXPECT_EQ(count("PDELIVERY"), 0);

    scan(delivery, "P002");
    delivery.save();
    EXPECT_EQ(onHand("KAGIT"), 199.5);
    delivery.change().save();
    EXPECT_EQ(onHand("KAGIT"), 199.5) << "a second save replaces the materials";
    EXPECT_THAT(rows("SELECT TRANSTYPE, QEXIT, DESCRIPTION FROM STOCKTRANS WHERE ROOT = 8091"),
                ElementsAre("3540|0.5|00000001 Nolu Üretim Sevkiyatta Kullanıldı"));

    insert("PDELIVERYTRANS", {{"COMPANYID", session().CompanyId},
                              {"CPERIODID", session().CPeriodId},
                              {"RECEIPTID", delivery["PDELIVERYID"].AsInteger()},
                              {"ITEMNO", 1},
                              {"TRANSITEMNO", 1},
                              {"ROOT", 102},
                              {"ROOTID", 5}});
    expectMessage("Bu Sevkiyat İrsaliyelere Alınmış Silemezsiniz");
    delivery.remove();
    EXPECT_EQ(count("PDELIVERY"), 1);
    EXPECT_THAT(disagreementsInBooks(), IsEmpty());
}

TEST_F(Delivery, ANumberThatAnotherDeliveryHoldsIsReplaced) {
    package("P001", {{firm::Pen, 1, 0}});
    package("P002", {{firm::Pen, 2, 0}});
    auto delivery = deliver({"P001"});
    delivery.enter({{"PDELIVERYNO", "SV-1"}}).save();
    delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}, {"PDELIVERYNO", "SV-1"}});
    scan(delivery, "P002");
    expectMessage("başka kayıt var.\rYenisi veriliyor.");
    delivery.save();
    EXPECT_FALSE(delivery.editing());
    EXPECT_THAT(rows("SELECT PDELIVERYNO FROM PDELIVERY WHERE PDELIVERYNO = 'SV-1'"), ElementsAre("SV-1"));
    EXPECT_EQ(count("PDELIVERY"), 2);
}

TEST_F(Delivery, WithoutTheCounterTheFirstDeliveryOfADayTakesItsFirstNumber) {
    setSwitch("YESNO_PDELNOAUTOINC", false);
    package("P001", {{firm::Pen, 1, 0}});
    package("P002", {{firm::Pen, 2, 0}});
    const QString day = ServerDate().toString("yyMMdd");
    auto delivery = deliver({"P001"});
    delivery.save();
    EXPECT_EQ(delivery["PDELIVERYNO"].AsString(), day + "0001");
    delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    scan(delivery, "P002");
    delivery.save();
    EXPECT_EQ(delivery["PDELIVERYNO"].AsString(), day + "0002");
}

TEST_F(Delivery, APackageThatAnotherDeliveryTookMeanwhileStopsTheSave) {
    package("P001", {{firm::Pen, 1, 0}});
    package("P002", {{firm::Pen, 2, 0}});
    auto delivery = deliver({"P001", "P002"});
    Screen caller = open("TfrmPDeliveryPlanClose");
    production::shipPackages(caller.form(),
                             {.accountId = firm::Customer, .depotId = firm::MainDepot, .packageNumbers = {"P002"}});
    expectMessage("P002 Nolu Paket Sevk Edilmiş. Kaydedemezsiniz");
    delivery.save();
    EXPECT_TRUE(delivery.editing());
    EXPECT_EQ(count("PDELIVERY"), 1) << "the other workstation's alone";
    EXPECT_THAT(statuses(), ElementsAre("P001|2", "P002|3"));
}

TEST_F(Delivery, AChangeKeepsTheStateThatADispatchGaveTheDeliveryMeanwhile) {
    package("P001", {{firm::Pen, 1, 0}});
    auto delivery = deliver({"P001"});
    delivery.save();
    delivery.change().enter({{"NOTES", "Kapıya bırakılacak"}});
    // Another workstation takes the delivery into a dispatch.
    seedDocuments([&] { db().execute("UPDATE PDELIVERY SET DELIVERYSTATUS = 15075"); });
    delivery.save();
    EXPECT_THAT(rows("SELECT DELIVERYSTATUS, NOTES FROM PDELIVERY"), ElementsAre("15075|Kapıya bırakılacak"));
}

TEST_F(Delivery, ADeliveryWithoutPackagesKeepsItsLinesTypedByHand) {
    CardDriver delivery = openDeliveries();
    delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    delivery.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "5"}});
    EXPECT_THAT(delivery.lines({"ITEMNO", "STOCKNAME", "QUANTITY"}), ElementsAre("1|Kurşun Kalem|5"))
        << "the stock typed by its number";
    delivery.save();
    EXPECT_FALSE(delivery.editing());
    delivery.screenshot("production_delivery_lines");
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, QUANTITY FROM PDELIVERYITEM"),
                ElementsAre(QString("1|%1|5").arg(firm::Pen)));
    EXPECT_EQ(count("PDELIVERYPACK") + count("PDELIVERYORDERS"), 0);
}

TEST_F(Delivery, ACustomerCheckKeepsOtherCustomersPackagesOff) {
    setSwitch("YESNO_PPACKAGEACTCHECK");
    package("P001", {{firm::Pen, 1, 0}}, firm::OtherCustomer);
    package("P002", {{firm::Pen, 2, 0}}, firm::Customer);
    expectMessage("Bu paket Bora Büro adlı cariye ait");
    auto delivery = deliver({"P001", "P002"});
    EXPECT_THAT(delivery.rows("grdPackages", {"PPACKAGENO"}), ElementsAre("P002"));
}

TEST_F(Delivery, PackagesAreShippedOnRequestAsTheScreenShipsThem) {
    package("P001", {{firm::Pen, 4, 1}, {firm::Notebook, 2, 2}});
    package("P002", {{firm::Pen, 6, 1}});
    Screen caller = open("TfrmPDeliveryPlanClose");
    EXPECT_EQ(production::shipPackages(caller.form(), {.accountId = firm::Customer,
                                                       .depotId = firm::MainDepot,
                                                       .packageNumbers = {"P001", "P002", "NOPE"}}),
              "00000001");
    EXPECT_THAT(statuses(), ElementsAre("P001|3", "P002|3"));
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, QUANTITY FROM PDELIVERYITEM ORDER BY ITEMNO"),
                ElementsAre(QString("1|%1|10").arg(firm::Pen), QString("2|%1|2").arg(firm::Notebook)));
    EXPECT_THAT(rows("SELECT ITEMNO, ORDERSID, ORDERSITEMNO, QUANTITY FROM PDELIVERYORDERS"), ElementsAre("1|900|1|10"))
        << "only the first item row of a package is linked";
}

TEST_F(Delivery, PaketSecTakesTheCustomersOpenPackagesFromThePackagePicker) {
    package("P001", {{firm::Pen, 4, 0}}, firm::Customer);
    package("P002", {{firm::Pen, 6, 0}}, firm::OtherCustomer);
    CardDriver delivery = openDeliveries();
    delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    whenShown("TfrmPaketSec", [](Screen picker) {
        EXPECT_EQ(picker.form().Tag, 900037);
        EXPECT_THAT(picker.rows("dbgSecilen", {"PPACKAGENO"}), ElementsAre("P001"));
        picker.as<TfrmUpSecimClass>().tick();
        picker.click("BtnTamam");
    });
    delivery.chooseFromMenu("grdPackages", "miPaketSec");
    EXPECT_THAT(delivery.rows("grdPackages", {"PPACKAGENO", "QUANTITY"}), ElementsAre("P001|4"));
}

TEST_F(Delivery, TheDocumentTypeListIsReadAgainAtEachDropDown) {
    CardDriver delivery = openDeliveries();
    delivery.add();
    insert(
        "DOCUMENTTYPE",
        {{"COMPANYID", session().CompanyId}, {"DOCUMENTTYPEID", 9091}, {"DOCUMENTTYPE", "SVK-YENI"}, {"ROOT", 8091}});
    const auto types = [&] {
        QStringList texts;
        for (const ChoiceItem& item : delivery.form().get<CustomEdit>("EDTRECEIPTTYPE").choices())
            texts << item.description;
        return texts;
    };
    EXPECT_THAT(types(), Not(Contains("SVK-YENI")));
    delivery.focus("EDTRECEIPTTYPE").press("Alt+Down");
    EXPECT_THAT(types(), Contains("SVK-YENI")) << "a type defined while the screen is open";
    delivery.fill("EDTRECEIPTTYPE", "SVK-YENI");
    EXPECT_EQ(delivery["RECEIPTTYPE"].AsInteger(), 9091);
    answer(Yes).to("Vazgeçmek");
    delivery.cancel();
}

TEST_F(Delivery, ADeliveryTakesTheNumberOfItsTypeOnlyWithItsSave) {
    insert("DOCUMENTTYPE", {{"COMPANYID", session().CompanyId},
                            {"DOCUMENTTYPEID", 9091},
                            {"DOCUMENTTYPE", "SVK"},
                            {"ROOT", 8091},
                            {"RECEIPTNO", "SV0001"}});
    package("P001", {{firm::Pen, 10, 0}});
    auto delivery = deliver({"P001"});
    delivery.fill("EDTRECEIPTTYPE", "SVK");
    const auto counter = [] { return rows("SELECT RECEIPTNO FROM DOCUMENTTYPE WHERE DOCUMENTTYPEID = 9091"); };

    db().execute("CREATE TRIGGER REFUSE ON PDELIVERY AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    expectMessage("İşlem Sırasında Hata");
    delivery.save();
    EXPECT_TRUE(delivery.editing());
    EXPECT_THAT(counter(), ElementsAre("SV0001")) << "a save that failed took no number";
    EXPECT_EQ(delivery["PDELIVERYNO"].AsString(), "");

    db().execute("DROP TRIGGER REFUSE");
    delivery.save();
    EXPECT_EQ(delivery["PDELIVERYNO"].AsString(), "SV0002");
    EXPECT_THAT(counter(), ElementsAre("SV0002"));
    EXPECT_THAT(statuses(), ElementsAre("P001|3"));
}

TEST_F(Delivery, QuickSelectionMovesTheChosenOpenPackagesOfTheCustomerOver) {
    for (const char* number : {"P001", "P002", "P003", "P004", "P005"})
        package(number, {{firm::Pen, 1, 0}}, firm::Customer);
    package("P006", {{firm::Pen, 1, 0}}, firm::OtherCustomer);
    CardDriver delivery = openDeliveries();
    delivery.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    whenShown("TfrmPDeliveryFast", [this](Screen window) {
        expectMessage("Stok Seçiniz");
        window.click("btnYazdirilmayan");
        window.click("btnGetir");
        EXPECT_EQ(window.rows("grdKaynak", {"PPACKAGENO"}).size(), 5) << "the customer's open packages, any number";
        window.clickCell("grdKaynak", 2, "PPACKAGENO").click("btnTumunuTasi");
        EXPECT_THAT(window.rows("grdHedef", {"PPACKAGENO"}), ElementsAre("P003", "P004", "P005"));
        window.clickCell("grdHedef", 0, "PPACKAGENO").click("btnBirGeri");
        EXPECT_THAT(window.rows("grdKaynak", {"PPACKAGENO", "ACTNAME"}),
                    ElementsAre("P001|Akın Kırtasiye", "P002|Akın Kırtasiye", "P003|"))
            << "a package moved back leaves its customer behind";
        window.screenshot("quick_packages");
        window.click("btnOk");
    });
    delivery.click("btnHizliPaket");
    EXPECT_THAT(delivery.rows("grdPackages", {"PPACKAGENO"}), ElementsAre("P004", "P005"));
}

TEST_F(Delivery, TheOrderMatchGivesTheLinksItConfirmsAndNoneWhenCancelled) {
    setSwitch("YESNO_PDELORDERMATCH");
    insert("ORDERS", {{"RECEIPTID", 900},
                      {"RECEIPTNO", "SIP-1"},
                      {"ACTID", firm::Customer},
                      {"TRANSDATE", ServerDate()},
                      {"STATUS", 2},
                      {"TRANSTYPE", 103}});
    insert(
        "ORDERSITEM",
        {{"RECEIPTID", 900}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"GRADEID", 0}, {"QUANTITY", 30}, {"STATUS", 2}});
    package("P001", {{firm::Pen, 10, 1}});
    auto delivery = deliver({"P001"});
    whenShown("TfrmOrderMatch", [](Screen window) { window.click("btnOtoEslestir").click("BtnTamam"); });
    delivery.save();
    const auto links = [] { return rows("SELECT ITEMNO, ORDERSID, ORDERSITEMNO, QUANTITY FROM PDELIVERYORDERS"); };
    EXPECT_THAT(links(), ElementsAre("1|900|1|10"));

    // Looked at, the delivery shows the order lines that it is tied to.
    whenShown("TfrmOrderMatch", [](Screen window) {
        EXPECT_EQ(window.form().Caption, "Bağlı Siparişler");
        EXPECT_THAT(window.rows("dbgHedefTv", {"SIPARIS_RECEIPTNO", "ROOTRECEIPTITEMNO", "QUANTITY"}),
                    ElementsAre("SIP-1|1|10"));
        window.screenshot("delivery_order_links");
        window.close();
    });
    delivery.chooseFromMenu("DBGDetail", "miSiparisEsle");

    delivery.change();
    whenShown("TfrmOrderMatch", [](Screen window) {
        EXPECT_THAT(window.rows("dbgHedefTv", {"ROOTRECEIPTITEMNO", "QUANTITY"}), ElementsAre("1|10"))
            << "the window starts from the links there were";
        window.close();
    });
    delivery.save();
    EXPECT_FALSE(delivery.editing());
    EXPECT_THAT(links(), IsEmpty()) << "a cancelled match leaves the delivery no order links";
}

} // namespace
} // namespace kavrel
