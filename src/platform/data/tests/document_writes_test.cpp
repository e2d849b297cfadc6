#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/data/query.h"
#include "tests/support/database/test_database.h"

namespace kavrel {
namespace {

class DocumentWrites : public testing::Test {
protected:
    DocumentWrites() {
        db().open(database.address());
        guardDocumentWrites(true);
        const DocumentWriting stored;
        db().execute(R"(
            CREATE TABLE INVOICE (RECEIPTID INT PRIMARY KEY, STATUS SMALLINT)
            CREATE TABLE INVOICEITEM (RECEIPTID INT, ITEMNO INT, PRIMARY KEY (RECEIPTID, ITEMNO))
            CREATE TABLE ORDERS (RECEIPTID INT PRIMARY KEY, STATUS SMALLINT)
            CREATE TABLE SALESOFFERITEM (RECEIPTID INT, ITEMNO INT, PRIMARY KEY (RECEIPTID, ITEMNO))
            CREATE TABLE INVOICETRANS (RECEIPTID INT, ITEMNO INT)
            CREATE TABLE CASHRECEIPT (RECEIPTID INT PRIMARY KEY, STATUS SMALLINT)
            CREATE VIEW VE_INVOICE AS SELECT * FROM INVOICE
            INSERT INTO INVOICE VALUES (1, 0)
            INSERT INTO ORDERS VALUES (1, 0)
            INSERT INTO CASHRECEIPT VALUES (1, 0))");
    }
    ~DocumentWrites() override { db().close(); }

    static QString stored() {
        QStringList cells;
        for (const QString table : {"INVOICE", "INVOICEITEM", "ORDERS", "SALESOFFERITEM", "CASHRECEIPT"})
            for (const Values& row : db().select("SELECT * FROM " + table).rows) {
                QStringList values;
                for (const Value& value : row)
                    values << value.toString();
                cells << table + ":" + values.join(',');
            }
        return cells.join(' ');
    }

    TestDatabase database;
};

struct Write {
    const char* name;
    std::function<void()> write;
};

const std::vector<Write> writes{
    {"an UPDATE", [] { db().execute("UPDATE INVOICE SET STATUS = 1 WHERE RECEIPTID = 1"); }},
    {"an UPDATE through a view", [] { db().execute("UPDATE dbo.VE_INVOICE SET STATUS = 1"); }},
    {"an insert of rows",
     [] {
         db().insertRows("INVOICEITEM", {"RECEIPTID", "ITEMNO"}, {{1, 1}, {1, 2}});
     }},
    {"an Edit and Post of a stored header",
     [] {
         TupQuery header("SELECT * FROM ORDERS WHERE RECEIPTID = 1");
         header.Edit();
         header["STATUS"] = 2;
         header.Post();
     }},
    {"a held insert of another kind's lines",
     [] {
         Transaction transaction(db());
         db().writeAtOnce({.text = "INSERT INTO SALESOFFERITEM VALUES (1, 1)"});
         db().execute("SELECT 1");
         transaction.commit();
     }},
    {"an UPDATE of a slip", [] { db().execute("UPDATE CASHRECEIPT SET STATUS = 1"); }},
    {"a DELETE in a transaction",
     [] {
         Transaction transaction(db());
         db().execute("DELETE FROM [ORDERS]");
         transaction.commit();
     }},
};

TEST_F(DocumentWrites, RaiseOutsideTheSaveAndGoInsideIt) {
    const QString before = stored();
    for (const Write& each : writes) {
        SCOPED_TRACE(each.name);
        EXPECT_THROW(each.write(), WriteOutsideDocumentSave);
        EXPECT_EQ(stored(), before);
    }
    {
        const DocumentWriting writing;
        for (const Write& each : writes) {
            SCOPED_TRACE(each.name);
            EXPECT_NO_THROW(each.write());
        }
    }
    EXPECT_EQ(stored(), "INVOICE:1,1 INVOICEITEM:1,1 INVOICEITEM:1,2 SALESOFFERITEM:1,1 CASHRECEIPT:1,1");
}

TEST_F(DocumentWrites, OtherTablesAreFree) {
    db().execute("INSERT INTO INVOICETRANS VALUES (1, 1) UPDATE INVOICETRANS SET ITEMNO = 2");
    db().execute("CREATE TABLE #LINES (ITEMNO INT) INSERT INTO #LINES VALUES (1)");
    EXPECT_EQ(db().scalar("SELECT ITEMNO FROM INVOICETRANS").toInt(), 2);
    EXPECT_FALSE(isDocumentTable("INVOICETRANS"));
    EXPECT_TRUE(isDocumentTable("dbo.[STOCKRECEIPTITEM]"));
    EXPECT_TRUE(isDocumentTable("[fixturereceiptitem]"));
    // A production receipt's lines have a name of their own.
    EXPECT_TRUE(isDocumentTable("dbo.PRECEIPTOM"));
    EXPECT_EQ(documentLinesTableOf("dbo.preceiptot"), "PRECEIPTOM");
    EXPECT_EQ(documentLinesTableOf("PPACKAGE"), "PPACKAGEITEM");
}

// A maintenance writes the documents' tables that it names, in its caller's transaction and with the company's books
// locked, and no other: outside it, and once it is done, every write raises again.
TEST_F(DocumentWrites, AMaintenanceWritesTheTablesThatItNamesInItsCallersTransaction) {
    const auto booksTaken = [this] {
        sql::Connection other(database.address());
        sql::Transaction theirs(other);
        return other.scalar(
                   "DECLARE @r INT EXEC @r = sp_getapplock '7/BOOKS', 'Exclusive', @LockTimeout = 0 SELECT @r") !=
               Value(0);
    };
    const QString before = stored();
    EXPECT_THROW(maintainDocuments({.tables = {"INVOICE"}}, [] { db().execute("UPDATE INVOICE SET STATUS = 1"); }),
                 Error);
    EXPECT_EQ(stored(), before);

    Transaction transaction(db());
    maintainDocuments({.tables = {"dbo.INVOICE", "[ORDERS]"}, .company = 7}, [&] {
        db().execute("UPDATE dbo.VE_INVOICE SET STATUS = 5");
        db().writeBeforeNextStatement([] { return sql::HeldWrite{.text = "DELETE FROM ORDERS"}; });
        EXPECT_THROW(db().execute("UPDATE CASHRECEIPT SET STATUS = 5"), WriteOutsideDocumentSave);
        EXPECT_THROW(db().insertRows("INVOICEITEM", {"RECEIPTID", "ITEMNO"}, {{1, 1}}), WriteOutsideDocumentSave);
        // A maintenance inside it adds its own tables.
        maintainDocuments({.tables = {"CASHRECEIPT"}}, [] { db().execute("UPDATE CASHRECEIPT SET STATUS = 6"); });
    });
    EXPECT_TRUE(booksTaken());
    EXPECT_THROW(db().execute("UPDATE INVOICE SET STATUS = 7"), WriteOutsideDocumentSave);
    transaction.commit();
    EXPECT_FALSE(booksTaken());
    const QString maintained = stored();
    EXPECT_EQ(maintained, "INVOICE:1,5 CASHRECEIPT:1,6");
    for (const Write& each : writes) {
        SCOPED_TRACE(each.name);
        EXPECT_THROW(each.write(), WriteOutsideDocumentSave);
    }
    EXPECT_EQ(stored(), maintained);
}

// A write held back goes under the check of the moment that it was handed over, not of the moment that it is due.
TEST_F(DocumentWrites, AHeldWriteKeepsTheCheckItWasHandedOverUnder) {
    {
        Transaction transaction(db());
        {
            const DocumentWriting writing;
            db().writeBeforeNextStatement([] { return sql::HeldWrite{.text = "UPDATE INVOICE SET STATUS = 3"}; });
        }
        db().execute("SELECT 1");
        transaction.commit();
    }
    EXPECT_EQ(stored(), "INVOICE:1,3 ORDERS:1,0 CASHRECEIPT:1,0");

    Transaction transaction(db());
    db().writeBeforeNextStatement([] { return sql::HeldWrite{.text = "UPDATE ORDERS SET STATUS = 3"}; });
    const DocumentWriting writing;
    EXPECT_THROW(db().execute("SELECT 1"), WriteOutsideDocumentSave);
    // The refused write is dropped: the transaction goes on without it.
    db().execute("UPDATE INVOICE SET STATUS = 4");
    transaction.commit();
    EXPECT_EQ(stored(), "INVOICE:1,4 ORDERS:1,0 CASHRECEIPT:1,0");
}

} // namespace
} // namespace kavrel
