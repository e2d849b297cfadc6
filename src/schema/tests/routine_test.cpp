#include "schema/tests/schema_test.h"

#include <future>

namespace kavrel::schema {
namespace {

using Routines = SchemaTest;

TEST_F(Routines, GiveTheExpectedAnswers) {
    db.execute(R"(
        INSERT INTO GLBCURRTRANS (CURRCODE, CURRDATE, CURRBUY, CURRSELL)
        VALUES ('USD', '20260101', 39, 40), ('USD', '20260110', 0, 0), ('EUR', '20260101', 49, 50)
        INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, ROOT, DEPOTID, GRADEID, QENTRY, QEXIT, PRICE, TOTAL)
        VALUES (1, 2, 1, '20260101', 1, 201, 1, 0, 8, 0, 3, 24), (1, 2, 1, '20260102', 1, 201, 1, 0, 4, 0, 5, 20),
               (1, 2, 1, '20260103', 1, 101, 1, 0, 0, 10, 9, 90)
        INSERT INTO GLBVAT (COMPANYID, RATE) VALUES (77, 20))");
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT dbo.GETDISCOUNT(100, 10, 10, 0, 0, 0, 0)", "19"},
        {"SELECT dbo.STRINGREMOVER('AB-0012/7')", "00127"},
        {"SELECT ID FROM dbo._STRSPLITTOLIST('3,,5,7')", "3 5 7"},
        {"SELECT ID FROM dbo._STRSPLITTOLIST('')", ""},
        {"SELECT dbo.GETDORVSNFORMAT(3725)", "01:02:05"},
        {"SELECT dbo.GETCURRVALUE('USD', '20260115'), dbo.GETCURRVALUE('USD', '20251231')", "39|0"},
        {"SELECT dbo.GETCURRCONVERTSELL2(100, 'EUR', 'USD', '20260115'), dbo.GETCURRCONVERTSELL(5, 'GBP', '20260115')",
         "125|0"},
        {"SELECT dbo.GETOVERLAPPEDINTERVAL_TIME_SN('20260101 12:00', '20260101 12:31', '20260505 12:30', '20260505 12:33')",
         "60"},
        {"SELECT dbo.GETCOSTPRICE(1, 1, 1, '20260131'), dbo.GETCOSTPRICE(1, 1, 2, '20260131'), dbo.GETCOSTPRICE(1, 1, 3, '20260131')",
         "5|3|NULL"},
        {"SELECT ITEMNO, QEXIT, QREM FROM dbo.GETCOSTPRICETABLE(1, 1, 1, '20260131')", "2|2|2"},
        {"SELECT dbo.GETCOSTPRICEAORT(1, 1, '20260102', '20260131'), dbo.GETCOSTPRICEAORT(1, 2, '20260101', '20260131')",
         "5|-1"},
        {"EXEC PROCSTOKFIFO 1, 1, '20260103', 1", "34.00|1"},
        {"EXEC PROCSTOKFIFO 1, 1, '20260102', -1", "44.00|-1"},
        {"EXEC PROCSTOKLIFO 1, 1, '20260103', 1", "38.00"},
        {"EXEC PROCSTOKHAREKETLIORT 1, 1, '20260103', 1, 1, 0", "5"},
        {"EXEC PROCSTOKAGIRLIKLIORT 1, 1, '20260101', 1", "3"},
        {"SELECT QBAKIYE FROM VE_STOCK_DEPOT", "2"},
        {"EXEC EXECSQL 'SELECT 1 + 1'", "2"},
        {"SELECT dbo.GET_TABLESCRIPT('create', 'dbo.YOK', '')", "NULL"},
        {"EXEC sp_generate_insertscripts 'USERSCONN', 'WHERE 0 = 1'", ""},
        {"SELECT DATEDIFF(YEAR, GETDATE(), dbo.GET_MAINTENANCEPLAN_NEXTDATE(GETDATE(), 4402, 3))", "3"},
    };
    for (const auto& [statement, expected] : cases)
        EXPECT_NO_THROW(EXPECT_EQ(rows(statement).join(' '), expected) << statement) << statement;

    const QString script = rows("EXEC sp_generate_insertscripts 'GLBVAT', 'WHERE COMPANYID = 77'").value(0);
    db.execute("DELETE FROM GLBVAT " + script);
    EXPECT_THAT(rows("SELECT COMPANYID, RATE FROM GLBVAT"), ElementsAre("77|20"));
}

class Keys : public Routines {
protected:
    static int draw(sql::Connection& connection, const QString& table) {
        return connection.scalar("DECLARE @ID INT EXEC GETTABLEMAXVALUE :T, 'RECEIPTID', @ID OUTPUT SELECT @ID", table)
            .toInt();
    }

    QStringList counters() {
        return rows(
            "SELECT TABLENAME, FIELDNAME, MAXVALUE FROM FIELDMAXVALUE WHERE TABLENAME IN ('INVOICE', 'ACCRECEIPT')"
            " ORDER BY TABLENAME");
    }
};

TEST_F(Keys, StayAboveThoseInUseAndAboveTheCounter) {
    db.execute("DELETE FROM FIELDMAXVALUE WHERE TABLENAME IN ('INVOICE', 'ACCRECEIPT')");
    EXPECT_EQ(draw(db, "INVOICE"), 2);
    EXPECT_THAT(counters(), ElementsAre("INVOICE|RECEIPTID|2"));
    db.execute("INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID) VALUES (9, 10, 50)");
    EXPECT_EQ(draw(db, "INVOICE"), 52);
    EXPECT_EQ(draw(db, "INVOICE"), 53);
    db.execute("UPDATE FIELDMAXVALUE SET MAXVALUE = 100 WHERE TABLENAME = 'INVOICE'");
    EXPECT_EQ(draw(db, "INVOICE"), 101);

    // The first key of a column whose table has rows.
    db.execute("INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID) VALUES (9, 10, 70)");
    db.execute("BEGIN TRANSACTION");
    EXPECT_EQ(draw(db, "ACCRECEIPT"), 72);
    EXPECT_EQ(db.transactionCount(), 1);
    db.execute("ROLLBACK TRANSACTION");
    EXPECT_THAT(counters(), ElementsAre("INVOICE|RECEIPTID|101"));
    EXPECT_EQ(draw(db, "ACCRECEIPT"), 72);
    EXPECT_THAT(counters(), ElementsAre("ACCRECEIPT|RECEIPTID|72", "INVOICE|RECEIPTID|101"));
}

// A name that is no table's or column's fails inside the procedure's transaction, which must not stay open.
TEST_F(Keys, AWrongNameFailsAndLeavesTheTransactionsAsTheyWere) {
    const std::pair<const char*, const char*> names[] = {
        {"NOPE", "RECEIPTID"}, {"INVOICE", "NOPE"}, {"INVOICE]; DELETE FROM INVOICE; --", "RECEIPTID"}};
    db.execute("INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID) VALUES (9, 10, 50)");
    const QString draw = "DECLARE @ID INT EXEC GETTABLEMAXVALUE :T, :C, @ID OUTPUT";
    for (const auto& [table, column] : names) {
        EXPECT_THROW(db.execute(draw, table, column), sql::SqlError) << table;
        EXPECT_EQ(db.transactionCount(), 0) << table;
        db.execute("BEGIN TRANSACTION UPDATE INVOICE SET STATUS = 3");
        EXPECT_THROW(db.execute(draw, table, column), sql::SqlError) << table;
        EXPECT_EQ(db.transactionCount(), 1) << table;
        db.execute("COMMIT TRANSACTION");
        EXPECT_THAT(rows("SELECT RECEIPTID, STATUS FROM INVOICE"), ElementsAre("50|3")) << table;
        db.execute("UPDATE INVOICE SET STATUS = 0");
    }
    EXPECT_THAT(rows("SELECT TABLENAME FROM FIELDMAXVALUE WHERE TABLENAME NOT IN (SELECT name FROM sys.tables)"),
                IsEmpty());
}

TEST_F(Keys, OnlyDrawersOfTheSameCounterWaitForEachOther) {
    using namespace std::chrono_literals;
    draw(db, "ACCRECEIPT");
    sql::Connection second(database.address()), third(database.address());
    db.execute("BEGIN TRANSACTION");
    const int first = draw(db, "INVOICE");
    auto sameCounter = std::async(std::launch::async, [&] { return draw(second, "INVOICE"); });
    auto otherCounter = std::async(std::launch::async, [&] { return draw(third, "ACCRECEIPT"); });
    const auto other = otherCounter.wait_for(20s);
    const auto same = sameCounter.wait_for(500ms);
    db.execute("COMMIT TRANSACTION");
    EXPECT_EQ(other, std::future_status::ready) << "another counter does not wait";
    EXPECT_EQ(same, std::future_status::timeout) << "the same counter waits for the commit";
    EXPECT_EQ(sameCounter.get(), first + 1);
    otherCounter.get();
}

TEST_F(Routines, NumbersContinueTheirSeries) {
    db.execute(R"(INSERT INTO ACT (COMPANYID, ACTID, ACTNO)
                  VALUES (1, 1, 'FT0009'), (1, 2, 'FT0010'), (9, 3, 'FT0500'), (1, 4, 'A-09/B'), (1, 5, 'X99'), (1, 6, 'X7'), (1, 7, 'O''K1'))");
    const std::pair<const char*, const char*> cases[] = {{"FT", "FT0011"}, {"A-", "A-10/B"}, {"X", "X100"},
                                                         {"YENI", "YENI"}, {"Y007", "Y008"}, {"O'K", "O'K2"}};
    for (const auto& [prefix, next] : cases)
        EXPECT_EQ(db.scalar("EXEC GETRECEIPTNO '1', 'ACT', 'ACTNO', :PREFIX", prefix).toString(), next);
}

TEST_F(Routines, LotsAreNumberedByTheSwitchAndReused) {
    const auto lot = [&](int stock) {
        return rows(QString("DECLARE @ID INT EXEC @ID = TRSP_GETLOT 1, 0, 0, 'UE7', 10, 3, %1, 0, 0, 1, 0, 'F1', 0, 0"
                            " SELECT STOCKLOTSID, LOTNO FROM STOCKLOTS WHERE STOCKLOTSID = @ID")
                        .arg(stock))
            .value(0);
    };
    const auto use = [&](const char* name) {
        db.execute(R"(DELETE FROM UPSYSPARAM WHERE COMPANYID = 1
                      INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE, TABSHEETNAME)
                      VALUES (1, 2, 1, 1, :NAME, '20', N'Üretim Girişleri'))",
                   name);
    };
    EXPECT_EQ(lot(1), "3|2");
    use("YESNO_LOTNOBATCHNOORDERNOPR");
    EXPECT_EQ(lot(1), "4|UE7 10");
    EXPECT_EQ(lot(1), "4|UE7 10");
    EXPECT_EQ(lot(2), "6|UE7 105");
    use("YESNO_LOTNOPORDERSPARTNOKASA");
    EXPECT_EQ(lot(1), "7|UE7 3 10 01");
    use("YESNO_LOTNOMATLOTNO");
    EXPECT_THROW(lot(1), sql::SqlError);
}

TEST_F(Routines, ADuePlanGetsOneWorkOrder) {
    db.execute(R"(
        INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMVALUE) VALUES (1, 2, 1, 1010, '10')
        INSERT INTO MAINTENANCEPLAN (COMPANYID, MAINTENANCEPLANID, STATUS, PERIODPLAN, SCHULEDDATE)
        VALUES (1, 1, 2, 1, GETDATE() + 2), (1, 2, 2, 1, GETDATE() + 20), (1, 3, 3, 1, GETDATE() + 2)
        DECLARE @FROM DATETIME = GETDATE(), @TO DATETIME = GETDATE() + 7
        EXEC PROC_MAINTENANCEPLAN_REQUESTER 1, @FROM, @TO
        EXEC PROC_MAINTENANCEPLAN_REQUESTER 1, @FROM, @TO)");
    EXPECT_THAT(rows("SELECT MWORKORDERNO, MAINTENANCEPLANID FROM MWORKORDER"), ElementsAre("FN1|1"));
}

/// An invoice of 100 for two lines of one stock.
class RetailPosting : public SchemaTest {
protected:
    void post(const QString& payment) {
        db.execute(R"(
            INSERT INTO ACT (COMPANYID, ACTID, ACTNO) VALUES (1, 1, 'PERAKENDE')
            INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID, TRANSTYPE, RECEIPTNO, TRANSDATE, STATUS, ACTID, CASHID, PAYMENTTYPE,
                                 TOTAL, CURRTOTAL, CURRCODE, CURREXC)
            VALUES (1, 2, 1, 101, 'P1', '20260110', 2, 1, 1, 5001, 100, 100, 'TL', 1)
            INSERT INTO INVOICEITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, STOCKID, QUANTITY, NETPRICE)
            VALUES (1, 2, 1, 1, 5, 3, 20), (1, 2, 1, 2, 5, 1, 40)
            UPDATE INVOICE SET )" +
                   payment + " EXEC PERAKENDEFISIKAYDET 1, 2, 1, 3553, 3519, 3519, 3551, 3553, 0");
    }
    QStringList account() { return rows("SELECT TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS ORDER BY ITEMNO"); }
    QStringList cash() {
        return rows("SELECT CASHID, DEBIT - CREDIT, CURRDEBIT - CURRCREDIT FROM CASHTRANS ORDER BY DEBIT DESC");
    }
};

TEST_F(RetailPosting, CashCardsAndBonusSettleTheInvoiceOnce) {
    db.execute(R"(
        INSERT INTO BANKPOS (COMPANYID, CPERIODID, BANKPOSID, BANKID, [MONTH]) VALUES (1, 2, 1, 8, 3)
        INSERT INTO BANKPOSITEM (COMPANYID, CPERIODID, BANKPOSID, ITEMNO, PAYMENTDAY, PERCENTAGE)
        VALUES (1, 2, 1, 1, 30, 3), (1, 2, 1, 2, 60, 3), (1, 2, 1, 3, 90, 3)
        INSERT INTO INVOICEPAYMENTBANK (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, BANKID, PARTCOUNT, TOTAL) VALUES (1, 2, 1, 1, 8, 3, 40))");
    post("CASHTRANSTOTAL = 30, BANKID = 8, BANKTOTAL = 20, BONUS = 10");
    EXPECT_THAT(account(), ElementsAre("3553|100.00", "3551|-90.00", "3580|-10.00"));
    EXPECT_THAT(cash(), ElementsAre("1|30.00|30.00"));
    EXPECT_THAT(rows("SELECT DEBIT, CUTTOTAL, DATEDIFF(DAY, TRANSDATE, DUEDATE) FROM BANKTRANS ORDER BY ITEMNO"),
                ElementsAre("20.00|0.00|0", "13.33|0.40|30", "13.33|0.40|60", "13.34|0.40|90"));
    EXPECT_THAT(rows("SELECT ITEMNO, QEXIT, TOTAL FROM STOCKTRANS ORDER BY 1"), ElementsAre("1|3|60.00", "2|1|40.00"));
    EXPECT_THAT(rows("EXEC PROC_MUHHESAP_KONTROL 1, 0, '20260101', '20260131'"), testing::SizeIs(1));
    EXPECT_THAT(rows("EXEC PROC_MUHHESAP_KONTROL 1, 1, '20260101', '20260131'"), IsEmpty());
}

TEST_F(RetailPosting, APartPaymentLeavesTheRestOpen) {
    post("CASHTRANSTOTAL = 30, PARTYPAY = 1");
    EXPECT_THAT(account(), ElementsAre("3553|100.00", "3519|-30.00"));
    EXPECT_THAT(rows("SELECT GRUP, ACTNO, BAKIYE FROM QGENELDURUM"), ElementsAre("01-TAHSILATLAR|PERAKENDE|100.00"));
}

TEST_F(RetailPosting, ForeignCashGetsItsChangeFromTheLocalBox) {
    post("CASHCASHID = 2, CASHCURRCODE = 'USD', CASHCURREXC = 40, CASHCURRTOTAL = 3, CASHRETURNTOTAL = 20");
    EXPECT_THAT(account(), ElementsAre("3553|100.00", "3519|-100.00"));
    EXPECT_THAT(cash(), ElementsAre("2|120.00|3.00", "1|-20.00|-20.00"));
}

TEST_F(RetailPosting, AReturnSwapsTheSides) {
    post("TRANSTYPE = 104");
    EXPECT_THAT(account(), ElementsAre("3553|-100.00", "3519|100.00"));
    EXPECT_THAT(cash(), ElementsAre("1|-100.00|-100.00"));
    EXPECT_THAT(rows("SELECT SUM(QENTRY), SUM(QEXIT) FROM STOCKTRANS"), ElementsAre("4|0"));
}

} // namespace
} // namespace kavrel::schema
