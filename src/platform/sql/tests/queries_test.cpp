#include "platform/sql/server/link.h"
#include "platform/sql/tests/server_fixture.h"

#include <QRegularExpression>
#include <functional>
#include <thread>

namespace kavrel::sql {
namespace {

class Queries : public ServerFixture {
protected:
    Queries() {
        db.run(R"(
            CREATE TABLE ACT (ID INT PRIMARY KEY, NAME NVARCHAR(10), CITY VARCHAR(10), PARENT INT, LIMIT DECIMAL(9,2))
            CREATE TABLE LINE (ACTID INT, NO SMALLINT, AMOUNT DECIMAL(9,2), MONTH INT, PRIMARY KEY (ACTID, NO))
            CREATE INDEX BYNAME ON ACT (NAME)
            INSERT ACT VALUES (3, 'Işık', 'izmir', 1, 30), (1, 'Çam', 'İZMİR ', NULL, NULL), (2, 'Can', NULL, 1, 20)
            INSERT LINE VALUES (2, 1, 7, 1), (1, 2, 5, 2), (1, 1, 10, 1)
            UPDATE ACT SET NAME = NAME WHERE ID = 1)");
        db.run(
            "CREATE FUNCTION GETNAME(@id INT) RETURNS NVARCHAR(10) AS BEGIN RETURN (SELECT NAME FROM ACT WHERE ID = @id) END");
        db.run("CREATE VIEW VE_LINE AS SELECT *, dbo.GETNAME(ACTID) AS ACTNAME FROM LINE");
    }
};

TEST_F(Queries, Order) {
    play({
        {"SELECT ID FROM ACT", "1 / 2 / 3"},
        {"SELECT AMOUNT FROM VE_LINE", "10.00 / 5.00 / 7.00"},
        {"SELECT (SELECT TOP 1 NAME FROM ACT)", "Çam"},
        {"SELECT NAME FROM ACT ORDER BY NAME", "Can / Çam / Işık"},
        {"SELECT ID FROM ACT ORDER BY LIMIT SELECT ID FROM ACT ORDER BY LIMIT DESC", "1 / 2 / 3 / 3 / 2 / 1"},
        {"SELECT ID FROM ACT ORDER BY CITY", "2 / 1 / 3"},
        {"SELECT A.ID FROM ACT A LEFT JOIN LINE L ON L.ACTID = A.ID AND L.NO = 1 ORDER BY L.ACTID", "3 / 1 / 2"},
        {"SELECT -ID AS ID, NAME FROM ACT ORDER BY ID SELECT ID, 0 FROM ACT A ORDER BY 2, -A.ID",
         "-3|Işık / -2|Can / -1|Çam / 3|0 / 2|0 / 1|0"},
        {"SELECT TOP 50 PERCENT ID FROM ACT SELECT TOP (1) WITH TIES ID FROM ACT ORDER BY PARENT DESC",
         "1 / 2 / 3 / 2"},
        {"SELECT ID FROM ACT ORDER BY ID OFFSET 1 ROW FETCH NEXT 1 ROWS ONLY", "2"},
        {"SELECT * FROM (SELECT TOP 2 ID FROM ACT ORDER BY ID DESC) X", "3 / 2"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY NAME), ID FROM ACT", "1|2 / 2|1 / 3|3"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY (SELECT NULL)), ID FROM ACT", "1|1 / 2|2 / 3|3"},
        {"SELECT ID + 1 FROM ACT UNION SELECT 9 ORDER BY ID + 1 DESC", "9 / 4 / 3 / 2"},
        {"SELECT DISTINCT ID FROM ACT ORDER BY NAME", "ERROR 145"},
    });
}

TEST_F(Queries, Names) {
    play({
        {"select a.id, [Name], 'x' = 1, y = 2, 3 'z', dbo.GETNAME(2) from dbo.act a with (nolock, index(0)) where id = 1",
         "1|Çam|1|2|3|Can"},
        {"SELECT dbo.ACT.ID, L.* FROM ACT (NOLOCK), LINE L (NOLOCK) WHERE L.ACTID = ID AND ID = 2", "2|2|1|7.00|1"},
        {"SELECT ID FROM ACT WHERE EXISTS (SELECT * FROM LINE WHERE ACTID = ID AND NO = 2)", "1"},
        {"SELECT ID FROM ACT A, ACT B", "ERROR 209"},
        {"SELECT NOSUCH FROM ACT", "ERROR 207"},
        {"SELECT ACT.ID FROM ACT A", "ERROR 4104"},
        {"SELECT * FROM NOSUCH", "ERROR 208"},
        {"SELECT * FROM (SELECT 1) X", "ERROR 8155"},
        {"SELECT (SELECT ID FROM ACT)", "ERROR 512"},
    });
}

TEST_F(Queries, GroupsAndSets) {
    play({
        {"SELECT COUNT(*), COUNT(DISTINCT CITY), SUM(LIMIT), AVG(ID + PARENT), AVG(LIMIT), MIN(NAME), MAX(NAME + '.') FROM ACT",
         "3|1|50.00|3|25.000000|Can|Işık."},
        {"SELECT UPPER(LEFT(CITY, 2)) + '.', COUNT(*) FROM ACT GROUP BY LEFT(CITY, 2) HAVING LEFT(CITY, 2) = 'iz' ORDER BY LEFT(CITY, 2)",
         "İZ.|2"},
        {"SELECT ISNULL(CITY, '-') AS C, SUM(ID) FROM ACT WHERE ID < 3 GROUP BY ISNULL(CITY, '-') ORDER BY SUM(ID) DESC",
         "-|2 / İZMİR |1"},
        {"SELECT ACTID, SUM(AMOUNT), GROUPING(ACTID) FROM LINE GROUP BY ACTID WITH ROLLUP",
         "1|15.00|0 / 2|7.00|0 / NULL|22.00|1"},
        {"SELECT NAME FROM ACT GROUP BY CITY", "ERROR 8120"},
        {"SELECT NULL AS X UNION SELECT NULL UNION SELECT '2' UNION SELECT 1.5 ORDER BY X DESC", "2.0 / 1.5 / NULL"},
        {"SELECT COUNT(*) FROM (SELECT 'a' X UNION SELECT 'A ' UNION ALL SELECT NAME FROM ACT) U", "4"},
        {"SELECT ID FROM ACT EXCEPT SELECT ACTID FROM LINE INTERSECT SELECT 1", "2 / 3"},
        {"SELECT ID FROM ACT WHERE ID IN (SELECT '2') OR 'ÇAM' IN (SELECT NAME + '') OR ID > ALL (SELECT ACTID FROM LINE)",
         "1 / 2 / 3"},
        {"SELECT STRING_AGG(NAME, ', ') WITHIN GROUP (ORDER BY NAME DESC) FROM ACT", "Işık, Çam, Can"},
        {"SELECT (SELECT '&' + NAME FROM ACT WHERE ID < 3 FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)')",
         "&Çam&Can"},
        {"SELECT STUFF((SELECT ',' + NAME FROM ACT FOR XML PATH('')), 1, 1, '')", "Çam,Can,Işık"},
    });
}

TEST_F(Queries, TableExpressions) {
    play({
        {"SELECT ROW_NUMBER() OVER (PARTITION BY ACTID ORDER BY NO DESC), SUM(AMOUNT) OVER (ORDER BY ACTID, NO ROWS UNBOUNDED PRECEDING), "
         "LAG(NO, 1, 0) OVER (ORDER BY ACTID, NO) FROM LINE",
         "2|10.00|0 / 1|15.00|1 / 1|22.00|2"},
        {"WITH T (ID, PATH, L) AS (SELECT ID, CAST(NAME AS NVARCHAR(50)), 0 FROM ACT WHERE PARENT IS NULL UNION ALL "
         "SELECT A.ID, CAST(PATH + '/' + NAME AS NVARCHAR(50)), L + 1 FROM ACT A JOIN T ON A.PARENT = T.ID), "
         "U AS (SELECT * FROM T WHERE L > 0) SELECT PATH FROM U ORDER BY ID OPTION (MAXRECURSION 0)",
         "Çam/Can / Çam/Işık"},
        {"WITH U AS (SELECT 1 N UNION ALL SELECT 2.5) SELECT N FROM U UNION ALL SELECT 3", "1.0 / 2.5 / 3.0"},
        {"SELECT ID, X.AMOUNT FROM ACT OUTER APPLY (SELECT TOP 1 AMOUNT FROM LINE WHERE ACTID = ID ORDER BY NO DESC) X",
         "1|5.00 / 2|7.00 / 3|NULL"},
        {"SELECT N, value FROM (VALUES (1, 'a,b'), (2, NULL)) V(N, T) CROSS APPLY STRING_SPLIT(T, ',')", "1|a / 1|b"},
        {"SELECT A.ID, P.ID FROM ACT A LEFT JOIN LINE L JOIN ACT P ON P.ID = L.NO ON L.ACTID = A.ID",
         "1|1 / 1|2 / 2|1 / 3|NULL"},
        {"SELECT * FROM (SELECT ACTID, MONTH, AMOUNT FROM LINE) S PIVOT (SUM(AMOUNT) FOR MONTH IN ([1], [2])) P",
         "1|10.00|5.00 / 2|7.00|NULL"},
        {"SELECT ID, AMOUNT FROM ACT FULL JOIN LINE ON AMOUNT > ID * 6",
         "NULL|5.00 / 1|10.00 / 1|7.00 / 2|NULL / 3|NULL"},
        {"SELECT K, V FROM (SELECT ID, PARENT FROM ACT WHERE ID = 1) S UNPIVOT (V FOR K IN (ID, PARENT)) U", "ID|1"},
        {"SELECT IDENTITY(INT, 10, 5) AS N, NAME INTO #T FROM ACT ORDER BY NAME SELECT * FROM #T",
         "10|Can / 15|Çam / 20|Işık"},
    });
}

// A recursive table expression goes down 100 levels, or as many as OPTION (MAXRECURSION n) allows (0: any number). A
// row below them ends the statement, and the batch and its transaction go on.
TEST_F(Queries, ARecursionStopsAtItsLimit) {
    play({
        {"WITH R AS (SELECT 1 AS N UNION ALL SELECT N + 1 FROM R WHERE N < 101) SELECT COUNT(*), MAX(N) FROM R",
         "101|101"},
        {"WITH R AS (SELECT 1 AS N UNION ALL SELECT N + 1 FROM R WHERE N < 102) SELECT COUNT(*) FROM R", "ERROR 530"},
        {"WITH R AS (SELECT 1 AS N UNION ALL SELECT N + 1 FROM R WHERE N < 300) SELECT COUNT(*) FROM R "
         "OPTION (HASH JOIN, MAXRECURSION 299)",
         "300"},
        {"WITH R (A, B) AS (SELECT 1, 'x' UNION ALL SELECT 5, 'y' UNION ALL SELECT A + 1, B FROM R WHERE A IN (1, 5)) "
         "SELECT * FROM R ORDER BY A OPTION (MAXRECURSION 1)",
         "1|x / 2|x / 5|y / 6|y"},
        {"WITH R AS (SELECT 1 AS N UNION ALL SELECT N + 1 FROM R WHERE N < 150) "
         "UPDATE ACT SET LIMIT = (SELECT MAX(N) FROM R) WHERE ID = 1 OPTION (MAXRECURSION 149) "
         "SELECT LIMIT FROM ACT WHERE ID = 1",
         "150.00"},
        {"BEGIN TRAN UPDATE ACT SET PARENT = 3 WHERE ID = 1 "
         ";WITH T AS (SELECT ID FROM ACT WHERE ID = 1 UNION ALL SELECT A.ID FROM ACT A JOIN T ON A.PARENT = T.ID) "
         "SELECT COUNT(*) FROM T OPTION (MAXRECURSION 5) SELECT @@TRANCOUNT ROLLBACK",
         "1 / ERROR 530"},
        {"CREATE VIEW DEEP AS WITH R AS (SELECT 1 AS N UNION ALL SELECT N + 1 FROM R WHERE N < 200) SELECT N FROM R"},
        {"SELECT COUNT(*) FROM DEEP OPTION (MAXRECURSION 199)", "200"},
        {"SELECT COUNT(*) FROM DEEP", "ERROR 530"},
        {"SELECT PARENT FROM ACT WHERE ID = 1 OPTION (MAXRECURSION 32767)", "NULL"},
        {"SELECT 1 OPTION (MAXRECURSION 32768)", "ERROR 310"},
    });
}

TEST_F(Queries, AssignVariables) {
    play({
        {"DECLARE @v VARCHAR(2) = 'x' SELECT @v = NAME FROM ACT WHERE ID = 9 SELECT @v SELECT @v = NAME FROM ACT SELECT @v",
         "x / Iş"},
        {"DECLARE @s NVARCHAR(50), @n INT = 0 SELECT @n += ID, @s = COALESCE(@s + ',', '') + NAME + CAST(@n AS VARCHAR) FROM ACT ORDER BY NAME SELECT @s",
         "Can2,Çam3,Işık6"},
        {"DECLARE @n INT = 1 SELECT @n = @n + SUM(ID) FROM ACT SELECT @n", "7"},
        {"DECLARE @n INT SELECT @n = ID, NAME FROM ACT", "ERROR 141"},
    });
}

TEST_F(Queries, ResultsDescribeTheirColumns) {
    const std::vector<Column> columns =
        db.select("SELECT NO AS N, ACTNAME, AMOUNT * 2, NO FROM VE_LINE WHERE 0=1").columns;
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(std::tie(columns[0].name, columns[0].baseTable, columns[0].baseColumn), std::tuple("N", "LINE", "NO"));
    EXPECT_EQ(std::tie(columns[0].type, columns[0].nullable), std::tuple(DataType::SmallInt, false));
    EXPECT_EQ(std::tie(columns[1].type, columns[1].size, columns[1].baseTable), std::tuple(DataType::NVarChar, 10, ""));
    EXPECT_EQ(std::tie(columns[2].name, columns[2].size, columns[2].scale), std::tuple("", 11, 2));
}

TEST_F(Queries, UseIndexesAndSkipUnselectedLookups) {
    db.run(R"(
        WITH N AS (SELECT 10 AS I UNION ALL SELECT I + 1 FROM N WHERE I < 5000)
        INSERT ACT (ID, NAME) SELECT I, 'K' + CAST(I AS VARCHAR) FROM N OPTION (MAXRECURSION 0))");
    db.run("CREATE VIEW VE_ACT AS SELECT *, dbo.GETNAME(PARENT) AS PARENTNAME FROM ACT");
    Link server(database.address());
    server.script("ANALYZE");
    QString emitted;
    db.observeEmittedSql([&](const QString& sql) { emitted = sql; });
    for (const char* query :
         {"SELECT TOP 1 NAME FROM VE_ACT", "SELECT TOP 1 ID FROM VE_ACT ORDER BY ID DESC",
          "SELECT TOP 1 NAME FROM VE_ACT ORDER BY NAME", "SELECT COUNT(*) FROM VE_ACT WHERE NAME LIKE 'k123%'",
          "SELECT COUNT(*) FROM VE_ACT WHERE NAME = 'k' + '12 '", "SELECT NAME FROM VE_ACT WHERE ID IN ('7', '8')",
          "UPDATE VE_ACT SET CITY = 'x' WHERE ID = 12"}) {
        db.run(query);
        const Rows lines = server.read("EXPLAIN VERBOSE " + emitted.toUtf8());
        QString plan;
        for (int i = 0; i < lines.count(); ++i)
            plan += lines.text(i, 0) + '\n';
        EXPECT_FALSE(plan.contains("Seq Scan") || plan.contains("GETNAME")) << query << '\n' << plan.toStdString();
    }
    db.observeEmittedSql({});
}

TEST_F(Queries, NullOrEqualIsCountedFromTheColumnsStatistics) {
    play({
        {"SELECT ID FROM ACT WHERE ISNULL(PARENT, 0) = 0", "1"},
        {"SELECT ID FROM ACT WHERE isnull(PARENT, 1) = 1 ORDER BY ID", "1 / 2 / 3"},
        {"SELECT ID FROM ACT WHERE NOT ISNULL(PARENT, 0) = 0 ORDER BY ID", "2 / 3"},
        {"SELECT ID FROM ACT WHERE ISNULL(PARENT, 0) = 1 ORDER BY ID", "2 / 3"},
        {"SELECT CASE WHEN ISNULL(PARENT, 0) = 0 THEN 'y' ELSE 'n' END FROM ACT ORDER BY ID", "y / n / n"},
    });
    db.run(R"(
        WITH N AS (SELECT 10 AS I UNION ALL SELECT I + 1 FROM N WHERE I < 5000)
        INSERT ACT (ID, NAME) SELECT I, 'K' + CAST(I AS VARCHAR) FROM N OPTION (MAXRECURSION 0))");
    Link server(database.address());
    server.script("ANALYZE");
    QString emitted;
    db.observeEmittedSql([&](const QString& sql) { emitted = sql; });
    db.run("SELECT ID FROM ACT WHERE ISNULL(PARENT, 0) = 0");
    db.observeEmittedSql({});
    // Nearly every row is without a parent; a guess would have been some 25 of them.
    const QString plan = server.read("EXPLAIN " + emitted.toUtf8()).text(0, 0);
    const QRegularExpressionMatch rows = QRegularExpression(R"(rows=(\d+))").match(plan);
    EXPECT_GT(rows.captured(1).toInt(), 4000) << plan.toStdString();
}

// A hash join reads the whole of a large table once rather than look each row of the other up in its key. The server
// is told so for that statement alone, and joins the next one as it would have.
TEST_F(Queries, AHashJoinIsJoinedByHashingAndTheNextStatementAsTheServerChooses) {
    db.run(R"(
        WITH N AS (SELECT 10 AS I UNION ALL SELECT I + 1 FROM N WHERE I < 5000)
        INSERT ACT (ID, NAME) SELECT I, 'K' + CAST(I AS VARCHAR) FROM N OPTION (MAXRECURSION 0))");
    for (const char* copy : {"A1", "A2", "A3", "A4"})
        db.run(QString("SELECT ID, NAME INTO %1 FROM ACT ALTER TABLE %1 ADD PRIMARY KEY (ID)").arg(copy));
    Link server(database.address());
    server.script("ANALYZE");
    // What the server counts of the reads of a table reaches the others once the reading session flushes its counts:
    // as a statement of its own ends, a second after its last flush, or when a timer fires while it is idle. The timer
    // is not waited for, since a shifted clock may hold it back: the session reads something else meanwhile. Each copy
    // was read whole once as its key was made.
    const auto readsUntil = [&](const std::function<bool(const QStringList&)>& counted) {
        QStringList reads;
        for (int attempt = 0; attempt < 600 && (reads.isEmpty() || !counted(reads)); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            db.run("SELECT COUNT(*) FROM LINE");
            const Rows found = server.read("SELECT seq_scan || ' whole, ' || coalesce(idx_scan, 0) || ' by key' "
                                           "FROM pg_stat_user_tables WHERE relname LIKE 'A_' ORDER BY relname");
            reads.clear();
            for (int row = 0; row < found.count(); ++row)
                reads << found.text(row);
        }
        return reads;
    };
    const QStringList made(4, "1 whole, 0 by key");
    EXPECT_EQ(readsUntil([&](const QStringList& reads) { return reads == made; }), made);

    const QString hashed = "SELECT A.NAME FROM LINE L INNER HASH JOIN %1 A ON A.ID = L.ACTID WHERE L.NO = 2";
    const QString plain = "SELECT A.NAME FROM LINE L JOIN %1 A ON A.ID = L.ACTID WHERE L.NO = 2";
    const auto read = [&](const QString& query, const QString& table) {
        EXPECT_EQ(answerOf(db, query.arg(table)), "Çam") << query.toStdString();
    };
    read(hashed, "A1");
    read(plain, "A2");
    Transaction both(db);
    read(hashed, "A3");
    read(plain, "A4");
    both.commit();
    EXPECT_THAT(
        readsUntil([&](const QStringList& reads) {
            return std::ranges::none_of(reads, [&](const QString& each) { return made.contains(each); });
        }),
        testing::ElementsAre("2 whole, 0 by key", "1 whole, 1 by key", "2 whole, 0 by key", "1 whole, 1 by key"));
}

TEST_F(Queries, NestingThatMultipliesTheWorkIsRefused) {
    for (const auto& [opening, closing] : {std::pair{"CASE WHEN ", " BETWEEN 1 AND 2 THEN 1 END"},
                                           {"(SELECT TOP 5 PERCENT ", " FROM ACT)"},
                                           {"(WITH C AS (SELECT ", " N UNION SELECT 1) SELECT N FROM C)"}})
        EXPECT_EQ(answerOf(db, "SELECT " + QString(opening).repeated(40) + "1" + QString(closing).repeated(40)),
                  "ERROR 191")
            << opening;
    EXPECT_EQ(answerOf(db, "SELECT 1" + QString(" + 1").repeated(500)), "501");
}

TEST_F(Queries, InsertConvertsAndChecks) {
    play({
        {"INSERT INTO ACT (ID, NAME, LIMIT, CITY) VALUES ('4', 12, 1.005, 'uzun boşluk'), (5, DEFAULT, NULL, NULL)",
         "ERROR 8152"},
        {"INSERT INTO ACT (ID, NAME, LIMIT) VALUES ('4', 12, 1.005), (5.9, DEFAULT, NULL) SELECT ID, NAME, LIMIT FROM ACT WHERE ID > 3",
         "4|12|1.01 / 5|NULL|NULL"},
        {"INSERT ACT (ID, NAME, LIMIT) (SELECT ID + 10, NAME + NAME + NAME, NULL FROM ACT)", "ERROR 8152"},
        {"INSERT TOP (1) ACT (ID, NAME, LIMIT) OUTPUT inserted.ID, inserted.NAME SELECT ID + 10, NAME, NULL FROM ACT",
         "11|Çam"},
        {"INSERT ACT VALUES (6)", "ERROR 213"},
        {"CREATE TABLE K (CODE NVARCHAR(9) PRIMARY KEY) INSERT K VALUES ('ışık') INSERT K VALUES ('IŞIK ')",
         "ERROR 2627"},
    });
}

TEST_F(Queries, UpdateAndDeleteWithOtherTables) {
    play({
        {"UPDATE A SET A.LIMIT = S.T FROM ACT A JOIN (SELECT ACTID, SUM(AMOUNT) T FROM LINE GROUP BY ACTID) S ON S.ACTID = A.ID SELECT LIMIT FROM ACT",
         "15.00 / 7.00 / 30.00"},
        {"UPDATE ACT SET LIMIT += ISNULL(L.AMOUNT, 100) FROM ACT A LEFT JOIN LINE L ON L.ACTID = A.ID AND NO = 1 SELECT LIMIT FROM ACT",
         "25.00 / 14.00 / 130.00"},
        {"UPDATE ACT SET CITY = P.NAME FROM ACT JOIN ACT P ON P.ID = ACT.PARENT SELECT CITY FROM ACT WHERE ID > 1",
         "Çam / Çam"},
        {"UPDATE ACT SET LIMIT = AMOUNT FROM LINE WHERE ACTID = ID AND NO = 2 SELECT LIMIT FROM ACT WHERE ID = 1",
         "5.00"},
        {"UPDATE TOP (1) ACT SET PARENT = 7 OUTPUT deleted.PARENT, inserted.PARENT, inserted.ID WHERE PARENT = 1",
         "1|7|2"},
        {"DECLARE @new INT, @old INT UPDATE ACT SET @old = PARENT, @new = PARENT = PARENT + 1 WHERE ID = 2 SELECT @old, @new",
         "7|8"},
        {"DECLARE @sum INT = 0 UPDATE ACT SET LIMIT = LIMIT, @sum = @sum + ID", "ERROR 40514"},
        {"DECLARE @log TABLE (N INT) DELETE L OUTPUT deleted.AMOUNT INTO @log FROM LINE L JOIN ACT ON ID = ACTID WHERE NAME = 'can' SELECT * FROM @log",
         "7"},
        {"DELETE ACT FROM ACT LEFT JOIN LINE ON ACTID = ID WHERE NO IS NULL SELECT ID FROM ACT", "1"},
        {"CREATE TABLE H (N INT) INSERT H VALUES (1), (1), (2);"
         "WITH D AS (SELECT ROW_NUMBER() OVER (PARTITION BY N ORDER BY N) R, N FROM H) DELETE D WHERE R > 1 SELECT N FROM H ORDER BY N",
         "1 / 2"},
    });
}

// What an UPDATE outputs of its rows as changed needs no second reading of its table, which what they were needs.
TEST_F(Queries, AnUpdateThatOutputsOnlyTheChangedRowsReadsItsTableOnce) {
    QString emitted;
    db.observeEmittedSql([&](const QString& sql) { emitted = sql; });
    play({
        {"UPDATE ACT SET LIMIT = ISNULL(LIMIT, 0) + S.T OUTPUT inserted.ID, inserted.LIMIT * 2 FROM (SELECT SUM(AMOUNT) T "
         "FROM LINE) S WHERE ID = 3",
         "3|104.00"},
    });
    EXPECT_EQ(emitted.count("\"ACT\""), 1) << emitted.toStdString();
    play({
        {"UPDATE ACT SET LIMIT = 1 OUTPUT inserted.ID, inserted.LIMIT - deleted.LIMIT WHERE ID = 3", "3|-51.00"},
        {"UPDATE ACT SET PARENT = 2 OUTPUT inserted.ID, ISNULL(deleted.PARENT, 0) WHERE ID = 1", "1|0"},
        {"UPDATE ACT SET NAME = UPPER(NAME) OUTPUT deleted.* WHERE ID = 2", "2|Can|NULL|1|20.00"},
    });
    EXPECT_EQ(emitted.count("\"ACT\""), 2) << emitted.toStdString();
    db.observeEmittedSql({});
}

TEST_F(Queries, WritesGoThroughViews) {
    play({
        {"INSERT VE_LINE (ACTID, NO, AMOUNT) VALUES (3, 1, 1) UPDATE VE_LINE SET AMOUNT = AMOUNT + 1 WHERE ACTNAME = 'IŞIK' "
         "DELETE FROM VE_LINE WHERE ACTNAME = 'çam' SELECT ACTNAME, AMOUNT FROM VE_LINE",
         "Can|7.00 / Işık|2.00"},
        {"UPDATE VE_LINE SET ACTNAME = 'x'", "ERROR 4406"},
        {"CREATE VIEW BIG AS SELECT AMOUNT AS A FROM LINE WHERE AMOUNT > 5", ""},
        {"UPDATE BIG SET A = 0 SELECT AMOUNT FROM LINE", "0.00 / 2.00"},
        {"CREATE VIEW BOTH AS SELECT L.*, NAME FROM LINE L JOIN ACT ON ID = ACTID", ""},
        {"UPDATE BOTH SET MONTH = 9 WHERE NAME = 'Can' SELECT MONTH FROM LINE", "9 / NULL"},
        {"DELETE BOTH", "ERROR 4405"},
    });
}

TEST_F(Queries, ConcurrentUpdatesThroughAViewLoseNothing) {
    const auto addHundred = [this] {
        Connection own(database.address());
        for (int i = 0; i < 100; ++i)
            own.run("BEGIN TRAN UPDATE VE_LINE SET AMOUNT = AMOUNT + 1 WHERE ACTNAME = 'Can' COMMIT");
    };
    {
        const std::jthread other(addHundred);
        addHundred();
    }
    play({{"SELECT AMOUNT FROM LINE WHERE ACTID = 2", "207.00"}});
}

} // namespace
} // namespace kavrel::sql
