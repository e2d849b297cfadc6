#include "schema/tests/schema_test.h"

#include <random>
#include <thread>

namespace kavrel::schema {
namespace {

class Balances : public SchemaTest {
protected:
    /// Runs each statement some times with random numbers for its :A (1 to 4) and :X (an amount), and a fresh :N.
    void runAtRandom(const QStringList& statements) {
        std::mt19937 random(7);
        for (int step = 0; step < 60; ++step) {
            const QString& statement = statements[step < 12 ? 0 : random() % statements.size()];
            Values values;
            for (const QString& name : sql::parameterNames(statement))
                values.push_back(name == "N"   ? Value(step * 10)
                                 : name == "X" ? Value(Decimal{qint64(random() % 9999), 2})
                                               : Value(random() % 4 + 1));
            db.run(statement, values);
        }
    }

    void expectRecomputationGives(const QString& select, const QString& spoil, const QString& recompute) {
        const QStringList kept = rows(select);
        db.execute(spoil);
        db.execute(recompute);
        EXPECT_EQ(rows(select), kept) << qPrintable(recompute);
    }

    const QString amounts = "DEBIT, CREDIT, REMTOTAL, REMTYPE, CURRDEBIT, CURRCREDIT, CURRREMTOTAL, CURRREMTYPE";
};

TEST_F(Balances, OfCardsFollowTheirMovements) {
    for (const QString card : {"ACT", "BANK", "CASH", "EXPREV", "WORKER"}) {
        const auto of = [&](const char* text) { return QString(text).replace("$", card); };
        const QString balance = "SELECT " + amounts + of(" FROM $ WHERE COMPANYID = 1 ORDER BY $ID");
        db.execute(of("INSERT INTO $ (COMPANYID, $ID) VALUES (1, 1), (1, 2), (1, 3), (1, 4), (9, 1)"));
        db.execute(of(
            R"(INSERT INTO $TRANS (COMPANYID, CPERIODID, $ID, TRANSDATE, ITEMNO, ROOT, ROOTID, DEBIT, CREDIT, CURRCREDIT)
                         VALUES (1, 2, 1, '20260101', 1, 101, 5, 80, NULL, 2), (1, 3, 1, '20270101', 1, 101, 6, NULL, 30, NULL))"));
        EXPECT_EQ(rows(balance)[0], "80.00|30.00|50.00|552|0.00|2.00|2.00|551");
        db.execute(of("EXEC SP_UPDATE$ 1, 2, 101, 5, 'C'"));
        EXPECT_EQ(rows(balance)[0], "0.00|30.00|30.00|551|0.00|0.00|0.00|0");
        db.execute(of("EXEC SP_UPDATE$ 1, 2, 101, 5, 'E'"));

        runAtRandom({of(R"(INSERT INTO $TRANS (COMPANYID, CPERIODID, $ID, TRANSDATE, ITEMNO, DEBIT, CREDIT, CURRDEBIT)
                           VALUES (1, 2, :A, '20260102', :N, :X, 0, :X), (1, 3, :B, '20270102', :N, 0, :X, 1))"),
                     of("UPDATE $TRANS SET $ID = :A, CREDIT = :X WHERE ITEMNO % 70 = :B * 10"),
                     of("DELETE FROM $TRANS WHERE ITEMNO % 110 = :A * 10")});
        expectRecomputationGives(
            balance, of("UPDATE $ SET DEBIT = 1, REMTYPE = 7 WHERE COMPANYID = 1"),
            of("EXEC SP_UPDATE$ALL 1, 1  EXEC SP_UPDATE$ALL 1, 2  EXEC SP_UPDATE$ALL 1, 3  EXEC SP_UPDATE$ALL 1, 4"));
        EXPECT_THAT(rows(of("SELECT DEBIT FROM $ WHERE COMPANYID = 9")), ElementsAre("NULL"));
    }
}

TEST_F(Balances, LoseNothingWhenWorkstationsPostAtOnce) {
    db.execute(
        "INSERT INTO ACT (COMPANYID, ACTID) VALUES (1, 1)  INSERT INTO STOCK (COMPANYID, STOCKID) VALUES (1, 1)");
    const auto post = [&] {
        sql::Connection workstation(database.address());
        for (int i = 0; i < 25; ++i) {
            workstation.execute(R"(
                DECLARE @ID INT EXEC GETTABLEMAXVALUE 'ACTTRANS', 'ITEMNO', @ID OUTPUT
                INSERT INTO ACTTRANS (COMPANYID, CPERIODID, ACTID, TRANSDATE, ITEMNO, DEBIT) VALUES (1, 2, 1, '20260101', @ID, 1)
                INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, QENTRY) VALUES (1, 2, 1, '20260101', @ID, 1))");
        }
    };
    {
        const std::jthread workstations[] = {std::jthread(post), std::jthread(post), std::jthread(post),
                                             std::jthread(post)};
    }
    EXPECT_THAT(rows("SELECT A.DEBIT, S.QREM FROM ACT A, STOCK S"), ElementsAre("100.00|100"));
}

class StockBalances : public Balances {
protected:
    StockBalances() {
        db.execute(R"(INSERT INTO STOCK (COMPANYID, STOCKID, DEPOTID, MATRIX, MATRIXSTOCKID)
                      VALUES (1, 1, 1, 1, 0), (1, 2, 1, 0, 1), (1, 3, 2, 0, 1), (1, 4, 1, 0, NULL))");
    }
    const QString insert =
        "INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, ROOT, DEPOTID, QENTRY, QEXIT,"
        " PRICE, TOTAL, CURRTOTAL, QUANTITY2) VALUES ";
};

TEST_F(StockBalances, CountTransfersOnlyInTheDepotAndVariantsInTheirParent) {
    db.execute("INSERT INTO ELTERMINALI (COMPANYID, CPERIODID, ELTERMINALIID) VALUES (1, 2, 1)");
    db.execute(
        insert +
        R"((1, 2, 2, '20260105', 1, 201, 1, 10, 0, 3, 30, 30, 5), (1, 2, 2, '20260102', 1, 201, 1, 2, 0, 9, 18, 18, 1),
                           (1, 2, 2, '20260106', 1, 304, 1, 0, 4, 0, 0, 0, 2), (1, 2, 2, '20260106', 2, 304, 2, 4, 0, 0, 0, 0, 2))");
    const QString balance =
        "SELECT QREM, QREM2, QDEPOT, DEBIT, LASTPURCPRICE, REMTOTAL, REMTYPE FROM STOCK WHERE STOCKID <= 2 ORDER BY STOCKID";
    EXPECT_THAT(rows(balance), ElementsAre("12|6|8|48.00|NULL|48.00|552", "12|6|8|48.00|3|48.00|552"));
    EXPECT_THAT(rows("SELECT POSMESSAGE FROM ELTERMINALI"), ElementsAre("1001"));

    db.execute(
        insert +
        "(1, 2, 2, '20260107', 1, 201, 1, 0.1, 0, 0, 0, 0, 0), (1, 2, 2, '20260107', 2, 201, 1, 0.2, 0, 0, 0, 0, 0)");
    db.execute("DELETE FROM STOCKTRANS WHERE QENTRY <> 0.1");
    EXPECT_EQ(rows(balance)[1], "0.1|0|0.1|0.00|3|0.30|552") << "what is left, at the last purchase price";
    db.execute("DELETE FROM STOCKTRANS");
    EXPECT_EQ(rows(balance)[1], "0|0|0|0.00|3|0.00|0");
}

TEST_F(StockBalances, EqualTheirRecomputation) {
    runAtRandom(
        {insert +
             R"((1, 2, :A, '20260102', :N, 201, 1, :X, 0, :X, :X, :X / 7, 0.1), (1, 3, :B, '20270102', :N, 101, 2, 0, :X, 1, :X, :X / 3, 0.3),
                             (1, 2, :C, '20260103', :N, 304, 2, :X, 0, 0, 0, 0, 1))",
         "UPDATE STOCKTRANS SET STOCKID = :A, DEPOTID = :B WHERE ITEMNO % 70 = :C * 10",
         "DELETE FROM STOCKTRANS WHERE ITEMNO % 110 = :A * 10"});
    // A recomputation adds every movement, so it is compared with cards whose last statement added one.
    db.execute(
        insert +
        "(1, 2, 1, '20260110', 9001, 201, 1, 0, 0, 0, 0, 0, 0), (1, 2, 2, '20260110', 9002, 201, 1, 0, 0, 0, 0, 0, 0),"
        " (1, 2, 3, '20260110', 9003, 201, 1, 0, 0, 0, 0, 0, 0), (1, 2, 4, '20260110', 9004, 201, 1, 0, 0, 0, 0, 0, 0)");
    // What remains is valued anew by the recomputation alone, and a parent's depot counts only some variants (below).
    expectRecomputationGives(
        "SELECT QENTRY, QEXIT, QREM, QREM2, CASE WHEN MATRIX = 1 THEN 0 ELSE QDEPOT END, DEBIT, CREDIT, CURRDEBIT,"
        " CURRCREDIT FROM STOCK ORDER BY STOCKID",
        "UPDATE STOCK SET QREM = 99, DEBIT = 1",
        "EXEC SP_UPDATESTOCKALL 1, 2, 1  EXEC SP_UPDATESTOCKALL 1, 3, 0  EXEC SP_UPDATESTOCKALL 1, 4, 1");
}

TEST_F(StockBalances, RecomputedParentsHoldInTheirDepotWhatTheVariantsOfTheSameDepotHold) {
    db.execute(insert +
               "(1, 2, 2, '20260105', 1, 201, 1, 3, 0, 0, 0, 0, 0), (1, 2, 3, '20260105', 1, 201, 2, 5, 0, 0, 0, 0, 0),"
               " (1, 2, 3, '20260105', 2, 201, 1, 7, 0, 0, 0, 0, 0)");
    const QString depots = "SELECT QDEPOT FROM STOCK WHERE STOCKID <= 3 ORDER BY STOCKID";
    db.execute("EXEC SP_UPDATESTOCKALL 1, 3, 1");
    EXPECT_THAT(rows(depots), ElementsAre("5", "3", "5"));
    db.execute("EXEC SP_UPDATESTOCKALL 1, 2, 1");
    EXPECT_THAT(rows(depots), ElementsAre("3", "3", "5"));
}

TEST_F(StockBalances, RecomputedValueWhatRemainsAtTheirLastPurchasePrice) {
    db.execute(
        insert +
        "(1, 2, 2, '20260105', 1, 101, 1, 0, 3, 9, 30, 30, 0), (1, 2, 4, '20260105', 1, 101, 1, 0, 3, 9, 30, 30, 0)");
    db.execute("UPDATE STOCK SET LASTPURCPRICE = CASE STOCKID WHEN 1 THEN 4 WHEN 4 THEN 2 END");
    db.execute("EXEC SP_UPDATESTOCKALL 1, 2, 1  EXEC SP_UPDATESTOCKALL 1, 4, 1");
    EXPECT_THAT(
        rows(
            "SELECT QREM, REMTOTAL, REMTYPE, CURRREMTOTAL, CURRREMTYPE FROM STOCK WHERE STOCKID <> 3 ORDER BY STOCKID"),
        ElementsAre("-3|12.00|551|12.00|551", "-3|NULL|551|NULL|551", "-3|6.00|551|6.00|551"));
}

class AccountBalances : public Balances {
protected:
    AccountBalances() {
        db.execute(R"(
            INSERT INTO ACC (COMPANYID, CPERIODID, ACCID, ACCNO)
            SELECT 1, P.ID, A.ID, A.NO FROM (VALUES (2), (3)) P (ID),
                 (VALUES (1, '120.01.001'), (2, '120.01.002'), (3, '120.02'), (4, '120.01'), (5, '120'), (6, '1'), (7, '320')) A (ID, NO)
            INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, TRANSTYPE, STATUS, TRANSDATE)
            SELECT 1, 2, ID, 4203, 2, DATEADD(DAY, ID, '20260101') FROM (VALUES (1), (2), (3), (4)) V (ID))");
    }
    QString debits(int period = 2) {
        return rows(QString("SELECT CAST(ISNULL(DEBIT, 0) AS INT) FROM ACC WHERE CPERIODID = %1 ORDER BY ACCID")
                        .arg(period))
            .join(' ');
    }
    const QString insert =
        "INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, DEBIT, CREDIT, QENTRY) VALUES ";
};

TEST_F(AccountBalances, RiseThroughTheTreeOfTheirPeriodWhileTheVoucherCounts) {
    db.execute(insert + "(1, 2, 1, 1, 1, 100, 0, 0), (1, 2, 2, 1, 2, 20, 0, 0), (1, 2, 3, 1, 3, 3, 0, 0)");
    EXPECT_EQ(debits(), "100 20 3 120 123 123 0");
    EXPECT_EQ(debits(3), "0 0 0 0 0 0 0");

    db.execute("UPDATE ACCRECEIPT SET STATUS = 4 WHERE RECEIPTID = 3");
    EXPECT_EQ(debits(), "100 20 0 120 120 120 0");
    db.execute("UPDATE ACCRECEIPT SET TRANSTYPE = 4200 WHERE RECEIPTID = 2");
    EXPECT_EQ(debits(), "0 20 0 20 20 20 0");
    db.execute("DELETE FROM ACCRECEIPT WHERE RECEIPTID = 3  DELETE FROM ACCRECEIPTITEM WHERE RECEIPTID = 3");
    EXPECT_EQ(debits(), "0 20 0 20 20 20 0");
    EXPECT_THAT(
        rows(
            "SELECT dbo.GETACCUPACC(1, 2, 4), dbo.GETACCUPACC(1, 2, 2), dbo.GETACCUPACCNO(1, 1), dbo.GETACCUPACCNO(1, 5)"),
        ElementsAre("1|0|120.01|120"));
}

TEST_F(AccountBalances, EqualTheirRecomputation) {
    runAtRandom(
        {insert + "(1, 2, :A, :N, :B, :X, 0, 0.1), (1, 2, :A, :N + 1, 7, 0, :X, 0), (1, 2, 4, :N + 2, :C, 1, 0, 0)",
         "UPDATE ACCRECEIPTITEM SET ACCID = :A, DEBIT = :X WHERE ITEMNO % 70 = :B * 10",
         "DELETE FROM ACCRECEIPTITEM WHERE ITEMNO % 110 = :A * 10",
         "UPDATE ACCRECEIPT SET STATUS = 6 - STATUS WHERE RECEIPTID = :A AND RECEIPTID < 4",
         "UPDATE ACCRECEIPT SET TRANSTYPE = 8403 - TRANSTYPE WHERE RECEIPTID = 2",
         "UPDATE ACCRECEIPT SET TRANSDATE = DATEADD(DAY, :A, '20260101') WHERE RECEIPTID = :B AND RECEIPTID < 4"});
    const QString balance = "SELECT QREM, " + amounts + " FROM ACC WHERE CPERIODID = 2 ORDER BY ACCID";
    const QString spoil = "UPDATE ACC SET DEBIT = 1, QREM = 1 WHERE CPERIODID = 2";
    expectRecomputationGives(balance, spoil, "EXEC SP_UPDATEACCPERIOD 1, 2");
    expectRecomputationGives(
        balance, spoil,
        "EXEC SP_UPDATEACCALL 1, 2, 1  EXEC SP_UPDATEACCALL 1, 2, 2  EXEC SP_UPDATEACCALL 1, 2, 3  EXEC SP_UPDATEACCALL 1, 2, 7");
}

TEST_F(AccountBalances, MoveWithTheLedgerToAnotherCompany) {
    db.execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, PARENTID) VALUES (4, 1, 0), (5, 2, 4)");
    db.execute(insert + "(1, 2, 1, 1, 1, 100, 0, 0)");
    db.execute("EXEC INSACC_UPDACCRECEIPT 1, 4  EXEC INSACC_UPDACCRECEIPT 1, 4");
    EXPECT_EQ(debits(5), "100 0 0 100 100 100 0");
    EXPECT_EQ(debits(2), "0 0 0 0 0 0 0");
}

} // namespace
} // namespace kavrel::schema
