// A table's order taken, sent to the kitchen and paid through Masara's own screens, and its small windows.
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/programs.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/forms/form.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/payments/restaurant_invoice.h"
#include "restaurant/screens/day_end.h"
#include "restaurant/screens/touch_dialogs.h"
#include "restaurant/tests/touch_screens.h"
#include "tests/support/books/books_check.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <thread>

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

/// The fiscal program is found among the running processes by its file name, so each test's stand-in has a name of
/// its own, and tests that run at the same time do not see each other's.
QString ownProgramName(const QTemporaryDir& folder) {
    return "rovYKFisYazSrvice-" + QFileInfo(folder.path()).fileName() + ".sh";
}

using testing::ElementsAre;

struct Restaurant : TradingTest {
    static constexpr int Table = 501, Waiter = 7;
    QTemporaryDir printed;

    Restaurant() {
        insert("ACT", {{"ACTID", Table}, {"ACTNO", "M01"}, {"ACTNAME", "M01"}, {"SPECCODE4", "MASA"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", Waiter}, {"EMPLOYEENAME", "Ayşe Garson"}});
        insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 5}, {"CODE", "KIRTASIYE"}});
        db().execute("UPDATE STOCK SET SPECCODE4 = 'ADİSYON', GROUPCODE = 'KIRTASIYE', STATUS = 2 WHERE STOCKID IN "
                     "(:PEN, :NOTEBOOK)",
                     firm::Pen, firm::Notebook);
        insert("STOCKPRICE", {{"STOCKID", firm::Pen}, {"STOCKPRICETYPEID", 0}, {"PRICE", 10.0}});
        insert("STOCKPRICE", {{"STOCKID", firm::Notebook}, {"STOCKPRICETYPEID", 0}, {"PRICE", 25.0}});
        insert("STOCKPRINTERS",
               {{"STOCKID", 0}, {"GROUPCODE", "KIRTASIYE"}, {"ACTGROUPCODE", ""}, {"PRINTER", "MUTFAK"}});
        setDocumentType(PaymentKind, {{"CASHID", firm::CashBox}, {"DEPOTID", firm::MainDepot}});
        WriteSystemIni("Printers", "AdisyonKlasoru", printed.path());
        setParameter("YESNO_KOMIADISYONYAZ", "20");
        session().EmployeeId = Waiter;
    }

    /// A saved order of pens at 10 for the account; answers its RECEIPTID.
    static int pensAt(int actId, double pens, const QString& transCode = {}) {
        RestaurantOrder order;
        order.header.actId = actId;
        order.header.transCode = transCode;
        OrderLine line;
        line.stockId = firm::Pen;
        line.stockName = "Kalem";
        line.quantity = pens;
        line.price = 10;
        line.total = pens * 10;
        order.appendLine(line);
        saveOrder(order, Waiter);
        return order.header.siparisId;
    }

    QStringList printedFiles() const { return QDir(printed.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    static constexpr int PaymentKind = 103;
};

TEST_F(Restaurant, ATablesOrderIsSentToTheKitchenPaidByCardAndInCashAndTheBooksAgree) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501").click("XpnlSG5");
    for (int n = 0; n < 6; ++n)
        map.click("XpnlSTOCK" + QString::number(firm::Pen));
    map.click("XpnlSTOCK" + QString::number(firm::Notebook)).click("XpnlSTOCK" + QString::number(firm::Notebook));
    map.click("btnKaydet");
    ASSERT_EQ(printedFiles().size(), 1);
    EXPECT_TRUE(printedFiles().front().startsWith("MUTFAK-AdisyonKomi-")) << "the kitchen got the order";

    const double cash = balanceOf("100.001"), bank = balanceOf("108.001");
    const double pens = onHand("KALEM"), notebooks = onHand("DEFTER");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [&](Screen pay) {
        EXPECT_EQ(pay.rows("grdDetay", {"DESCRIPTION", "QUANTITY", "TOTAL"}),
                  (QStringList{"Kurşun Kalem|6|60,00", "Çizgili Defter|2|50,00"}));
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n110,00");
        pay.clickCell("grdDetay", 1, "DESCRIPTION").clickCell("grdDetay", 1, "DESCRIPTION");
        EXPECT_EQ(pay.text("pnlOdenmesiGereken"), "SEÇİLEN TOPLAM\n50,00");
        pay.click("pnlOdenmesiGereken");
        whenShown("TfrmRestTahsilKrediKartli", [&](Screen card) {
            EXPECT_EQ(card.text("btnBanka1"), rows("SELECT BANKNAME FROM BANK WHERE BILLTYPE = 1410").front());
            EXPECT_FALSE(card.control("btnBanka2").Enabled());
            expectFitsTouchScreens(card, "restaurant_card_payment");
            card.click("btnBanka1");
        });
        pay.click("btnKrediKarti");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n60,00");
        pay.click("btnKey1").click("btnKey0").click("btnKey0");
        EXPECT_EQ(pay.text("lblParaUstu"), "PARA ÜSTÜ : 40,00");
        expectFitsTouchScreens(pay, "restaurant_payment");
        pay.click("btnNakit");
        EXPECT_EQ(pay.rows("grdTahsilatlar", {"ITEMNO", "ACIKLAMA", "TOTAL"}),
                  (QStringList{"1|KREDI KARTI|50,00", "2|NAKIT|60,00"}));
        pay.click("BTNTamam");
    });
    map.click("btnTahsilat");

    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "the paid table's order is closed";
    EXPECT_EQ(count("ORDERS"), 0);
    EXPECT_THAT(rows("SELECT SALESTYPE, PAYMENTTYPE, TOTAL, BANKTOTAL FROM INVOICE"),
                ElementsAre("3|5001|110.00|50.00"));
    EXPECT_EQ(balanceOf("100.001") - cash, 60);
    EXPECT_EQ(balanceOf("108.001") - bank, 50);
    EXPECT_EQ(pens - onHand("KALEM"), 6);
    EXPECT_EQ(notebooks - onHand("DEFTER"), 2);
    EXPECT_EQ(balanceOf("M01"), 0);
} // and the fixture checks that the books agree

/// A day of two tables and a courier: an order with an option and a treat goes to the kitchen, part of it moves to
/// another table and merges with the order there, whose printed bill is split between a card, cash and the customer's
/// account; the first table pays in dollars through the fiscal register, and the courier's day is settled. After each
/// step the stock, the cash, the bank and the accounts stand as the books say.
TEST_F(Restaurant, TwoTablesGoFromTheMapThroughTheKitchenToTheirInvoicesAndTheBooksAgreeAfterEachStep) {
    constexpr int Garden = 502;
    insert("ACT", {{"ACTID", Garden}, {"ACTNO", "M02"}, {"ACTNAME", "M02"}, {"SPECCODE4", "MASA"}});
    insert("GLBSPECDEF", {{"ROOT", "4156"},
                          {"ROOTFIELD", "OZELLIK"},
                          {"ITEMNO", 1},
                          {"CODE", "1"},
                          {"DESCRIPTION", "Kaplı"},
                          {"PRICE", 5.0}});
    insert(
        "CASH",
        {{"CASHID", 73}, {"CASHNO", "100.003"}, {"CASHNAME", "Dolar Kasası"}, {"CASHTYPE", 700}, {"CURRCODE", "USD"}});
    WriteSystemIni("Printers", "Default", "KASA");
    const QString pen = "XpnlSTOCK" + QString::number(firm::Pen),
                  notebook = "XpnlSTOCK" + QString::number(firm::Notebook);
    const double pens = onHand("KALEM"), notebooks = onHand("DEFTER");
    const double cash = balanceOf("100.001"), bank = balanceOf("108.001"), customer = balanceOf("120.001");
    const auto agree = [](const char* step) { EXPECT_EQ(disagreementsInBooks(), QStringList()) << "after " << step; };
    const int earlier = pensAt(Garden, 2); // the garden table's open order

    // The station hands each invoice to the fiscal register, whose program answers two receipts.
    QTemporaryDir exchange;
    WriteSystemIni("Restaurant", "YazarKasa", "1");
    WriteSystemIni("YazarKasa", "FisKlasoru", exchange.path());
    const QString program = exchange.filePath(ownProgramName(exchange));
    WriteSystemIni("YazarKasa", "FisProgrami", program);
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("for n in 1 2; do i=0; while [ ! -f '%1/Baslik.Xml' ]; do sleep 0.05; i=$((i+1));"
                         " [ $i -gt 600 ] && exit 1; done; rm '%1/Baslik.Xml'; printf \"9|1$n|SN1|1\" > '%1/ResultOk';"
                         " done\n")
                     .arg(exchange.path())
                     .toUtf8());
    script.close();
    startProgram({"/bin/sh", {program}});

    // Six pens, one of them a treat, and two notebooks with an option.
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501").click("XpnlSG5");
    for (int n = 0; n < 6; ++n)
        map.click(pen);
    whenShown("TfrmRestArttir", [](Screen treat) { treat.click("btnOk"); });
    map.click("btnIkram");
    map.click(notebook).click(notebook);
    whenShown("TfrmUrunOzellik", [](Screen chooser) {
        dynamic_cast<ListBox&>(chooser.control("lstSecim")).setChecked(0, true);
        chooser.click("btnOk");
    });
    map.click("btnOzellik");
    EXPECT_EQ(map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "TOTAL"}),
              (QStringList{"Kurşun Kalem|5|50,00", "Kurşun Kalem (İkram)|1|0,00", "Çizgili Defter|2|50,00",
                           "  > Kaplı|1|5,00"}));
    map.click("btnKaydet");
    EXPECT_EQ(printedFiles().size(), 1) << "the kitchen got the order";
    EXPECT_EQ(onHand("KALEM"), pens) << "an order moves no stock";
    agree("the order");

    // The notebooks move to the garden table as an order of their own, and its two orders merge.
    map.click("XpnlACT501");
    whenShown("TfrmRestMasaAktar", [](Screen transfer) {
        auto& tables = dynamic_cast<ListBox&>(transfer.control("dbgCari"));
        for (int n = 0; n < tables.Count(); ++n)
            if (tables.Items()[size_t(n)].text.startsWith("M02"))
                tables.ItemIndex = n;
        transfer.click("rbYeniSiparis");
        auto& lines = dynamic_cast<ListBox&>(transfer.control("grdSiparis"));
        for (int n = 0; n < lines.Count(); ++n)
            lines.setChecked(n, !lines.Items()[size_t(n)].text.startsWith("Kurşun"));
        transfer.click("btnOk");
    });
    answer(mrYes).to("Kaydedilecek");
    map.click("btnMasaAktar");
    EXPECT_EQ(count("ORDERS", "ACTID = 502"), 2);
    answer(mrYes).to("ilk siparişte birleşecek");
    whenShown("TfrmRestSiparisSec", [](Screen chooser) {
        chooser.click("btnSiparisBirlestir");
        chooser.click("btnOk");
    });
    map.click("XpnlACT502");
    EXPECT_EQ(map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "TOTAL"}),
              (QStringList{"Kalem|2|20,00", "Çizgili Defter|2|50,00", "  > Kaplı|1|5,00"}));
    EXPECT_THAT(rows("SELECT RECEIPTID FROM ORDERS WHERE ACTID = 502"), ElementsAre(QString::number(earlier)));
    agree("the move and the merge");

    // The garden's bill is printed, then paid half by card, twenty in cash and the rest on the customer's account.
    answer(mrYes).to("Hesap Yazdırılsın");
    map.click("btnAdisyon");
    EXPECT_EQ(printedFiles().filter("Adisyon-").size(), 1) << printedFiles().join(", ").toStdString();
    map.click("XpnlACT502");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n75,00");
        pay.click("btnYarim").click("pnlKisiBasi");
        whenShown("TfrmRestTahsilKrediKartli", [](Screen card) { card.click("btnBanka1"); });
        pay.click("btnKrediKarti");
        pay.click("btnKey2").click("btnKey0").click("btnNakit");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n17,50");
        pay.fill("edtACTNO", "120.001");
        pay.click("btnAcikKaydet");
    });
    map.click("btnTahsilat");
    EXPECT_THAT(rows("SELECT ACTID, PAYMENTTYPE, PARTYPAY, TOTAL, BANKTOTAL, CASHTOTAL, YKFISNO FROM INVOICE"),
                ElementsAre(QString("%1|5001|1|75.00|37.50|20.00|11").arg(firm::Customer)));
    EXPECT_EQ(balanceOf("100.001") - cash, 20);
    EXPECT_EQ(balanceOf("108.001") - bank, 37.5);
    EXPECT_EQ(balanceOf("120.001") - customer, 17.5) << "the rest is the customer's debt";
    EXPECT_EQ(notebooks - onHand("DEFTER"), 2);
    EXPECT_EQ(pens - onHand("KALEM"), 2);
    agree("the garden's invoice");

    // The first table pays in dollars.
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n50,00") << "the treat is not paid for";
        pay.click("btnTumu");
        whenShown("TfrmSatisDovizKasa", [](Screen currency) {
            currency.fill("edtCURRCODE", "USD").fill("edtCASHCURRTOTAL", "2");
            currency.click("btnKaydet");
        });
        pay.click("btnDovizTahsilat").click("BTNTamam");
    });
    map.click("btnTahsilat");
    EXPECT_THAT(rows("SELECT CASHCASHID, CASHCURRTOTAL, YKZNO, YKFISNO, TOTAL FROM INVOICE WHERE ACTID = 501"),
                ElementsAre("73|2|9|12|50.00"));
    EXPECT_EQ(pens - onHand("KALEM"), 8) << "the treat leaves the stock too";
    EXPECT_EQ(count("ORDERS"), 0);
    agree("the first table's invoice");

    // The courier brings the money of a delivery order at the day's end.
    insert("EMPLOYEE", {{"EMPLOYEEID", 96},
                        {"EMPLOYEENAME", "Kurye Can"},
                        {"EMPLOYEETYPE", 1104},
                        {"STATUS", 2},
                        {"SALESEMPLOYEE", true}});
    {
        const int package = pensAt(firm::Customer, 4, "PAKET");
        const DocumentSeeding seeding; // the courier has taken it out and back
        db().execute("UPDATE ORDERS SET DELIVERYACTID = 96, DELIVERYDATE = GETDATE() WHERE RECEIPTID = :ID", package);
    }
    const double before = balanceOf("100.001");
    whenShown("TfrmRestGunSonuIslemleri", [](Screen day) {
        day.fill("edtEMPLOYEEID", "Kurye Can").fill("edtNAKIT", "40");
        day.click("btnPaketEkleButton");
    });
    openDayEnd();
    EXPECT_EQ(balanceOf("100.001") - before, 40);
    EXPECT_EQ(pens - onHand("KALEM"), 12);
    EXPECT_EQ(count("INVOICE"), 3);
    agree("the day end");
}

TEST_F(Restaurant, OkWithSomethingLeftKeepsThePaymentsAndTheOrderOpen) {
    pensAt(Table, 10);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [](Screen pay) {
        pay.click("btnUcte");
        EXPECT_EQ(pay.text("pnlKisiBasi"), "KİŞİ BAŞI\n33,33");
        for (int n = 0; n < 3; ++n)
            pay.click("pnlKisiBasi").click("btnNakit");
        EXPECT_EQ(pay.text("pnlKisiBasi"), "KİŞİ BAŞI\n0,01") << "lowered to what is left";
        pay.click("btnTahsilatSil");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n33,34");
        pay.click("BTNTamam");
    });
    map.click("btnTahsilat");
    EXPECT_EQ(count("ORDERS"), 1);
    EXPECT_EQ(count("RESTTAHSILPARA"), 2);
    EXPECT_EQ(count("INVOICE"), 0);
}

TEST_F(Restaurant, ForeignCashIsTakenAtTheRateOfTheDay) {
    insert(
        "CASH",
        {{"CASHID", 73}, {"CASHNO", "100.003"}, {"CASHNAME", "Dolar Kasası"}, {"CASHTYPE", 700}, {"CURRCODE", "USD"}});
    pensAt(Table, 10);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        pay.click("btnTumu");
        whenShown("TfrmSatisDovizKasa", [](Screen currency) {
            currency.fill("edtCURRCODE", "USD");
            EXPECT_EQ(currency.text("edtCASHNO"), "100.003") << "the one box of the currency is chosen";
            EXPECT_FALSE(currency.control("btnKaydet").Enabled());
            currency.fill("edtCASHCURRTOTAL", "3");
            EXPECT_EQ(currency.text("edtHESAPDOVIZKARSILIGI"), "2,50");
            EXPECT_EQ(currency.text("edtCASHRETURNTOTAL"), "20,00");
            expectFitsTouchScreens(currency, "restaurant_currency_payment");
            currency.click("btnKaydet");
        });
        pay.click("btnDovizTahsilat");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n0,00");
        pay.click("BTNTamam");
    });
    map.click("btnTahsilat");
    EXPECT_THAT(rows("SELECT CASHCASHID, CASHCURRTOTAL, CASHRETURNTOTAL FROM INVOICE"), ElementsAre("73|3|20.00"));
}

TEST_F(Restaurant, TodaysInvoiceOfTheTableIsCancelledFromItsListAndTheLastBillsAreListed) {
    pensAt(Table, 4);
    const double pens = onHand("KALEM");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [](Screen pay) {
        pay.fill("edtACTNO", "120.001");
        EXPECT_EQ(pay.text("edtACTNAME"), "Akın Kırtasiye") << "the invoice goes to the customer typed";
        pay.click("btnTumu").click("btnNakit").click("BTNTamam");
    });
    map.click("btnTahsilat");
    ASSERT_EQ(rows("SELECT ACTID FROM INVOICE"), QStringList{QString::number(firm::Customer)});

    whenShown("TfrmRestAdisyonList", [](Screen list) {
        EXPECT_EQ(list.rows("grdData", {"ACTNO", "TOTAL"}), QStringList{"120.001|40,00"});
        EXPECT_EQ(list.rows("grdDetay", {"STOCKNAME", "QUANTITY"}), QStringList{"Kurşun Kalem|4"});
        expectFitsTouchScreens(list, "restaurant_bill_list");
        list.click("btnCancel");
    });
    answerMenu("Son 50 Adisyon");
    map.click("btnIslemler");

    map.click("XpnlACT501");
    whenShown("TfrmRestTahsilIptal", [](Screen list) {
        EXPECT_EQ(list.rows("grdInvoice", {"ACTNAME", "TOTAL"}), QStringList{"Akın Kırtasiye|40,00"})
            << "the customer's invoice is still the table's";
        expectFitsTouchScreens(list, "restaurant_payment_cancellation");
        list.click("btnSil");
        EXPECT_TRUE(list.rows("grdInvoice").isEmpty());
        list.click("btnCancel");
    });
    map.click("btnTahsilatIptal");
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(onHand("KALEM"), pens);
}

TEST_F(Restaurant, TheDayEndSettlesTheCouriersPackages) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 96},
                        {"EMPLOYEENAME", "Kurye Can"},
                        {"EMPLOYEETYPE", 1104},
                        {"STATUS", 2},
                        {"SALESEMPLOYEE", true}});
    for (const double pens : {4.0, 6.0}) {
        const int package = pensAt(firm::Customer, pens, "PAKET");
        const DocumentSeeding seeding; // the courier has taken it out and back
        db().execute("UPDATE ORDERS SET DELIVERYACTID = 96, DELIVERYDATE = GETDATE() WHERE RECEIPTID = :ID", package);
    }
    const double cash = balanceOf("100.001");
    whenShown("TfrmRestGunSonuIslemleri", [this](Screen day) {
        day.fill("edtEMPLOYEEID", "Kurye Can");
        EXPECT_EQ(day.text("lblSatilan"), "TOPLAM SİPARİŞ : 100,00");
        day.fill("edtNAKIT", "105");
        EXPECT_EQ(day.text("lblAlinan"), "TOPLAM ALINAN : 105,00");
        expectFitsTouchScreens(day, "restaurant_day_end");
        answer(Yes).to("Kasa Fazlası");
        day.click("btnPaketEkleButton");
    });
    openDayEnd();
    EXPECT_EQ(count("INVOICE"), 2);
    EXPECT_EQ(balanceOf("100.001") - cash, 105);
}

TEST_F(Restaurant, TwoStationsCannotHaveOneTableOpenAtOnce) {
    // The other station works on its own connection, as another program would.
    const auto otherStation = [address = address()](const std::function<void()>& work) {
        std::jthread([&] {
            db().open(address);
            work();
            db().close();
        });
    };
    otherStation([] {
        db().execute(R"(INSERT INTO USERSTCONN (COMPANYID, SPID, ROOT, ROOTID, EXENAME, HID, INSERTUSERID)
                        VALUES (:CI, @@SPID, 103, :TABLE, 'MASARA', 'KASA-2', :USERID))",
                     CompanyId, Table, UserId);
    });
    Screen map = open("TfrmRestSiparis");
    expectMessage("KASA-2 id'li Cihaz tarafından Açılmış");
    map.click("XpnlACT501");
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "the table held elsewhere is not opened";

    otherStation([] { db().execute("DELETE FROM USERSTCONN WHERE HID = 'KASA-2'"); });
    map.click("XpnlACT501");
    EXPECT_TRUE(map.control("tabStoklar").Visible());
    int claims = 0;
    otherStation([&] {
        claims = db().scalar("SELECT COUNT(*) FROM USERSTCONN WHERE ROOT = 103 AND ROOTID = :T", Table).toInt();
    });
    EXPECT_EQ(claims, 1) << "the other station sees this one's claim";
    map.click("btnMasalar");
    otherStation([&] {
        claims = db().scalar("SELECT COUNT(*) FROM USERSTCONN WHERE ROOT = 103 AND ROOTID = :T", Table).toInt();
    });
    EXPECT_EQ(claims, 0) << "back on the map, the table is free for others";
}

TEST_F(Restaurant, APrepaidCardPaysTheBillFromItsCredit) {
    const auto orderOf = [](double pens) { return pensAt(Table, pens); };
    // The customer's card holds 50 of credit: a bill of 100 paid with 150 on a card.
    BillPayment credit = BillPayment::open(orderOf(10));
    credit.payCard(firm::PosBank, 150, 1);
    credit.header.actId = firm::Customer;
    FaturaOlustur(credit, InvoiceSource::Settled, false);
    ASSERT_EQ(balanceOf("120.001"), -50);

    WriteSystemIni("Program", "RestKartliSistem", "E");
    orderOf(6);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsilKartli", [this](Screen pay) {
        EXPECT_EQ(pay.text("pnlToplam"), "TOPLAM TUTAR : 60,00");
        pay.fill("edtCari", "120.001");
        EXPECT_THAT(pay.text("pnlBakiye").toStdString(), testing::StartsWith("BAKİYE : 50,00"));
        expectFitsTouchScreens(pay, "restaurant_prepaid_payment");
        expectMessage("Yetersiz Bakiye");
        pay.click("btnKartliKaydet");
        pay.click("btnCancel");
    });
    map.click("btnTahsilat");
    EXPECT_EQ(count("ORDERS"), 1) << "a credit of 50 does not pay 60";

    {
        const DocumentSeeding seeding; // the table is free again
        db().execute("DELETE FROM ORDERSITEM");
        db().execute("DELETE FROM ORDERS");
    }
    orderOf(4);
    map.click("btnMasalar").click("XpnlACT501");
    whenShown("TfrmRestFastTahsilKartli", [](Screen pay) { pay.fill("edtCari", "120.001").click("btnKartliKaydet"); });
    map.click("btnTahsilat");
    EXPECT_EQ(count("ORDERS"), 0);
    EXPECT_EQ(balanceOf("120.001"), -10) << "the bill of 40 is charged to the card's credit";
}

TEST_F(Restaurant, WithAFiscalRegisterThePaymentWaitsForItsProgramAndKeepsItsAnswer) {
    QTemporaryDir exchange;
    WriteSystemIni("Restaurant", "YazarKasa", "1");
    WriteSystemIni("YazarKasa", "FisKlasoru", exchange.path());
    const QString program = exchange.filePath(ownProgramName(exchange));
    WriteSystemIni("YazarKasa", "FisProgrami", program);
    pensAt(Table, 3);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    expectMessage("Yazarkasa Servis Exe Çalışmıyor!");
    map.click("btnTahsilat");
    EXPECT_EQ(count("RESTTAHSIL"), 0) << "the payment did not open";

    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("while [ ! -f '%1/Baslik.Xml' ]; do sleep 0.05; done\nprintf '7|88|SN1|2' > '%1/ResultOk'\n")
                     .arg(exchange.path())
                     .toUtf8());
    script.close();
    startProgram({"/bin/sh", {program}});
    whenShown("TfrmRestFastTahsil", [](Screen pay) { pay.click("btnTumu").click("btnNakit").click("BTNTamam"); });
    map.click("btnTahsilat");
    EXPECT_THAT(rows("SELECT YKZNO, YKFISNO, YKSICNO, YKDEVICENO, TOTAL FROM INVOICE"),
                ElementsAre("7|88|SN1|2|30.00"));
}

TEST_F(Restaurant, SaveAndPrintWantsACustomerAndOpensThePrintScreenOnTheInvoice) {
    pensAt(Table, 2);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        pay.click("btnTumu").click("btnNakit");
        expectMessage("Cari Kart Seçiniz");
        pay.click("btnKaydetFaturaYaz");
        EXPECT_EQ(count("INVOICE"), 0) << "an invoice of Kaydet & Fatura Yaz names its customer";
        pay.fill("edtACTNO", "120.001");
        whenShown("TfrmReportScr", [](Screen print) {
            EXPECT_EQ(count("INVOICE"), 1) << "the invoice is made before its print screen opens";
            expectFitsTouchScreens(print, "restaurant_invoice_print");
            print.close();
        });
        pay.click("btnKaydetFaturaYaz");
    });
    map.click("btnTahsilat");
    EXPECT_THAT(rows("SELECT ACTID, TOTAL FROM INVOICE"), ElementsAre(QString("%1|20.00").arg(firm::Customer)));
}

TEST_F(Restaurant, AMissingCashBoxIsToldAtOnceWithWhereItIsSetAndServesOnceSet) {
    setDocumentType(PaymentKind, {{"CASHID", 0}});
    pensAt(Table, 2);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        pay.click("btnTumu").click("btnNakit");
        expectMessage("Kasa Seçiniz");
        pay.click("BTNTamam");
        EXPECT_TRUE(pay.isOpen()) << "the screen stays open";
        pay.close();
    });
    expectMessage("\"Satış Siparişi\" sayfasında varsayılan evrak türüne \"Kasa\" seçiniz");
    map.click("btnTahsilat");
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(count("RESTTAHSILPARA"), 1);

    // The cash box set on the document type serves the payment already begun, without a restart.
    setDocumentType(PaymentKind, {{"CASHID", firm::CashBox}});
    whenShown("TfrmRestFastTahsil", [](Screen pay) { pay.click("BTNTamam"); });
    map.click("btnTahsilat");
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "the table is closed";
}

TEST_F(Restaurant, ACancelledCardChoiceLeavesTheSplitWorkingAndAFailedSaveIsTold) {
    pensAt(Table, 3);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        pay.click("btnTumu");
        whenShown("TfrmRestTahsilKrediKartli", [](Screen card) { card.click("btnCancel"); });
        pay.click("btnKrediKarti");
        pay.click("btnYarim");
        EXPECT_EQ(pay.text("pnlKisiBasi"), "KİŞİ BAŞI\n15,00");
        pay.click("pnlKisiBasi").click("btnNakit");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n15,00");

        db().execute("ALTER TABLE RESTTAHSIL DROP COLUMN SPECCODE1");
        expectMessage("SPECCODE1");
        pay.click("BTNTamam");
    });
    map.click("btnTahsilat");
    EXPECT_EQ(count("RESTTAHSILPARA"), 1) << "the payment taken stays";
}

TEST_F(Restaurant, ABillsNumberTypedOnTheMapOpensItsPayment) {
    const int bill = pensAt(Table, 2);
    Screen map = open("TfrmRestSiparis");
    expectMessage("Adisyon Fişine Ulaşılamadı");
    map.focus("teAdisyon").type("999").press("Enter");
    whenShown("TfrmRestFastTahsil", [](Screen pay) {
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n20,00");
        pay.close();
    });
    map.focus("teAdisyon").type(QString::number(bill)).click("btnAdisyonGetir");
    EXPECT_TRUE(map.control("tabStoklar").Visible()) << "the table's order stays open, as after TAHSİL ET";
    EXPECT_EQ(map.text("lblMasa"), "M01/M01");
}

TEST_F(Restaurant, ACardPaymentWithoutAPosAccountSaysWhereOneIsOpened) {
    db().execute("UPDATE BANK SET BILLTYPE = 0 WHERE BILLTYPE = 1410");
    pensAt(Table, 1);
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT501");
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        expectMessage("Banka Kartları'nda \"Hesap Tipi\" Pos Hesabı olan bir banka hesabı açınız");
        pay.click("btnTumu").click("btnKrediKarti");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n10,00");
        pay.close();
    });
    map.click("btnTahsilat");
    EXPECT_EQ(count("RESTTAHSILPARA"), 0);
}

TEST_F(Restaurant, TheTouchConfirmationAnswersByItsTwoLargeButtons) {
    whenShown("TfrmOnayMesajEkrani", [](Screen box) {
        EXPECT_EQ(box.text("btnEvet"), "EVET");
        EXPECT_EQ(box.text("btnHayir"), "HAYIR");
        expectFitsTouchScreens(box, "restaurant_confirmation");
        box.click("btnHayir");
    });
    EXPECT_EQ(touchMessage({.text = "Hesap Yazdırılsın mı?", .buttons = {mrYes, mrNo}, .captions = {"EVET", "HAYIR"}}),
              mrNo);
    whenShown("TfrmOnayMesajEkrani", [](Screen box) {
        EXPECT_FALSE(box.control("btnHayir").Visible()) << "a message with one button";
        EXPECT_EQ(box.text("btnEvet"), "Tamam");
        box.click("btnEvet");
    });
    EXPECT_EQ(touchMessage({.text = "Rezervasyon Yapıldı"}), mrOk);
    answer(No).to("Adisyon Yazdırılsınmı?");
    EXPECT_FALSE(OnayMesajGoster("Adisyon Yazdırılsınmı?"));
}

TEST_F(Restaurant, TheKeyboardTypesWhatItsKeysSay) {
    whenShown("TfrmKlavye", [](Screen keyboard) {
        keyboard.click("btnKey27"); // SİL on an empty text
        keyboard.click("btnKey15").click("btnKey2");
        keyboard.click("CAPS").click("btnKey22");
        EXPECT_EQ(keyboard.text("btnKey22"), "i") << "I by the invariant rules";
        EXPECT_EQ(keyboard.text("btnKey25"), "Ğ");
        keyboard.click("caps");
        EXPECT_EQ(keyboard.text("btnKey22"), "I");
        expectFitsTouchScreens(keyboard, "restaurant_keyboard");
        keyboard.click("ENTER");
    });
    EXPECT_EQ(typeOnKeyboard(""), std::optional<QString>("Q1i"));
    whenShown("TfrmKlavye", [](Screen keyboard) { keyboard.press("Enter"); });
    EXPECT_EQ(typeOnKeyboard("M"), std::nullopt) << "a real keyboard's Enter cancels";
}

TEST_F(Restaurant, AnEmployeeIsChosenByPictureOrByCard) {
    insert("EMPLOYEE", {{"EMPLOYEEID", 8},
                        {"EMPLOYEENO", "K-8"},
                        {"EMPLOYEENAME", "Mehmet Garson"},
                        {"EMPLOYEETYPE", 1100},
                        {"STATUS", 2},
                        {"SALESEMPLOYEE", true}});
    QImage face(120, 120, QImage::Format_RGB32);
    face.fill(QColor(70, 130, 180));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    face.save(&buffer, "JPG");
    insert("EMPLOYEEPICTURE", {{"EMPLOYEEID", 8}, {"ITEMNO", 1}, {"EMPLOYEEPICTURE", jpeg}});
    whenShown("TfrmRestPersonelSec", [](Screen choice) {
        EXPECT_TRUE(choice.control("picPER8").Visible()) << "the employee's picture above the name";
        expectFitsTouchScreens(choice, "restaurant_employee_choice");
        choice.click("imgPER8");
    });
    EXPECT_EQ(choosePersonel(1100, false), 8);
    whenShown("TfrmRestPersonelSec", [](Screen choice) {
        choice.type("YOK\n");
        EXPECT_EQ(choice.text("edtCODE"), "") << "an unknown card empties the box";
        choice.type("K-8\n");
    });
    EXPECT_EQ(choosePersonel(1100, true), 8);
    whenShown("TfrmRestPersonelSec", [](Screen choice) { choice.type("K-8").press("Ctrl+J"); });
    EXPECT_EQ(choosePersonel(1100, true), 8) << "a reader that ends the number with a line feed";
    whenShown("TfrmSifreGiris", [this](Screen password) {
        expectFitsTouchScreens(password, "restaurant_password");
        whenShown("TfrmKlavye", [](Screen keyboard) { keyboard.click("btnKey2").click("btnKey3").click("ENTER"); });
        password.clickPicker("edtSifre");
        password.focus("edtSifre").press("End").type("34\n");
    });
    EXPECT_EQ(askPassword(), std::optional<QString>("1234"));
}

} // namespace
} // namespace kavrel::restaurant
