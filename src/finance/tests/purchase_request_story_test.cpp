#include "core/session/clock.h"
#include "core/session/session.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "tests/support/mail/smtp_server.h"

#include <QFile>
#include <QTest>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// The purchasing department of three stages, its budget for the year, and two suppliers who have contracts for pens.
class PurchaseRequestStory : public TradingTest {
protected:
    static constexpr int Purchasing = 5, Ayse = 7, Deniz = 8, Cem = 9, OtherSupplier = 64;

    PurchaseRequestStory() {
        setSwitch("YESNO_BUTCEONAYKONTROL");
        insert("DEPARTMAN",
               {{"DEPARTMANID", Purchasing}, {"DEPARTMANNAME", "Satınalma"}, {"APPROVESTEP", 3}, {"STATUS", 2}});
        for (const auto& [id, name, stage, limit, mail] : {std::tuple{Ayse, "Ayşe Kaya", 1, 100.0, "ayse@firma.test"},
                                                           {Deniz, "Deniz Er", 2, 100.0, "deniz@firma.test"},
                                                           {Cem, "Cem Ak", 3, 5000.0, "cem@firma.test"}})
            insert("EMPLOYEE", {{"EMPLOYEEID", id},
                                {"EMPLOYEENAME", name},
                                {"DEPARTMANID", Purchasing},
                                {"APPROVEITEM", stage},
                                {"SIGNLIMIT", limit},
                                {"EMAIL", mail},
                                {"STATUS", 2}});
        insert("ACT", {{"ACTID", OtherSupplier},
                       {"ACTTYPE", 501},
                       {"ACTNO", "320.002"},
                       {"ACTNAME", "Ece Kırtasiye"},
                       {"CURRCODE", "TL"},
                       {"STATUS", 2}});
        const QDateTime start(ServerDate().addMonths(-1), {}), finish(ServerDate().addYears(1), {});
        insert("ACTSTOCKCONT", {{"ACTID", firm::Supplier},
                                {"STOCKID", firm::Pen},
                                {"GRADEID", 0},
                                {"CONTSTARTDATE", start},
                                {"CONTFINISHDATE", finish},
                                {"CURRCODE", "TL"},
                                {"PRICE", 6},
                                {"DISCOUNT1", 10}});
        insert("ACTSTOCKCONT", {{"ACTID", OtherSupplier},
                                {"STOCKID", firm::Pen},
                                {"GRADEID", 0},
                                {"CONTSTARTDATE", start},
                                {"CONTFINISHDATE", finish},
                                {"CURRCODE", "TL"},
                                {"PRICE", 5.8}});
        addBudget(1, "B1", "Kırtasiye");
    }

    /// A purchasing budget of 1000 TL over this year.
    static void addBudget(int id, const QString& number, const QString& name) {
        const QDate first(ServerDate().year(), 1, 1);
        insert("BUDGET", {{"BUDGETID", id},
                          {"BUDGETNO", number},
                          {"BUDGETNAME", name},
                          {"BUDGETTYPE", 6401},
                          {"DEPARTMANID", Purchasing},
                          {"STATUS", 2},
                          {"STARTDATE", QDateTime(first, {})},
                          {"ENDDATE", QDateTime(first.addYears(1).addDays(-1), {})},
                          {"CURRCODE", "TL"},
                          {"CURREXC", 1},
                          {"CURRTOTAL", 1000},
                          {"TOTAL", 1000},
                          {"REMTOTAL", 1000},
                          {"REMCURRTOTAL", 1000}});
    }

    /// Ayşe's request 322-00009 of today, without lines, stored as it is.
    static void insertRequest() {
        insert("REQUEST", {{"RECEIPTID", 80},
                           {"TRANSTYPE", 322},
                           {"RECEIPTNO", "322-00009"},
                           {"TRANSDATE", QDateTime(ServerDate(), {})},
                           {"STATUS", 2},
                           {"EMPLOYEEID", Ayse},
                           {"DEPARTMANID", Purchasing}});
    }

    static QString tomorrow() { return ServerDate().addDays(1).toString("dd.MM.yyyy"); }
    /// Realised, reserved and remaining of the budget.
    static QStringList budget() { return rows("SELECT TOTALACTUAL, TOTALREZERVE, REMTOTAL FROM BUDGET"); }
    static QStringList states() {
        return rows("SELECT H.RECEIPTNO, I.ITEMNO, I.REQSTATUS, I.DQUANTITY FROM REQUESTITEM I JOIN REQUEST H ON "
                    "H.RECEIPTID = I.RECEIPTID ORDER BY H.RECEIPTNO, I.ITEMNO");
    }
    static void approve(CardDriver& request, int employee, const char* box) {
        session().EmployeeId = employee;
        request.change().click(box);
        request.save();
    }
};

TEST_F(PurchaseRequestStory, RequestsAreApprovedPooledPricedAndOrderedAndOfferedWithinTheirBudget) {
    session().EmployeeId = Ayse;
    CardDriver requests = openCard("frmSatinalmaTalepleri", 322);
    requests.add();
    for (int check = 0; check < 2; ++check) // the line that changes the budget's figures, and the save
        expectMessage("Kalan Bütçeniz  : 1.000,00");
    enterLine(requests, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}, {"REQUIREDDATE", tomorrow()}}});
    enterLine(requests, {"DEFTER", 4, 15, {{"REQUIREDDATE", tomorrow()}}});
    EXPECT_FALSE(requests.save().editing());
    EXPECT_THAT(budget(), ElementsAre("0|60|940")) << "the request holds its budgeted line";

    // Each save checks the budget again. The first stage reminds the second of the request.
    whenShown("TfrmChangedTransPrice", [](Screen window) {
        EXPECT_EQ(window.text("edtKime"), "deniz@firma.test;");
        window.click("Kapat");
    });
    expectMessage("Kalan Bütçeniz");
    approve(requests, Ayse, "cbOnay1");
    expectMessage("Kalan Bütçeniz");
    approve(requests, Deniz, "cbOnay2");
    expectMessage("Kalan Bütçeniz");
    approve(requests, Cem, "cbOnay5");

    session().EmployeeId = Cem;
    requests.add();
    enterLine(requests, {"KALEM", 5, 6, {{"REQUIREDDATE", tomorrow()}}});
    requests.save();
    approve(requests, Cem, "cbOnay5");
    EXPECT_THAT(states(), ElementsAre("322-00001|1|9615|0", "322-00001|2|9615|0", "322-00002|1|9615|0"))
        << "all in the pool";

    // The company keeps a brand of its own on request lines.
    db().execute(
        "CREATE TABLE USRVE_REQUESTITEM_322_11 (COMPANYID INT, RECEIPTID INT, ITEMNO INT, MARKA NVARCHAR(20))");
    insert("KULLANICIALANLAR", {{"TABLOADI", "VE_REQUESTITEM_322_11"}, {"ALANADI", "MARKA"}, {"ETIKET", "Marka"}});
    db().execute("INSERT INTO USRVE_REQUESTITEM_322_11 SELECT COMPANYID, RECEIPTID, ITEMNO, 'Faber' FROM REQUESTITEM "
                 "WHERE STOCKID = :PEN",
                 firm::Pen);

    session().EmployeeId = Ayse;
    CardDriver pool = openCard("frmSatinalmaTalepHavuzu", 218);
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO", "USR_MARKA"}),
                ElementsAre("DEFTER|", "KALEM|Faber", "KALEM|Faber"));
    EXPECT_THAT(
        pool.rows("grdTalepler", {"RECEIPTNO", "CARDNO", "QUANTITY", "ACTNAMESTOCKCONT"}),
        ElementsAre("322-00001|DEFTER|4|", "322-00001|KALEM|10|Cem Kağıtçılık", "322-00002|KALEM|5|Cem Kağıtçılık"))
        << "the cheapest contract after discounts";
    pool.doubleClickCell("grdTalepler", 1, "CARDNO").doubleClickCell("grdTalepler", 2, "CARDNO");
    EXPECT_THAT(pool.rows("grdTalepler", {"ORDERQUANTITY", "OFFERQUANTITY"}), ElementsAre("|", "10|10", "5|5"));
    pool.click("Stok Cari Sözleşmeleri");
    EXPECT_THAT(pool.rows("dbgActStock", {"ACTNAME", "TLFIYAT", "DISCOUNTPRICE"}),
                ElementsAre("Cem Kağıtçılık|6,00|5,40", "Ece Kırtasiye|5,80|5,80"));
    pool.screenshot("request_pool");

    whenShown("TfrmOrders", [](Screen screen) {
        CardDriver order(screen);
        EXPECT_THAT(order.lines({"CARDNO", "QUANTITY", "PRICE"}), ElementsAre("KALEM|10|6,00", "KALEM|5|6,00"));
        order.screenshot("order_from_pool");
        EXPECT_FALSE(order.save().editing());
        order.close();
    });
    pool.click("btnIslemSiparis");
    EXPECT_THAT(rows("SELECT ROOT, QUANTITY FROM REQUESTTRANS ORDER BY RECEIPTID"), ElementsAre("203|10", "203|5"));
    EXPECT_THAT(states(), ElementsAre("322-00001|1|9625|10", "322-00001|2|9615|0", "322-00002|1|9625|5"));
    EXPECT_THAT(rows("SELECT RECEIPTNO, REQSTATUS FROM REQUEST ORDER BY RECEIPTNO"),
                ElementsAre("322-00001|9616", "322-00002|9616"))
        << "the requests wait for the order's final approval";
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO"}), ElementsAre("DEFTER")) << "what is ordered leaves the pool";
    EXPECT_THAT(budget(), ElementsAre("0|54|946"))
        << "the order holds, at its contract's discount, what the request held";

    // The notebooks are offered for by both suppliers.
    pool.doubleClickCell("grdTalepler", 0, "CARDNO").click("Cari Listesi");
    pool.clickCell("grdCari", 0, "SEC").clickCell("grdCari", 1, "SEC");
    answerInput("Teklif Açıklaması Giriniz", "Defterler");
    for (int offer = 0; offer < 2; ++offer)
        whenShown("TfrmTeklifler", [](Screen screen) {
            CardDriver offer(screen);
            EXPECT_THAT(offer.lines({"CARDNO", "QUANTITY"}), ElementsAre("DEFTER|4"));
            EXPECT_FALSE(offer.save().editing());
            offer.close();
        });
    pool.click("btnIslemTeklif");
    EXPECT_THAT(rows("SELECT H.ACTID, H.DESCRIPTION, T.QUANTITY FROM PURCHOFFER H JOIN REQUESTTRANS T ON T.ROOTID = "
                     "H.RECEIPTID AND T.ROOT = 213 ORDER BY H.RECEIPTID"),
                ElementsAre("63|Defterler|4", "64|Defterler|4"));
    EXPECT_THAT(states(), ElementsAre("322-00001|1|9625|10", "322-00001|2|9620|0", "322-00002|1|9625|5"));

    // The order changes and goes: the budget follows it, and the requests are open again.
    CardDriver orders = openCard("frmOrders", 203);
    answer(Yes).to("Taleplerden Gelen Satırlar var");
    orders.change();
    orders.clickCell("DBGDetail", 0, "QUANTITY").type("12\t");
    orders.save();
    EXPECT_THAT(budget(), ElementsAre("0|64.8|935.2"));
    answer(Yes).to("Taleplerden Gelen Satırlar var");
    answer(Yes).to("Kaydı Silmek");
    orders.remove();
    EXPECT_THAT(budget(), ElementsAre("0|60|940")) << "the request holds its part again";
    EXPECT_THAT(states(), ElementsAre("322-00001|1|9615|0", "322-00001|2|9620|0", "322-00002|1|9615|0"));
}

TEST_F(PurchaseRequestStory, TheFinalApprovalIsMailedToTheRequesterAndTheApproversSoFarAndAFailedMailIsTold) {
    const SmtpServer server(MailServer::Security::None);
    const auto restore = qScopeGuard([] { QFile::remove(SettingsFilePath()); });
    for (const auto& [key, value] : {std::pair<QString, QString>{"SmtpServerName", server.address().host},
                                     {"SmtpServerPort", QString::number(server.address().port)},
                                     {"SmtpServerUser", "ofis@firma.test"},
                                     {"SmtpServerPassword", LibEncryptString(SmtpServer::password)},
                                     {"SmtpUseTLSSSL", "0"}})
        WriteSystemIni("AlertService", key, value);
    setSwitch("YESNO_TALEPSONONAYMAIL");
    db().execute("UPDATE BUDGET SET BUDGETID = 2"); // no budget on the lines: no warnings here

    session().EmployeeId = Ayse;
    CardDriver requests = openCard("frmSatinalmaTalepleri", 322);
    requests.add();
    enterLine(requests, {"KALEM", 30, 6, {{"REQUIREDDATE", tomorrow()}}});
    requests.save();
    EXPECT_TRUE(server.deliveries().empty()) << "a new request with no news sends nothing";
    whenShown("TfrmChangedTransPrice", [](Screen window) { window.click("Kapat"); });
    approve(requests, Ayse, "cbOnay1");
    approve(requests, Deniz, "cbOnay2");
    approve(requests, Cem, "cbOnay5");
    ASSERT_EQ(server.deliveries().size(), 1);
    const SmtpServer::Delivery mail = server.deliveries()[0];
    EXPECT_THAT(mail.to, ElementsAre("ayse@firma.test", "deniz@firma.test")) << "the requester and the stages";
    const QString body =
        QString::fromUtf8(QByteArray::fromBase64(mail.text.mid(mail.text.indexOf("\r\n\r\n")).trimmed()));
    EXPECT_TRUE(body.contains("Talep No          : 322-00001")) << body.toStdString();
    EXPECT_TRUE(body.contains("Talep Durumu      :  Son Onay")) << "the new final approval";

    // A mail that the server refuses is told, and the request stays closed as saved.
    db().execute("UPDATE EMPLOYEE SET EMAIL = 'nobody@firma.test' WHERE EMPLOYEEID = :ID", Ayse);
    answer(Yes).to("Satırlardaki Talepler Kapatılsın mı?");
    requests.change().enter({{"EDTSTATUS", "Pasif"}});
    expectMessage("adrese e-mail gonderilemedi");
    requests.save();
    EXPECT_FALSE(requests.editing());
    EXPECT_THAT(rows("SELECT H.STATUS, I.STATUS FROM REQUEST H JOIN REQUESTITEM I ON I.RECEIPTID = H.RECEIPTID"),
                ElementsAre("3|3"));
    EXPECT_EQ(server.deliveries().size(), 1) << "the refused mail was not sent";
}

TEST_F(PurchaseRequestStory, ARunBySupplierOrdersTheLinesOfEachSupplierInTurn) {
    setSwitch("YESNO_BUTCEONAYKONTROL", false);
    db().execute("UPDATE STOCK SET ACTIDSUPPLIER = :ID WHERE STOCKID = :PEN", firm::Supplier, firm::Pen);
    db().execute("UPDATE STOCK SET ACTIDSUPPLIER = :ID WHERE STOCKID = :NOTEBOOK", OtherSupplier, firm::Notebook);
    session().EmployeeId = Ayse;
    CardDriver requests = openCard("frmSatinalmaTalepleri", 322);
    requests.add();
    enterLine(requests, {"KALEM", 10, 6, {{"REQUIREDDATE", tomorrow()}}});
    enterLine(requests, {"DEFTER", 4, 15, {{"REQUIREDDATE", tomorrow()}}});
    requests.save();

    CardDriver pool = openCard("frmSatinalmaTalepHavuzu", 218);
    pool.enter({{"edtIslemTipi", "Tedarikçi Bazında"}});
    pool.doubleClickCell("grdTalepler", 1, "CARDNO").clickCell("grdCari", 0, "SEC");
    for (int order = 0; order < 2; ++order)
        whenShown("TfrmOrders", [](Screen screen) {
            CardDriver order(screen);
            EXPECT_EQ(order["DELIVERYDATE"].AsDate(), ServerDate().addDays(1));
            EXPECT_FALSE(order.save().editing());
            order.close();
        });
    expectMessage("Cari Seçimi Yapmanız Gerekiyor"); // once every supplier has had its order
    pool.click("btnIslemSiparis");
    EXPECT_THAT(
        rows("SELECT H.ACTID, I.STOCKID, I.QUANTITY FROM ORDERS H JOIN ORDERSITEM I ON I.RECEIPTID = H.RECEIPTID "
             "ORDER BY H.RECEIPTID"),
        ElementsAre("63|41|10", "64|42|4"));
    EXPECT_TRUE(pool.rows("grdTalepler", {"CARDNO"}).isEmpty());
}

TEST_F(PurchaseRequestStory, ThePoolShowsClosedLinesOnRequestLinksLinesToStocksByTheirDescriptionAndOpensTheRequest) {
    db().execute("UPDATE STOCK SET DESCRIPTION = 'Kurşun kalem HB' WHERE STOCKID = :ID", firm::Pen);
    insertRequest();
    insert("REQUESTITEM", {{"RECEIPTID", 80},
                           {"ITEMNO", 1},
                           {"ACTIONCODE", "STOCK"},
                           {"DESCRIPTION", "Kurşun kalem HB"},
                           {"QUANTITY", 3},
                           {"STATUS", 2}});
    insert("REQUESTITEM", {{"RECEIPTID", 80},
                           {"ITEMNO", 2},
                           {"ACTIONCODE", "STOCK"},
                           {"STOCKID", firm::Notebook},
                           {"QUANTITY", 2},
                           {"STATUS", 3}});
    session().EmployeeId = Ayse;
    CardDriver pool = openCard("frmSatinalmaTalepHavuzu", 218);
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO", "DESCRIPTION"}), ElementsAre("|Kurşun kalem HB"));
    pool.click("edtTumunuGoster");
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO", "DESCRIPTION"}), ElementsAre("|Kurşun kalem HB", "DEFTER|"))
        << "closed lines too";
    pool.click("edtTumunuGoster");

    pool.chooseFromMenu("grdTalepler", "miStokIliskilendir");
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID FROM REQUESTITEM ORDER BY ITEMNO"), ElementsAre("1|41", "2|42"));
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO"}), ElementsAre("KALEM"));

    pool.chooseFromMenu("grdTalepler", "mniTumunuSec");
    EXPECT_THAT(pool.rows("grdTalepler", {"ORDERQUANTITY"}), ElementsAre("3"));
    whenShown("TfrmSatinalmaTalepleri", [](Screen request) {
        EXPECT_EQ(request.text("EDTNO"), "322-00009");
        request.close();
    });
    pool.chooseFromMenu("grdTalepler", "MalzemeTalebiniA1");

    insert("REQUESTITEM", {{"RECEIPTID", 80},
                           {"ITEMNO", 3},
                           {"ACTIONCODE", "STOCK"},
                           {"STOCKID", firm::Notebook},
                           {"QUANTITY", 4},
                           {"STATUS", 2}});
    pool.click("edtTarihleriBirlestir");
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO"}), ElementsAre("DEFTER", "KALEM")) << "the list is read again";
}

/// A line that orders took whole leaves the pool, though the parts that took it sum with binary noise; one short in a
/// decimal, or ordered in part, stays with what was taken of it.
TEST_F(PurchaseRequestStory, ALineOrderedWholeInPartsLeavesThePoolAndOneOrderedInPartStays) {
    insertRequest();
    const std::vector<std::tuple<int, int, double, std::vector<double>>> lines{
        {1, firm::Pen, 0.8, {0.1, 0.7}}, {2, firm::Notebook, 0.8, {0.7, 0.099999}}, {3, firm::Paper, 10, {6}}};
    int link = 0;
    for (const auto& [itemNo, stock, quantity, orders] : lines) {
        insert("REQUESTITEM", {{"RECEIPTID", 80},
                               {"ITEMNO", itemNo},
                               {"ACTIONCODE", "STOCK"},
                               {"STOCKID", stock},
                               {"QUANTITY", quantity},
                               {"STATUS", 2}});
        for (const double ordered : orders)
            insert("REQUESTTRANS", {{"RECEIPTID", 80},
                                    {"ITEMNO", itemNo},
                                    {"TRANSITEMNO", ++link},
                                    {"ROOT", 203},
                                    {"ROOTID", 99},
                                    {"QUANTITY", ordered}});
    }
    session().EmployeeId = Ayse;
    CardDriver pool = openCard("frmSatinalmaTalepHavuzu", 218);
    EXPECT_THAT(pool.rows("grdTalepler", {"CARDNO", "ISTENENMIKTAR", "KARSILANANMIKTAR"}),
                ElementsAre("DEFTER|0,8|0,8", "KAGIT|10|6"))
        << "the pens are ordered whole; the notebooks lack a millionth";
    pool.screenshot("request_pool_ordered_in_parts");
}

/// Where the pool merges lines by their work order too, lines of one stock and work order become one order line, and
/// those of another work order a line of their own.
TEST_F(PurchaseRequestStory, LinesOfOneWorkOrderMergeIntoOneOrderLine) {
    setSwitch("YESNO_HAVUZDASTOKBIRLESTIRME");
    insertRequest();
    const QDateTime needed(ServerDate().addDays(1), {});
    for (const auto& [itemNo, quantity, workOrder] : {std::tuple{1, 3.0, 5}, {2, 4.0, 5}, {3, 2.0, 6}})
        insert("REQUESTITEM", {{"RECEIPTID", 80},
                               {"ITEMNO", itemNo},
                               {"ACTIONCODE", "STOCK"},
                               {"STOCKID", firm::Pen},
                               {"QUANTITY", quantity},
                               {"PJOBORDERID", workOrder},
                               {"REQUIREDDATE", needed},
                               {"STATUS", 2}});
    session().EmployeeId = Ayse;
    CardDriver pool = openCard("frmSatinalmaTalepHavuzu", 218);
    pool.chooseFromMenu("grdTalepler", "mniTumunuSec");
    pool.clickCell("grdCari", 0, "SEC");
    whenShown("TfrmOrders", [](Screen screen) {
        CardDriver order(screen);
        EXPECT_THAT(order.lines({"CARDNO", "QUANTITY", "TRANSCODE"}), ElementsAre("KALEM|7|5", "KALEM|2|6"));
        EXPECT_FALSE(order.save().editing());
        order.close();
    });
    pool.click("btnIslemSiparis");
    EXPECT_THAT(rows("SELECT ITEMNO, ROOTRECEIPTITEMNO, QUANTITY FROM REQUESTTRANS ORDER BY ITEMNO"),
                ElementsAre("1|1|3", "2|1|4", "3|2|2"));
}

TEST_F(PurchaseRequestStory, EachSupplierTickedOnTheListGetsItsOwnOfferWhicheverTabIsInFront) {
    insertRequest();
    insert("REQUESTITEM", {{"RECEIPTID", 80},
                           {"ITEMNO", 1},
                           {"ACTIONCODE", "STOCK"},
                           {"STOCKID", firm::Pen},
                           {"QUANTITY", 3},
                           {"STATUS", 2}});
    session().EmployeeId = Ayse;
    CardDriver pool = openCard("frmSatinalmaTalepHavuzu", 218);
    pool.doubleClickCell("grdTalepler", 0, "CARDNO").click("Cari Listesi");
    pool.clickCell("grdCari", 0, "SEC").clickCell("grdCari", 1, "SEC");
    pool.click("Stok Cari Sözleşmeleri");
    answerInput("Teklif Açıklaması Giriniz", "Kalemler");
    for (int offer = 0; offer < 2; ++offer)
        whenShown("TfrmTeklifler", [](Screen screen) {
            CardDriver offer(screen);
            EXPECT_FALSE(offer.save().editing());
            offer.close();
        });
    pool.click("btnIslemTeklif");
    EXPECT_THAT(rows("SELECT ACTID, DESCRIPTION FROM PURCHOFFER ORDER BY RECEIPTID"),
                ElementsAre("63|Kalemler", "64|Kalemler"));
}

/// The order type mails its report to whoever's requests became the order, one mail a request, on each save; and
/// the supplier gets the order on demand. Without a mail server nothing is said to be sent.
TEST_F(PurchaseRequestStory, AnOrderMadeFromRequestsIsMailedToEachRequestAndOnDemandToItsSupplier) {
    setSwitch("YESNO_BUTCEONAYKONTROL", false);
    setDocumentType(203, {{"SENDMAILREQ", true}, {"SENDMAILREPORT", "SiparisMail.fr3"}});
    db().execute("UPDATE STOCK SET ACTIDSUPPLIER = :ID WHERE STOCKID IN (:PEN, :NOTEBOOK)", firm::Supplier, firm::Pen,
                 firm::Notebook);
    db().execute("UPDATE ACT SET EMAIL = 'satis@tedarik.test' WHERE ACTID = :ID", firm::Supplier);
    session().EmployeeId = Ayse;
    CardDriver requests = openCard("frmSatinalmaTalepleri", 322);
    requests.add();
    enterLine(requests, {"KALEM", 10, 6, {{"REQUIREDDATE", tomorrow()}}});
    enterLine(requests, {"DEFTER", 4, 15, {{"REQUIREDDATE", tomorrow()}}});
    requests.save();
    requests.add();
    enterLine(requests, {"KALEM", 5, 6, {{"REQUIREDDATE", tomorrow()}}});
    requests.save();

    const SmtpServer server(MailServer::Security::None);
    const auto restore = qScopeGuard([] { QFile::remove(SettingsFilePath()); });
    for (const auto& [key, value] : {std::pair<QString, QString>{"SmtpServerName", server.address().host},
                                     {"SmtpServerPort", QString::number(server.address().port)},
                                     {"SmtpServerUser", "ofis@firma.test"},
                                     {"SmtpServerPassword", LibEncryptString(SmtpServer::password)},
                                     {"AlertServerEmailAddr", "ofis@firma.test"},
                                     {"SmtpUseTLSSSL", "0"}})
        WriteSystemIni("AlertService", key, value);
    const auto delivered = [&](size_t mails) {
        return QTest::qWaitFor([&] { return server.deliveries().size() >= mails; }, 10000);
    };

    // The order took both lines of the first request and the line of the second.
    std::optional<CardDriver> order = openCard("frmOrders", 203);
    order->add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    enterLine(*order, {"KALEM", 15, 6});
    enterLine(*order, {"DEFTER", 4, 15});
    EXPECT_FALSE(order->save().editing());
    const int id = db().scalar("SELECT RECEIPTID FROM ORDERS").toInt();
    const QStringList made = rows("SELECT RECEIPTID FROM REQUEST ORDER BY RECEIPTNO");
    for (const auto& [request, line, orderLine] : {std::tuple{0, 1, 1}, {0, 2, 2}, {1, 1, 1}})
        insert("REQUESTTRANS", {{"RECEIPTID", made.at(request).toInt()},
                                {"ITEMNO", line},
                                {"TRANSITEMNO", 1},
                                {"ROOT", 203},
                                {"ROOTID", id},
                                {"ROOTRECEIPTITEMNO", orderLine}});
    answer(Yes).to("Taleplerden Gelen Satırlar var");
    order->change().save();
    ASSERT_TRUE(delivered(2));
    QStringList attached;
    for (const SmtpServer::Delivery& mail : server.deliveries()) {
        EXPECT_THAT(mail.to, ElementsAre("ayse@firma.test"));
        for (const QString request : {"322-00001", "322-00002"})
            if (mail.text.contains(QString("%1_%2.PDF").arg(id).arg(request).toUtf8()))
                attached << request;
    }
    attached.sort();
    EXPECT_THAT(attached, ElementsAre("322-00001", "322-00002")) << "one mail a request, whatever its lines";
    for (const QString request : {"322-00001", "322-00002"}) {
        QFile pdf(session().RootPath + QString::number(id) + "_" + request + ".PDF");
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
        EXPECT_TRUE(pdf.read(4) == "%PDF");
    }

    answer(Yes).to("Taleplerden Gelen Satırlar var");
    order->change().save();
    ASSERT_TRUE(delivered(4)) << "each save mails again";
    setDocumentType(203, {{"SENDMAILREQ", false}});
    order->change().save();
    order->toList().chooseFromMenu("dbgSorgula", "miSendMailAct");
    ASSERT_TRUE(delivered(5));
    const SmtpServer::Delivery toSupplier = server.deliveries().back();
    EXPECT_THAT(toSupplier.to, ElementsAre("satis@tedarik.test")) << "and no request mail without the switch";
    EXPECT_TRUE(toSupplier.text.contains(QString("%1.PDF").arg(id).toUtf8()));

    QFile::remove(SettingsFilePath());
    expectMessage("E-posta sunucusu tanımlı değil");
    order->chooseFromMenu("dbgSorgula", "miSendMailAct");
    db().execute("UPDATE ACT SET EMAIL = '' WHERE ACTID = :ID", firm::Supplier);
    order->chooseFromMenu("dbgSorgula", "miSendMailAct"); // no address: nothing, and no word
    QTest::qWait(200);
    EXPECT_EQ(server.deliveries().size(), 5);
}

TEST_F(PurchaseRequestStory, ALineMovedToAnotherBudgetGivesTheFirstWhatItHeld) {
    addBudget(2, "B2", "Demirbaş");
    const auto budgets = [] { return rows("SELECT TOTALREZERVE, REMTOTAL FROM BUDGET ORDER BY BUDGETID"); };
    session().EmployeeId = Ayse;
    CardDriver requests = openCard("frmSatinalmaTalepleri", 322);
    requests.add();
    for (int check = 0; check < 2; ++check)
        expectMessage("Kalan Bütçeniz");
    enterLine(requests, {"KALEM", 10, 6, {{"BUDGETNO", "B1"}, {"REQUIREDDATE", tomorrow()}}});
    EXPECT_FALSE(requests.save().editing());
    EXPECT_THAT(budgets(), ElementsAre("60|940", "|1000"));

    requests.change();
    for (int check = 0; check < 4; ++check)
        expectMessage("Kalan Bütçeniz");
    requests.clickCell("DBGDetail", 0, "BUDGETNO").type("B2\t");
    EXPECT_FALSE(requests.save().editing());
    EXPECT_THAT(budgets(), ElementsAre("0|1000", "60|940"));
}

} // namespace
} // namespace kavrel
