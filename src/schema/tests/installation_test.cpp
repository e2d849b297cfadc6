#include "schema/tests/schema_test.h"

#include "platform/data/document_writes.h"
#include "platform/sql/server/link.h"
#include "schema/upgrade/stamp.h"
#include "schema/upgrade/stored_schema.h"
#include "schema/upgrade/upgrade.h"
#include "tests/support/database/announcements.h"

namespace kavrel::schema {
namespace {

using testing::Contains;
using testing::HasSubstr;

class Installation : public SchemaTest {
protected:
    QStringList columnsOf(const QString& view) {
        QStringList names;
        const sql::Result result = db.select("SELECT * FROM " + view);
        for (const sql::Column& column : result.columns)
            names << column.name;
        return names;
    }

    /// The fill factor of a table's primary key; 0 where the pages are filled whole.
    int keyFill(const QString& table) {
        return db
            .scalar("SELECT fill_factor FROM sys.indexes WHERE object_id = OBJECT_ID('" + table +
                    "') AND is_primary_key = 1")
            .toInt();
    }
};

TEST_F(Installation, EveryViewCanBeSelected) {
    const QStringList views = rows("SELECT name FROM sys.objects WHERE type = 'V'");
    EXPECT_GT(views.size(), 2100);
    for (const QString& view : views)
        EXPECT_NO_THROW(EXPECT_EQ(columnsOf(bracketed(view)).removeDuplicates(), 0)) << qPrintable(view);
}

TEST_F(Installation, EveryFunctionAndProcedureCanBeCalled) {
    const QRegularExpression parameter(R"(@\w+ (\w+))"), headEnd(R"(\bRETURNS\b|\bAS\b)");
    const QStringList takingNames{"GETTABLEMAXVALUE", "GETRECEIPTNO", "EXECSQL", "sp_generate_insertscripts"};
    // Asks for what the database server cannot do, for a production entry or job that is not there, or for the work
    // table of its caller, and says so.
    const QStringList refusing{"SP_LINKSERVER", "KVAMPRECEIPTSAVE", "KVAMCHANGEPID", "KVAMCHANGEPIDHISTORY",
                               "PROC_ANL_SHIFTCYCLES"};
    for (const DatabaseObject& routine : allRoutines()) {
        if (routine.kind == "VIEW" || routine.kind == "TRIGGER" || takingNames.contains(routine.name))
            continue;
        QStringList arguments;
        const QString head = routine.script.left(routine.script.indexOf(headEnd));
        for (const auto& match : parameter.globalMatch(head))
            arguments << (match.captured(1).contains("DATE") ? "'20260115'" : "1");
        const bool givesTable = routine.script.contains(QRegularExpression(R"(RETURNS (@\w+ )?TABLE)"));
        const QString call = routine.kind == "PROCEDURE" ? "EXEC %1 %2"
                             : givesTable                ? "SELECT * FROM dbo.%1(%2)"
                                                         : "SELECT dbo.%1(%2)";
        if (refusing.contains(routine.name))
            EXPECT_THROW(db.execute(call.arg(routine.name, arguments.join(", "))), sql::SqlError);
        else
            EXPECT_NO_THROW(db.execute(call.arg(routine.name, arguments.join(", ")))) << qPrintable(routine.name);
    }
}

TEST_F(Installation, ViewsShowNamesBesideKeysAndCodes) {
    db.execute(R"(
        INSERT INTO ACT (COMPANYID, ACTID, ACTNO, ACTNAME) VALUES (1, 7, '120.01', N'Öz Işık'), (4, 7, 'X', 'Başka şirket')
        INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID, TRANSTYPE, ACTID, STATUS)
        VALUES (1, 2, 1, 101, 7, 2), (1, 2, 2, 101, 7, 4), (1, 2, 3, 201, 8, 2)
        INSERT INTO INVOICEITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO) VALUES (1, 2, 1, 1), (1, 2, 2, 1), (1, 2, 3, 1)
        INSERT INTO CRMOPPONENT (COMPANYID, CRMOPPONENTID, STATUS) VALUES (1, 1, 'sayı değil'))");

    EXPECT_THAT(rows("SELECT ACTNO, ACTNAME FROM VE_INVOICE ORDER BY RECEIPTID"),
                ElementsAre("120.01|Öz Işık", "120.01|Öz Işık", "NULL|NULL"));
    EXPECT_EQ(rows("SELECT STATUSNAME FROM VE_INVOICE WHERE RECEIPTID = 2"),
              rows("SELECT DESCRIPTION FROM UPSYSSPECTYPE WHERE UPSYSSPECTYPEID = 4"));
    EXPECT_THAT(rows("SELECT FATURABASLIK_FISID FROM VT_FATURABASLIK ORDER BY 1"), ElementsAre("1", "3"));
    EXPECT_THAT(rows("SELECT FATURADETAY_FISID FROM VT_SATISFATURALARI"), ElementsAre("1"));
    EXPECT_THAT(rows("SELECT STATUSNAME FROM VE_CRMOPPONENT"), ElementsAre("NULL"));

    const std::pair<const char*, const char*> expected[] = {
        {"VE_DELIVERY", "CRMCONTACTSFULLNAME"},
        {"VE_DELIVERY", "CARRIERNAME"},
        {"VE_CSRECEIPTTRANSITEM", "CSTOTAL"},
        {"VE_INVOICE", "ACTNAME_GOV"},
        {"VE_STOCK", "INTUNITCODE"},
        {"VE_STOCKTRANS", "LOTNO"},
        {"VE_ACT", "ACTTYPENAME"},
        {"VT_STOKHAREKET", "STOKHAREKET_CARINO"},
    };
    for (const auto& [view, column] : expected)
        EXPECT_THAT(columnsOf(view), Contains(column)) << view;
    EXPECT_EQ(columnsOf("VE_DOCUMENTTYPE"), columnsOf("DOCUMENTTYPE"));
}

TEST_F(Installation, ASecondRunChangesNothing) {
    db.execute(
        R"(INSERT INTO ACTSTOCKCONT (COMPANYID, ACTID, STOCKID, GRADEID, CONTSTARTDATE, PRICE, CURRPRICE)
                  VALUES (1, 1, 1, 0, '20260101', 0, 5))");
    const UpgradeReport report = upgradeDatabase(db);
    EXPECT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(report.changes, 0);
    EXPECT_THAT(rows("SELECT PRICE, CURRPRICE FROM ACTSTOCKCONT"), ElementsAre("0|5"));
    EXPECT_THAT(rows("SELECT PSTOPCAUSEID FROM PSTOPCAUSE WHERE COMPANYID = 1 ORDER BY 1"),
                ElementsAre("-99", "-2", "0"));
    EXPECT_THAT(rows("SELECT MAXVALUE FROM FIELDMAXVALUE WHERE TABLENAME = 'PSTOPCAUSE'"), ElementsAre("1"));
    EXPECT_EQ(GetLastSchemaUpdateDate(db, stampOfThisProgram().name), stampOfThisProgram().date);
    EXPECT_TRUE(isUpToDate(db, stampOfThisProgram().date));
    EXPECT_FALSE(isUpToDate(db, stampOfThisProgram().date.addDays(1)));
}

// Another build may compile a routine's text into other code for the server; the upgrade replaces that code.
TEST_F(Installation, ADatabaseOfAnotherBuildGetsItsRoutinesCompiledAnew) {
    db.execute("INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO) VALUES (1, 5, 'KALEM')");
    sql::Link server(database.address());
    const sql::Rows function = server.read("SELECT oid::regprocedure::text, pg_get_function_result(oid) FROM pg_proc "
                                           "WHERE proname = 'GETSTOCKSTOCKNO'");
    server.script("CREATE OR REPLACE FUNCTION " + function.text(0, 0) + " RETURNS " + function.text(0, 1) +
                  " LANGUAGE plpgsql STABLE AS $$BEGIN RETURN 'old'; END$$;"
                  "UPDATE kavrel.objects SET details = jsonb_set(details, '{compiled}', '\"old\"') "
                  "WHERE name = 'GETSTOCKSTOCKNO'");
    if (server.inTransaction())
        server.commit();
    db.execute("UPDATE SCHEMAFINGERPRINT SET FINGERPRINT = 'another build'");
    // Statements of the program read the row in place of calling the lookup, so the server's own function is asked.
    const auto serverAnswer = [&] {
        const QString answer = server.read("SELECT dbo.\"GETSTOCKSTOCKNO\"(1, 5)").text(0).trimmed();
        if (server.inTransaction())
            server.commit();
        return answer;
    };
    ASSERT_EQ(serverAnswer(), "old");

    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_EQ(serverAnswer(), "KALEM");
    EXPECT_EQ(db.scalar("SELECT dbo.GETSTOCKSTOCKNO(1, 5)").toString(), "KALEM");
    EXPECT_TRUE(hasThisSchema(db));
}

// A database of an older program has the key counter that asked the server four times for a key.
TEST_F(Installation, AnUpgradeReplacesAnOlderKeyCounter) {
    db.execute("ALTER PROCEDURE GETTABLEMAXVALUE (@TBLNAME VARCHAR(150), @COLNAME VARCHAR(150), @SONUC INT OUTPUT) AS "
               "SET @SONUC = -1");
    const QString draw = "DECLARE @ID INT EXEC GETTABLEMAXVALUE 'INVOICE', 'RECEIPTID', @ID OUTPUT SELECT @ID";
    ASSERT_EQ(db.scalar(draw), -1);

    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    db.execute("INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID) VALUES (9, 10, 40)");
    db.execute("BEGIN TRANSACTION");
    EXPECT_EQ(db.scalar(draw), 42);
    const qint64 before = db.statementCount();
    EXPECT_EQ(db.scalar(draw), 43);
    EXPECT_EQ(db.statementCount() - before, 1) << "once the catalogue knows the new text";
    db.execute("COMMIT TRANSACTION");
}

TEST_F(Installation, AnUpgradeAddsTheTriggersThatAnnounceChangedDefinitions) {
    const QStringList tables{"ACCRECEIPTROOT",  "ACCVAT",         "ACTGLBPAYMENT",   "COMPANY",      "DESCFORMULA",
                             "DESCFORMULAITEM", "DOCUMENTTYPE",   "FIELDDISPLAY",    "GLBALERTS",    "GLBCURR",
                             "GLBPAYMENT",      "GLBPERIOD",      "GLBSCRCONDITION", "GLBSPECDEF",   "ISLEMLER",
                             "LANGUAGEFILE",    "STOCKCOUNTLOOK", "TRANSROOT",       "UPSYSSPECTYPE"};
    QStringList triggers;
    for (const QString& table : tables) {
        db.execute("DROP TRIGGER TR_" + table + "_ANNOUNCE");
        triggers << "TR_" + table + "_ANNOUNCE";
    }
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_EQ(rows("SELECT name FROM sys.triggers WHERE name LIKE '%[_]ANNOUNCE' ORDER BY name"), triggers);

    sql::Connection other(db.address());
    for (const QString& table : tables) {
        const quint64 before = other.rowsChangeMark({table});
        db.execute("DELETE FROM " + table + " WHERE 1 = 0");
        EXPECT_NE(changedMark(other, {table}, before), before) << table;
    }
}

// An earlier build announced each move of a type's counter, so that every save had every workstation drop its types.
TEST_F(Installation, AnUpgradeStopsAnnouncingTheMovesOfADocumentTypesCounter) {
    db.execute("DROP TRIGGER TR_DOCUMENTTYPE_ANNOUNCE");
    db.execute("CREATE TRIGGER TR_DOCUMENTTYPE_ANNOUNCE ON DOCUMENTTYPE AFTER INSERT, UPDATE, DELETE AS "
               "EXEC sp_announce_change");
    db.execute("INSERT INTO DOCUMENTTYPE (COMPANYID, ROOT, DOCUMENTTYPEID, RECEIPTNO) VALUES (1, 101, 1, 'A001')");
    sql::Connection other(db.address());
    const auto announced = [&](const QString& change) {
        return heardOf(other, {"DOCUMENTTYPE"}, "GLBCURR", [&] {
            db.execute(change);
            db.execute("DELETE FROM GLBCURR WHERE 1 = 0");
        });
    };
    ASSERT_TRUE(announced("UPDATE DOCUMENTTYPE SET RECEIPTNO = 'A002'"));

    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_FALSE(announced("UPDATE DOCUMENTTYPE SET RECEIPTNO = 'A003'"));
    EXPECT_TRUE(announced("UPDATE DOCUMENTTYPE SET CASHID = 1"));
    EXPECT_TRUE(announced("UPDATE DOCUMENTTYPE SET RECEIPTNO = 'A004', DESCRIPTION = 'Toptan'"));
}

TEST_F(Installation, ADatabaseGetsTheIndexesItLacks) {
    db.execute("DROP INDEX IX_ACCRECEIPT_4 ON ACCRECEIPT  DROP INDEX IX_ACCRECEIPT_5 ON ACCRECEIPT");
    const UpgradeReport report = upgradeDatabase(db);
    EXPECT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(report.changes, 2);
    QStringList indexes;
    for (const StoredIndex& index : storedIndexes(db, "ACCRECEIPT"))
        indexes << index.createStatement();
    EXPECT_THAT(
        indexes,
        testing::IsSupersetOf({
            "CREATE INDEX [IX_ACCRECEIPT_4] ON [ACCRECEIPT] ([COMPANYID], [CPERIODID], [TRANSTYPE], [TRANSDATE])",
            "CREATE INDEX [IX_ACCRECEIPT_5] ON [ACCRECEIPT] ([COMPANYID], [EDEFTERLOCKED], [TRANSDATE])",
        }));
}

TEST_F(Installation, TheKeysThatADocumentsSaveDrawsAreFoundByAnIndex) {
    // A drawn key is raised over the highest one stored; without an index that leads with the key, the server reads
    // the whole table for it at every save.
    for (const auto& [table, key] : {std::pair{"INVOICE", "RECEIPTID"},
                                     {"DCPLAN", "DCPLANID"},
                                     {"ACCRECEIPT", "RECEIPTID"},
                                     {"NOTES", "NOTESID"},
                                     {"STOCKSERIES", "STOCKSERIESID"}}) {
        const std::vector<StoredIndex> indexes = storedIndexes(db, table);
        EXPECT_TRUE(std::ranges::any_of(indexes, [&](const StoredIndex& index) {
            return index.columns.value(0).compare(key, Qt::CaseInsensitive) == 0;
        })) << table;
    }
}

/// A database made before the movements' pages kept room for the new versions of their rows.
TEST_F(Installation, AMovementsTableWithFullPagesIsRebuiltWithRoomAndKeepsItsRows) {
    db.execute(R"(INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, QENTRY, PRICE)
                  VALUES (1, 2, 5, '20260105', 1, 3, 2.5)
                  ALTER TABLE STOCKTRANS DROP CONSTRAINT PK_STOCKTRANS
                  ALTER TABLE STOCKTRANS ADD CONSTRAINT PK_STOCKTRANS PRIMARY KEY (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO))");
    const auto fill = [&] { return keyFill("STOCKTRANS"); };
    ASSERT_EQ(fill(), 0);
    const UpgradeReport report = upgradeDatabase(db);
    EXPECT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(report.changes, 1);
    EXPECT_EQ(fill(), 50);
    EXPECT_THAT(rows("SELECT STOCKID, QENTRY, PRICE FROM STOCKTRANS"), ElementsAre("5|3|2.5"));
    EXPECT_EQ(upgradeDatabase(db).changes, 0);
}

// A document's table that the upgrade rebuilds gets its rows back as a maintenance of the documents, which the guard of
// the program's writes lets by.
TEST_F(Installation, ADocumentsTableRebuiltUnderTheGuardKeepsItsRows) {
    db.execute("INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID, TOTAL) VALUES (1, 2, 1, 40) "
               "ALTER TABLE INVOICE DROP COLUMN DESCRIPTION");
    guardDocumentWrites(true);
    const auto unguarded = qScopeGuard([] { guardDocumentWrites(false); });
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_THAT(rows("SELECT RECEIPTID, TOTAL, DESCRIPTION FROM INVOICE"), ElementsAre("1|40.00|NULL"));
}

/// A database made before the stock cards' pages kept room for the new versions that every posting writes.
TEST_F(Installation, AStockCardTableWithFullPagesIsRebuiltWithRoomAndKeepsItsCardsAndTriggers) {
    db.execute(R"(INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, QREM) VALUES (1, 5, 'S5', 3)
                  ALTER TABLE STOCK DROP CONSTRAINT PK_STOCK
                  ALTER TABLE STOCK ADD CONSTRAINT PK_STOCK PRIMARY KEY (COMPANYID, STOCKID))");
    const auto fill = [&] { return keyFill("STOCK"); };
    ASSERT_EQ(fill(), 0);
    const QStringList triggers =
        rows("SELECT name FROM sys.triggers WHERE parent_id = OBJECT_ID('STOCK') ORDER BY name");
    ASSERT_THAT(triggers, Contains("TR_STOCK_SETPOSMESSAGE"));
    const UpgradeReport report = upgradeDatabase(db);
    EXPECT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(report.changes, 1);
    EXPECT_EQ(fill(), 50);
    EXPECT_THAT(rows("SELECT STOCKID, STOCKNO, QREM FROM STOCK"), ElementsAre("5|S5|3"));
    EXPECT_EQ(rows("SELECT name FROM sys.triggers WHERE parent_id = OBJECT_ID('STOCK') ORDER BY name"), triggers);
    EXPECT_EQ(upgradeDatabase(db).changes, 0);
}

/// A database made before the stock balances' pages kept room for the new versions that every movement writes.
TEST_F(Installation, AStockBalanceTableWithFullPagesIsRebuiltWithRoomAndKeepsItsBalances) {
    db.execute(R"(INSERT INTO STOCKBALANCE (COMPANYID, STOCKID, STOCKLOTSID, DEPOTID, GRADEID, CPERIODID, QREM)
                  VALUES (1, 5, 0, 2, 0, 3, 4.5)
                  ALTER TABLE STOCKBALANCE DROP CONSTRAINT PK_STOCKBALANCE
                  ALTER TABLE STOCKBALANCE ADD CONSTRAINT PK_STOCKBALANCE
                      PRIMARY KEY (COMPANYID, STOCKID, STOCKLOTSID, DEPOTID, GRADEID, CPERIODID))");
    const auto fill = [&] { return keyFill("STOCKBALANCE"); };
    ASSERT_EQ(fill(), 0);
    const UpgradeReport report = upgradeDatabase(db);
    EXPECT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(report.changes, 1);
    EXPECT_EQ(fill(), 50);
    EXPECT_THAT(rows("SELECT STOCKID, DEPOTID, CPERIODID, CAST(QREM AS FLOAT) FROM STOCKBALANCE"),
                ElementsAre("5|2|3|4.5"));
    EXPECT_EQ(upgradeDatabase(db).changes, 0);
}

/// A database of an earlier program, in use: CASHTRANS lacks a column, has one too narrow and one of another type,
/// and carries a column, an index, a trigger and a view of its users.
class Upgrade : public Installation {
protected:
    Upgrade() {
        for (
            const char* statement : {
                "DELETE FROM LASTRUNKAYDM",
                "CREATE VIEW OWN_VIEW AS SELECT CASHNAME, PROJECTID FROM VE_CASHTRANS",
                "ALTER TABLE CASHTRANS DROP COLUMN SID",
                "ALTER TABLE CASHTRANS ALTER COLUMN DESCRIPTION NVARCHAR(10)",
                "ALTER TABLE CASHTRANS ALTER COLUMN PROJECTID NVARCHAR(10)",
                "ALTER TABLE CASHTRANS ADD OWNNOTE NVARCHAR(20)",
                "CREATE INDEX OWN_INDEX ON CASHTRANS (OWNNOTE DESC) INCLUDE (DEBIT)",
                "CREATE TRIGGER OWN_TRIGGER ON CASHTRANS AFTER DELETE AS UPDATE CASH SET DESCRIPTION = 'silindi'",
                "INSERT INTO CASH (COMPANYID, CASHID, CASHNAME) VALUES (1, 1, 'Merkez')",
                R"(INSERT INTO CASHTRANS (COMPANYID, CPERIODID, CASHID, TRANSDATE, ITEMNO, DEBIT, DESCRIPTION, PROJECTID, OWNNOTE)
                    VALUES (1, 2, 1, '20260105', 1, 10.25, 'ilk', '41', 'not'), (1, 2, 1, '20260105', 2, 5, 'ikinci', NULL, NULL))",
            })
            db.execute(statement);
    }

    void expectUpgraded() {
        EXPECT_THAT(rows("SELECT DESCRIPTION, PROJECTID + 1, OWNNOTE, SID FROM VE_CASHTRANS ORDER BY ITEMNO"),
                    ElementsAre("ilk|42|not|NULL", "ikinci|NULL|NULL|NULL"));
        EXPECT_EQ(typeOf(*findColumn(*db.tableInfo("CASHTRANS"), "DESCRIPTION")), "NVARCHAR(50)");
        EXPECT_THAT(rows("SELECT * FROM OWN_VIEW WHERE PROJECTID = 41"), ElementsAre("Merkez|41"));
        QStringList indexes;
        for (const StoredIndex& index : storedIndexes(db, "CASHTRANS"))
            indexes << (index.name == "OWN_INDEX" ? index.createStatement() : index.name);
        EXPECT_THAT(indexes, testing::UnorderedElementsAre(
                                 "PK_CASHTRANS", "IX_CASHTRANS_1", "IX_CASHTRANS_2",
                                 "CREATE INDEX [OWN_INDEX] ON [CASHTRANS] ([OWNNOTE] DESC) INCLUDE ([DEBIT])"));
        db.execute("DELETE FROM CASHTRANS WHERE ITEMNO = 2");
        EXPECT_THAT(rows("SELECT DEBIT, DESCRIPTION FROM CASH"), ElementsAre("10.25|silindi"));
        EXPECT_TRUE(isStamped());
    }

    bool isStamped() { return !rows("SELECT * FROM LASTRUNKAYDM").isEmpty(); }
};

TEST_F(Upgrade, KeepsRowsIndexesTriggersAndViews) {
    db.execute("INSERT INTO LOGS (TAG) VALUES (1), (2), (3)  DELETE FROM LOGS WHERE TAG = 1");
    db.execute("ALTER TABLE LOGS DROP COLUMN PC");
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    expectUpgraded();
    db.execute("INSERT INTO LOGS (TAG) VALUES (4)");
    EXPECT_THAT(rows("SELECT IDY FROM LOGS ORDER BY TAG"), ElementsAre("2", "3", "4"));
}

/// Before orders kept what of their payment plans was paid, and reservations the quantity of a production order.
TEST_F(Upgrade, GivesOrderPlansAndReservationsTheirNewColumnsAndKeepsTheirRows) {
    for (
        const char* statement : {
            "ALTER TABLE DCPLANORDERS DROP COLUMN DCPLANID",
            "ALTER TABLE DCPLANORDERS DROP COLUMN PAYMENTTOTAL",
            "ALTER TABLE DCPLANORDERS DROP COLUMN STATUS",
            "ALTER TABLE DCPLANORDERS ALTER COLUMN DESCRIPTION NVARCHAR(100)",
            "ALTER TABLE STOCKRESERVE DROP COLUMN PORDERQUANTITY",
            R"(INSERT INTO DCPLANORDERS (COMPANYID, CPERIODID, ROOT, ROOTID, ITEMNO, TRANSDATE, DESCRIPTION, TOTAL)
                VALUES (1, 2, 103, 7, 1, '20260105', 'peşinat', 100.25), (1, 2, 103, 7, 2, '20260205', 'kalan', 50))",
            R"(INSERT INTO STOCKRESERVE (COMPANYID, STOCKRESERVEID, STOCKID, QENTRY, ROOT, ROOTID, ROOTRECEIPTITEMNO, STATUS)
                VALUES (1, 1, 5, 3.5, 103, 7, 1, 2))",
        })
        db.execute(statement);
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION, TOTAL, DCPLANID, PAYMENTTOTAL, STATUS FROM DCPLANORDERS ORDER BY 1"),
                ElementsAre("1|peşinat|100.25|NULL|NULL|NULL", "2|kalan|50.00|NULL|NULL|NULL"));
    EXPECT_THAT(rows("SELECT STOCKID, QENTRY, STATUS, PORDERQUANTITY FROM STOCKRESERVE"), ElementsAre("5|3.5|2|NULL"));
    EXPECT_EQ(typeOf(*findColumn(*db.tableInfo("DCPLANORDERS"), "DESCRIPTION")), "NVARCHAR(200)");
}

/// Before the server kept a voucher's number as a whole number, for the next number of a day.
TEST_F(Upgrade, GivesVouchersTheirNumbersAsWholeNumbers) {
    db.execute("DROP INDEX IX_ACCRECEIPT_6 ON ACCRECEIPT  ALTER TABLE ACCRECEIPT DROP COLUMN RECEIPTNOVALUE");
    db.execute(R"(INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSTYPE, TRANSDATE)
                  VALUES (1, 2, 1, '0012', 4203, '20260105'), (1, 2, 2, 'A-3', 4203, '20260105'))");
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    db.execute("UPDATE ACCRECEIPT SET RECEIPTNO = ' 40' WHERE RECEIPTID = 2");
    EXPECT_THAT(rows("SELECT RECEIPTNO, RECEIPTNOVALUE FROM ACCRECEIPT ORDER BY RECEIPTID"),
                ElementsAre("0012|12", " 40|40"));
    QStringList indexes;
    for (const StoredIndex& index : storedIndexes(db, "ACCRECEIPT"))
        indexes << index.createStatement();
    EXPECT_THAT(indexes, Contains("CREATE INDEX [IX_ACCRECEIPT_6] ON [ACCRECEIPT] ([COMPANYID], [CPERIODID], "
                                  "[TRANSTYPE], [TRANSDATE], [RECEIPTNOVALUE])"));
    const UpgradeReport again = upgradeDatabase(db);
    EXPECT_THAT(again.errors, IsEmpty());
    EXPECT_EQ(again.changes, 0);
}

TEST_F(Upgrade, RefusesToLoseAValueAndDoesNotStamp) {
    db.execute("UPDATE CASHTRANS SET PROJECTID = 'P-7' WHERE ITEMNO = 2");
    const UpgradeReport report = upgradeDatabase(db);
    ASSERT_EQ(report.errors.size(), 1);
    EXPECT_THAT(report.errors[0].toStdString(), testing::AllOf(HasSubstr("'P-7'"), testing::EndsWith(" CASHTRANS")));
    EXPECT_THAT(rows("SELECT PROJECTID FROM CASHTRANS ORDER BY ITEMNO"), ElementsAre("41", "P-7"));
    EXPECT_FALSE(isStamped());
}

TEST_F(Upgrade, AStoppedRunIsNotStamped) {
    struct StopAtCash : UpgradeProgress {
        void beginTable(const TableDefinition& table) override { stop |= table.name == "CASH"; }
        bool stopRequested() override { return stop; }
        bool stop = false;
    } user;
    EXPECT_TRUE(upgradeDatabase(db, user).stopped);
    EXPECT_TRUE(AlanYok(db, "CASHTRANS", "SID"));
    EXPECT_FALSE(isStamped());
}

TEST_F(Upgrade, AWorkTableLeftBehindBlocksNoRebuildAndKeepsItsRows) {
    db.execute(
        "CREATE TABLE XTempBackup (ID INT PRIMARY KEY, NOTE NVARCHAR(20)) INSERT XTempBackup VALUES (1, 'eski')");
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    expectUpgraded();
    EXPECT_THAT(rows("SELECT ID, NOTE FROM XTempBackup"), ElementsAre("1|eski"));
}

TEST_F(Upgrade, KilledInTheMiddleOfARebuildItLosesNothing) {
    sql::Connection doomed(database.address());
    const int process = doomed.processId();
    bool killed = false;
    doomed.observeEmittedSql([&](const QString& text) {
        if (!killed && text.contains("INSERT INTO") && text.contains("xtempbackup", Qt::CaseInsensitive)) {
            killed = true;
            db.execute("KILL " + QString::number(process));
        }
    });
    EXPECT_FALSE(upgradeDatabase(doomed).succeeded());
    ASSERT_TRUE(killed);
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM CASHTRANS ORDER BY ITEMNO"), ElementsAre("ilk", "ikinci"));
    EXPECT_FALSE(isStamped());

    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    expectUpgraded();
}

TEST_F(Installation, PatchesCarryOldDataOver) {
    for (
        const char* statement : {
            "INSERT INTO EMPLOYEE (COMPANYID, EMPLOYEEID, EMPLOYEETYPE, EMPLOYEENAME) VALUES (1, 5, 1, 'Ali')",
            "DROP TABLE TEAMEMPLOYEE",
            "DROP TABLE ACTSTOCKCONT",
            "CREATE TABLE ACTSTOCKCONT (COMPANYID INT, ACTID INT, STOCKID INT, CURRPRICE FLOAT, INSERTDATE DATETIME)",
            "INSERT INTO ACTSTOCKCONT VALUES (1, 1, 1, 7.5, '20200301')",
            "ALTER TABLE INVOICE DROP COLUMN BREAKTOTAL",
            "ALTER TABLE INVOICE DROP COLUMN TAKEUPCODE",
            "INSERT INTO INVOICE (COMPANYID, CPERIODID, RECEIPTID, PRODUCTSUM, DISCOUNTSUM, EXCLUDEREASON)"
            " VALUES (1, 2, 1, 100, 15, '603'), (1, 2, 2, 0, 0, '301')",
            "ALTER TABLE DOCUMENTTYPE DROP COLUMN NOTRANSRECORD",
            "ALTER TABLE DOCUMENTTYPE DROP COLUMN SHIPPINGVAT",
            "INSERT INTO DOCUMENTTYPE (COMPANYID, ROOT, DOCUMENTTYPEID) VALUES (1, 101, 1), (1, 102, 2), (1, 0, 3)",
            "INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID, PARAMNAME, PARAMVALUE)"
            " VALUES (1, 2, 100, 9001, 'YESNO_NOTRANSRECORD_101', '20'), (1, 2, 100, 9002, 'YESNO_NOTRANSRECORD_102', '21')",
            "INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, ROOT) VALUES (1, 2, 1, '20260101', 1, 337)",
            "INSERT INTO LANGUAGEFILE (ID, TURKCE) VALUES (1, 'a' + CHAR(13) + CHAR(10) + '  b ')",
            "UPDATE GLBFIELDTITLES SET CAPTION = 'Sorgu Kontrolü' WHERE FIELDNAME = 'SQLCONTROL'",
            "UPDATE GLBFIELDTITLES SET CAPTION = 'Kendi Başlığımız' WHERE FIELDNAME = 'REPORTTITLE'",
        })
        db.execute(statement);

    // The mends of the documents' rows are a maintenance of them, which the guard of the program's writes lets by.
    guardDocumentWrites(true);
    const auto unguarded = qScopeGuard([] { guardDocumentWrites(false); });
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_THAT(rows("SELECT dbo.GETTEAMEMPLOYEEETEAMNAME(1, 5)"), ElementsAre("Ali"));
    EXPECT_THAT(rows("SELECT PRICE, CURRPRICE, YEAR(CONTSTARTDATE) FROM ACTSTOCKCONT"), ElementsAre("7.5|0|2020"));
    EXPECT_THAT(rows("SELECT BREAKTOTAL FROM INVOICE ORDER BY RECEIPTID"), ElementsAre("85", "0"));
    EXPECT_THAT(
        rows("SELECT ISNULL(EXCLUDEREASON, '-') + '|' + ISNULL(TAKEUPCODE, '-') FROM INVOICE ORDER BY RECEIPTID"),
        ElementsAre("-|603", "301|-"));
    EXPECT_THAT(rows("SELECT ROOT, NOTRANSRECORD FROM DOCUMENTTYPE ORDER BY ROOT"), ElementsAre("101|1", "102|0"));
    EXPECT_THAT(rows("SELECT DISTINCT SHIPPINGVAT FROM DOCUMENTTYPE"), ElementsAre("20")) << "the rate in force";
    EXPECT_THAT(rows("SELECT ROOT FROM STOCKTRANS"), ElementsAre("8081"));
    EXPECT_THAT(rows("SELECT TURKCE + '.' FROM LANGUAGEFILE"), ElementsAre("a b."));
    EXPECT_THAT(rows("SELECT CAPTION FROM GLBFIELDTITLES WHERE FIELDNAME IN ('SQLCONTROL', 'REPORTTITLE') "
                     "ORDER BY FIELDNAME"),
                ElementsAre("Kendi Başlığımız", "Uyarı Gönderme Kontrol Sql"));
}

TEST_F(Installation, AFailedPatchLeavesTheBalanceTriggersOn) {
    for (const char* statement : {
             "DROP TABLE ACTSTOCKCONT",
             "CREATE TABLE ACTSTOCKCONT (COMPANYID INT, ACTID INT, STOCKID INT, CURRPRICE NVARCHAR(20))",
             "INSERT INTO ACTSTOCKCONT VALUES (1, 1, 1, 'sayı değil')",
             "INSERT INTO STOCK (COMPANYID, STOCKID) VALUES (1, 1)",
         })
        db.execute(statement);
    UpgradeProgress unwatched;
    SchemaUpgrade upgrade(db, unwatched);
    upgrade.CreateDefaultFunction();
    EXPECT_THAT(upgrade.report().errors, testing::SizeIs(1));
    EXPECT_TRUE(AlanYok(db, "ACTSTOCKCONT", "GRADEID")) << "The patches are rolled back as a whole.";

    db.execute("INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, QENTRY)"
               " VALUES (1, 2, 1, '20260101', 1, 4)");
    EXPECT_THAT(rows("SELECT QREM FROM STOCK"), ElementsAre("4"));
}

// A database of a build that kept no stock balances by warehouse and lot gets its history counted once the trigger
// that keeps them is set, whichever command sets it, before any workstation can post with it.
TEST_F(Installation, TheTriggerThatKeepsStockBalancesComesWithTheirHistory) {
    const QString movement =
        "INSERT INTO STOCKTRANS (COMPANYID, CPERIODID, STOCKID, TRANSDATE, ITEMNO, DEPOTID, QENTRY)"
        " VALUES (1, 2, 1, '20260101', %1, 1, %2)";
    const QString balances = "SELECT DEPOTID, CAST(QREM AS FLOAT) FROM STOCKBALANCE WHERE QREM <> 0 ORDER BY 1";
    db.execute("INSERT INTO STOCK (COMPANYID, STOCKID) VALUES (1, 1)");
    db.execute("DROP TRIGGER TR_STOCKTRANS_CARDUPDATE  DROP VIEW STOCKBALANCE_RECOUNT  DROP TABLE STOCKBALANCE");
    db.execute(movement.arg(1).arg(10));

    UpgradeProgress unwatched;
    SchemaUpgrade tablesOnly(db, unwatched);
    tablesOnly.updateTables({findTable("STOCKBALANCE")});
    tablesOnly.SetupTriggers();
    EXPECT_THAT(tablesOnly.report().errors, IsEmpty());
    EXPECT_THAT(rows(balances), ElementsAre("1|10"));

    db.execute(movement.arg(2).arg(3));
    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_THAT(rows(balances), ElementsAre("1|13"));
}

TEST_F(Installation, UserFormsLoseTheirIdentity) {
    db.execute(
        "CREATE TABLE USR_FORM_A (COMPANYID INT NOT NULL, ID INT IDENTITY, PRICE DECIMAL(9,2) DEFAULT 1.5, NOTE NVARCHAR(7))");
    db.execute("INSERT INTO USR_FORM_A (COMPANYID, NOTE) VALUES (1, 'bir')");
    UpgradeProgress unwatched;
    SchemaUpgrade upgrade(db, unwatched);
    upgrade.GenerateGlobals();
    EXPECT_THAT(upgrade.report().errors, IsEmpty());

    db.execute("INSERT INTO USR_FORM_A (COMPANYID, ID) VALUES (2, 1)");
    EXPECT_THAT(rows("SELECT * FROM USR_FORM_A ORDER BY COMPANYID"), ElementsAre("1|1|1.50|bir", "2|1|1.50|NULL"));
    EXPECT_THAT(db.tableInfo("USR_FORM_A")->primaryKey, ElementsAre("COMPANYID", "ID"));
}

} // namespace
} // namespace kavrel::schema

namespace kavrel::schema {
namespace {

/// Reports and software works of a service visit were keyed by their description, a training's participants by the
/// employee, and warranties held their account in a small integer: the rows stay, and are numbered.
TEST_F(Installation, LinesOfServicesAndTrainingsAreNumberedAndWarrantiesWidened) {
    for (const char* statement : {
             "DROP TABLE DORVSERREPORT",
             "CREATE TABLE DORVSERREPORT (DORVSERVICEID INT NOT NULL, DESCRIPTION NVARCHAR(100) NOT NULL, "
             "COMPANYID SMALLINT, DURATION INT, CONSTRAINT PK_DORVSERREPORT PRIMARY KEY (DORVSERVICEID, DESCRIPTION))",
             "INSERT INTO DORVSERREPORT VALUES (7, 'Mizan', 1, 30), (7, 'Bilanço', 1, 20), (8, 'Mizan', 1, 10)",
             "DROP TABLE DORVSERSOFT",
             "CREATE TABLE DORVSERSOFT (DORVSERVICEID INT NOT NULL, DESCRIPTION NVARCHAR(200) NOT NULL, "
             "COMPANYID SMALLINT, CONSTRAINT PK_DORVSERSOFT PRIMARY KEY (DORVSERVICEID, DESCRIPTION))",
             "INSERT INTO DORVSERSOFT VALUES (7, 'Yeni rapor', 1)",
             "DROP TABLE HRMEDUCEMP",
             "CREATE TABLE HRMEDUCEMP (COMPANYID INT NOT NULL, HRMEDUCID INT NOT NULL, EMPLOYEEID INT NOT NULL, "
             "RANGE INT, CONSTRAINT PK_HRMEDUCEMP PRIMARY KEY (COMPANYID, HRMEDUCID, EMPLOYEEID))",
             "INSERT INTO HRMEDUCEMP VALUES (1, 3, 9, 70), (1, 3, 4, 85), (1, 5, 9, 60)",
             "ALTER TABLE DORVGUARANT ALTER COLUMN ACTID SMALLINT",
             "ALTER TABLE DORVGUARANT ALTER COLUMN DORVSERVICENO NVARCHAR(20)",
             "INSERT INTO DORVGUARANT (COMPANYID, DORVGUARANTID, ACTID, DORVSERVICENO) VALUES (1, 1, 32000, 'A-1')",
         })
        db.execute(statement);

    EXPECT_THAT(upgradeDatabase(db).errors, IsEmpty());
    EXPECT_THAT(rows("SELECT DORVSERVICEID, ITEMNO, DESCRIPTION, DURATION FROM DORVSERREPORT ORDER BY 1, 2"),
                ElementsAre("7|1|Bilanço|20", "7|2|Mizan|30", "8|1|Mizan|10"));
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION FROM DORVSERSOFT"), ElementsAre("1|Yeni rapor"));
    EXPECT_THAT(rows("SELECT HRMEDUCID, ITEMNO, EMPLOYEEID, RANGE FROM HRMEDUCEMP ORDER BY 1, 2"),
                ElementsAre("3|1|4|85", "3|2|9|70", "5|1|9|60"));
    db.execute("INSERT INTO DORVSERREPORT (DORVSERVICEID, ITEMNO, DESCRIPTION) VALUES (7, 3, 'Mizan')");
    db.execute("INSERT INTO HRMEDUCEMP (COMPANYID, HRMEDUCID, ITEMNO, EMPLOYEEID) VALUES (1, 3, 3, 0), (1, 3, 4, 0)");
    db.execute("UPDATE DORVGUARANT SET ACTID = ACTID + 1000, DORVSERVICENO = REPLICATE('9', 30)");
    EXPECT_THAT(rows("SELECT ACTID, LEN(DORVSERVICENO) FROM DORVGUARANT"), ElementsAre("33000|30"));
    EXPECT_EQ(typeOf(*findColumn(*db.tableInfo("DORVSERVICE"), "DORVSERVICENO")), "NVARCHAR(30)");
}

} // namespace
} // namespace kavrel::schema
