#include "schema/tests/schema_test.h"

#include "schema/upgrade/stored_schema.h"
#include "schema/views/lookup_rules.h"

namespace kavrel::schema {
namespace {

/// A view that reads a row once for several lookups, against the same view with each lookup a call of its own.
class LookupViews : public SchemaTest {
protected:
    /// CALLS_<table>: the columns of VE_<table>, each lookup by its function alone.
    QString callsView(const QString& table) {
        QStringList lines;
        for (const ViewColumn& column : columnsWithLookups(*storedTable(db, table)))
            lines << (column.expression.isEmpty() ? "" : column.expression + " AS ") + bracketed(column.name);
        const QString name = "CALLS_" + table;
        db.execute("CREATE VIEW " + name + " AS SELECT " + lines.join(", ") + " FROM " + table);
        return name;
    }

    /// Name, type, size, nullability and the stored column behind it, of each column.
    QStringList described(const QString& view) {
        QStringList columns;
        for (const sql::Column& column : db.select("SELECT * FROM " + view + " WHERE 0 = 1").columns)
            columns << QString("%1 %2(%3,%4)%5 %6.%7")
                           .arg(column.name)
                           .arg(int(column.type))
                           .arg(column.size)
                           .arg(column.scale)
                           .arg(column.nullable ? " NULL" : "")
                           .arg(column.baseTable, column.baseColumn);
        return columns;
    }

    /// The rows of one view that the other lacks, both ways, and their counts.
    void expectSameRows(const QString& table) {
        const QString calls = callsView(table), view = "VE_" + table;
        EXPECT_EQ(described(view), described(calls)) << qPrintable(table);
        EXPECT_THAT(rows("SELECT * FROM " + view + " EXCEPT SELECT * FROM " + calls), IsEmpty()) << qPrintable(table);
        EXPECT_THAT(rows("SELECT * FROM " + calls + " EXCEPT SELECT * FROM " + view), IsEmpty()) << qPrintable(table);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + view), rows("SELECT COUNT(*) FROM " + calls)) << qPrintable(table);
    }

    /// Whether the view reads some row once for several lookups.
    bool readsRowsOnce(const QString& table) {
        return !rows("SELECT 1 FROM sys.sql_modules WHERE object_id = OBJECT_ID('VE_" + table +
                     "') AND definition LIKE '%OUTER APPLY%'")
                    .isEmpty();
    }
};

TEST_F(LookupViews, EveryViewDescribesItsColumnsAsEachLookupAlone) {
    const QStringList tables = rows(R"(
        SELECT t.name FROM sys.sql_modules m JOIN sys.objects v ON v.object_id = m.object_id
        JOIN sys.tables t ON 'VE_' + t.name = v.name WHERE m.definition LIKE '%OUTER APPLY%' ORDER BY t.name)");
    EXPECT_THAT(tables, testing::IsSupersetOf({"ACTRECONCILEITEM", "BPROORDER", "CSRECEIPTTRANSITEM"}));
    for (const QString& table : tables)
        EXPECT_EQ(described("VE_" + table), described(callsView(table))) << qPrintable(table);
}

// A key without a row, a NULL key and a key of another company's row each give NULLs, as the functions do; a key
// with its row gives that row's values.
TEST_F(LookupViews, MissingAndNullKeysGiveNullsAndEveryRowStays) {
    db.execute(R"(
        INSERT INTO CS (COMPANYID, CSID, CSNO, BANKNAME, TOTAL, DUEDATE, DESCRIPTION, SELFENDORSE)
        VALUES (1, 7, 'Ç-1', N'Şişli Bankası', 1250.50, '20260315', N'Müşteri çeki', 1),
               (1, 8, 'Ç-2', 'Ege Bankası', 10, '20260401', NULL, 0), (4, 9, 'X', N'Başka şirket', 1, '20260101', 'x', 0)
        INSERT INTO CSRECEIPTTRANSITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, CSID, TOTAL)
        VALUES (1, 2, 1, 1, 7, 1250.50), (1, 2, 1, 2, 8, 10), (1, 2, 1, 3, 99, 0), (1, 2, 1, 4, NULL, 0),
               (1, 2, 1, 5, 9, 0))");

    ASSERT_TRUE(readsRowsOnce("CSRECEIPTTRANSITEM"));
    EXPECT_THAT(rows("SELECT BANKNAME, CSTOTAL, DUEDATE, CSDESCRIPTION, SELFENDORSE FROM VE_CSRECEIPTTRANSITEM "
                     "ORDER BY ITEMNO"),
                ElementsAre("Şişli Bankası|1250.50|2026-03-15 00:00:00.000|Müşteri çeki|1",
                            "Ege Bankası|10.00|2026-04-01 00:00:00.000|NULL|0", "NULL|NULL|NULL|NULL|NULL",
                            "NULL|NULL|NULL|NULL|NULL", "NULL|NULL|NULL|NULL|NULL"));
    expectSameRows("CSRECEIPTTRANSITEM");
}

// A document's lines read a card once for its three lookups. Each line holds one case: the card of its company, a
// card of the same key in another company only, a key without a card, and none; the cards are a stock and a depot.
TEST_F(LookupViews, LinesReadACardOnceForThreeLookups) {
    db.execute(R"(
        INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE)
        VALUES (1, 7, 'S-1', N'Çelik boru', 1), (4, 8, 'X', N'Başka şirket', 1), (1, 9, 'S-2', NULL, NULL)
        INSERT INTO DEPOT (COMPANYID, DEPOTID, DEPOTNO, DEPOTNAME) VALUES (1, 3, 'D-1', N'Merkez'), (4, 5, 'X', 'x')
        INSERT INTO INVOICEITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, STOCKID, DEPOTID)
        VALUES (1, 2, 1, 1, 7, 3), (1, 2, 1, 2, 8, 5), (1, 2, 1, 3, 99, 99), (1, 2, 1, 4, NULL, NULL),
               (1, 2, 1, 5, 9, 3), (4, 2, 1, 1, 8, 5))");

    ASSERT_TRUE(readsRowsOnce("INVOICEITEM"));
    EXPECT_THAT(rows("SELECT COMPANYID, ITEMNO, STOCKNO, STOCKNAME, DEPOTNO, DEPOTNAME FROM VE_INVOICEITEM "
                     "ORDER BY COMPANYID, ITEMNO"),
                ElementsAre("1|1|S-1|Çelik boru|D-1|Merkez", "1|2|NULL|NULL|NULL|NULL", "1|3|NULL|NULL|NULL|NULL",
                            "1|4|NULL|NULL|NULL|NULL", "1|5|S-2|NULL|D-1|Merkez", "4|1|X|Başka şirket|X|x"));
    expectSameRows("INVOICEITEM");
}

// The data layer and users' statements write through the views into their table.
TEST_F(LookupViews, TheTableIsWrittenThroughTheView) {
    db.execute(R"(
        INSERT INTO CS (COMPANYID, CSID, BANKNAME) VALUES (1, 7, N'Şişli Bankası')
        INSERT INTO VE_CSRECEIPTTRANSITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, CSID)
        VALUES (1, 2, 1, 1, 7), (1, 2, 1, 2, 8)
        UPDATE VE_CSRECEIPTTRANSITEM SET DESCRIPTION = BANKNAME WHERE BANKNAME IS NOT NULL
        DELETE FROM VE_CSRECEIPTTRANSITEM WHERE BANKNAME IS NULL)");
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION FROM CSRECEIPTTRANSITEM"), ElementsAre("1|Şişli Bankası"));
    EXPECT_THAT(rows("SELECT BANKNAME FROM VE_CSRECEIPTTRANSITEM"), ElementsAre("Şişli Bankası"));
}

} // namespace
} // namespace kavrel::schema
