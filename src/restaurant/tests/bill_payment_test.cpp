// A table's bill paid in cash, by card, in a currency and on account, and made into its retail invoice.
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/payments/bill_payment.h"
#include "restaurant/payments/fiscal_register.h"
#include "restaurant/payments/restaurant_invoice.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

/// The fiscal program is found among the running processes by its file name, so each test's stand-in has a name of
/// its own, and tests that run at the same time do not see each other's.
QString ownProgramName(const QTemporaryDir& folder) {
    return "rovYKFisYazSrvice-" + QFileInfo(folder.path()).fileName() + ".sh";
}

using testing::ElementsAre;
using testing::HasSubstr;

/// An order line of pens or notebooks.
OrderLine ordered(int stockId, double quantity, double price) {
    OrderLine line;
    line.stockId = stockId;
    line.stockName = stockId == firm::Pen ? "Kalem" : "Defter";
    line.quantity = quantity;
    line.price = price;
    line.total = quantity * price;
    return line;
}

struct BillPayments : TradingTest {
    static constexpr int Table = 501;

    BillPayments() {
        insert("ACT", {{"ACTID", Table}, {"ACTNO", "M01"}, {"ACTNAME", "M01"}, {"SPECCODE4", "MASA"}});
        setDocumentType(PaymentKind, {{"CASHID", firm::CashBox}, {"DEPOTID", firm::MainDepot}});
    }

    /// An order of the table: pens at 10 and notebooks at 25, VAT included.
    static int order(double pens, double notebooks = 0, double treats = 0) {
        RestaurantOrder order;
        order.header.actId = Table;
        auto add = [&](int stockId, double quantity, double price) {
            order.appendLine(ordered(stockId, quantity, price));
        };
        if (pens > 0)
            add(firm::Pen, pens, 10);
        if (notebooks > 0)
            add(firm::Notebook, notebooks, 25);
        if (treats > 0)
            add(firm::Notebook, treats, 0);
        saveOrder(order, 0);
        return order.header.siparisId;
    }

    static BillPayment paid(BillPayment bill, double cash) {
        bill.header.toTake = cash;
        bill.payCash();
        return bill;
    }
};

TEST_F(BillPayments, CashWithChangeSettlesTheBillAndItsInvoicePostsTheCashAndTheStock) {
    BillPayment bill = BillPayment::open(order(8));
    EXPECT_EQ(bill.orderTotal(), 80);
    bill.header.toTake = 100;
    EXPECT_EQ(bill.shownChange(), 20);
    bill.payCash();
    EXPECT_THAT(rows("SELECT ITEMNO, BANKID, TOTAL FROM RESTTAHSILPARA"), ElementsAre("1||80"));
    EXPECT_EQ(bill.remaining(), 0);

    const double cashBefore = balanceOf("100.001"), pensBefore = onHand("KALEM");
    const int invoice = FaturaOlustur(bill, InvoiceSource::Settled, false);
    EXPECT_THAT(rows("SELECT PAYMENTTYPE, CASHID, ISNULL(BANKID, 0), ACTID, TOTAL, SALESTYPE, DOCUMENTNO FROM INVOICE "
                     "WHERE RECEIPTID = :ID",
                     {invoice}),
                ElementsAre(QString("5001|%1|0|%2|80.00|3|%3").arg(firm::CashBox).arg(Table).arg(bill.receiptId())));
    EXPECT_EQ(balanceOf("100.001") - cashBefore, 80);
    EXPECT_EQ(pensBefore - onHand("KALEM"), 8);
    EXPECT_EQ(balanceOf("M01"), 0);
    EXPECT_EQ(count("ORDERS"), 0);
    EXPECT_EQ(count("RESTTAHSIL") + count("RESTTAHSILPARA") + count("RESTTAHSILURUN"), 0);
    EXPECT_EQ(count("RESTORDERS"), 1);
    EXPECT_EQ(count("RESTORDERSITEM"), 1);
}

/// A bill of an order's lines, and the same sale typed on the retail slip screen.
struct SameSale {
    const char* name;
    std::vector<OrderLine> ordered;
    TradeLines typed;
    /// What is done to the stored order before it is paid, as another writer of orders leaves it.
    std::function<void(int order)> left = {};

    friend void PrintTo(const SameSale& sale, std::ostream* out) { *out << sale.name; }
};

class BillsInvoice : public BillPayments, public testing::WithParamInterface<SameSale> {};

/// A paid bill's invoice is the retail sale that the slip screen stores for the same goods paid in cash, posted alike
/// by the database's retail procedure, row for row in every table that a document's save writes.
TEST_P(BillsInvoice, IsWhatTheRetailSlipStoresForTheSameSale) {
    const SameSale& sale = GetParam();
    double total = 0;
    for (const OrderLine& line : sale.ordered)
        total += line.total;
    const QStringList typed = retailSlipRows(*this, Table, sale.typed, total);

    RestaurantOrder order;
    order.header.actId = Table;
    for (const OrderLine& line : sale.ordered)
        order.appendLine(line);
    saveOrder(order, 0);
    const int bill = order.header.siparisId;
    if (sale.left)
        seedDocuments([&] { sale.left(bill); });
    const int invoice = FaturaOlustur(paid(BillPayment::open(bill), total), InvoiceSource::Settled, false);
    const QString number = db().scalar("SELECT RECEIPTNO FROM INVOICE WHERE RECEIPTID = :ID", invoice).toString();
    QStringList billed = savedDocumentRows();
    // Each is named by its own number in its movements' texts.
    billed.replaceInStrings(number, "#");
    // The bill's header and lines take the columns that its invoice is made of and no others: the order's number
    // as DOCUMENTNO, sales type 3, the user's type of sales invoices (none here), its cash sums only when it is part
    // paid, and the order lines' texts, units and prices; the slip's own are its flag, its type and the option date and
    // second quantities that its screen works out. The movements follow those columns.
    const std::vector<OwnColumns> own{
        {"INVOICE",
         {"DOCUMENTNO", "DUEOPSDATE", "PARTCOUNT", "RECEIPTTYPE", "SALESRECEIPT", "SALESTYPE", "CASHTOTAL",
          "CASHTRANSTOTAL"}},
        {"INVOICEITEM", {"DESCRIPTION", "QUANTITY2", "UNITID", "STOCKPRICETYPEID", "OTVRATE"}},
        {"STOCKTRANS", {"QUANTITY2", "UNITID", "RECEIPTTYPE"}},
        {"ACTTRANS", {"DUEOPSDATE", "RECEIPTTYPE"}},
        {"CASHTRANS", {"RECEIPTTYPE"}}};
    expectSameRows(withoutOwnColumns(typed, own), withoutOwnColumns(billed, own));
    EXPECT_THAT(rows("SELECT DOCUMENTNO, SALESTYPE, ISNULL(SALESRECEIPT, 0) FROM INVOICE"),
                ElementsAre(QString("%1|3|0").arg(bill)));
}

INSTANTIATE_TEST_SUITE_P(
    Sales, BillsInvoice,
    testing::Values(SameSale{"Pens", {ordered(firm::Pen, 8, 10)}, {{"KALEM", 8, 10}}},
                    SameSale{"PensAtTwoPrices",
                             {ordered(firm::Pen, 8, 10), ordered(firm::Pen, 2, 12)},
                             {{"KALEM", 8, 10}, {"KALEM", 2, 12}}},
                    SameSale{"PensAndANotebookGivenAway",
                             {ordered(firm::Pen, 8, 10), ordered(firm::Notebook, 1, 0)},
                             {{"KALEM", 8, 10}, {"DEFTER", 1, 0}}},
                    // an order line that another writer left without its VAT rate is at its stock's
                    SameSale{.name = "PensOfAnOrderLineWithoutItsVat",
                             .ordered = {ordered(firm::Pen, 8, 10)},
                             .typed = {{"KALEM", 8, 10}},
                             .left =
                                 [](int order) {
                                     db().execute("UPDATE ORDERSITEM SET VAT = NULL WHERE RECEIPTID = :ID", order);
                                 }}),
    [](const testing::TestParamInfo<SameSale>& info) { return std::string(info.param.name); });

TEST_F(BillPayments, TheInvoiceTakesTheUsersSalesInvoiceTypeAndItsBudget) {
    insert("USERDEFAULT",
           {{"USERID", UserId}, {"FORMID", 101}, {"REPORTNAME", ""}, {"DOCUMENTTYPEID", firm::typeOf(101)}});
    // The user's default printout of sales invoices in every company is a row of its own, without a type.
    insert(
        "USERDEFAULT",
        {{"COMPANYID", 0}, {"USERID", UserId}, {"FORMID", 101}, {"REPORTNAME", "Fatura.fr3"}, {"DOCUMENTTYPEID", 0}});
    setDocumentType(101, {{"BUDGETID", 7}});
    const int invoice = FaturaOlustur(paid(BillPayment::open(order(2)), 20), InvoiceSource::Settled, false);
    EXPECT_THAT(rows("SELECT RECEIPTTYPE, BUDGETID FROM INVOICE WHERE RECEIPTID = :ID", {invoice}),
                ElementsAre(QString("%1|7").arg(firm::typeOf(101))));
}

TEST_F(BillPayments, HalfInCashHalfByCardAreNumberedAndTheCardGoesToItsBank) {
    BillPayment bill = paid(BillPayment::open(order(4, 2)), 45);
    bill.payCard(firm::PosBank, 45, 1);
    EXPECT_THAT(rows("SELECT ITEMNO, ISNULL(BANKID, 0), TOTAL FROM RESTTAHSILPARA ORDER BY ITEMNO"),
                ElementsAre("1|0|45", QString("2|%1|45").arg(firm::PosBank)));
    const double bankBefore = balanceOf("108.001"), cashBefore = balanceOf("100.001");
    const int invoice = FaturaOlustur(bill, InvoiceSource::Settled, false);
    EXPECT_THAT(rows("SELECT BANKID, BANKTOTAL FROM INVOICE WHERE RECEIPTID = :ID", {invoice}),
                ElementsAre(QString("%1|45.00").arg(firm::PosBank)));
    EXPECT_EQ(balanceOf("108.001") - bankBefore, 45);
    EXPECT_EQ(balanceOf("100.001") - cashBefore, 45);
}

TEST_F(BillPayments, FurtherCardsGetRowsOfTheirOwn) {
    BillPayment bill = BillPayment::open(order(9));
    for (const double amount : {30.0, 30.0, 30.0})
        bill.payCard(firm::PosBank, amount, 1);
    const int invoice = FaturaOlustur(bill, InvoiceSource::Settled, false);
    EXPECT_THAT(rows("SELECT BANKTOTAL FROM INVOICE WHERE RECEIPTID = :ID", {invoice}), ElementsAre("30.00"));
    EXPECT_THAT(rows("SELECT ITEMNO, TOTAL FROM INVOICEPAYMENTBANK ORDER BY ITEMNO"), ElementsAre("2|30", "3|30"));
}

TEST_F(BillPayments, SelectionTakesExtrasAlongAndHalfPortionsWhole) {
    BillPayment bill = BillPayment::open(order(3, 0.5));
    bill.lines[1].dsgnId = bill.lines[0].itemNo; // the notebook as the pens' extra
    bill.selectLine(0);
    bill.selectLine(0);
    EXPECT_EQ(bill.lines[0].selected, 2);
    EXPECT_EQ(bill.lines[1].selected, 0.5);
    EXPECT_EQ(bill.selectedTotal(), 32.5);
    bill.unselectLine(0);
    EXPECT_EQ(bill.lines[0].selected, 1);
    EXPECT_EQ(bill.lines[1].selected, 0);

    bill.selectLine(1);
    bill.header.toTake = 12.5;
    bill.payCash();
    EXPECT_EQ(bill.lines[1].paid, 0.5);
    EXPECT_EQ(bill.lines[0].paid, 1);
    bill.deletePayment(1);
    EXPECT_EQ(bill.lines[0].paid, 0);
    EXPECT_EQ(bill.lines[1].paid, 0);
    EXPECT_EQ(bill.remaining(), 42.5);
}

TEST_F(BillPayments, ThreeThirdsLeaveAKurusThatKeepsTheBillOpen) {
    BillPayment bill = BillPayment::open(order(10));
    for (int n = 0; n < 3; ++n)
        bill = paid(bill, 33.33);
    EXPECT_DOUBLE_EQ(bill.remaining(), 0.01);
}

TEST_F(BillPayments, ForeignCashIsTheBillsOnlyPaymentAndGoesWithItsDetails) {
    const CurrencyCash dollars{.cashId = firm::OtherCashBox, .currCode = "USD", .rate = 40, .currTotal = 3};
    BillPayment bill = BillPayment::open(order(10));
    bill.header.toTake = 50;
    EXPECT_THROW(bill.payCurrency(dollars), Error) << "less than the bill";
    bill.header.toTake = 120;
    bill.payCurrency(dollars);
    EXPECT_THAT(rows("SELECT CASHCASHID, CASHCURRTOTAL FROM RESTTAHSIL"),
                ElementsAre(QString("%1|3").arg(firm::OtherCashBox)));
    EXPECT_THROW(bill.payCurrency(dollars), Error) << "a second one overwrote the first";
    bill.header.toTake = 10;
    EXPECT_THROW(bill.payCash(), Error) << "local cash was never posted beside it";
    bill.deletePayment(1);
    EXPECT_THAT(rows("SELECT ISNULL(CASHCASHID, 0), ISNULL(CASHCURRTOTAL, 0) FROM RESTTAHSIL"), ElementsAre("0|0"));
    EXPECT_FALSE(BillPayment::open(bill.receiptId()).header.hasCurrency());
}

TEST_F(BillPayments, ARemainderChargedToTheCustomerIsAPartPaymentOrOnAccount) {
    BillPayment part = paid(BillPayment::open(order(10)), 30);
    part.header.actId = firm::Customer;
    part.header.toTake = 80; // typed but never taken: it pays nothing
    const double cash = balanceOf("100.001");
    const double before = balanceOf("120.001");
    const int partly = FaturaOlustur(part, InvoiceSource::RemainderToAccount, false);
    EXPECT_THAT(
        rows("SELECT PAYMENTTYPE, PARTYPAY, CASHTOTAL, CASHTRANSTOTAL FROM INVOICE WHERE RECEIPTID = :ID", {partly}),
        ElementsAre("5001|1|30.00|30"));
    EXPECT_EQ(balanceOf("120.001") - before, 70);
    EXPECT_EQ(balanceOf("100.001") - cash, 30) << "the cash box gets what was taken, not the whole bill";

    BillPayment none = BillPayment::open(order(2));
    none.header.actId = firm::Customer;
    const int onAccount = FaturaOlustur(none, InvoiceSource::RemainderToAccount, false);
    EXPECT_THAT(rows("SELECT PAYMENTTYPE, ISNULL(CASHID, 0) FROM INVOICE WHERE RECEIPTID = :ID", {onAccount}),
                ElementsAre("5000|0"));
    EXPECT_EQ(balanceOf("120.001") - before, 90);
}

TEST_F(BillPayments, AMixedBoxOnTheInvoiceIsMadeFromItsComponentsThatLeaveTheWarehouse) {
    db().execute("UPDATE STOCK SET QTYTREE = 1 WHERE STOCKID = :ID", firm::Notebook);
    insert("STOCKMIXEDPACKAGE", {{"STOCKID", firm::Notebook}, {"STOCKIDOTHER", firm::Pen}, {"QUANTITY", 3}});
    setParameter("YESNO_SATISTAOTOURETIM", "20");
    const double pens = onHand("KALEM", firm::MainDepot), notebooks = onHand("DEFTER", firm::MainDepot);
    const int invoice = FaturaOlustur(paid(BillPayment::open(order(0, 2)), 50), InvoiceSource::Settled, false);
    EXPECT_EQ(pens - onHand("KALEM", firm::MainDepot), 6) << "three pens go into each notebook";
    EXPECT_EQ(onHand("DEFTER", firm::MainDepot), notebooks) << "the notebooks sold are the ones made";
    EXPECT_THAT(rows("SELECT STOCKID, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT = 101 AND ROOTID = :ID "
                     "ORDER BY QENTRY, STOCKID DESC",
                     {invoice}),
                ElementsAre(QString("%1|0|2").arg(firm::Notebook), QString("%1|0|6").arg(firm::Pen),
                            QString("%1|2|0").arg(firm::Notebook)));
}

TEST_F(BillPayments, ATreatIsNotPaidForButIsInvoiced) {
    BillPayment bill = BillPayment::open(order(2, 0, 1));
    EXPECT_FALSE(bill.lines[1].shown());
    const int invoice = FaturaOlustur(paid(bill, 20), InvoiceSource::Settled, false);
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, TOTAL FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO", {invoice}),
                ElementsAre(QString("1|%1|20.00").arg(firm::Pen), QString("2|%1|0.00").arg(firm::Notebook)));
}

TEST_F(BillPayments, ChecksRefuseBeforeAnythingIsWritten) {
    BillPayment bill = paid(BillPayment::open(order(2)), 20);
    WriteSystemIni("DorvKomi", "OzelKodZorunlu", "E");
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, false); },
                testing::ThrowsMessage<Error>(HasSubstr("Özel Kod Seçmek Zorundasınız")));
    WriteSystemIni("DorvKomi", "OzelKodZorunlu", "");
    bill.header.actId = 0;
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, false); },
                testing::ThrowsMessage<Error>(HasSubstr("Müşteri Seçmek Zorundasınız")));
    bill.header.actId = Table;
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, false, true); },
                testing::ThrowsMessage<Error>(HasSubstr("Cari Kart Seçiniz")));
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(count("ORDERS"), 1);
}

TEST_F(BillPayments, AFailedPostingRollsTheInvoiceBackAndKeepsTheOrder) {
    BillPayment bill = paid(BillPayment::open(order(2)), 20);
    db().execute("DROP PROCEDURE PERAKENDEFISIKAYDET");
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, false); },
                testing::ThrowsMessage<Error>(HasSubstr("Entegrasyon Sırasında Hata Oluştu")));
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("RESTORDERS"), 0);
    EXPECT_EQ(count("ORDERS"), 1);
    EXPECT_EQ(count("RESTTAHSILPARA"), 1);
}

TEST_F(BillPayments, AnOrderOfLastYearIsNotInvoicedIntoThisOne) {
    BillPayment bill = paid(BillPayment::open(order(2)), 20);
    {
        const DocumentSeeding seeding; // an order left open since last year
        db().execute("UPDATE ORDERS SET TRANSDATE = :DAY", session().glbPeriodStart.addDays(-1));
    }
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, false); },
                testing::ThrowsMessage<Error>(HasSubstr("İşlem Tarihi Dönem Aralığında Değil!")));
    EXPECT_EQ(count("INVOICE") + count("RESTORDERS"), 0);
    EXPECT_EQ(count("ORDERS"), 1);
}

/// The fiscal-receipt program, played by a script that answers the first receipt of its folder.
struct FiscalRegister : BillPayments {
    QTemporaryDir folder;

    FiscalRegister() { WriteSystemIni("YazarKasa", "FisKlasoru", folder.path()); }

    qint64 startRegister(const QString& answer) {
        const QString script = folder.filePath(ownProgramName(folder));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write(QString("while [ ! -f '%1/Baslik.Xml' ]; do sleep 0.05; done\nprintf '%2' > '%1/%3'\n")
                       .arg(folder.path(), answer, answer.contains('|') ? "ResultOk" : "ResultErr")
                       .toUtf8());
        file.close();
        WriteSystemIni("YazarKasa", "FisProgrami", script);
        return startProgram({"/bin/sh", {script}});
    }
};

TEST_F(FiscalRegister, TheRegistersAnswerIsKeptOnTheInvoice) {
    BillPayment bill = paid(BillPayment::open(order(2)), 20);
    startRegister("12|345|AB123|7\n");
    EXPECT_GE(ProcessCountByExeName(fiscalProgram()), 1);
    const int invoice = FaturaOlustur(bill, InvoiceSource::Settled, true, false, std::chrono::seconds(20));
    EXPECT_THAT(rows("SELECT YKZNO, YKFISNO, YKSICNO, YKDEVICENO FROM INVOICE WHERE RECEIPTID = :ID", {invoice}),
                ElementsAre("12|345|AB123|7"));
    EXPECT_TRUE(QFile::exists(folder.filePath("Detay.Xml")));
    EXPECT_TRUE(QFile::exists(folder.filePath("Tahsilat.Xml")));
    EXPECT_FALSE(QFile::exists(folder.filePath("ResultOk")));
}

TEST_F(FiscalRegister, ARefusalOrSilenceWritesNothing) {
    BillPayment bill = paid(BillPayment::open(order(2)), 20);
    startRegister("hata");
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, true, false, std::chrono::seconds(20)); },
                testing::ThrowsMessage<Error>(HasSubstr("Yazar Kasaya Fiş Yazdırılamadı")));
    EXPECT_FALSE(QFile::exists(folder.filePath("ResultErr")));
    EXPECT_THAT([&] { FaturaOlustur(bill, InvoiceSource::Settled, true, false, std::chrono::milliseconds(300)); },
                testing::ThrowsMessage<Error>(HasSubstr("Yazar Kasaya Fiş Yazdırılamadı")));
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(count("ORDERS"), 1);
}

} // namespace
} // namespace kavrel::restaurant
