#include "platform/sql/server/link.h"
#include "platform/sql/tests/server_fixture.h"

namespace kavrel::sql {
namespace {

using Definitions = ServerFixture;

TEST_F(Definitions, ColumnsAndConstraints) {
    play({
        {"CREATE TABLE P (ID INT, CONSTRAINT [PK_P] PRIMARY KEY CLUSTERED (ID) ON [PRIMARY],) ON [PRIMARY] "
         "CREATE TABLE C (ID INT PRIMARY KEY, P INT CONSTRAINT FK REFERENCES P ON DELETE CASCADE, "
         "Q FLOAT CONSTRAINT POSITIVE CHECK (Q > 0) DEFAULT 2, TWICE AS Q * 2, CODE VARCHAR(3) UNIQUE) "
         "INSERT P VALUES (1) INSERT C (ID, P) VALUES (1, 1) SELECT * FROM C",
         "1|1|2|4|NULL"},
        {"INSERT C (ID, P, CODE) VALUES (2, 9, 'a')", "ERROR 547"},
        {"INSERT C (ID, Q, CODE) VALUES (2, -1, 'a')", "ERROR 547"},
        {"INSERT C (ID) VALUES (2)", "ERROR 2627"},
        {"INSERT C (CODE) VALUES ('a')", "ERROR 515"},
        {"ALTER TABLE C NOCHECK CONSTRAINT ALL INSERT C (ID, P, Q, CODE) VALUES (2, 9, -1, '12') "
         "ALTER TABLE C CHECK CONSTRAINT ALL"},
        {"INSERT C (ID, Q, CODE) VALUES (3, -1, 'b')", "ERROR 547"},
        {"ALTER TABLE C DROP CONSTRAINT POSITIVE ALTER TABLE C ADD A INT DEFAULT 5, B INT NOT NULL DEFAULT 6"},
        {"SELECT A, B FROM C WHERE ID = 1", "NULL|6"},
        {"ALTER TABLE C ALTER COLUMN CODE VARCHAR(1)", "ERROR 8152"},
        {"ALTER TABLE C ALTER COLUMN CODE INT SELECT CODE + 1 FROM C WHERE ID = 2", "13"},
        {"ALTER TABLE C DROP COLUMN A", "ERROR 5074"},
        {"EXEC sp_rename 'C.B', 'LIMIT', 'COLUMN' DELETE P SELECT ID, LIMIT FROM C", "2|6"},
        {"DROP TABLE P", "ERROR 3726"},
        {"CREATE TABLE c (A INT)", "ERROR 2714"},
        {"DROP TABLE C, P SELECT COUNT(*) FROM sysobjects", "0"},
        {"DROP TABLE C", "ERROR 3701"},
        {"CREATE TABLE HALF (A INT, PRIMARY KEY (B))", "ERROR 1911"},
        {"BEGIN TRAN CREATE TABLE GONE (A INT) SELECT * FROM GONE ROLLBACK SELECT * FROM GONE", "ERROR 208"},
    });
}

TEST_F(Definitions, Identity) {
    play({
        {"CREATE TABLE T (ID INT IDENTITY(10, 5) PRIMARY KEY, A INT) INSERT T VALUES (1), (2) "
         "SELECT SCOPE_IDENTITY(), @@IDENTITY, IDENT_CURRENT('T')",
         "15|15|15"},
        {"INSERT T (ID, A) VALUES (99, 3)", "ERROR 544"},
        {"SET IDENTITY_INSERT T ON INSERT T (ID, A) VALUES (99, 3) SET IDENTITY_INSERT T OFF INSERT T VALUES (4) "
         "SELECT MAX(ID) FROM T",
         "104"},
        {"SELECT * INTO COPY FROM T INSERT COPY VALUES (5) SELECT MAX(ID) FROM COPY", "105"},
        {"DELETE T DBCC CHECKIDENT (T, RESEED, 0) INSERT T VALUES (1) SELECT ID FROM T", "5"},
        {"DECLARE @t TABLE (N INT IDENTITY, A INT) INSERT T OUTPUT inserted.A INTO @t (A) VALUES (7), (8) "
         "SELECT SCOPE_IDENTITY() UPDATE @t SET A = 0 WHERE N = 1 SELECT A FROM @t",
         "15 / 0 / 8"},
        {"TRUNCATE TABLE T INSERT T DEFAULT VALUES SELECT ID FROM T", "10"},
    });
}

TEST_F(Definitions, IndexNamesBelongToTheirTable) {
    play({
        {"CREATE TABLE A (X INT, Y NVARCHAR(9)) CREATE TABLE B (X INT) CREATE INDEX IX ON B (X) "
         "CREATE UNIQUE INDEX IX ON A (Y DESC) INCLUDE (X) WHERE X > 0 INSERT A VALUES (0, 'a'), (1, 'a')"},
        {"INSERT A VALUES (2, 'A ')", "ERROR 2601"},
        {"CREATE INDEX IX ON A (X)", "ERROR 1913"},
        {"CREATE UNIQUE INDEX ALLROWS ON A (Y)", "ERROR 1505"},
        {"SELECT i.is_unique, i.filter_definition, COL_NAME(c.object_id, c.column_id), c.is_descending_key, "
         "c.is_included_column FROM sys.indexes i JOIN sys.index_columns c ON c.object_id = i.object_id AND "
         "c.index_id = i.index_id WHERE i.object_id = OBJECT_ID('A') ORDER BY c.index_column_id",
         "1|X > 0|Y|1|0 / 1|X > 0|X|0|1"},
        {"EXEC sp_rename 'A.IX', 'NEW', 'INDEX' DROP INDEX A.[NEW] INSERT A VALUES (2, 'a') DBCC DBREINDEX ('B', IX, 70) "
         "SELECT name, OBJECT_NAME(id) FROM sysindexes",
         "IX|B"},
    });
}

// A clustered key is the table's rows, so its fill factor is the table's: inserts leave the rest of each page free,
// and a row changed in a column of no index gets its new version on its own page, without new index entries.
TEST_F(Definitions, AClusteredKeysFillFactorLeavesRoomOnTheTablesPages) {
    play({
        {"CREATE TABLE ROOMY (ID INT, COST FLOAT, CONSTRAINT PK_ROOMY PRIMARY KEY CLUSTERED (ID) WITH (FILLFACTOR = 50)) "
         "CREATE TABLE FULLY (ID INT PRIMARY KEY, COST FLOAT) CREATE TABLE LATER (ID INT NOT NULL, COST FLOAT) "
         "ALTER TABLE LATER ADD CONSTRAINT PK_LATER PRIMARY KEY (ID) WITH (PAD_INDEX = OFF, FILLFACTOR = 45) "
         "CREATE TABLE ASIDE (ID INT, CONSTRAINT PK_ASIDE PRIMARY KEY NONCLUSTERED (ID) WITH FILLFACTOR = 60)"},
        {"SELECT OBJECT_NAME(object_id), fill_factor FROM sys.indexes WHERE name LIKE 'PK[_]%' ORDER BY 1",
         "ASIDE|0 / FULLY|0 / LATER|45 / ROOMY|50"},
    });
    Link link(database.address());
    const auto rowsMovedByAnUpdate = [&](const QString& table) {
        const QString name = "dbo.\"" + table + '"';
        link.script("INSERT INTO " + name + " SELECT g, 0 FROM generate_series(1, 1000) g");
        link.script("CREATE TEMP TABLE BEFORE_" + table + " AS SELECT \"ID\", (ctid::text::point)[0] AS page FROM " +
                    name);
        link.script("UPDATE " + name + " SET \"COST\" = 1");
        return link
            .read(("SELECT count(*) FROM " + name + " T JOIN BEFORE_" + table +
                   " B USING (\"ID\") WHERE (T.ctid::text::point)[0] <> B.page")
                      .toUtf8())
            .text(0);
    };
    EXPECT_EQ(rowsMovedByAnUpdate("ROOMY"), "0");
    EXPECT_EQ(rowsMovedByAnUpdate("LATER"), "0");
    EXPECT_NE(rowsMovedByAnUpdate("FULLY"), "0");
}

// The server keeps a statement's changed rows for each trigger that a table has, so one that is switched off is not
// there at all until it is switched on again; a rollback gives it back.
TEST_F(Definitions, ATriggerSwitchedOffIsNotOnTheServer) {
    play({{"CREATE TABLE CARD (ID INT PRIMARY KEY) CREATE TABLE EDITS (ID INT) INSERT CARD VALUES (1) "
           "CREATE TRIGGER COUNTED ON CARD AFTER UPDATE AS INSERT EDITS SELECT ID FROM inserted"}});
    Link server(database.address());
    const auto serverTriggers = [&] {
        return server.read("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'dbo.\"CARD\"'::regclass").text(0);
    };
    EXPECT_EQ(serverTriggers(), "1");
    play({{"BEGIN TRAN; DISABLE TRIGGER COUNTED ON CARD UPDATE CARD SET ID = 1 ROLLBACK"}});
    EXPECT_EQ(serverTriggers(), "1");
    play({{"DISABLE TRIGGER COUNTED ON CARD UPDATE CARD SET ID = 1 SELECT COUNT(*) FROM EDITS", "0"}});
    EXPECT_EQ(serverTriggers(), "0");
    play({{"ENABLE TRIGGER COUNTED ON CARD UPDATE CARD SET ID = 1 SELECT COUNT(*) FROM EDITS", "1"}});
    EXPECT_EQ(serverTriggers(), "1");
}

TEST_F(Definitions, TheCatalogueShowsDeclaredTypes) {
    play({
        {"CREATE TABLE Card (ID INT IDENTITY, NAME NVARCHAR(30) NOT NULL DEFAULT 'x', TOTAL DECIMAL(18,2), NOTE NTEXT, "
         "CONSTRAINT PK_CARD PRIMARY KEY (ID))"},
        {"SELECT a.name, b.name, a.length, a.colstat FROM syscolumns a, systypes b WHERE a.xusertype = b.xusertype "
         "AND a.id = OBJECT_ID(N'[dbo].[CARD]') ORDER BY a.colid",
         "ID|int|4|1 / NAME|nvarchar|60|0 / TOTAL|decimal|9|0 / NOTE|ntext|16|0"},
        {"CREATE TABLE PAGE (ID INT PRIMARY KEY, BODY XML) INSERT PAGE VALUES (1, N'<a>ş</a>') "
         "SELECT b.name, a.length, CAST(BODY AS NVARCHAR(20)) FROM PAGE, syscolumns a, systypes b "
         "WHERE a.xusertype = b.xusertype AND a.id = OBJECT_ID('PAGE') AND a.name = 'BODY' DROP TABLE PAGE",
         "xml|-1|<a>ş</a>"},
        {"SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_SCALE, IS_NULLABLE, COLUMN_DEFAULT FROM "
         "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'card' AND ORDINAL_POSITION IN (2, 3) ORDER BY COLUMN_NAME",
         "nvarchar|30|NULL|NO|('x') / decimal|NULL|2|YES|NULL"},
        {"SELECT name FROM dbo.sysobjects WHERE xtype = 'U ' AND OBJECTPROPERTY(id, N'IsUserTable') = 1", "Card"},
        {"SELECT DISTINCT x.name, CONVERT(BIT, (x.status & 0x800) / 0x800) FROM sysobjects o, sysindexes x, syscolumns c, "
         "sysindexkeys xk WHERE o.type IN ('U') AND x.id = o.id AND o.id = c.id AND o.id = xk.id AND x.indid = xk.indid "
         "AND c.colid = xk.colid AND xk.keyno <= x.keycnt AND permissions(o.id, c.name) <> 0 AND (x.status & 32) = 0",
         "PK_CARD|1"},
        {"SELECT COL_LENGTH('Card', 'name'), COLUMNPROPERTY(OBJECT_ID('Card'), 'ID', 'IsIdentity'), OBJECT_ID('Card', 'V')",
         "60|1|NULL"},
        {"SELECT COUNT(*) FROM master.dbo.sysprocesses a, sysdatabases b WHERE a.dbid = b.dbid AND b.name = DB_NAME() "
         "AND a.spid = @@SPID",
         "1"},
        {"SELECT SERVERPROPERTY('Collation'), IIF(SERVERPROPERTY('servername') = @@SERVERNAME, 1, 0), "
         "IIF(SERVERPROPERTY('ProductVersion') LIKE SERVERPROPERTY('ProductMajorVersion') + '.%', 1, 0), "
         "SERVERPROPERTY('InstanceName'), SERVERPROPERTY('Nonsense'), SERVERPROPERTY('IsSingleUser') + 1",
         "Turkish_CI_AS|1|1|NULL|NULL|1"},
    });
    const Result indexes = db.select("exec sp_indexes_rowset :QDA, NULL, NULL", "CARD");
    ASSERT_EQ(indexes.rows.size(), 1);
    EXPECT_EQ(indexes.rows[0][indexes.indexOf("COLUMN_NAME")], "ID");
    EXPECT_EQ(indexes.rows[0][indexes.indexOf("PRIMARY_KEY")], true);
}

TEST_F(Definitions, ViewsAndFunctionsBindLate) {
    play({
        {"CREATE FUNCTION NAMEOF(@ID INT) RETURNS NVARCHAR(9) AS BEGIN DECLARE @S NVARCHAR(9) "
         "SELECT @S = NAME FROM T WHERE ID = @ID RETURN @S END"},
        {"SELECT dbo.NAMEOF(1)", "ERROR 208"},
        {"CREATE TABLE T (ID INT PRIMARY KEY, NAME INT) INSERT T VALUES (1, 42)"},
        {"CREATE VIEW VE_T AS SELECT ID, dbo.NAMEOF(ID) SHOWN, NAME FROM T"},
        {"CREATE VIEW VT_T AS SELECT SHOWN FROM VE_T"},
        {"CREATE FUNCTION ALLSHOWN(@LIKE VARCHAR(9)) RETURNS TABLE AS RETURN SELECT * FROM VT_T WHERE SHOWN LIKE @LIKE"},
        {"SELECT * FROM ALLSHOWN('4%')", "42"},
        {"EXEC sp_rename 'T', 'XTempBackup'"},
        {"SELECT * FROM VT_T", "ERROR 208"},
        {"CREATE TABLE T (ID INT PRIMARY KEY, NAME VARCHAR(9)) INSERT T SELECT ID, NAME + 1 FROM XTempBackup "
         "DROP TABLE XTempBackup UPDATE VE_T SET NAME = NAME + 'x' SELECT * FROM ALLSHOWN('4%')",
         "43x"},
        {"ALTER FUNCTION NAMEOF(@KEY BIGINT) RETURNS INT AS BEGIN RETURN @KEY + 6 END"},
        {"SELECT SHOWN + 1 FROM ALLSHOWN('7')", "8"},
        {"ALTER VIEW VE_T AS SELECT 'other' SHOWN"},
        {"SELECT * FROM ALLSHOWN('%') SELECT TYPE_NAME(user_type_id) FROM sys.columns WHERE object_id = OBJECT_ID('VT_T')",
         "other / varchar"},
        {"ALTER VIEW VE_T AS SELECT * FROM VT_T", "ERROR 4429"},
        {"CREATE VIEW BAD AS SELECT * FROM NOWHERE", "ERROR 208"},
        {"CREATE FUNCTION BAD() RETURNS INT AS BEGIN RETURN (SELECT NOTHING FROM T) END", "ERROR 207"},
        {"SELECT text FROM syscomments WHERE id = OBJECT_ID('VE_T')", "ALTER VIEW VE_T AS SELECT 'other' SHOWN"},
    });
}

TEST_F(Definitions, FunctionsWithLoopsCursorsAndTableVariables) {
    play({
        {"CREATE TABLE TREE (ID INT PRIMARY KEY, PARENT INT) INSERT TREE VALUES (1, 0), (2, 1), (3, 1), (4, 2)"},
        {"CREATE FUNCTION SPLIT(@S VARCHAR(MAX)) RETURNS @T TABLE (N INT IDENTITY, ID INT NOT NULL) AS BEGIN SET @S += ',' "
         "WHILE CHARINDEX(',', @S) > 0 BEGIN INSERT @T VALUES (LEFT(@S, CHARINDEX(',', @S) - 1)) "
         "SET @S = STUFF(@S, 1, CHARINDEX(',', @S), '') END RETURN END"},
        {"SELECT * FROM SPLIT('5,7') a JOIN SPLIT('7,8') b ON a.ID = b.ID", "2|7|1|7"},
        {"CREATE FUNCTION BELOW(@ID INT) RETURNS @T TABLE (ID INT PRIMARY KEY) AS BEGIN DECLARE @C INT "
         "DECLARE K CURSOR FOR SELECT ID FROM TREE WHERE PARENT = @ID OPEN K FETCH NEXT FROM K INTO @C "
         "WHILE @@FETCH_STATUS = 0 BEGIN INSERT @T VALUES (@C) INSERT @T SELECT ID FROM dbo.BELOW(@C) "
         "FETCH NEXT FROM K INTO @C END RETURN END"},
        {"SELECT * FROM BELOW(1)", "2 / 3 / 4"},
        {"CREATE FUNCTION LIST(@ID INT, @GLUE CHAR(1) = '+') RETURNS VARCHAR(5) AS BEGIN DECLARE @S VARCHAR(50) "
         "SELECT @S = COALESCE(@S + @GLUE, '') + CAST(ID AS VARCHAR) FROM dbo.BELOW(@ID) ORDER BY ID "
         "IF @@ROWCOUNT = 0 RETURN 'none' RETURN @S END"},
        {"SELECT dbo.LIST(ID - 1, DEFAULT) FROM TREE", "1+2+3 / 2+3+4 / 4 / none"},
        {"CREATE FUNCTION FACTORIAL(@N INT) RETURNS BIGINT AS BEGIN IF @N < 2 RETURN 1 RETURN @N * dbo.FACTORIAL(@N - 1) END"},
        {"SELECT dbo.FACTORIAL(20)", "2432902008176640000"},
        {"CREATE FUNCTION FIRST_CHILD(@ID INT) RETURNS INT AS BEGIN DECLARE @C INT, @V CURSOR, @W CURSOR "
         "DECLARE K CURSOR FOR SELECT ID FROM TREE WHERE PARENT = @ID ORDER BY ID SET @V = K SET @W = @V OPEN @W "
         "FETCH @V INTO @C CLOSE K RETURN @C END"},
        {"SELECT dbo.FIRST_CHILD(1)", "2"},
        {"CREATE FUNCTION WRITES() RETURNS INT AS BEGIN DELETE TREE RETURN 1 END", "ERROR 443"},
        {"CREATE FUNCTION SAME(@T INT) RETURNS @t TABLE (ID INT) AS BEGIN RETURN END", "ERROR 134"},
        {"CREATE FUNCTION SAME() RETURNS @t TABLE (ID INT) AS BEGIN IF 1 = 1 BEGIN DECLARE @T INT END RETURN END",
         "ERROR 134"},
        {"CREATE FUNCTION SAME(@a INT) RETURNS INT AS BEGIN DECLARE @b INT, @A INT RETURN 1 END", "ERROR 134"},
        {"SELECT OBJECT_ID('SAME')", "NULL"},
    });
}

TEST_F(Definitions, Triggers) {
    play({
        {"CREATE TABLE CARD (ID INT PRIMARY KEY, TOTAL INT, EDITS INT) CREATE TABLE MOVE (CARD INT, AMOUNT INT) "
         "INSERT CARD VALUES (1, 0, 0), (2, 0, 0)"},
        {"CREATE TRIGGER BALANCE ON MOVE AFTER INSERT, UPDATE, DELETE AS SET NOCOUNT ON "
         "UPDATE C SET TOTAL = TOTAL + D.AMOUNT FROM CARD C JOIN (SELECT CARD, SUM(AMOUNT) AMOUNT FROM "
         "(SELECT * FROM inserted UNION ALL SELECT CARD, -AMOUNT FROM deleted) X GROUP BY CARD) D ON D.CARD = C.ID"},
        {"CREATE TRIGGER STAMP ON CARD FOR UPDATE AS BEGIN IF EXISTS (SELECT * FROM inserted WHERE TOTAL > 99) BEGIN "
         "RAISERROR('over the limit', 16, 1) ROLLBACK RETURN END "
         "IF UPDATE(TOTAL) UPDATE CARD SET EDITS = EDITS + 1, TOTAL = TOTAL WHERE ID IN (SELECT ID FROM inserted) END"},
        {"INSERT MOVE VALUES (1, 5), (1, 6), (2, 7) SELECT @@ROWCOUNT SELECT * FROM CARD", "3 / 1|11|1 / 2|7|1"},
        {"UPDATE MOVE SET CARD = 2 WHERE AMOUNT = 5 DELETE MOVE WHERE AMOUNT = 7 SELECT * FROM CARD", "1|6|2 / 2|5|3"},
        {"BEGIN TRAN INSERT MOVE VALUES (1, 1) INSERT MOVE VALUES (1, 100) SELECT 'never'", "ERROR 50000"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM MOVE", "0|2"},
        {"ALTER TABLE MOVE DISABLE TRIGGER ALL ALTER TABLE MOVE ADD NOTE INT DELETE MOVE SELECT SUM(TOTAL) FROM CARD",
         "11"},
        {"ALTER TABLE MOVE DROP COLUMN NOTE ENABLE TRIGGER BALANCE ON MOVE; INSERT MOVE VALUES (1, 1) "
         "SELECT SUM(TOTAL) FROM CARD",
         "12"},
        {"DROP TRIGGER BALANCE DELETE MOVE SELECT SUM(TOTAL) FROM CARD DROP TABLE CARD SELECT name FROM sys.triggers",
         "12"},
    });
}

// A function that returns one expression, or the value of one row that the key fixes, is read in the calling
// statement itself. Each case has a twin that is called as before: the same body after a statement that does nothing.
TEST_F(Definitions, FunctionsOfOneValueGiveWhatTheirCallGave) {
    play(
        {{"CREATE TABLE T (K1 INT, K2 SMALLINT, N NVARCHAR(9), D DECIMAL(9, 3), F FLOAT, W DATETIME, C CHAR(4), "
          "PRIMARY KEY (K1, K2)) "
          "INSERT T VALUES (1, 1, 'Işık  ', 12.345, 1.5, '2026-12-31 10:00', 'ab'), (1, 2, NULL, NULL, NULL, NULL, NULL), "
          "(2, 1, 'ıi', -0.5, 1e10, '1900-01-01', 'x') "
          "CREATE TABLE ARGS (A INT, B INT) INSERT ARGS VALUES (1, 1), (1, 2), (2, 1), (3, 3), (NULL, 1)"}});
    const auto lookup = [](const char* result, const char* variable, const char* value) {
        return QString(
                   "RETURNS %1 AS BEGIN DECLARE @V %2 SELECT @V = %3 FROM T WHERE K1 = @A AND K2 = @B RETURN @V END")
            .arg(result, variable, value);
    };
    const std::pair<QString, bool> cases[] = {
        // the body, whether its result is a text
        {lookup("NVARCHAR(3)", "NVARCHAR(9)", "N"), true},       // cut to the result
        {lookup("NVARCHAR(20)", "NVARCHAR(4)", "N"), true},      // cut to the variable
        {lookup("NVARCHAR(20)", "NVARCHAR(20)", "N + C"), true}, // trailing blanks kept, NULL joined
        {lookup("INT", "DECIMAL(9, 1)", "D"), false},            // rounded, then cut to a whole number
        {lookup("VARCHAR(30)", "DATETIME", "W"), true},          // a date as text
        {lookup("FLOAT", "FLOAT", "F / 3"), false},
        {lookup("NVARCHAR(12)", "NVARCHAR(12)",
                "CASE WHEN EXISTS (SELECT 1 FROM T X WHERE X.K1 = T.K2 + 1) THEN C ELSE N END"),
         true},
        {"RETURNS NVARCHAR(5) AS BEGIN RETURN (SELECT N FROM T WHERE K1 = @A AND K2 = @B) END", true},
        {"RETURNS DECIMAL(5, 2) AS BEGIN RETURN @A * 1.005 + @B / 3 END", false},
        {"RETURNS INT AS BEGIN RETURN (SELECT COUNT(*) FROM T WHERE K1 >= @A) + @B END", false},
    };
    QStringList calls;
    for (int index = 0; index < std::ssize(cases); ++index) {
        const QString name = "F" + QString::number(index), parameters = "(@A INT, @B SMALLINT) ";
        const auto& [body, isText] = cases[index];
        db.execute("CREATE FUNCTION " + name + parameters + body);
        db.execute("CREATE FUNCTION " + name + "CALLED" + parameters +
                   QString(body).replace(" AS BEGIN ", " AS BEGIN IF 1 = 0 RETURN NULL "));
        QStringList forms = {"dbo.%1(A, B)", "DATALENGTH(dbo.%1(A, B))"};
        if (isText)
            forms << "CASE WHEN dbo.%1(A, B) = N'IŞIK' THEN 'equal' END";
        for (const QString& form : forms)
            calls << form.arg(name) << form.arg(name + "CALLED");
    }
    // These are still called: a text parameter, a volatile value, @@ROWCOUNT, two statements.
    db.execute("CREATE FUNCTION NAMED(@N NVARCHAR(9)) RETURNS NVARCHAR(9) AS BEGIN RETURN @N END "
               "CREATE FUNCTION RANDOM(@A INT) RETURNS INT AS BEGIN RETURN @A + CAST(RAND() * 0 AS INT) END "
               "CREATE FUNCTION COUNTED(@A INT) RETURNS INT AS BEGIN RETURN @@ROWCOUNT + @A END "
               "CREATE FUNCTION TWOSTEPS(@A INT) RETURNS INT AS BEGIN SET @A = @A + 1 RETURN @A END");
    const QStringList called = {"NAMED", "RANDOM", "COUNTED", "TWOSTEPS"};
    calls << "dbo.NAMED(N)"
          << "dbo.NAMED(N)"
          << "dbo.RANDOM(A)"
          << "A"
          << "dbo.COUNTED(A)"
          << "A"
          << "dbo.TWOSTEPS(A) - 1"
          << "A";

    QStringList emitted;
    db.observeEmittedSql([&](const QString& sql) { emitted << sql; });
    const Result result = db.select("SELECT " + calls.join(", ") + " FROM ARGS, (SELECT TOP 1 N FROM T) N");
    db.observeEmittedSql({});

    ASSERT_EQ(result.rows.size(), 5u);
    for (const Values& row : result.rows)
        for (size_t column = 0; column < row.size(); column += 2) {
            EXPECT_EQ(row[column].kind(), row[column + 1].kind()) << calls[column];
            EXPECT_EQ(row[column].toString(), row[column + 1].toString()) << calls[column];
        }
    EXPECT_EQ(result.rows[0][0].toString(), "Işı");
    EXPECT_EQ(result.rows[0][3 * 6].toString(), "12");
    const QString statement = emitted.join('\n');
    EXPECT_FALSE(statement.contains("dbo.\"F1\"(")) << statement;
    EXPECT_TRUE(statement.contains("dbo.\"F1CALLED\"(")) << statement;
    for (const QString& name : called)
        EXPECT_TRUE(statement.contains("dbo.\"" + name + "\"(")) << name;
}

// The callers' text follows a change of the function and of what it reads, on this connection and on another.
TEST_F(Definitions, CallersOfAFunctionOfOneValueFollowItsChanges) {
    Connection other(database.address());
    play({
        {"CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(9)) INSERT T VALUES (1, 'one')"},
        {"CREATE FUNCTION NAMEOF(@ID INT) RETURNS NVARCHAR(9) AS BEGIN DECLARE @S NVARCHAR(9) "
         "SELECT @S = NAME FROM T WHERE ID = @ID RETURN @S END"},
        // PostgreSQL reads no table in a default or a check, which call the function as before.
        {"CREATE TABLE W (ID INT, NAME NVARCHAR(9) DEFAULT dbo.NAMEOF(1), CHECK (dbo.NAMEOF(ID) IS NOT NULL)) "
         "INSERT W (ID) VALUES (1) SELECT * FROM W",
         "1|one"},
        {"INSERT W (ID) VALUES (2)", "ERROR 547"},
        {"CREATE VIEW VE_T AS SELECT ID, dbo.NAMEOF(ID) SHOWN FROM T"},
        {"CREATE FUNCTION SHOWNOF(@ID INT) RETURNS NVARCHAR(20) AS BEGIN RETURN (SELECT SHOWN FROM VE_T WHERE ID = @ID) END"},
        {"CREATE FUNCTION TWICE(@ID INT) RETURNS NVARCHAR(40) AS BEGIN DECLARE @S NVARCHAR(40) "
         "SELECT @S = dbo.SHOWNOF(ID) + dbo.SHOWNOF(ID) FROM T WHERE ID = @ID RETURN @S END"},
        {"CREATE TABLE LOG (ID INT, SHOWN NVARCHAR(40)) CREATE TRIGGER KEEP ON T AFTER UPDATE AS "
         "INSERT LOG SELECT ID, dbo.TWICE(ID) FROM inserted"},
    });
    play(other, {{"SELECT SHOWN, dbo.TWICE(ID) FROM VE_T", "one|oneone"}});
    play({
        {"ALTER FUNCTION NAMEOF(@ID INT) RETURNS NVARCHAR(9) AS BEGIN RETURN 'new' END"},
        {"UPDATE T SET NAME = 'uno' SELECT SHOWN, dbo.TWICE(ID) FROM VE_T SELECT SHOWN FROM LOG",
         "new|newnew / newnew"},
    });
    play(other, {{"SELECT SHOWN, dbo.TWICE(ID) FROM VE_T", "new|newnew"}});
    play({
        {"ALTER FUNCTION NAMEOF(@ID INT) RETURNS NVARCHAR(9) AS BEGIN DECLARE @S NVARCHAR(9) "
         "SELECT @S = NAME FROM T WHERE ID = @ID RETURN @S END"},
        {"UPDATE T SET NAME = '7' ALTER TABLE T ALTER COLUMN NAME INT UPDATE T SET NAME = NAME + 1 "
         "SELECT SHOWN FROM LOG ORDER BY SHOWN",
         "77 / 88 / newnew"},
    });
    play(other, {{"SELECT SHOWN, dbo.TWICE(ID) FROM VE_T", "8|88"}});
}

// A row that the primary key fixes is fetched at once; any other WHERE still keeps the last row of the loop.
TEST_F(Definitions, AssignmentsFromARowOfTheKey) {
    play({
        {"CREATE TABLE T (K1 INT, K2 NVARCHAR(4), V NVARCHAR(9), PRIMARY KEY (K1, K2)) "
         "INSERT T VALUES (1, 'a', 'first'), (1, 'b', NULL), (2, '01', 'zero one'), (3, 'ı', 'dotless') "
         "CREATE TABLE U (K NVARCHAR(4) PRIMARY KEY, V NVARCHAR(9)) INSERT U VALUES ('1', 'one'), ('01', 'zero one')"},
        {"CREATE FUNCTION LOOKUP(@K1 INT, @K2 NVARCHAR(4)) RETURNS NVARCHAR(9) AS BEGIN DECLARE @S NVARCHAR(4) = 'none' "
         "SELECT @S = V FROM T WHERE K1 = @K1 AND K2 = @K2 RETURN @S END"},
        {"CREATE FUNCTION COUNTED(@K1 INT, @K2 NVARCHAR(4)) RETURNS NVARCHAR(20) AS BEGIN DECLARE @S NVARCHAR(9) "
         "SELECT @S = T.V FROM T WHERE @K2 = T.K2 AND T.K1 = @K1 AND V IS NOT NULL "
         "RETURN CONCAT(@@ROWCOUNT, ':', ISNULL(@S, 'null')) END"},
        {"CREATE FUNCTION BYNUMBER(@K INT) RETURNS NVARCHAR(20) AS BEGIN DECLARE @S NVARCHAR(9) "
         "SELECT @S = V FROM U WHERE K = @K RETURN @@ROWCOUNT END"},
        {"CREATE FUNCTION BYTEXT(@K1 VARCHAR(9)) RETURNS NVARCHAR(20) AS BEGIN DECLARE @S NVARCHAR(9) "
         "SELECT @S = V FROM T WHERE K1 = @K1 AND K2 = 'a' RETURN CONCAT(@@ROWCOUNT, ':', @S) END"},
        {"CREATE FUNCTION PARTLY(@K1 INT) RETURNS NVARCHAR(20) AS BEGIN DECLARE @S NVARCHAR(9), @N INT = 0 "
         "SELECT @S = V, @N = @N + 1 FROM T WHERE K1 = @K1 RETURN CONCAT(@N, ':', @S) END"},
        // the value cut to the variable; a NULL value; no row; a NULL key; the key in another case
        {"SELECT dbo.LOOKUP(1, 'a'), ISNULL(dbo.LOOKUP(1, 'b'), 'null'), dbo.LOOKUP(1, 'c'), dbo.LOOKUP(NULL, 'a'), "
         "dbo.LOOKUP(1, 'A'), dbo.LOOKUP(3, 'I'), dbo.LOOKUP(3, 'i')",
         "firs|null|none|none|firs|dotl|none"},
        {"SELECT dbo.COUNTED(1, 'a'), dbo.COUNTED(1, 'b'), dbo.COUNTED(2, '01 ')", "1:first|0:null|1:zero one"},
        // Texts compared as numbers can find several rows: '1' and '01' are both 1.
        {"SELECT dbo.BYNUMBER(1), dbo.BYNUMBER(2), dbo.BYTEXT(' 1'), dbo.BYTEXT('2'), dbo.PARTLY(2)",
         "2|0|1:first|0:|1:zero one"},
        {"UPDATE T SET V = 'changed' WHERE K1 = 1 AND K2 = 'a' SELECT dbo.LOOKUP(1, 'a')", "chan"},
    });
}

} // namespace
} // namespace kavrel::sql
