#include "platform/os/error.h"
#include "schema/tables/table_parser.h"
#include "schema/tables/table_script.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace kavrel::schema {
namespace {

TableDefinition parseOne(const QString& text) {
    TableParser parser;
    parser.parse("sample.tables", text);
    return parser.takeTables().at(0);
}

std::string lookupScript(const QString& tableName, const QString& column) {
    const auto& table = *findTable(tableName);
    for (const auto& lookup : table.lookups) {
        if (lookup.column == column)
            return lookupFunctionScript(table, lookup).simplified().toStdString();
    }
    return {};
}

TEST(TableDefinitions, BecomeCreateStatements) {
    const auto table = parseOne(R"(
        columns owner
            COMPANYID  INT
            PASS       SECRET

        # A comment.
        table SAMPLE 10 T "Örnek"
            ID         INT IDENTITY
            use owner
            TOTAL      DECIMAL(18,2) DEFAULT 0
            KDV9..KDV11  BIT
            NOTE       NVARCHAR(MAX) NOT NULL DEFAULT 'a b'
            NEXTID     INT AS ID + 1
            key COMPANYID, ID fill 40
            unique index IX_SAMPLE_1 on TOTAL, ID include KDV10
            index IX_SAMPLE on PASS)");

    EXPECT_EQ(tableScript(table).toStdString(), R"(CREATE TABLE SAMPLE (
    [ID] INT IDENTITY (1, 1) NOT NULL,
    [COMPANYID] INT NOT NULL,
    [PASS] NVARCHAR(512),
    [TOTAL] DECIMAL(18,2) DEFAULT 0,
    [KDV9] BIT,
    [KDV10] BIT,
    [KDV11] BIT,
    [NOTE] NVARCHAR(MAX) NOT NULL DEFAULT 'a b',
    [NEXTID] AS (ID + 1) PERSISTED,
    CONSTRAINT PK_SAMPLE PRIMARY KEY CLUSTERED ([COMPANYID], [ID]) WITH (FILLFACTOR = 40)
)
CREATE UNIQUE INDEX IX_SAMPLE_1 ON SAMPLE ([TOTAL], [ID]) INCLUDE ([KDV10])
CREATE INDEX IX_SAMPLE ON SAMPLE ([PASS]))");
}

TEST(TableDefinitions, MistakesAreReportedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"ID FLOAT", "the column ID is declared twice"},
        {"NAME NVARCHAR", "NVARCHAR needs a size"},
        {"NAME STRING", "unknown type STRING"},
        {"TOTAL DECIMAL(18)", "DECIMAL needs a scale"},
        {"NAME INT NOTNULL", "expected NAME TYPE [NOT NULL] [IDENTITY] [DEFAULT literal], or NAME TYPE AS expression"},
        {"NAME INT NOT NULL AS ID + 1",
         "expected NAME TYPE [NOT NULL] [IDENTITY] [DEFAULT literal], or NAME TYPE AS expression"},
        {"A1..B5 INT", "expected a run such as PLU1..PLU32"},
        {"use nothing", "unknown column set nothing"},
        {"key ID, NAME", "SAMPLE has no column NAME"},
        {"key ID fill 5", "the fill of SAMPLE is not a percentage from 10 to 100"},
        {"index IX on ID include NAME", "SAMPLE has no column NAME"},
        {"lookup NAME by ID", "SAMPLE has no column NAME"},
        {"table OTHER 10 T \"\"", "OTHER repeats the name or number of SAMPLE 10"},
    };
    for (const auto& [line, message] : cases) {
        try {
            parseOne(QString("table SAMPLE 10 T \"\"\nID INT\n") + line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), std::string("sample.tables:3: ") + message);
        }
    }
    EXPECT_THROW(parseOne("table SAMPLE 10 T \"\"\nID INT\nNEXT INT AS ID + 1\nkey NEXT"), Error);
}

TEST(TableRegistry, ListsTheGroupsInTheirOrder) {
    const auto* stock = findTable("stock");
    ASSERT_NE(stock, nullptr);
    EXPECT_LT(findTable("INVOICE"), stock);
    EXPECT_LT(findTable("FIMPORT"), findTable("CS"));
    EXPECT_LT(findTable("COMPANY"), findTable("MUNIT"));
    EXPECT_EQ(findTable("NOSUCHTABLE"), nullptr);
    EXPECT_EQ(moduleOfTable(stock->number).name, "STOK");
    EXPECT_EQ(moduleOfTable(1500).id, 0);
}

TEST(TableRegistry, EveryTableHasAModuleAndNamesOfItsOwn) {
    constexpr int LongestServerName = 63;
    std::set<QString> names;
    const auto claim = [&](const QString& name) {
        EXPECT_TRUE(names.insert(name).second) << name.toStdString();
        EXPECT_LE(name.size(), LongestServerName) << name.toStdString();
    };
    for (const auto& table : allTables()) {
        EXPECT_NE(moduleOfTable(table.number).id, 0) << table.name.toStdString();
        EXPECT_FALSE(table.columns.empty()) << table.name.toStdString();
        claim(table.name);
        for (const auto& index : table.indexes)
            claim(index.name);
        for (const auto& lookup : table.lookups)
            claim(lookupFunctionName(table, lookup));
    }
}

/// Whether a column of `copy`'s type takes every value of `source`'s without cutting or rounding it.
bool holds(const ColumnDefinition& copy, const ColumnDefinition& source) {
    static const QStringList texts{"CHAR", "VARCHAR", "TEXT", "NCHAR", "NVARCHAR", "NTEXT"};
    static const QStringList ranked[] = {
        {"TINYINT", "SMALLINT", "INT", "BIGINT"}, {"SMALLDATETIME", "DATETIME"}, {"REAL", "FLOAT"}};
    const auto length = [](const ColumnDefinition& column) {
        return column.size == ColumnDefinition::Max || column.typeName.endsWith("TEXT") ? INT_MAX : column.size;
    };
    if (texts.contains(source.typeName))
        return texts.contains(copy.typeName) && (copy.typeName.startsWith('N') || !source.typeName.startsWith('N')) &&
               length(copy) >= length(source);
    if (source.typeName == "DECIMAL" || source.typeName == "NUMERIC")
        return copy.typeName == source.typeName && copy.scale >= source.scale &&
               copy.size - copy.scale >= source.size - source.scale;
    for (const QStringList& family : ranked)
        if (family.contains(source.typeName))
            return family.indexOf(copy.typeName) >= family.indexOf(source.typeName);
    return copy.type() == source.type();
}

TEST(TableRegistry, ATableOfCopiesHoldsEveryColumnOfTheRowsItCopies) {
    // Deleted, archived and logged rows, beside the table whose rows they keep.
    const std::pair<const char*, const char*> copies[] = {
        {"DACCRECEIPT", "ACCRECEIPT"},
        {"DACCRECEIPTITEM", "ACCRECEIPTITEM"},
        {"DORDERSITEM", "ORDERSITEM"},
        {"STOCKSCALESTMP", "STOCKSCALES"},
        {"LOGUPSYSPARAM", "UPSYSPARAM"},
        {"STOCKPRICELOG", "STOCKPRICE"},
        {"KVAMLOTSHISTORY", "KVAMLOTS"},
        {"LINESTOPSTATUSHISTORYLOGS", "LINESTOPSTATUSHISTORY"},
        {"ACCRECEIPTDUPLICATE", "ACCRECEIPTITEM"},
        {"ACCRECEIPTITEMTRANS", "ACCRECEIPTITEM"},
    };
    std::set<QString> listed;
    for (const auto& [copyName, sourceName] : copies) {
        listed.insert(copyName);
        const TableDefinition* copy = findTable(copyName);
        const TableDefinition* source = findTable(sourceName);
        ASSERT_TRUE(copy && source) << copyName;
        for (const ColumnDefinition& column : source->columns)
            if (const ColumnDefinition* kept = copy->column(column.name); kept && column.formula.isEmpty())
                EXPECT_TRUE(holds(*kept, column)) << copyName << "." << column.name.toStdString() << " "
                                                  << kept->type().toStdString() << " < " << column.type().toStdString();
    }
    for (const TableDefinition& table : allTables())
        if (table.description.contains("Silinen"))
            EXPECT_TRUE(listed.contains(table.name)) << table.name.toStdString() << " keeps deleted rows";

    const ColumnDefinition shortText{.name = "A", .typeName = "NVARCHAR", .size = 30};
    const ColumnDefinition longText{.name = "A", .typeName = "NVARCHAR", .size = 31};
    const ColumnDefinition anyText{.name = "A", .typeName = "NVARCHAR", .size = ColumnDefinition::Max};
    const ColumnDefinition minutes{.name = "A", .typeName = "SMALLDATETIME"};
    const ColumnDefinition moments{.name = "A", .typeName = "DATETIME"};
    EXPECT_FALSE(holds(shortText, longText));
    EXPECT_TRUE(holds(anyText, longText));
    EXPECT_FALSE(holds(minutes, moments));
    EXPECT_TRUE(holds(moments, minutes));
}

TEST(LookupFunctions, SelectByCompanyPeriodAndKey) {
    EXPECT_EQ(
        lookupScript("ORDERSITEM", "DQUANTITY"),
        "CREATE FUNCTION GETORDERSITEMDQUANTITY (@COMPANYID INT, @CPERIODID INT, @RECEIPTID INT, @ITEMNO SMALLINT) "
        "RETURNS FLOAT AS BEGIN DECLARE @SONUC FLOAT SELECT @SONUC = DQUANTITY FROM ORDERSITEM "
        "WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID AND RECEIPTID = @RECEIPTID AND ITEMNO = @ITEMNO "
        "RETURN @SONUC END");

    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"ACC", "ACCNO", "(@COMPANYID INT, @ACCID INT) RETURNS NVARCHAR(50)"},
        {"TRANSROOT", "DESCRIPTION", "WHERE ROOT = @ROOT RETURN"},
        {"ACT", "ACTTYPE", "NVARCHAR(30) SELECT @SONUC = dbo.GETTYPEVALUE(ACTTYPE) FROM ACT"},
        {"PTHREADCARD", "PHYSICAL", "'VE_PTHREADCARD' AND ROOTFIELD = 'PHYSICAL' AND CODE = PTHREADCARD.PHYSICAL)"},
    };
    for (const auto& [table, column, expected] : cases)
        EXPECT_NE(lookupScript(table, column).find(expected), std::string::npos) << lookupScript(table, column);
}

} // namespace
} // namespace kavrel::schema
