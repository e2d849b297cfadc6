#include "core/session/clock.h"
#include "core/session/session.h"
#include "posting/accounts/ledger_accounts.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/policy_periods.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;

Row with(Row row, const Row& more) {
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

const Row customer{{"ACTID", Customer}}, supplier{{"ACTID", Supplier}};
const Row inCash{{"PAYMENTTYPE", 5001}, {"CASHID", CashBox}};
const Row pens{{"STOCKID", Pen}, {"QUANTITY", 10}, {"PRICE", 10}, {"VAT", 20}};
const Row notebooks{{"STOCKID", Notebook}, {"QUANTITY", 2}, {"PRICE", 25}, {"VAT", 10}};
const Row untaxed{{"STOCKID", Paper}, {"QUANTITY", 1}, {"PRICE", 40}};
const Row rent{{"EXPREVID", Rent}, {"QUANTITY", 1}, {"PRICE", 1000}, {"VAT", 20}};
const Row service{{"EXPREVID", Service}, {"QUANTITY", 1}, {"PRICE", 100}, {"VAT", 20}};

class DocumentVoucher : public TradingTest {
protected:
    static QString voucher(const StoredDocument& document, decltype(FisParaMuhasebe)* make = FisParaMuhasebe) {
        EXPECT_TRUE(make(document.root, true));
        return voucherOf(document.root.Root, document.id()).join("; ");
    }
    static int lastType() {
        return db().scalar("SELECT TOP 1 TRANSTYPE FROM ACCRECEIPT ORDER BY RECEIPTID DESC").toInt();
    }
};

TEST_F(DocumentVoucher, EachFamilyOfDocumentsHasItsRows) {
    insert("GLBTAXPRIVATE", {{"RATE", 5}, {"ACCID", account("360.002")}});
    setDocumentType(101, {{"SHIPPINGVAT", 10}});
    setDocumentType(219, {{"ACCIDBORSA", account("360.001")}});
    const Row specialTax = with(pens, {{"TAXPRIVATE", 5}, {"TAXPRIVATETOTAL", 5}});
    const auto hundred = [](const char* column, int card) { return Row{{column, card}, {"TOTAL", 100}}; };
    const struct {
        const char* name;
        int kind;
        Row header;
        std::vector<Row> lines;
        int type;
        QString rows;
    } cases[] = {
        // clang-format off
        {"on account", 101, customer, {pens, notebooks}, 4203, "120.001 B 175; 600.001 A 150; 391.020 A 20; 391.010 A 5"},
        {"cash and card", 101, with(with(customer, inCash), {{"BANKID", PosBank}, {"BANKTOTAL", 20}}), {pens}, 4201, "600.001 A 100; 391.020 A 20; 108.001 B 20; 100.001 B 100"},
        {"rounded", 101, with(customer, {{"ROTATETOTAL", -0.4}}), {pens}, 4203, "120.001 B 119.6; 600.001 A 99.6; 391.020 A 20"},
        {"shipping", 101, with(customer, {{"SHIPPING", 30}, {"VATSUM", 23}}), {pens}, 4203, "120.001 B 153; 602.002 A 30; 391.010 A 3; 600.001 A 100; 391.020 A 20"},
        {"withheld, first line untaxed", 101, with(customer, {{"TAKEUPTAXSUM", 14}}), {untaxed, pens}, 4203, "120.001 B 146; 391.020 A 6; 600.001 A 140"},
        {"export-registered", 101, with(customer, {{"EXPORTENTRY", true}}), {specialTax}, 4203, "120.001 B 100; 600.001 A 95; 391.020 A 21; 192.001 B 21; 360.002 A 5"},
        {"export-registered, cash and card", 101, with(with(customer, inCash), {{"EXPORTENTRY", true}, {"BANKID", PosBank}, {"BANKTOTAL", 10}}), {pens}, 4201, "600.001 A 100; 391.020 A 20; 192.001 B 20; 108.001 B 10; 100.001 B 90"},
        {"export-registered purchase", 201, with(with(supplier, inCash), {{"EXPORTENTRY", true}}), {pens}, 4202, "153.001 B 100; 191.020 B 20; 192.001 A 20; 100.001 A 100"},
        {"purchase, withheld", 201, with(supplier, {{"TAKEUPTAXSUM", 14}, {"STOPAJ", 3}}), {pens}, 4203, "320.001 A 103; 360.001 A 14; 360.002 A 3; 153.001 B 100; 191.020 B 20"},
        {"return, withheld", 104, with(customer, {{"TAKEUPTAXSUM", 8.33}}), {pens, notebooks}, 4203, "120.001 A 166.67; 610.001 B 150; 191.020 B 13.34; 191.010 B 3.33"},
        {"purchase return, withheld", 204, with(supplier, {{"TAKEUPTAXSUM", 12.5}}), {pens, notebooks}, 4203, "320.001 B 162.5; 153.001 A 150; 391.020 A 10; 391.010 A 2.5"},
        {"producer", 219, with(supplier, {{"STOPPAGETOTAL", 0.8}, {"BORSATOTAL", 0.2}, {"DISCOUNTSUM", 1}, {"TOTAL", 39}}), {untaxed}, 4203, "320.001 A 39; 360.002 A 0.8; 360.001 A 0.2; 153.001 B 40"},
        {"expenses with stoppage", 803, with(supplier, {{"STOPAJ", 400}}), {rent, rent}, 4203, "320.001 A 2000; 360.002 A 400; 770.001 B 2000; 191.020 B 400"},
        {"bank income, withheld", 613, {{"BANKID", Bank}, {"TAKEUPTAXSUM", 10}}, {service}, 4203, "102.001 B 110; 391.020 A 10; 602.001 A 100"},
        {"cash income, withheld", 709, {{"CASHID", CashBox}, {"TAKEUPTAXSUM", 10}}, {service}, 4201, "100.001 B 110; 391.020 A 10; 602.001 A 100"},
        {"collection", 406, customer, {hundred("CASHID", CashBox), hundred("CASHID", CashBox)}, 4201, "100.001 B 200; 120.001 A 200"},
        {"transfer", 408, customer, {hundred("ACTID", Supplier)}, 4203, "120.001 B 100; 320.001 A 100"},
        {"remittance with a charge", 603, {{"BANKID", Bank}, {"EXPREVID", Rent}, {"EXPREVTOTAL", 7.5}}, {hundred("ACTID", Supplier), hundred("ACTID", Customer)}, 4203, "320.001 B 100; 102.001 A 207.5; 120.001 B 100; 770.001 B 7.5"},
        {"wages", 882, {{"CASHID", CashBox}}, {hundred("WORKERID", Worker)}, 4202, "335.001 B 100; 100.001 A 100"},
        {"depreciation", 942, {}, {{{"ACCIDINC", account("770.001")}, {"ACCIDEXP", account("153.001")}, {"TOTAL", 9}}}, 4203, "770.001 B 9; 153.001 A 9"},
        // clang-format on
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(voucher({example.kind, example.header, example.lines}), example.rows);
        EXPECT_EQ(lastType(), example.type);
    }
}

TEST_F(DocumentVoucher, ALineNamesTheAccountAndTheDocumentAsFarAsItsColumnHolds) {
    const QString longName = "Karadeniz Kırtasiye ve Büro Malzemeleri Ticaret Limited Şirketi";
    db().execute("UPDATE ACT SET ACTNAME = :NAME WHERE ACTID = :ID", longName, Customer);
    const Row collected{{"CASHID", CashBox}, {"TOTAL", 100}};
    EXPECT_TRUE(FisParaMuhasebe(StoredDocument(406, with(customer, {{"RECEIPTNO", "KT-7"}}), {collected}).root, true));
    const QString kind = rows("SELECT ACCNAME FROM ISLEMLER WHERE KAYNAK = 406").value(0).trimmed();
    const QString numberAndKind = "-KT-7-" + kind;
    const QString expected = longName.left(50 - numberAndKind.size()).trimmed() + numberAndKind;
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM ACCRECEIPTITEM"), ElementsAre(expected, expected));
    EXPECT_GT(expected.indexOf("-KT-7"), 20);
}

TEST_F(DocumentVoucher, DiscountsGoToTheTypesAccountOrToTheStocks) {
    const std::vector<Row> lines{with(pens, {{"DISCOUNTTOTAL", 10}}), with(notebooks, {{"DISCOUNTTOTAL", 4}})};
    EXPECT_EQ(voucher({101, customer, lines}), "120.001 B 158.6; 600.001 A 136; 391.020 A 18; 391.010 A 4.6");

    setDocumentType(101, {{"DISCOUNTACCID", account("611.001")}});
    const StoredDocument inDollars(101, with(with(customer, inCash), {{"CURRCODE", "USD"}, {"CURREXC", 40}}), lines);
    EXPECT_EQ(voucher(inDollars), "611.001 B 14; 600.001 A 150; 391.020 A 18; 391.010 A 4.6; 100.001 B 158.6");
    EXPECT_THAT(rows("SELECT CURRCREDIT, QEXIT, MAINCODE1, EDEFTEROT FROM ACCRECEIPTITEM WHERE CREDIT = 150"),
                ElementsAre("3.75|12|600|Fatura"));

    insert("STOCKCARDACC", {{"STOCKID", Pen}, {"TRANSTYPE", 3710}, {"ACCID", account("610.001")}});
    EXPECT_EQ(voucher({101, customer, lines}),
              "120.001 B 158.6; 611.001 B 4; 600.001 A 150; 610.001 B 10; 391.020 A 18; 391.010 A 4.6");
}

TEST_F(DocumentVoucher, TheTypeThatTheFormHasReadServesUntilTheTypesChange) {
    setDocumentType(101, {{"DISCOUNTACCID", account("611.001")}});
    const std::vector<Row> lines{with(pens, {{"DISCOUNTTOTAL", 10}})};
    StoredDocument alone(101, customer, lines), lent(101, customer, lines), later(101, customer, lines);
    const quint64 mark = db().rowsChangeMark({"DOCUMENTTYPE"});
    const TupQuery read("SELECT * FROM DOCUMENTTYPE WHERE DOCUMENTTYPEID = :ID", typeOf(101));
    for (StoredDocument* document : {&lent, &later}) {
        document->root.DocumentType = &read;
        document->root.DocumentTypeMark = mark;
    }
    int reads = 0;
    db().observeEmittedSql([&](const QString& sql) { reads += sql.contains(R"(dbo."DOCUMENTTYPE")"); });
    const QString ofItsOwn = voucher(alone);
    EXPECT_THAT(ofItsOwn.toStdString(), testing::HasSubstr("611.001 B 10"));
    EXPECT_EQ(std::exchange(reads, 0), 1);
    EXPECT_EQ(voucher(lent), ofItsOwn);
    EXPECT_EQ(reads, 0) << "the row that the form lent is taken";

    setDocumentType(101, {{"DISCOUNTACCID", account("602.002")}});
    reads = 0;
    EXPECT_THAT(voucher(later).toStdString(), testing::HasSubstr("602.002 B 10"));
    EXPECT_EQ(reads, 1) << "the types have changed since the form read its row";
    db().observeEmittedSql({});
}

TEST_F(DocumentVoucher, AnELedgerCompanyGetsAVoucherForEachPayment) {
    session().edefterSirketi = true;
    const StoredDocument sale(101, with(with(customer, inCash), {{"BANKID", PosBank}, {"BANKTOTAL", 20}}), {pens});
    insert("INVOICEPAYMENTBANK", {{"RECEIPTID", sale.id()}, {"ITEMNO", 1}, {"BANKID", PosBank}, {"TOTAL", 30}});
    EXPECT_EQ(voucher(sale), "120.001 B 120; 600.001 A 100; 391.020 A 20; 108.001 B 20; 120.001 A 20; "
                             "108.001 B 30; 120.001 A 30; 100.001 B 70; 120.001 A 70");
    EXPECT_THAT(rows("SELECT RECEIPTNO, DEBIT FROM ACCRECEIPT"),
                ElementsAre("1|120.00", "2|20.00", "3|30.00", "4|70.00"));

    const StoredDocument expense(803, with(with(supplier, inCash), {{"TAKEUPTAXSUM", 100}}), {rent});
    ASSERT_EQ(expense.id(), sale.id());
    EXPECT_EQ(voucher(expense), "360.001 A 100; 770.001 B 1000; 191.020 B 200; 100.001 A 1100");
}

TEST_F(DocumentVoucher, ExpensesAreSplitByDeductibilityAndOverAPolicysQuarters) {
    db().execute("UPDATE EXPREV SET KKEPERCENT = 30, KKEACCID = :A, VATKKEACCID = :A", account("192.001"));
    EXPECT_EQ(voucher({803, supplier, {rent, rent}}), "320.001 A 2400; 770.001 B 1400; 192.001 B 720; 191.020 B 280");

    const int year = ServerDate().year();
    db().execute("UPDATE EXPREV SET KKEPERCENT = 0, POLICY = 1, ACCID5 = :A", account("192.001"));
    const Row term{{"CONTSTARTDATE", QDate(year, 12, 2)}, {"CONTFINISHDATE", QDate(year + 1, 1, 11)}};
    EXPECT_EQ(voucher({803, with(supplier, term), {rent}}),
              "320.001 A 1200; 770.001 B 750; 192.001 B 250; 191.020 B 200");

    const auto spread = [](double premium, QDate start, QDate finish) {
        QStringList periods;
        for (const PolicyPeriod& period : policyPeriods(premium, start, finish, 2024))
            periods += QString("%1:%2").arg(period.DONEM).arg(period.DONEMTUTAR);
        return periods.join(u' ');
    };
    EXPECT_EQ(spread(36500, {2024, 3, 15}, {2025, 3, 15}), "1:1700 2:9100 3:9200 4:9200 5:7300");
    EXPECT_EQ(spread(1000, {2024, 1, 1}, {2024, 12, 31}), "1:249.31 2:249.31 3:252.05 4:249.33");
    EXPECT_EQ(spread(1000, {2024, 1, 1}, {2024, 1, 1}), "");
}

TEST_F(DocumentVoucher, AssetsAndCostCentresHaveTheirOwnAccounts) {
    // An asset bought for 80 and depreciated by 35 is worth 45 in the books: sold for 50, it gains 5; when it cost
    // 100 it is worth 65 and loses 15. Either way its cost leaves the asset account and its depreciation is closed.
    insert("FIXTURE", {{"FIXTUREID", 3},
                       {"ACCID1", account("153.001")},
                       {"ACCID2", account("192.001")},
                       {"ACCID6", account("602.002")},
                       {"ACCID7", account("610.001")},
                       {"PURPRICE", 80},
                       {"LASTCUMULATIVE", 35}});
    const Row asset{{"ACTIONCODE", "FIXTURE"}, {"FIXTUREID", 3}, {"QUANTITY", 1}, {"PRICE", 50}};
    EXPECT_EQ(voucher({101, customer, {asset, untaxed}}),
              "120.001 B 90; 153.001 A 80; 192.001 B 35; 602.002 A 5; 600.001 A 40");
    db().execute("UPDATE FIXTURE SET PURPRICE = 100 WHERE FIXTUREID = 3");
    EXPECT_EQ(voucher({101, customer, {asset, untaxed}}),
              "120.001 B 90; 153.001 A 100; 192.001 B 35; 610.001 B 15; 600.001 A 40");
    // Sold at its book value, it neither gains nor loses.
    db().execute("UPDATE FIXTURE SET PURPRICE = 85 WHERE FIXTUREID = 3");
    EXPECT_EQ(voucher({101, customer, {asset, untaxed}}), "120.001 B 90; 153.001 A 85; 192.001 B 35; 600.001 A 40");

    insert("ACCCOSTCENTER", {{"ACCCOSTCENTERID", 4}, {"ACCID", account("770.001")}});
    const Row charged = with(pens, {{"ACCCOSTCENTERID", 4}, {"DISCOUNTTOTAL", 10}});
    EXPECT_EQ(voucher({303, {}, {charged}}), "770.001 B 108; 600.001 A 90; 391.020 A 18");
    EXPECT_EQ(voucher({201, supplier, {charged}}), "320.001 A 108; 770.001 B 90; 191.020 B 18");
}

TEST_F(DocumentVoucher, ACardWithoutAnAccountTakesThatOfItsGroup) {
    StoredDocument sale(101, customer, {pens});
    db().execute("DELETE FROM STOCKCARDACC WHERE TRANSTYPE = 3701");
    db().execute("UPDATE ACT SET ACCID = 0, ACCGROUPCODE = 'C''1'");
    db().execute("UPDATE STOCK SET ACCGROUPCODE = 'S'");
    EXPECT_FALSE(FisParaMuhasebe(sale.root, true));

    // Stocks' groups are of ROOT 1, current accounts' of 2: each card takes its own family's, whatever the other's.
    int number = 0;
    const std::tuple<int, const char*, const char*> groups[] = {
        {1, "C'1", "600.001"}, {1, "S", "601.001"}, {2, "S", "120.001"}, {2, "C'1", "120.002"}};
    for (const auto& [family, code, target] : groups)
        insert("ACCGROUPCODES", {{"ROOT", family},
                                 {"ITEMNO", ++number},
                                 {"ACCGROUPCODE", code},
                                 {"ROOTID", 101},
                                 {"DOCUMENTTYPEID", QString::number(typeOf(101))},
                                 {"ACCID", account(target)}});
    EXPECT_EQ(voucher(sale), "120.002 B 120; 601.001 A 100; 391.020 A 20");
    EXPECT_EQ(GetAccID("ACCID", "ACT", Customer, sale.root), account("120.002"));
    EXPECT_EQ(GetAccIdTransType("STOCKCARDACC", "STOCKID", Pen, StockSalesDiscount, sale.root), 0);
    EXPECT_EQ(GetAccIdTransType("STOCKCARDACC", "STOCKID", Pen, 0, {.Root = 302}), account("153.001"));

    db().execute("UPDATE ACCVAT SET DIFFACCID = NULL");
    sale.root.FiyatFarki = true;
    EXPECT_EQ(GetAccIdTransType("ACCVAT", "RATE", 20, VatOnSales, sale.root), 0);
}

TEST_F(DocumentVoucher, TheAccountsOfManyStocksAreThoseOfEachAlone) {
    StoredDocument sale(101, customer, {pens});
    db().execute("DELETE FROM STOCKCARDACC WHERE STOCKID = :NOTEBOOK AND TRANSTYPE = 3701 OR STOCKID = :PAPER",
                 Notebook, Paper);
    db().execute("UPDATE STOCK SET ACCGROUPCODE = CASE STOCKID WHEN :NOTEBOOK THEN 'S' ELSE 'P' END", Notebook);
    insert("STOCKCARDACC", {{"STOCKID", Pen}, {"TRANSTYPE", StockSalesDiscount}, {"ACCID", account("610.001")}});
    insert("ACCGROUPCODES", {{"ROOT", 1},
                             {"ITEMNO", 1},
                             {"ACCGROUPCODE", "S"},
                             {"ROOTID", 101},
                             {"DOCUMENTTYPEID", QString::number(typeOf(101))},
                             {"ACCID", account("601.001")},
                             {"ACCIDMATEXPREV", account("153.001")}});

    const std::vector<int> stocks{Pen, Notebook, Paper, Pen, 9999};
    const std::map<int, int> sold = GetAccIdsTransType("STOCKCARDACC", "STOCKID", stocks, StockSales, sale.root);
    // Its own account, that of its group, none: one statement tells them all.
    EXPECT_THAT(sold, ElementsAre(testing::Pair(Pen, account("600.001")), testing::Pair(Notebook, account("601.001")),
                                  testing::Pair(Paper, 0), testing::Pair(9999, 0)));

    const TRootRecord slip{.Root = 302}, transfer{.Root = 304};
    const std::tuple<int, const TRootRecord*, const char*> cases[] = {{StockSales, &sale.root, "ACCIDMATEXPREV"},
                                                                      {StockSalesDiscount, &sale.root, "ACCID"},
                                                                      {0, &slip, "ACCID"},
                                                                      {0, &transfer, "ACCID"},
                                                                      {0, &sale.root, "ACCIDMATEXPREV"}};
    for (const auto& [kind, document, column] : cases) {
        const std::map<int, int> together =
            GetAccIdsTransType("STOCKCARDACC", "STOCKID", stocks, kind, *document, column);
        for (const int stock : stocks)
            EXPECT_EQ(together.at(stock), GetAccIdTransType("STOCKCARDACC", "STOCKID", stock, kind, *document, column))
                << "kind " << kind << ", root " << document->Root << ", " << column << ", stock " << stock;
    }

    // The question's text is kept, for the company that the session has when it is asked.
    const auto question = [&] {
        return cardAccountsQuestion("STOCKCARDACC", "STOCKID", stocks, StockSales, sale.root).first.toStdString();
    };
    const int company = session().CompanyId;
    const std::string here = "COMPANYID = " + std::to_string(company) + " ";
    const std::string elsewhere = "COMPANYID = " + std::to_string(company + 1) + " ";
    EXPECT_THAT(question(), testing::AllOf(testing::HasSubstr(here), testing::Not(testing::HasSubstr(elsewhere))));
    session().CompanyId = company + 1;
    const std::string asked = question();
    session().CompanyId = company;
    EXPECT_THAT(asked, testing::AllOf(testing::HasSubstr(elsewhere), testing::Not(testing::HasSubstr(here))));
    EXPECT_THAT(question(), testing::HasSubstr(here));
}

// The account of what is owed and those of the lines' stocks do not depend on each other, so they are read together;
// a first line that asks for other accounts reads them alone, as before.
TEST_F(DocumentVoucher, TheCustomersAndTheStocksAccountsAreReadInOneExchange) {
    std::map<QString, qint64> askedIn;
    db().observeEmittedSql([&](const QString& sql) {
        if (sql.contains(R"(SELECT _t1."ACCID" FROM dbo."ACT")"))
            askedIn["customer"] = db().statementCount();
        else if (sql.contains(R"(dbo."STOCKCARDACC")"))
            askedIn["stocks"] = db().statementCount();
    });
    const struct {
        Row header;
        std::vector<Row> lines;
        bool together;
        const char* rows;
    } cases[] = {
        {customer, {pens, notebooks}, true, "120.001 B 175; 600.001 A 150; 391.020 A 20; 391.010 A 5"},
        {with(customer, {{"DISCOUNTSUM", 10}}),
         {with(pens, {{"DISCOUNTTOTAL", 10}})},
         false,
         "120.001 B 108; 600.001 A 90; 391.020 A 18"},
    };
    for (const auto& [header, lines, together, rows] : cases) {
        askedIn.clear();
        EXPECT_EQ(voucher(StoredDocument(101, header, lines)), rows);
        ASSERT_EQ(askedIn.size(), 2);
        EXPECT_EQ(askedIn["customer"] == askedIn["stocks"], together) << rows;
    }
    db().observeEmittedSql({});
}

TEST_F(DocumentVoucher, TheSpecialSlipsHaveRoutinesOfTheirOwn) {
    const Row debit{{"TRANSCODE", "ACT"}, {"CARDID", Customer}, {"DEBIT", 10}};
    const Row credit{{"TRANSCODE", "ACC"}, {"CARDID", account("360.001")}, {"CREDIT", 30}};
    EXPECT_EQ(voucher({852, {}, {debit, debit, with(debit, {{"DESCRIPTION", "ayrı"}}), credit}}, GenelFisMuhasebe),
              "120.001 B 20; 120.001 B 10; 360.001 A 30");

    const auto component = [](int stock) { return Row{{"STOCKID", stock}, {"QUANTITY", 2}, {"TOTAL", 12}}; };
    EXPECT_EQ(voucher({306, {}, {component(Pen), component(Paper)}}, GenelFisMuhasebe), "153.001 A 24; 153.001 B 24");
    EXPECT_EQ(voucher({304, {}, {component(Pen)}}, StokTransferFisiMuhasebe), "153.001 A 24; 153.001 B 24");

    const Row ownAccount{{"ACTID", Supplier}, {"ACCID", account("602.001")}, {"CREDIT", 5}};
    EXPECT_EQ(voucher({414, {}, {with(customer, {{"DEBIT", 5}}), ownAccount}}, CariDekontMuhasebe),
              "120.001 B 5; 602.001 A 5");
}

TEST_F(DocumentVoucher, ARegisterDayHasGroupsForSalesCashAndBank) {
    const Row day{{"YAZARKASANO", "1"}, {"TARIH", ServerDate()}};
    insert("YAZARKASASATISOZET", with(day, {{"YAZARKASASATISOZETID", 5}}));
    insert("SUBE", {{"SUBEID", 2}, {"ACTID", Customer}});
    insert("YAZARKASASATIS",
           with(day, {{"YAZARKASASATISID", 1}, {"SUBEID", 2}, {"FISTIPI", "FIS"}, {"GENELTOPLAM", 120}}));
    db().execute("UPDATE STOCK SET ACCGROUPCODE = 'S'");
    // The stocks' group, not the current accounts' group of the same code.
    for (const auto& [family, type, target] : {std::tuple(2, "1", "120.002"), {1, "2", "600.001"}})
        insert("ACCGROUPCODES", {{"ROOT", family},
                                 {"ITEMNO", 1},
                                 {"ACCGROUPCODE", "S"},
                                 {"ROOTID", 101},
                                 {"DOCUMENTTYPEID", type},
                                 {"ACCID", account(target)}});
    // A number that the firm's opening movements leave free, should the test run on the period's first day.
    const Row ofDay{{"ROOT", 7040}, {"ROOTID", 5}, {"TRANSDATE", ServerDate()}, {"ITEMNO", 9}, {"ACTID", Customer}};
    insert("STOCKTRANS", with(ofDay, {{"STOCKID", Pen}, {"QEXIT", 10}, {"PRICE", 10}, {"VAT", 20}, {"VATTOTAL", 20}}));
    insert("CASHTRANS", with(ofDay, {{"CASHID", CashBox}, {"DEBIT", 70}}));
    insert("BANKTRANS", with(ofDay, {{"BANKID", PosBank}, {"DEBIT", 50}}));

    TupQuery summary("SELECT * FROM YAZARKASASATISOZET");
    whenShown("TfrmMuhFisTmp", [](Screen window) { window.click("BTNKaydet"); });
    EXPECT_TRUE(FisParaMuhasebe(
        {.Root = 7040, .RootId = 5, .TransDate = ServerDate().startOfDay(), .TableMaster = &summary}, true));
    EXPECT_EQ(voucherOf(7040, 5).join("; "),
              "120.001 B 120; 600.001 A 100; 391.020 A 20; 120.001 A 70; 100.001 B 70; 120.001 A 50; 108.001 B 50");
    EXPECT_EQ(count("ACCRECEIPT"), 3);
    EXPECT_EQ(count("YAZARKASASATISOZET", "ACCCHECK = 1"), 1);
}

} // namespace
} // namespace kavrel
