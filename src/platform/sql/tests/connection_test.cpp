#include "platform/sql/server/cluster.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/link.h"
#include "platform/sql/tests/server_fixture.h"
#include "tests/support/database/announcements.h"

#include <future>

namespace kavrel::sql {
namespace {

using Connections = ServerFixture;
using Kind = SqlError::Kind;

std::optional<Kind> failureOf(const std::function<void()>& work) {
    try {
        work();
        return {};
    } catch (const SqlError& error) {
        return error.kind;
    }
}

/// The tag of the statement sent before whose failure `work` raised; -1 when none failed.
qint64 failsBefore(const std::function<void()>& work) {
    try {
        work();
    } catch (const Link::FailedBefore& failure) {
        return failure.tag;
    }
    return -1;
}

/// The rows of dbo."G" that the open transaction wrote itself, behind no savepoint.
const QByteArray ownRows = "SELECT string_agg(\"A\"::text, ' ' ORDER BY \"A\") FROM dbo.\"G\" "
                           "WHERE xmin::text = (pg_current_xact_id()::text::int8 % 4294967296)::text";

/// A deferred trigger runs inside each commit that inserted into W and notes in public.commits whether that commit
/// waited for the disk; the database's commits wait unless told otherwise.
void noteEachCommit(Link& link, const QString& database) {
    link.script(R"(CREATE TABLE public.commits (n serial, waited text);
        CREATE FUNCTION public.note_commit() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN INSERT INTO public.commits (waited) VALUES (current_setting('synchronous_commit')); RETURN NULL; END$$;
        CREATE CONSTRAINT TRIGGER noted AFTER INSERT ON dbo."W" DEFERRABLE INITIALLY DEFERRED
            FOR EACH ROW EXECUTE FUNCTION public.note_commit();
        ALTER DATABASE )" +
                quotedIdentifier(database) + " SET synchronous_commit = on");
}

TEST_F(Connections, ValuesComeBackAsTheyWent) {
    db.execute("CREATE TABLE T (B BIT, I BIGINT, F FLOAT, D DECIMAL(18,2), S NVARCHAR(20), M DATETIME, X IMAGE)");
    const std::vector<Values> rows = {
        {true, -9'000'000'000LL, 0.1 + 0.2, Decimal{-5, 2}, "ğ'\"\\{, ", QDateTime({2026, 12, 31}, {23, 59, 58, 120}),
         QByteArray("\0\xff", 2)},
        {false, 1, 1e300, Decimal{999'999'999'999'999'999, 2}, "", QDate(1800, 1, 2), QByteArray("")},
        Values(7),
    };
    for (const Values& row : rows)
        EXPECT_EQ(db.run("INSERT T VALUES (:B, :I, :F, :D, :S, :M, :X)", row).rowsAffected, 1);
    std::vector<Values> stored = rows;
    stored[0][2] = 0.3; // a FLOAT column keeps a double's 15 digits, without the noise of 0.1 + 0.2
    EXPECT_EQ(db.select("SELECT * FROM T").rows, stored);

    db.execute("DELETE T");
    db.insertRows("T", {"B", "I", "F", "D", "S", "M", "X"}, rows);
    EXPECT_EQ(db.select("SELECT * FROM T").rows, stored);
}

TEST_F(Connections, InsertedRowsTravelApartFromTheStatement) {
    db.execute("CREATE TABLE T (I INT, S NVARCHAR(5), D DECIMAL(9,2))");
    QStringList inserts;
    db.observeEmittedSql([&](const QString& sql) {
        if (sql.startsWith("INSERT"))
            inserts << sql;
    });
    const QStringList columns = {"I", "S", "D"};
    db.insertRows("T", columns, {{1, "a'b", Decimal{150, 2}}, {2, Null, Decimal{-1, 2}}});
    db.insertRows("T", columns, {{3, "{x,}", Decimal{5, 2}}});
    ASSERT_EQ(inserts.size(), 2);
    EXPECT_EQ(inserts[0], inserts[1]);
    EXPECT_FALSE(inserts[0].contains("a'b") || inserts[0].contains("a''b"));

    // The same statement still checks each value where it is stored, and stores all rows or none.
    EXPECT_THROW(db.insertRows("T", columns, {{4, "kısa", Decimal{0, 2}}, {5, "uzun metin", Decimal{0, 2}}}), SqlError);
    EXPECT_THROW(db.insertRows("T", columns, {{6, "", Decimal{1'000'000'000, 0}}}), SqlError);
    // Values of other types are converted as before.
    db.insertRows("T", columns, {{"7", 42, 0.5}});
    EXPECT_EQ(db.select("SELECT * FROM T ORDER BY I").rows, (std::vector<Values>{{1, "a'b", Decimal{150, 2}},
                                                                                 {2, Null, Decimal{-1, 2}},
                                                                                 {3, "{x,}", Decimal{5, 2}},
                                                                                 {7, "42", Decimal{50, 2}}}));

    // A list of columns changed after it served names its new columns.
    QStringList changing = {"I", "S"};
    db.insertRows("T", changing, {{8, "x"}});
    changing[1] = "D";
    db.insertRows("T", changing, {{9, Decimal{100, 2}}});
    EXPECT_EQ(db.select("SELECT * FROM T WHERE I >= 8 ORDER BY I").rows,
              (std::vector<Values>{{8, "x", Null}, {9, Null, Decimal{100, 2}}}));
}

TEST_F(Connections, InsertedRowsFollowChangesOfTheirTableAndSession) {
    Connection other(database.address());
    db.execute("CREATE TABLE T (ID INT IDENTITY, I INT, S NVARCHAR(5))");
    const QStringList columns = {"I", "S"};
    // Twice, so that the statement is prepared.
    db.insertRows("T", columns, {{1, "abc"}});
    db.insertRows("T", columns, {{2, "abcd"}});
    other.execute("ALTER TABLE T ALTER COLUMN I DECIMAL(5,1) ALTER TABLE T ALTER COLUMN S NVARCHAR(10)");
    // The news of the change comes a moment after its commit. A write that comes before it fails and runs again,
    // which draws the identity twice: wait for it, so that the rows follow the table as it is told.
    for (const QDeadlineTimer patience(5000);
         db.select("SELECT S FROM T WHERE 0 = 1").columns.at(0).size != 10 && !patience.hasExpired();)
        QThread::msleep(10);
    db.insertRows("T", columns, {{2.5, "abcdefgh"}});
    EXPECT_THROW(db.insertRows("T", {"ID", "I"}, {{9, 0}}), SqlError);
    db.execute("SET IDENTITY_INSERT T ON");
    db.insertRows("T", {"ID", "I"}, {{9, 0}});
    db.execute("SET IDENTITY_INSERT T OFF");
    EXPECT_THROW(db.insertRows("T", {"ID", "I"}, {{10, 0}}), SqlError);
    EXPECT_EQ(db.select("SELECT ID, I, S FROM T ORDER BY ID").rows,
              (std::vector<Values>{{1, Decimal{10, 1}, "abc"},
                                   {2, Decimal{20, 1}, "abcd"},
                                   {3, Decimal{25, 1}, "abcdefgh"},
                                   {9, Decimal{0, 1}, Null}}));

    // A temporary table made anew with other columns.
    db.execute("CREATE TABLE #W (A INT)");
    db.insertRows("#W", {"A"}, {{1}});
    db.insertRows("#W", {"A"}, {{2}});
    db.execute("DROP TABLE #W CREATE TABLE #W (A NVARCHAR(3))");
    db.insertRows("#W", {"A"}, {{"xyz"}});
    EXPECT_THROW(db.insertRows("#W", {"A"}, {{"wxyz"}}), SqlError);
    EXPECT_EQ(db.select("SELECT A FROM #W").rows, (std::vector<Values>{{"xyz"}}));
}

TEST_F(Connections, AWriteThatFailsUnderAnOlderTableTriesOnceMoreWithTheNewOne) {
    Connection other(database.address());
    db.execute("CREATE TABLE T (I INT, S NVARCHAR(5))");
    db.insertRows("T", {"I", "S"}, {{1, "abc"}});
    db.run("INSERT T VALUES (:I, :S)", {2, "abcd"});
    // The server tells a connection of another's change only between its transactions.
    db.execute("BEGIN TRAN");
    db.select("SELECT 1");
    other.execute("ALTER TABLE T ALTER COLUMN S NVARCHAR(10)");
    db.insertRows("T", {"I", "S"}, {{3, "abcdefgh"}});
    db.run("INSERT T VALUES (:I, :S)", {4, "abcdefghi"});
    EXPECT_EQ(failureOf([&] { db.insertRows("T", {"I", "S"}, {{5, "abcdefghijk"}}); }), Kind::Truncation);
    db.execute("COMMIT");
    EXPECT_EQ(db.select("SELECT I, S FROM T ORDER BY I").rows,
              (std::vector<Values>{{1, "abc"}, {2, "abcd"}, {3, "abcdefgh"}, {4, "abcdefghi"}}));
}

TEST_F(Connections, ASelectUnderAConditionNeverTrueIsAnsweredWithoutTheServer) {
    db.execute("CREATE TABLE T (A INT IDENTITY PRIMARY KEY, S NVARCHAR(5)) INSERT T VALUES ('x')");
    const auto columnsOf = [](const Result& result) {
        std::vector<std::tuple<QString, DataType, int, bool, bool, QString>> columns;
        for (const Column& column : result.columns)
            columns.emplace_back(column.name, column.type, column.size, column.nullable, column.identity,
                                 column.baseTable + '.' + column.baseColumn);
        return columns;
    };
    const auto sentFor = [&](const QString& text) {
        const qint64 before = db.statementCount();
        const Result result = db.select(text);
        EXPECT_TRUE(result.rows.empty()) << text;
        return std::pair(columnsOf(result), db.statementCount() - before);
    };
    Connection other(database.address());
    for (int round = 0; round < 2; ++round) {
        // A change of the table that another connection makes is seen as soon as its news arrives, a moment
        // after the commit, with no statement of its own.
        for (const QDeadlineTimer patience(5000);
             sentFor("SELECT * FROM T WHERE 0 = 1").first.size() != 2 + round && !patience.hasExpired();)
            QThread::msleep(10);
        const auto [asked, askedSent] = sentFor("SELECT * FROM T WHERE 1 = 1 AND 0 = 1");
        const auto [known, knownSent] = sentFor("SELECT * FROM T WHERE 0 = 1");
        EXPECT_EQ(known, asked);
        EXPECT_GE(askedSent, 1);
        EXPECT_EQ(knownSent, 0);
        EXPECT_EQ(sentFor("SELECT S, T.A FROM T WHERE 1 = 0 ORDER BY A").second, 0);
        EXPECT_EQ(known.size(), 2 + round);
        other.execute("ALTER TABLE T ADD B" + QString::number(round) + " DATETIME");
    }
    // What makes a row of nothing, and what cannot be read, is the server's.
    EXPECT_EQ(db.select("SELECT COUNT(*) FROM T WHERE 0 = 1").rows, std::vector<Values>{{0}});
    EXPECT_EQ(db.select("SELECT MAX(A) FROM T WHERE 0 = 1").rows, std::vector<Values>{{Null}});
    EXPECT_EQ(db.select("SELECT * FROM T WHERE 1 = 1").rows.size(), 1);
    EXPECT_THAT([&] { db.select("SELECT * FROM MISSING WHERE 0 = 1"); },
                testing::Throws<SqlError>(testing::Field(&SqlError::number, 208)));
    EXPECT_THAT([&] { db.select("SELECT NOPE FROM T WHERE 0 = 1"); },
                testing::Throws<SqlError>(testing::Field(&SqlError::number, 207)));
}

// A new record's details are read under its key, which is still null: equal to a null is nothing, so no row can come.
TEST_F(Connections, ASelectOfANullKeyIsAnsweredWithoutTheServer) {
    db.execute(R"(CREATE TABLE T (A INT IDENTITY PRIMARY KEY, B INT, S NVARCHAR(5)) INSERT T VALUES (1, 'x')
                  EXEC('CREATE VIEW V AS SELECT A, B, S, (SELECT MAX(S) FROM T AS O WHERE O.A = T.B) AS NAME FROM T'))");
    const auto describedBy = [](const Result& result) {
        QStringList columns;
        for (const Column& column : result.columns)
            columns << QString("%1 %2 %3 %4 %5 %6.%7")
                           .arg(column.name)
                           .arg(int(column.type))
                           .arg(column.size)
                           .arg(column.nullable)
                           .arg(column.identity)
                           .arg(column.baseTable, column.baseColumn);
        return columns;
    };
    struct Case {
        QString text;
        Values values;
        std::vector<Values> rows;
        bool asked; ///< whether the server answers it
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM T WHERE A = :A", {Null}, {}, false},
        {"SELECT S, T.A FROM T WHERE S = N'x' AND (1 = 1 AND :A = A) ORDER BY A", {Null}, {}, false},
        {"SELECT * FROM V WHERE A = :A AND B = :B ORDER BY A", {1, Null}, {}, false},
        {"SELECT * FROM V WHERE A = :A AND B = :B ORDER BY A", {1, 1}, {{1, 1, "x", "x"}}, true},
        // What a null leaves true, or what makes a row of nothing, is the server's.
        {"SELECT A FROM T WHERE A = :A OR :A IS NULL", {Null}, {{1}}, true},
        {"SELECT A FROM T WHERE NOT (A = :A) OR 1 = 1", {Null}, {{1}}, true},
        {"SELECT COUNT(*) AS N FROM T WHERE A = :A", {Null}, {{0}}, true},
        {"SELECT A, ISNULL(:A, 0) AS N FROM T WHERE A = 1", {Null}, {{1, 0}}, true},
    };
    db.select("SELECT * FROM V WHERE 0 = 1"); // the view's definition is read once
    for (const Case& each : cases) {
        const qint64 before = db.statementCount();
        const Result result = db.run(each.text, each.values).results.at(0);
        EXPECT_EQ(db.statementCount() > before, each.asked) << each.text;
        EXPECT_EQ(result.rows, each.rows) << each.text;
        // The columns are those that the server describes for a key that finds nothing.
        Values missing = each.values;
        std::ranges::replace_if(
            missing, [](const Value& value) { return value.isNull(); }, Value(-1));
        EXPECT_EQ(describedBy(result), describedBy(db.run(each.text, missing).results.at(0))) << each.text;
    }
}

TEST_F(Connections, TextsJoinedFromKnownTextsAreJoinedAsTheServerJoinsThem) {
    const QString joined = "N'<' + QUOTENAME(@T) + '>' + QUOTENAME(@T, ']') + @T";
    const QString batch = "DECLARE @T VARCHAR(150) = :T DECLARE @S NVARCHAR(MAX) = " + joined +
                          " DECLARE @C VARCHAR(4) = 'ab' + @T SELECT @S, " + joined +
                          ", @C, CAST('ab' + @T AS VARCHAR(4))";
    for (const Value& name : {Value("ACCRECEIPT"), Value("a]]b[c"), Value("şğü İı"), Value("sonda  "), Value(""),
                              Value(Null), Value(QString(128, u'ç')), Value(QString(129, 'x'))}) {
        const qint64 before = db.statementCount();
        const Result result = db.select(batch, name);
        // Only the SELECT's own texts go to the server.
        EXPECT_EQ(db.statementCount() - before, 1) << name.toString().toStdString();
        ASSERT_EQ(result.rows.size(), 1);
        EXPECT_EQ(result.rows[0][0], result.rows[0][1]) << name.toString().toStdString();
        EXPECT_EQ(result.rows[0][2], result.rows[0][3]) << name.toString().toStdString();
    }
    EXPECT_EQ(db.scalar("DECLARE @T VARCHAR(9) = 'a]b' DECLARE @S NVARCHAR(MAX) = N'x' + QUOTENAME(@T) SELECT @S"),
              "x[a]]b]");
    // Anything else is still joined by the server, with its own conversions.
    EXPECT_EQ(db.scalar("DECLARE @S NVARCHAR(MAX) = N'x' + QUOTENAME('a', '\"') + LOWER('B') SELECT @S"), "x\"a\"b");
    EXPECT_EQ(db.scalar("DECLARE @N INT = 5 DECLARE @S NVARCHAR(MAX) = N'x' + CAST(@N AS VARCHAR(3)) SELECT @S"), "x5");
}

// An IF that compares whole numbers held by the batch decides without the server, and as the server would.
TEST_F(Connections, AConditionOnKnownWholeNumbersIsDecidedWithoutTheServer) {
    db.execute("CREATE TABLE T (A INT) INSERT T VALUES (1), (2)");
    const QString values = "DECLARE @I INT = :I, @B BIGINT = :B, @S SMALLINT = 3, @F BIT = 1, @N INT, @YES INT = 1, "
                           "@NO INT = 0 UPDATE T SET A = A ";
    const std::pair<const char*, bool> conditions[] = {
        {"@I = 2", true},   {"@I <> 2", true},  {"@I != 2", true},           {"@I < 3", true},
        {"@I <= 2", true},  {"@I > 2", true},   {"@I >= 3", true},           {"@I !< 3", true},
        {"@I !> 2", true},  {"@I < @B", true},  {"@B <= @I", true},          {"@S >= @I", true},
        {"@F = 1", true},   {"0 = @F", true},   {"@@ROWCOUNT = 2", true},    {"@N = 0", false},
        {"@N <> 0", false}, {"-1 < @I", false}, {"@I = 2 AND @S = 3", false}};
    const auto answer = [&](const QString& batch, const Values& given) {
        return db.run(batch, given).results.at(0).rows.at(0).at(0);
    };
    for (const Values& given : {Values{2, 5'000'000'000LL}, Values{3, -1}, Values{Null, 3}}) {
        const qint64 before = db.statementCount();
        db.run(values + "SELECT @YES", given);
        const qint64 alone = db.statementCount() - before;
        for (const auto& [condition, isKnown] : conditions) {
            const qint64 start = db.statementCount();
            const Value decided = answer(values + "IF " + condition + " SELECT @YES ELSE SELECT @NO", given);
            const qint64 sent = db.statementCount() - start;
            const Value byServer = answer(values + "SELECT CASE WHEN " + condition + " THEN 1 ELSE 0 END", given);
            EXPECT_EQ(decided, byServer) << condition << ' ' << given[0].toString().toStdString();
            // A NULL is left to the server.
            EXPECT_EQ(sent - alone, isKnown && !(given[0].isNull() && QString(condition).contains("@I")) ? 0 : 1)
                << condition << ' ' << given[0].toString().toStdString();
        }
    }
}

TEST_F(Connections, OneTextServesValuesOfAnyType) {
    const QString text = "SELECT :A + :b + :a -- :NOT";
    EXPECT_EQ(parameterNames(text), QStringList({"A", "b"}));
    // Each text keeps its own names, as it spells them.
    EXPECT_EQ(parameterNames("SELECT :x, :X"), QStringList{"x"});
    EXPECT_EQ(parameterNames("SELECT :X, :x"), QStringList{"X"});
    EXPECT_EQ(parameterNames("SELECT :x, :X"), QStringList{"x"});
    for (int repeat = 0; repeat < 3; ++repeat) {
        EXPECT_EQ(db.scalar(text, 1, 2), 4);
        EXPECT_EQ(db.scalar(text, "1", "2"), "121");
        EXPECT_EQ(db.scalar(text, 0.5, Null), Null);
    }
    EXPECT_THROW(db.scalar(text, 1), SqlError);
}

TEST_F(Connections, ResultsAreDescribedThroughViews) {
    db.execute("CREATE TABLE T (ID INT IDENTITY PRIMARY KEY, NAME NVARCHAR(30), NEXT AS ID + 1 PERSISTED)");
    db.execute("CREATE VIEW V AS SELECT ID, NAME TITLE, LEN(NAME) SIZE, NEXT FROM T");
    const auto columns = db.select("SELECT * FROM V WHERE 0 = 1").columns;
    ASSERT_EQ(columns.size(), 4);
    EXPECT_TRUE(columns[0].identity);
    EXPECT_EQ(std::tie(columns[1].type, columns[1].size, columns[1].baseTable, columns[1].baseColumn),
              std::tuple(DataType::NVarChar, 30, "T", "NAME"));
    EXPECT_EQ(columns[2].baseColumn, "");
    // The server keeps a computed column, which no dataset may write.
    EXPECT_EQ(std::tie(columns[3].baseTable, columns[3].baseColumn), std::tuple("", ""));
    EXPECT_THROW(db.execute("UPDATE V SET NEXT = 5"), SqlError);
    EXPECT_EQ(db.tableInfo("dbo.t")->primaryKey, QStringList{"ID"});
    EXPECT_EQ(db.tableInfo("V"), nullptr);
}

TEST_F(Connections, CachedStatementsFollowAnotherWorkstationsChanges) {
    Connection other(database.address());
    const auto expectThrice = [&](const char* expected) {
        play({{"SELECT * FROM V", expected}, {"SELECT * FROM V", expected}, {"SELECT * FROM V", expected}});
    };
    expectThrice("ERROR 208");
    other.execute("CREATE TABLE T (A INT) INSERT T VALUES (1) EXEC('CREATE VIEW V AS SELECT * FROM T')");
    expectThrice("1");
    other.execute("ALTER TABLE T ADD B INT");
    expectThrice("1|NULL");
    other.execute("ALTER TABLE T ALTER COLUMN A DECIMAL(5,1)");
    expectThrice("1.0|NULL");

    Transaction open(db);
    other.execute("ALTER TABLE T DROP COLUMN B");
    expectThrice("1.0");

    const qint64 before = db.statementCount();
    db.select("SELECT * FROM V");
    EXPECT_EQ(db.statementCount() - before, 1);
}

TEST_F(Connections, ATextThatItsCallerKeepsFollowsChangesToo) {
    Connection other(database.address());
    other.execute("CREATE TABLE T (A INT) INSERT T VALUES (1) EXEC('CREATE PROCEDURE P AS SELECT A FROM T')");
    const QString reading = "SELECT * FROM T", calling = "EXEC P";
    const auto rowsOf = [&](const QString& text) { return db.select(text).rows; };
    for (int time = 0; time < 3; ++time) {
        EXPECT_EQ(rowsOf(reading), (std::vector<Values>{{1}}));
        EXPECT_EQ(rowsOf(calling), (std::vector<Values>{{1}}));
    }
    other.execute("ALTER TABLE T ADD B NVARCHAR(3) DEFAULT 'b' WITH VALUES");
    other.execute("DROP PROCEDURE P");
    other.execute("CREATE PROCEDURE P AS SELECT B FROM T");
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(rowsOf(reading), (std::vector<Values>{{1, "b"}}));
        EXPECT_EQ(rowsOf(calling), (std::vector<Values>{{"b"}}));
    }
    // A temporary table made anew under the same name.
    const QString temporary = "SELECT * FROM #W";
    db.execute("CREATE TABLE #W (A INT) INSERT #W VALUES (1)");
    EXPECT_EQ(rowsOf(temporary), (std::vector<Values>{{1}}));
    EXPECT_EQ(rowsOf(temporary), (std::vector<Values>{{1}}));
    db.execute("DROP TABLE #W CREATE TABLE #W (C NVARCHAR(3)) INSERT #W VALUES ('c')");
    EXPECT_EQ(rowsOf(temporary), (std::vector<Values>{{"c"}}));
}

// The text of a procedure is asked of the server once, and again only after this or another connection changed it.
TEST_F(Connections, AProceduresTextIsKeptUntilItChanges) {
    Connection other(database.address());
    // Another connection's change is heard of a moment after its commit.
    const auto heardOfOther = [&] {
        const QString stored = other.scalar("SELECT OBJECT_DEFINITION(OBJECT_ID('P', 'P'))").toString();
        for (const QDeadlineTimer patience(5000); db.procedureSource("P") != stored && !patience.hasExpired();)
            QThread::msleep(10);
        return db.procedureSource("P");
    };
    const auto exchangesOf = [&](const std::function<void()>& work) {
        const qint64 before = db.statementCount();
        work();
        return db.statementCount() - before;
    };
    EXPECT_EQ(db.procedureSource("P"), "");
    EXPECT_EQ(exchangesOf([&] { EXPECT_EQ(db.procedureSource("P"), ""); }), 0);
    other.execute("CREATE PROCEDURE P @ASENDER INT AS SELECT @ASENDER");
    EXPECT_THAT(heardOfOther().toStdString(), testing::HasSubstr("@ASENDER INT AS"));
    EXPECT_EQ(exchangesOf([&] { EXPECT_THAT(db.procedureSource("P").toStdString(), testing::HasSubstr("@ASENDER")); }),
              0);
    other.execute("ALTER PROCEDURE P @BSENDER INT = 1 AS SELECT @BSENDER");
    EXPECT_THAT(heardOfOther().toStdString(), testing::HasSubstr("@BSENDER INT = 1"));
    db.execute("DROP PROCEDURE P");
    EXPECT_EQ(db.procedureSource("P"), "");
    db.execute("CREATE PROCEDURE P @CSENDER INT AS SELECT @CSENDER");
    EXPECT_THAT(db.procedureSource("P").toStdString(), testing::HasSubstr("@CSENDER"));
    other.execute("DROP PROCEDURE P");
    EXPECT_EQ(heardOfOther(), "");
    // Only a procedure has one.
    db.execute("CREATE TABLE P (A INT)");
    EXPECT_EQ(db.procedureSource("P"), "");
}

TEST_F(Connections, ATableWhoseTriggerAnnouncesItsRowsChangesItsMarkWithEachChange) {
    db.execute("CREATE TABLE T (A INT) CREATE TABLE U (A INT) INSERT T VALUES (1)");
    db.execute("CREATE TRIGGER TR_T ON T AFTER INSERT, UPDATE, DELETE AS EXEC sp_announce_change");
    play({{"EXEC sp_announce_change", "ERROR 2812"},
          {"CREATE FUNCTION F() RETURNS INT AS BEGIN EXEC sp_announce_change RETURN 1 END", "ERROR 443"}});
    Connection other(database.address());
    quint64 mark = db.rowsChangeMark({"T"});
    const quint64 ofU = db.rowsChangeMark({"U"});

    other.execute("INSERT U VALUES (1)");
    {
        Transaction uncommitted(other);
        other.execute("UPDATE T SET A = 2");
        EXPECT_EQ(changedMark(db, {"T", "U"}, mark, 200), mark) << "nothing is committed, and U has no trigger";
    }
    other.execute("UPDATE T SET A = 3");
    const quint64 announced = changedMark(db, {"T"}, mark);
    EXPECT_NE(std::exchange(mark, announced), announced);
    EXPECT_EQ(db.rowsChangeMark({"U"}), ofU);
    EXPECT_EQ(db.rowsChangeMark({"t", "U"}), mark) << "the latest of both";

    // Its own writes, at once and again when they are undone.
    {
        Transaction undone(db);
        db.execute("UPDATE T SET A = 4");
        EXPECT_NE(std::exchange(mark, db.rowsChangeMark({"T"})), mark);
        EXPECT_EQ(db.scalar("SELECT A FROM T"), 4);
        EXPECT_EQ(db.rowsChangeMark({"T"}), mark);
    }
    EXPECT_NE(std::exchange(mark, db.rowsChangeMark({"T"})), mark);
    db.execute("DELETE FROM T");
    EXPECT_NE(std::exchange(mark, db.rowsChangeMark({"T"})), mark);
    db.execute("TRUNCATE TABLE T");
    EXPECT_NE(std::exchange(mark, db.rowsChangeMark({"T"})), mark);

    other.execute("ALTER TABLE U ADD B INT");
    EXPECT_NE(changedMark(db, {"U"}, ofU), ofU) << "a changed table has other rows";
    mark = db.rowsChangeMark({"T"});
    db.open(db.address());
    EXPECT_NE(db.rowsChangeMark({"T"}), mark) << "what was announced meanwhile is lost";
}

TEST_F(Connections, AnUpdateOfNoneButTheColumnsThatTheTriggerNamesIsNotAnnounced) {
    db.execute("CREATE TABLE T (K INT NOT NULL PRIMARY KEY, NO VARCHAR(10), NAME VARCHAR(10)) "
               "CREATE TABLE LAST (A INT) INSERT T VALUES (1, 'A1', 'a') INSERT T VALUES (2, 'B1', 'b')");
    db.execute("CREATE TRIGGER TR_T ON T AFTER INSERT, UPDATE, DELETE AS EXEC sp_announce_change 'no'");
    db.execute("CREATE TRIGGER TR_LAST ON LAST AFTER INSERT, UPDATE, DELETE AS EXEC sp_announce_change");
    play({{"CREATE TRIGGER TR_U ON LAST AFTER UPDATE AS EXEC sp_announce_change 'B'", "ERROR 207"},
          {"CREATE TRIGGER TR_U ON LAST AFTER UPDATE AS EXEC sp_announce_change 1", "ERROR 443"},
          {"CREATE TRIGGER TR_U ON LAST AFTER UPDATE AS EXEC sp_announce_change @COLUMN = 'A'", "ERROR 443"}});
    Connection other(database.address());
    const auto announced = [&](const QString& change) {
        return heardOf(db, {"T"}, "LAST", [&] {
            other.execute(change);
            other.execute("DELETE FROM LAST");
        });
    };
    const struct {
        const char* change;
        bool announced;
    } cases[] = {
        {"UPDATE T SET NO = 'A2' WHERE K = 1", false},
        {"UPDATE T SET NO = NO + 'X'", false},
        {"UPDATE T SET NAME = NAME", false},
        {"UPDATE T SET NAME = 'c' WHERE K = 2", true},
        {"UPDATE T SET NAME = 'C' WHERE K = 2", true},
        {"UPDATE T SET NO = 'A3', NAME = CASE K WHEN 2 THEN NULL ELSE NAME END", true},
        {"UPDATE T SET K = 3 WHERE K = 2", true},
        {"INSERT T VALUES (4, 'D1', 'd')", true},
        {"DELETE FROM T WHERE K = 4", true},
    };
    for (const auto& [change, expected] : cases)
        EXPECT_EQ(announced(change), expected) << change;
}

TEST_F(Connections, ATransactionThatWasUndoneCannotCommit) {
    db.execute("CREATE TABLE T (A INT)");
    Transaction outer(db);
    {
        Transaction abandoned(db);
        db.execute("INSERT T VALUES (1)");
    }
    Transaction later(db);
    EXPECT_THROW(outer.commit(), SqlError);
    db.execute("INSERT T VALUES (2)");
    db.doomTransaction("half saved");
    EXPECT_THAT([&] { later.commit(); }, testing::ThrowsMessage<SqlError>("half saved"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) + @@TRANCOUNT FROM T"), 0);
}

TEST_F(Connections, ATransactionAsksForEachLockOnce) {
    const auto othersMayTake = [&](const QString& resource) {
        Connection other(database.address());
        Transaction theirs(other);
        return other.scalar("DECLARE @r INT EXEC @r = sp_getapplock :NAME, 'Exclusive', @LockTimeout = 0 SELECT @r",
                            resource) == Value(0);
    };
    db.execute("CREATE TABLE T (N INT)");
    db.scalar("SELECT COUNT(*) FROM T"); // the definition is known from now on
    const auto exchangesOf = [&](const std::function<void()>& work) {
        const qint64 before = db.statementCount();
        work();
        return db.statementCount() - before;
    };
    {
        Transaction first(db);
        // A lock goes with the statement that follows it.
        EXPECT_EQ(exchangesOf([&] {
                      db.lockUntilCommit("books");
                      db.lockUntilCommit("books");
                      db.execute("INSERT T VALUES (1)");
                  }),
                  1);
        EXPECT_FALSE(othersMayTake("books"));
        EXPECT_EQ(exchangesOf([&] {
                      db.lockUntilCommit("books");
                      db.lockUntilCommit("numbers");
                      db.lockUntilCommit("counter");
                      db.scalar("SELECT COUNT(*) FROM T");
                  }),
                  1);
        EXPECT_FALSE(othersMayTake("numbers"));
        EXPECT_FALSE(othersMayTake("counter"));
        // One that nothing follows is taken before the commit.
        db.lockUntilCommit("last");
        first.commit();
    }
    // The next transaction holds nothing until it asks again, and a rolled back one neither.
    EXPECT_TRUE(othersMayTake("books"));
    for (int round = 0; round < 2; ++round) {
        Transaction next(db);
        db.lockUntilCommit("books");
        EXPECT_EQ(exchangesOf([&] { db.execute("INSERT T VALUES (2)"); }), 1);
        EXPECT_FALSE(othersMayTake("books"));
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T"), 1);
}

// What a lock held cost its transaction is told once the transaction has ended, and only of locks that it took.
TEST_F(Connections, ALockHeldIsToldWithItsExchangesWhenItsTransactionEnds) {
    db.execute("CREATE TABLE T (N INT)");
    std::vector<LockHold> told;
    db.observeLockHolds([&](const LockHold& hold) { told.push_back(hold); });
    {
        Transaction save(db);
        db.execute("INSERT T VALUES (1)");
        db.lockUntilCommit("books");
        db.execute("INSERT T VALUES (2)"); // takes the lock along
        db.execute("INSERT T VALUES (3)");
        EXPECT_TRUE(told.empty()) << "the transaction still holds it";
        save.commit();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].resource, "books");
    EXPECT_EQ(told[0].exchanges, 2) << "the insert after the one that took it, and the commit";
    EXPECT_GT(told[0].microseconds, 0);
    EXPECT_GE(told[0].microseconds + 1000, told[0].threadMicroseconds);

    told.clear();
    for (const bool commits : {false, true}) {
        db.execute("BEGIN TRAN");
        db.lockUntilCommit("numbers");
        db.execute("INSERT T VALUES (5)");
        db.execute(commits ? "COMMIT" : "ROLLBACK");
    }
    {
        Transaction dropped(db);
        db.lockUntilCommit("never taken");
    }
    ASSERT_EQ(told.size(), 2u) << "a rollback ends a hold as well, and drops a lock that no statement took along";
    for (const LockHold& hold : told) {
        EXPECT_EQ(hold.resource, "numbers");
        EXPECT_EQ(hold.exchanges, 1);
    }

    told.clear();
    db.observeLockHolds({});
    Transaction unheard(db);
    db.lockUntilCommit("books");
    db.execute("INSERT T VALUES (4)");
    unheard.commit();
    EXPECT_TRUE(told.empty());
}

TEST_F(Connections, ALockThatNoStatementFollowsIsStillTakenOrDropped) {
    Connection other(database.address());
    other.execute("BEGIN TRAN");
    other.lockUntilCommit("books");
    other.execute("SELECT 1");
    db.setCommandTimeout(1);
    {
        Transaction waiting(db);
        db.lockUntilCommit("books");
        // Its timeout comes from the commit, which then does not happen.
        EXPECT_THROW(waiting.commit(), SqlError);
    }
    EXPECT_EQ(db.transactionCount(), 0);
    {
        Transaction dropped(db);
        db.lockUntilCommit("books");
    }
    other.execute("ROLLBACK");
    db.setCommandTimeout(0);
    // Reading the catalogue takes it first, since the caller may have locked what it looks up.
    Transaction looking(db);
    db.lockUntilCommit("definitions");
    db.tableInfo("T");
    Transaction theirs(other);
    EXPECT_EQ(other.scalar("DECLARE @r INT EXEC @r = sp_getapplock 'definitions', 'Exclusive', @LockTimeout = 0 "
                           "SELECT @r"),
              -1);
}

TEST_F(Connections, AFailedLockStopsTheStatementItWentWith) {
    db.execute("CREATE TABLE T (N INT)");
    Connection other(database.address());
    other.execute("BEGIN TRAN");
    other.lockUntilCommit("books");
    other.execute("SELECT 1");
    db.setCommandTimeout(1);
    Transaction save(db);
    db.execute("INSERT T VALUES (1)");
    db.lockUntilCommit("books");
    // The batch stops before its first statement, and its own TRY does not catch the lock's failure.
    EXPECT_THAT([&] { db.execute("BEGIN TRY INSERT T VALUES (2) END TRY BEGIN CATCH INSERT T VALUES (3) END CATCH"); },
                testing::Throws<SqlError>(testing::Field(&SqlError::number, -2)));
    // Work held back since the lock, which tolerates its own failures, does not swallow the lock's.
    db.lockUntilCommit("books");
    db.beforeNextStatement([&] {
        try {
            db.execute("INSERT T VALUES (5)");
        } catch (const SqlError&) {
        }
    });
    EXPECT_THAT([&] { db.execute("INSERT T VALUES (6)"); },
                testing::Throws<SqlError>(testing::Field(&SqlError::number, -2)));
    other.execute("ROLLBACK");
    db.setCommandTimeout(0);
    // The transaction goes on, with what came before the lock and the work held back; the lock is asked for again.
    EXPECT_EQ(db.transactionCount(), 1);
    db.lockUntilCommit("books");
    db.execute("INSERT T VALUES (4)");
    save.commit();
    EXPECT_EQ(db.select("SELECT N FROM T ORDER BY N").rows, (std::vector<Values>{{1}, {4}, {5}}));
}

// A write whose sender hears of it only when it fails goes with the next statement, in its exchange. When it fails,
// its sender hears of it before that statement and the writes behind it run, and they run after.
TEST_F(Connections, AHeldWriteGoesWithTheNextStatement) {
    db.execute("CREATE TABLE T (N INT PRIMARY KEY)");
    db.execute("CREATE TABLE L (N INT, NAME NVARCHAR(3), IDY INT IDENTITY)");
    db.scalar("SELECT (SELECT COUNT(*) FROM T) + (SELECT COUNT(*) FROM L)"); // the definitions are known now
    const auto count = [&](const QString& table) { return db.scalar("SELECT COUNT(*) FROM " + table).toInt(); };
    QStringList heard;
    const auto log = [&](int number, const QString& name) {
        db.writeBeforeNextStatement([&, number, name] {
            return HeldWrite{.text = "INSERT L (N, NAME) VALUES (:N, :NAME)",
                             .parameters = {number, name},
                             .failed = [&, number](const SqlError& error) {
                                 heard << QString("%1 failed with %2; L %3, T %4")
                                              .arg(number)
                                              .arg(error.number)
                                              .arg(count("L"))
                                              .arg(count("T"));
                             }};
        });
    };
    const auto exchangesOf = [&](const std::function<void()>& work) {
        const qint64 before = db.statementCount();
        work();
        return db.statementCount() - before;
    };

    Transaction save(db);
    db.execute("INSERT T VALUES (1)");
    EXPECT_EQ(exchangesOf([&] {
                  log(1, "a");
                  db.writeBeforeNextStatement([] {
                      return HeldWrite{.table = "L", .columns = {"N", "NAME"}, .rows = {{2, "b"}, {3, "c"}}};
                  });
                  db.execute("INSERT T VALUES (2)");
              }),
              1);
    // The identity that they drew is known after it, and one that a statement reads goes before it, alone.
    EXPECT_EQ(db.scalar("SELECT @@IDENTITY").toInt(), 3);
    log(4, "d");
    EXPECT_EQ(db.select("SELECT SCOPE_IDENTITY(), @@ROWCOUNT").rows, (std::vector<Values>{{4, 1}}));

    log(5, "e");
    log(6, "too long");
    log(7, "g");
    // One that fails before it reaches the server is heard of after those before it were written.
    db.writeBeforeNextStatement([&] {
        return HeldWrite{.text = "INSERT L (N, NAME) VALUES (",
                         .failed = [&](const SqlError&) { heard << QString("unreadable; L %1").arg(count("L")); }};
    });
    db.execute("INSERT T VALUES (3)");
    EXPECT_EQ(heard, (QStringList{"6 failed with 8152; L 5, T 2", "unreadable; L 6"}));
    // A failure of the statement is its own, after the writes before it.
    log(8, "h");
    EXPECT_EQ(failureOf([&] { db.execute("INSERT T VALUES (3)"); }), Kind::DuplicateKey);
    EXPECT_EQ(db.transactionCount(), 1);
    // A statement answered without the server leaves them waiting for the next one.
    log(9, "i");
    EXPECT_EQ(exchangesOf([&] { db.select("SELECT * FROM T WHERE 0 = 1"); }), 0);
    EXPECT_EQ(exchangesOf([&] { db.execute("DECLARE @N INT = 4 INSERT T VALUES (@N)"); }), 1);
    // A commit takes them along. One that fails there is heard of while the transaction stands, and the commit goes
    // on with those behind it.
    log(10, "j");
    log(11, "too long");
    log(12, "l");
    save.commit();
    EXPECT_EQ(heard.at(2), "11 failed with 8152; L 9, T 4");
    EXPECT_EQ(db.transactionCount(), 0);
    EXPECT_EQ(db.select("SELECT N FROM L ORDER BY N").rows,
              (std::vector<Values>{{1}, {2}, {3}, {4}, {5}, {7}, {8}, {9}, {10}, {12}}));
    EXPECT_EQ(db.select("SELECT N FROM T ORDER BY N").rows, (std::vector<Values>{{1}, {2}, {3}, {4}}));
    {
        Transaction again(db);
        db.execute("INSERT T VALUES (5)");
        log(13, "m");
        EXPECT_EQ(exchangesOf([&] { again.commit(); }), 1);
    }
    EXPECT_EQ(count("L") + count("T"), 11 + 5);
    // A rollback drops them.
    {
        Transaction undone(db);
        log(14, "n");
    }
    EXPECT_EQ(count("L"), 11);
    EXPECT_EQ(heard.size(), 3);
}

// A batch of several statements takes held writes along in its first exchange. When one fails there, what the batch
// did on this side before it is undone, and the batch runs once, after the write's sender has heard of it.
TEST_F(Connections, AHeldWriteGoesWithTheFirstStatementOfABatch) {
    db.execute("CREATE TABLE L (N INT PRIMARY KEY) CREATE TABLE C (N INT) INSERT C VALUES (0)");
    db.scalar("SELECT (SELECT COUNT(*) FROM L) + (SELECT COUNT(*) FROM C)"); // the definitions are known now
    QStringList heard;
    const auto log = [&](int number) {
        db.writeBeforeNextStatement([&, number] {
            return HeldWrite{
                .text = "INSERT L VALUES (:N)", .parameters = {number}, .failed = [&, number](const SqlError& error) {
                    heard << QString("%1 failed with %2").arg(number).arg(error.number);
                }};
        });
    };
    const auto exchangesOf = [&](const std::function<void()>& work) {
        const qint64 before = db.statementCount();
        work();
        return db.statementCount() - before;
    };
    // As a key is drawn: a nested transaction, an update and its count.
    const QString draw = "DECLARE @K INT BEGIN TRAN UPDATE C SET @K = N = N + 1 IF @@ROWCOUNT = 0 SET @K = -1 "
                         "COMMIT TRAN SELECT @K, @@TRANCOUNT";

    Transaction save(db);
    log(1);
    EXPECT_EQ(exchangesOf([&] { EXPECT_EQ(db.select(draw).rows, (std::vector<Values>{{1, 1}})); }), 1);
    log(1);
    EXPECT_EQ(db.select(draw).rows, (std::vector<Values>{{2, 1}}));
    EXPECT_EQ(heard, QStringList{"1 failed with 2627"});
    EXPECT_EQ(db.transactionCount(), 1);
    EXPECT_EQ(db.scalar("SELECT N FROM C"), 2);
    // What a held write sets is read after it, also on this side.
    log(2);
    EXPECT_EQ(db.select("DECLARE @R INT = @@ROWCOUNT IF @R = 1 SELECT @R, COUNT(*) FROM L").rows,
              (std::vector<Values>{{1, 2}}));
    EXPECT_EQ(failureOf([&] { db.execute("INSERT L VALUES (1)"); }), Kind::DuplicateKey);
    log(3);
    EXPECT_EQ(db.scalar("SELECT @@ERROR"), 0);
    save.commit();
    EXPECT_EQ(db.select("SELECT N FROM L ORDER BY N").rows, (std::vector<Values>{{1}, {2}, {3}}));
    // One that fails before a rollback is heard of, as it was before the batch.
    {
        Transaction undone(db);
        log(3);
        log(4);
        db.execute("ROLLBACK");
        EXPECT_EQ(db.transactionCount(), 0);
    }
    EXPECT_EQ(heard, (QStringList{"1 failed with 2627", "3 failed with 2627"}));
    EXPECT_EQ(db.select("SELECT N FROM L ORDER BY N").rows, (std::vector<Values>{{1}, {2}, {3}}));
}

// A held write that a deadlock ends is heard of at the statement after it, which does not run, and nothing commits.
TEST_F(Connections, AHeldWriteThatEndsTheTransactionStopsTheStatementAfterIt) {
    db.execute("CREATE TABLE T (K INT PRIMARY KEY, N INT) INSERT T VALUES (1, 0), (2, 0) CREATE TABLE U (N INT)");
    db.scalar("SELECT (SELECT COUNT(*) FROM T) + (SELECT COUNT(*) FROM U)"); // the definitions are known now
    Connection other(database.address());
    std::optional<int> heard;
    std::optional<Kind> ours;
    {
        Transaction save(db);
        db.execute("UPDATE T SET N = 1 WHERE K = 1");
        other.execute("BEGIN TRAN UPDATE T SET N = 2 WHERE K = 2");
        db.writeBeforeNextStatement([&] {
            return HeldWrite{.text = "UPDATE T SET N = 1 WHERE K = 2", .failed = [&](const SqlError& error) {
                                 heard = error.number;
                                 throw error;
                             }};
        });
        auto theirs = std::async(std::launch::async, [&] {
            QThread::msleep(200); // ours waits first
            return failureOf([&] { other.execute("UPDATE T SET N = 2 WHERE K = 1"); });
        });
        ours = failureOf([&] { db.execute("INSERT U VALUES (1)"); });
        EXPECT_THAT((std::vector{ours, theirs.get()}), testing::UnorderedElementsAre(Kind::Deadlock, std::nullopt));
        if (other.transactionCount() > 0)
            other.execute("COMMIT");
        if (ours) {
            EXPECT_EQ(heard, 1205);
            EXPECT_EQ(db.transactionCount(), 0);
            EXPECT_THROW(save.commit(), SqlError);
        } else {
            save.commit();
        }
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM U"), ours ? 0 : 1);
    EXPECT_EQ(db.scalar("SELECT N FROM T WHERE K = 2"), ours ? 2 : 1);
}

// A write known when it is held goes to the server at once, and the server runs it while this side goes on: here it
// waits for another transaction's lock of its row while this side sends nothing more. Its answer is read in the next
// exchange, before that exchange's statement runs.
TEST_F(Connections, AWriteSentAtOnceRunsWhileTheProgramGoesOn) {
    db.execute("CREATE TABLE T (K INT PRIMARY KEY, N INT) INSERT T VALUES (1, 0) CREATE TABLE U (N INT)");
    db.scalar("SELECT (SELECT COUNT(*) FROM T) + (SELECT COUNT(*) FROM U)"); // the definitions are known now
    Link other(database.address()), watcher(database.address());
    other.begin();
    other.write(R"(UPDATE dbo."T" SET "N" = 10 WHERE "K" = 1)");
    Transaction save(db);
    db.execute("INSERT U VALUES (1)");
    const qint64 exchanges = db.statementCount();
    db.writeAtOnce({.text = "UPDATE T SET N = N + 1 WHERE K = 1"});
    EXPECT_EQ(db.statementCount(), exchanges);
    const auto waitsForTheLock = [&] {
        return watcher.read("SELECT count(*) FROM pg_locks WHERE pid = $1 AND NOT granted", {qint64(db.processId())})
                   .integer(0) == 1;
    };
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (!waitsForTheLock() && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(waitsForTheLock());
    other.commit();
    EXPECT_EQ(db.scalar("SELECT N FROM T WHERE K = 1"), 11);
    EXPECT_EQ(db.statementCount(), exchanges + 1);
    save.commit();
    EXPECT_EQ(db.scalar("SELECT N FROM T WHERE K = 1"), 11);
}

// Whether a write is held for the next statement or sent at once, its sender hears of its failure at the same point,
// with the same number, and the same rows are stored. Those sent at once are heard of in one exchange where the held
// ones went one by one, and go at once only behind others that did.
TEST_F(Connections, AWriteSentAtOnceIsHeardOfAsAHeldOne) {
    db.execute("CREATE TABLE T (N INT PRIMARY KEY) CREATE TABLE L (N INT, NAME NVARCHAR(3), IDY INT IDENTITY)");
    db.scalar("SELECT (SELECT COUNT(*) FROM T) + (SELECT COUNT(*) FROM L)"); // the definitions are known now
    const auto count = [&](const QString& table) { return db.scalar("SELECT COUNT(*) FROM " + table).toInt(); };
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "sent at once" : "held");
        db.execute("DELETE T DELETE L");
        QStringList heard;
        const auto log = [&](int number, const QString& name) {
            HeldWrite write{
                .text = "INSERT L (N, NAME) VALUES (:N, :NAME)",
                .parameters = {number, name},
                .failed = [&, number](const SqlError& error) {
                    heard << QString("%1 failed with %2; L %3").arg(number).arg(error.number).arg(count("L"));
                }};
            atOnce ? db.writeAtOnce(std::move(write))
                   : db.writeBeforeNextStatement([write = std::move(write)] { return write; });
        };
        {
            Transaction save(db);
            // With the first statement of the transaction.
            log(1, "a");
            log(2, "too long");
            log(3, "c");
            db.execute("INSERT T VALUES (1)");
            // Sent on their own, and heard of in a look into the catalogue.
            log(4, "d");
            log(5, "too long");
            db.sendHeldWrites();
            log(6, "f");
            log(7, "too long");
            EXPECT_TRUE(db.tableInfo("L"));
            // Behind work held back, and behind a held write, they wait in their order.
            log(8, "h");
            db.beforeNextStatement([&] { db.execute("INSERT T VALUES (2)"); });
            log(9, "i");
            db.writeBeforeNextStatement([] { return HeldWrite{.text = "INSERT L (N, NAME) VALUES (10, 'j')"}; });
            log(11, "k");
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T"), 2);
            // With the commit, where a failure is heard of while the transaction stands.
            log(12, "too long");
            log(13, "m");
            save.commit();
        }
        EXPECT_EQ(heard, (QStringList{"2 failed with 8152; L 1", "5 failed with 8152; L 3", "7 failed with 8152; L 4",
                                      "12 failed with 8152; L 8"}));
        EXPECT_EQ(db.select("SELECT N FROM L ORDER BY IDY").rows,
                  (std::vector<Values>{{1}, {3}, {4}, {6}, {8}, {9}, {10}, {11}, {13}}));
        // A rollback undoes them unheard.
        {
            Transaction undone(db);
            db.execute("INSERT T VALUES (3)");
            log(14, "too long");
            log(15, "o");
        }
        EXPECT_EQ(count("L"), 9);
        EXPECT_EQ(count("T"), 2);
        EXPECT_EQ(heard.size(), 4);
    }
}

TEST_F(Connections, ADeadlockRollsItsVictimBack) {
    Connection other(database.address());
    db.execute("BEGIN TRAN");
    other.execute("BEGIN TRAN");
    db.lockUntilCommit("first");
    other.lockUntilCommit("second");
    db.execute("SELECT 1");
    other.execute("SELECT 1");
    play({{"DECLARE @r INT EXEC @r = sp_getapplock 'second', 'Exclusive', @LockTimeout = 0 SELECT @r", "-1"}});

    auto theirs = std::async(std::launch::async, [&] {
        return failureOf([&] {
            other.lockUntilCommit("first");
            other.execute("SELECT 1");
        });
    });
    const auto ours = failureOf([&] {
        db.lockUntilCommit("second");
        db.execute("SELECT 1");
    });
    EXPECT_THAT((std::vector{ours, theirs.get()}), testing::UnorderedElementsAre(Kind::Deadlock, std::nullopt));
    EXPECT_EQ(db.transactionCount() + other.transactionCount(), 1);
}

TEST_F(Connections, TimeoutsAndLostConnections) {
    db.execute("BEGIN TRAN");
    db.setCommandTimeout(1);
    db.execute("ROLLBACK");
    EXPECT_EQ(failureOf([&] { db.execute("WAITFOR DELAY '00:00:05'"); }), Kind::Timeout);

    Transaction lost(db);
    Connection(database.address()).execute("KILL " + QString::number(db.processId()));
    EXPECT_EQ(failureOf([&] { db.execute("SELECT 1"); }), Kind::ConnectionLost);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(failureOf([&] { lost.commit(); }), Kind::ConnectionLost);
    db.open(db.address());
    EXPECT_EQ(db.scalar("SELECT 1"), 1);
}

// BEGIN, the savepoint and the statement travel together; a failure still undoes only its own statement.
TEST_F(Connections, AFailedStatementUndoesOnlyItselfAndTheTransactionGoesOn) {
    db.execute("CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(5))");
    const auto errorOf = [](const std::function<void()>& work) -> SqlError {
        try {
            work();
        } catch (const SqlError& error) {
            return error;
        }
        return {Kind::Other, 0, "no error"};
    };

    db.select("SELECT * FROM T"); // the catalogue has it now
    qint64 before = db.statementCount();
    Transaction save(db);
    const SqlError first = errorOf([&] { db.execute("INSERT T VALUES (1, 'a'), (2, 'uzun metin')"); });
    EXPECT_EQ(std::tie(first.number, first.kind), std::tuple(8152, Kind::Truncation));
    EXPECT_EQ(db.statementCount() - before, 3)
        << "BEGIN and the INSERT, then the rollback after which the transaction begins anew, and whether the table is "
           "as it was";
    db.execute("INSERT T VALUES (1, 'a')");
    const SqlError twice = errorOf([&] { db.execute("UPDATE T SET NAME = 'b' INSERT T VALUES (3, 'c'), (1, 'x')"); });
    EXPECT_EQ(twice.number, 2627);
    EXPECT_THAT(twice.message().toStdString(),
                testing::HasSubstr("in object 'dbo.T'. The duplicate key value is (1)."));
    EXPECT_EQ(errorOf([&] { db.scalar("SELECT 1 / (ID - 1) FROM T"); }).number, 8134);
    EXPECT_EQ(db.transactionCount(), 1);
    db.execute("INSERT T VALUES (4, 'd')");
    save.commit();
    // The UPDATE before the failed INSERT of the same batch is kept, as on SQL Server.
    EXPECT_EQ(db.select("SELECT * FROM T").rows, (std::vector<Values>{{1, "b"}, {4, "d"}}));

    before = db.statementCount();
    Transaction(db).commit();
    { Transaction abandoned(db); }
    EXPECT_EQ(db.statementCount(), before) << "a transaction in which nothing happened costs nothing";
}

// Readings that do not depend on each other go in one exchange; each is taken as if it had been sent on its own.
TEST_F(Connections, ReadingsSentAheadTogetherAreTakenInAnyOrder) {
    db.execute("CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(10))");
    db.execute("INSERT T VALUES (1, 'bir'), (2, 'iki'), (3, 'üç')");
    const QString name = "SELECT NAME FROM T WHERE ID = :ID", count = "SELECT COUNT(*) FROM T WHERE ID >= :FROM";
    db.select(name, 1); // the catalogue has the table now
    const auto exchangesOf = [&](const std::function<void()>& work) {
        const qint64 before = db.statementCount();
        work();
        return db.statementCount() - before;
    };

    EXPECT_EQ(exchangesOf([&] {
                  db.readAhead({{name, {1}}, {count, {2}}, {name, {3}}, {"DECLARE @A INT SELECT @A = 1", {}}});
                  EXPECT_EQ(db.scalar(name, 3), "üç");
                  EXPECT_EQ(db.scalar(name, 1), "bir");
                  const Outcome counted = db.run(count, {2});
                  ASSERT_EQ(counted.results.size(), 1u);
                  EXPECT_EQ(counted.results[0].rows, std::vector<Values>{{2}});
                  EXPECT_EQ(counted.rowsAffected, -1);
                  EXPECT_EQ(db.scalar("SELECT @@ROWCOUNT"), 1);
              }),
              1)
        << "the three readings together, and the count of rows of the last one taken without asking";

    // Readings sent ahead later, as the details of a detail are, leave those before them to be taken.
    EXPECT_EQ(exchangesOf([&] {
                  db.readAhead({{name, {1}}, {name, {2}}});
                  db.readAhead({{count, {3}}, {name, {3}}});
                  EXPECT_EQ(db.scalar(name, 2), "iki");
                  EXPECT_EQ(db.scalar(count, 3), 1);
                  EXPECT_EQ(db.scalar(name, 1), "bir");
                  EXPECT_EQ(db.scalar(name, 3), "üç");
              }),
              2);
    // Those whose rows wait already are not asked again: with only one left, it is asked when it is run.
    EXPECT_EQ(exchangesOf([&] {
                  db.readAhead({{name, {1}}, {name, {2}}, {count, {1}}});
                  db.readAhead({{name, {2}}, {count, {1}}});
                  db.readAhead({{name, {1}}, {name, {3}}});
                  EXPECT_EQ(db.scalar(name, 2), "iki");
                  EXPECT_EQ(db.scalar(count, 1), 3);
                  EXPECT_EQ(db.scalar(name, 1), "bir");
                  EXPECT_EQ(db.scalar(name, 3), "üç");
              }),
              2);

    // Another value, even a number of another kind, another statement or a write between them asks again, and so
    // does a reading ahead that its caller forgot, as while the user is asked.
    EXPECT_EQ(exchangesOf([&] {
                  db.readAhead({{name, {1}}, {name, {2}}});
                  EXPECT_EQ(db.scalar(name, 1.0), "bir");
                  EXPECT_EQ(db.scalar(name, 2), "iki");
              }),
              3);
    EXPECT_EQ(exchangesOf([&] {
                  db.readAhead({{name, {1}}, {name, {2}}});
                  EXPECT_EQ(db.scalar(name, 1), "bir");
                  db.forgetReadAhead();
                  EXPECT_EQ(db.scalar(name, 2), "iki");
              }),
              2);
    db.readAhead({{name, {1}}, {name, {2}}});
    db.execute("UPDATE T SET NAME = 'yeni' WHERE ID <= 2");
    EXPECT_EQ(db.scalar(name, 1), "yeni");
    EXPECT_EQ(db.scalar(name, 2), "yeni");

    // What is held back for the next statement may change what is read, so it goes ahead of the readings, in their
    // exchange; work held back keeps them from going.
    Transaction save(db);
    db.writeBeforeNextStatement([] { return HeldWrite{.text = "UPDATE T SET NAME = 'tutulan' WHERE ID = 3"}; });
    EXPECT_EQ(exchangesOf([&] {
                  db.readAhead({{name, {3}}, {count, {1}}});
                  EXPECT_EQ(db.scalar(name, 3), "tutulan");
                  EXPECT_EQ(db.scalar(count, 1), 3);
              }),
              1);
    db.beforeNextStatement([&] { db.execute("UPDATE T SET NAME = 'sonra' WHERE ID = 3"); });
    db.readAhead({{name, {3}}, {count, {1}}});
    EXPECT_EQ(db.scalar(name, 3), "sonra");
    EXPECT_EQ(exchangesOf([&] { EXPECT_EQ(db.scalar(count, 1), 3); }), 1);
    db.execute("UPDATE T SET NAME = 'tutulan' WHERE ID = 3");
    save.commit();

    // The locks that wait go ahead of the readings, in their exchange; one that cannot be taken stops them, as it
    // stops a statement, and the transaction goes on.
    Connection other(database.address());
    const auto othersMayTake = [&](const QString& resource) {
        Transaction theirs(other);
        return other.scalar("DECLARE @r INT EXEC @r = sp_getapplock :NAME, 'Exclusive', @LockTimeout = 0 SELECT @r",
                            resource) == Value(0);
    };
    Transaction locked(db);
    EXPECT_EQ(exchangesOf([&] {
                  db.lockUntilCommit("books");
                  db.readAhead({{name, {1}}, {name, {2}}});
                  EXPECT_EQ(db.scalar(name, 2), "yeni");
                  db.lockUntilCommit("books"); // held already, so nothing goes
                  EXPECT_EQ(db.scalar(name, 1), "yeni");
              }),
              1);
    EXPECT_FALSE(othersMayTake("books"));
    other.execute("BEGIN TRAN");
    other.lockUntilCommit("numbers");
    other.execute("SELECT 1");
    db.setCommandTimeout(1);
    db.lockUntilCommit("numbers");
    EXPECT_THAT(
        [&] {
            db.readAhead({{name, {1}}, {name, {2}}});
        },
        testing::Throws<SqlError>(testing::Field(&SqlError::number, -2)));
    other.execute("ROLLBACK");
    db.setCommandTimeout(0);
    EXPECT_EQ(db.transactionCount(), 1);
    EXPECT_EQ(db.scalar(name, 3), "tutulan");
    locked.commit();
}

// Writes held for the next statement go ahead of a lock asked for after them, and of readings sent ahead, in one
// exchange with them, in their order. A refused one is heard of by its sender there, before anything behind it runs:
// nothing is read, the lock is asked for again with the next statement, and the transaction goes on, or, where the
// sender raises, fails with the server's words and stores nothing.
TEST_F(Connections, HeldWritesGoWithTheLockAndTheReadingsBehindThem) {
    db.execute("CREATE TABLE L (N INT PRIMARY KEY, NAME NVARCHAR(3))");
    const QString names = "SELECT STRING_AGG(NAME, ' ') WITHIN GROUP (ORDER BY N) FROM L",
                  count = "SELECT COUNT(*) FROM L";
    db.scalar(names); // the definitions are known now
    {
        Transaction known(db); // and the lock's procedure, which a commit asks for alone
        db.lockUntilCommit("books");
        known.commit();
    }
    Connection other(database.address());
    const auto othersMayTake = [&] {
        Transaction theirs(other);
        return other.scalar(
                   "DECLARE @r INT EXEC @r = sp_getapplock 'books', 'Exclusive', @LockTimeout = 0 SELECT @r") ==
               Value(0);
    };
    const auto exchangesOf = [&](const std::function<void()>& work) {
        const qint64 before = db.statementCount();
        work();
        return db.statementCount() - before;
    };
    QStringList heard;
    const auto write = [&](int number, const QString& name, bool raises = false) {
        return HeldWrite{.text = "INSERT L VALUES (:N, :NAME)",
                         .parameters = {number, name},
                         .failed = [&heard, number, raises](const SqlError& error) {
                             heard << QString("%1: %2").arg(number).arg(error.number);
                             if (raises)
                                 throw error;
                         }};
    };
    enum class Next { Reading, Statement, Commit };
    for (const Next next : {Next::Reading, Next::Statement, Next::Commit}) {
        SCOPED_TRACE(int(next));
        db.execute("DELETE L");
        heard.clear();
        Transaction save(db);
        db.execute("INSERT L VALUES (1, 'a')");
        // One provided when it is due, and one sent at once behind it.
        EXPECT_EQ(exchangesOf([&] {
                      db.writeBeforeNextStatement([&] { return write(2, "b"); });
                      db.writeAtOnce(write(3, "c"));
                      db.lockUntilCommit("books");
                      if (next == Next::Reading) {
                          db.readAhead({{names, {}}, {count, {}}});
                          EXPECT_EQ(db.scalar(names), "a b c");
                          EXPECT_EQ(db.scalar(count), 3);
                      } else if (next == Next::Statement) {
                          EXPECT_EQ(db.scalar(names), "a b c");
                      } else {
                          save.commit();
                      }
                  }),
                  next == Next::Commit ? 2 : 1)
            << "the commit takes the lock alone, as ever";
        if (next != Next::Commit) {
            EXPECT_FALSE(othersMayTake());
            save.commit();
        }
        EXPECT_TRUE(othersMayTake());
        EXPECT_EQ(db.scalar(names), "a b c");
    }

    // Refused ahead of the readings, of a statement or of the lock that the commit takes alone: the lock behind the
    // write did not go, and goes with what follows.
    for (const Next next : {Next::Reading, Next::Statement, Next::Commit}) {
        SCOPED_TRACE(int(next));
        db.execute("DELETE L");
        heard.clear();
        Transaction save(db);
        db.execute("INSERT L VALUES (1, 'a')");
        db.writeAtOnce(write(2, "too long"));
        db.writeAtOnce(write(3, "c"));
        db.lockUntilCommit("books");
        if (next == Next::Reading) {
            db.readAhead({{names, {}}, {count, {}}});
            EXPECT_EQ(heard, QStringList{"2: 8152"});
            EXPECT_EQ(exchangesOf([&] { EXPECT_EQ(db.scalar(names), "a c"); }), 2)
                << "nothing was read ahead: the lock goes alone, and the write that was behind the refused one with "
                   "the statement";
        } else if (next == Next::Statement) {
            EXPECT_EQ(db.scalar(names), "a c");
            EXPECT_EQ(heard, QStringList{"2: 8152"});
        } else {
            save.commit();
            EXPECT_EQ(heard, QStringList{"2: 8152"});
            EXPECT_EQ(db.scalar(names), "a c");
            continue;
        }
        EXPECT_FALSE(othersMayTake());
        save.commit();
        EXPECT_EQ(db.scalar(names), "a c");
    }

    // Where its sender raises, the reading ahead raises, and nothing of the unguarded transaction is stored.
    db.execute("DELETE L");
    heard.clear();
    try {
        Transaction save(db);
        const UnguardedStatements endingAtAFailure(db);
        db.execute("INSERT L VALUES (1, 'a')");
        db.writeAtOnce(write(2, "too long", true));
        db.lockUntilCommit("books");
        db.readAhead({{names, {}}, {count, {}}});
        ADD_FAILURE() << "read";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.number, 8152);
    }
    EXPECT_EQ(heard, QStringList{"2: 8152"});
    EXPECT_EQ(db.transactionCount(), 0);
    EXPECT_EQ(db.scalar(count), 0);
    EXPECT_TRUE(othersMayTake());
}

// Inside a transaction the readings share its guard: a failure among them undoes only itself, is raised when its
// statement runs, with its own number and text, and the transaction goes on to commit or roll back.
TEST_F(Connections, AReadingThatFailsAmongOthersSentAheadUndoesOnlyItself) {
    db.execute("CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(10))");
    db.execute("INSERT T VALUES (1, 'bir')");
    const QString name = "SELECT NAME FROM T WHERE ID = :ID", failing = "SELECT 1 / (ID - ID) FROM T WHERE ID = :ID";
    const auto errorOf = [&](const Values& parameters) -> SqlError {
        try {
            db.run(failing, parameters);
        } catch (const SqlError& error) {
            return error;
        }
        return {Kind::Other, 0, "no error"};
    };
    const SqlError alone = errorOf({1});
    ASSERT_EQ(alone.number, 8134);

    for (const bool commits : {true, false}) {
        Transaction save(db);
        db.execute("INSERT T VALUES (2, 'iki')");
        db.execute("SAVE TRANSACTION ARA");
        db.execute("INSERT T VALUES (3, 'üç')");
        const qint64 before = db.statementCount();
        db.readAhead({{name, {3}}, {failing, {1}}, {name, {2}}});
        EXPECT_EQ(db.statementCount() - before, 2) << "the readings, then back to the guard";
        EXPECT_EQ(db.scalar(name, 3), "üç");
        const SqlError error = errorOf({1});
        EXPECT_EQ(std::tie(error.number, error.kind), std::tie(alone.number, alone.kind));
        EXPECT_EQ(error.message(), alone.message());
        EXPECT_EQ(db.scalar(name, 2), "iki");
        EXPECT_EQ(db.transactionCount(), 1);

        // A savepoint of the transaction still undoes what came after it, readings ahead among them.
        db.readAhead({{name, {3}}, {name, {1}}});
        db.execute("ROLLBACK TRANSACTION ARA");
        EXPECT_EQ(db.scalar(name, 3), Null);
        EXPECT_EQ(db.scalar(name, 1), "bir");
        if (commits)
            save.commit();
        else
            db.execute("ROLLBACK");
        EXPECT_EQ(db.transactionCount(), 0);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T"), commits ? 2 : 1) << commits;
        db.execute("DELETE T WHERE ID > 1");
    }
}

// The pipeline of the link: reads in their order, each prepared on its way once it is met again, and a failure that
// leaves the ones before it answered and the transaction as it was.
TEST_F(Connections, ReadsTogetherGoInOnePipeline) {
    Link link(database.address());
    link.script("CREATE TABLE dbo.\"T\" (\"A\" int PRIMARY KEY)");
    link.begin();
    link.write("INSERT INTO dbo.\"T\" VALUES (1), (2)");
    const QByteArray reading = "SELECT \"A\" FROM dbo.\"T\" WHERE \"A\" >= $1 ORDER BY 1";
    const QByteArray failing = "SELECT 1 / (\"A\" - \"A\") FROM dbo.\"T\"";
    for (int time = 0; time < 2; ++time) {
        const qint64 before = link.statementCount();
        const std::vector<Rows> rows = link.readTogether({{reading, {qint64(2)}}, {reading, {qint64(1)}}});
        EXPECT_EQ(link.statementCount() - before, 1);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].count(), 1);
        EXPECT_EQ(rows[1].count(), 2);
        EXPECT_EQ(rows[1].integer(1), 2);
    }
    EXPECT_EQ(
        link.read("SELECT count(*) FROM pg_prepared_statements WHERE statement = $1", {QString(reading)}).integer(0),
        1);

    const std::vector<Rows> rows = link.readTogether({{reading, {qint64(1)}}, {failing, {}}, {reading, {qint64(2)}}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count(), 2);
    EXPECT_TRUE(link.inTransaction());
    link.write("INSERT INTO dbo.\"T\" VALUES (3)");
    link.commit();
    EXPECT_EQ(link.read("SELECT count(*) FROM dbo.\"T\"").integer(0), 3);

    // Outside a transaction, too.
    EXPECT_EQ(link.readTogether({{failing, {}}, {reading, {qint64(1)}}}).size(), 0u);
    EXPECT_EQ(link.readTogether({{reading, {qint64(3)}}, {reading, {qint64(4)}}}).at(1).count(), 0);
    EXPECT_FALSE(link.inTransaction());
}

// A transaction's first statement goes without a savepoint, since nothing before it could be lost: a row that it
// writes carries the transaction's own number, not a savepoint's. When it fails, the transaction is begun anew.
TEST_F(Connections, TheFirstStatementOfATransactionNeedsNoGuard) {
    Link link(database.address());
    link.script("CREATE TABLE dbo.\"G\" (\"A\" int PRIMARY KEY)");
    const QByteArray inserting = "INSERT INTO dbo.\"G\" VALUES ($1)";
    const QByteArray failing = "SELECT 1 / (\"A\" - \"A\") FROM dbo.\"G\"";
    const auto rows = [&] {
        return link.read("SELECT string_agg(\"A\"::text, ' ' ORDER BY 1) FROM dbo.\"G\"").text(0);
    };

    link.begin();
    link.write(inserting, {qint64(1)});
    link.write(inserting, {qint64(2)});
    EXPECT_EQ(link.read(ownRows).text(0), "1") << "the second went behind a savepoint";
    link.commit();

    // A failure of the first statement, alone, with what goes ahead of a statement, or among readings, leaves the
    // transaction going with nothing done, in one exchange more.
    for (const int way : {0, 1, 2}) {
        link.begin();
        const qint64 before = link.statementCount();
        if (way == 0) {
            EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(1)}); }), Kind::DuplicateKey);
        } else if (way == 1) {
            link.sendBefore(inserting, {qint64(2)}, 7);
            EXPECT_EQ(failsBefore([&] { link.read("SELECT 1"); }), 7);
        } else {
            EXPECT_EQ(link.readTogether({{"SELECT 1", {}}, {failing, {}}}).size(), 1u);
        }
        EXPECT_EQ(link.statementCount() - before, 2) << way;
        EXPECT_TRUE(link.inTransaction()) << way;
        link.write(inserting, {qint64(3)});
        EXPECT_EQ(link.read(ownRows).text(0), "3") << way;
        // A later failure returns to the guard and keeps the first statement.
        EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(3)}); }), Kind::DuplicateKey);
        link.write(inserting, {qint64(4)});
        if (way == 1) {
            link.rollBack();
            EXPECT_EQ(rows(), "1 2");
            continue;
        }
        link.commit();
        EXPECT_EQ(rows(), "1 2 3 4") << way;
        link.script("DELETE FROM dbo.\"G\" WHERE \"A\" > 2");
    }

    // What goes ahead of the first statement keeps what it did when that statement fails.
    link.begin();
    link.sendBefore(inserting, {qint64(5)});
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(1)}); }), Kind::DuplicateKey);
    link.commit();
    EXPECT_EQ(rows(), "1 2 5");
}

// While a transaction goes unguarded its writes set no savepoints, but for those whose failure is survived; readings
// keep theirs. A failure that no guard of its own covers leaves the whole transaction failed: what follows, and the
// commit, is refused with that failure, sending nothing, until the transaction rolls back, or back to a savepoint set
// before the failure.
TEST_F(Connections, AnUnguardedTransactionFailsWholeAtAFailedStatement) {
    Link link(database.address());
    link.script("CREATE TABLE dbo.\"G\" (\"A\" int PRIMARY KEY)");
    const QByteArray inserting = "INSERT INTO dbo.\"G\" VALUES ($1)";
    const auto rows = [&] {
        return link.read("SELECT coalesce(string_agg(\"A\"::text, ' ' ORDER BY 1), '') FROM dbo.\"G\"").text(0);
    };
    const auto survived = [&](const std::function<void()>& work) {
        const QScopedValueRollback goesOn(link.failureSurvived, true);
        work();
    };

    link.setUnguarded(true);
    link.begin();
    EXPECT_EQ(failureOf([&] { link.write("SELECT 1 / 0"); }), Kind::Arithmetic);
    EXPECT_FALSE(link.failedUnguarded()) << "the first statement's failure leaves the transaction begun anew";
    link.write(inserting, {qint64(1)});
    link.sendBefore(inserting, {qint64(2)});
    link.write(inserting, {qint64(3)});
    EXPECT_EQ(link.read(ownRows).text(0), "1 2 3") << "no savepoint among them";
    survived([&] { EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(1)}); }), Kind::DuplicateKey); });
    link.sendBefore(inserting, {qint64(4)}, 1);
    survived([&] { link.sendBefore(inserting, {qint64(4)}, 2); });
    EXPECT_EQ(failsBefore([&] { link.read("SELECT 1"); }), 2);
    EXPECT_FALSE(link.failedUnguarded()) << "what survived returned to a guard of its own";
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(4)}); }), Kind::DuplicateKey);
    EXPECT_FALSE(link.failedUnguarded()) << "nothing had changed since that guard";
    link.write(inserting, {qint64(5)});
    EXPECT_EQ(failureOf([&] { link.read("SELECT 1 / 0"); }), Kind::Arithmetic);
    EXPECT_FALSE(link.failedUnguarded()) << "a reading keeps its guard";
    link.write(inserting, {qint64(7)});
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(3)}); }), Kind::DuplicateKey);
    ASSERT_TRUE(link.failedUnguarded());
    EXPECT_EQ(link.failedUnguarded()->number, 2627);

    const qint64 before = link.statementCount();
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(6)}); }), Kind::DuplicateKey);
    EXPECT_TRUE(link.readTogether({{"SELECT 1", {}}, {"SELECT 2", {}}}).empty());
    EXPECT_FALSE(link.sendAtOnce(inserting, {qint64(6)}, 3));
    link.dropSentBefore();
    EXPECT_EQ(failureOf([&] { link.commit(); }), Kind::DuplicateKey) << "a failed transaction commits nothing";
    EXPECT_EQ(link.statementCount(), before) << "nothing went to the server";
    link.rollBack();
    EXPECT_FALSE(link.failedUnguarded());
    EXPECT_EQ(rows(), "");

    link.begin();
    link.write(inserting, {qint64(1)});
    link.save("before");
    link.write(inserting, {qint64(2)});
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(2)}); }), Kind::DuplicateKey);
    link.rollBackTo("before");
    link.write(inserting, {qint64(3)});
    link.commit();
    EXPECT_EQ(rows(), "1 3");
}

// Inside `UnguardedStatements`, the statements of a batch that goes on after them, or whose failure a CATCH hears of,
// and those of `GuardedStatements` keep their guard. The failure of a batch's last statement tells its own number and
// text, as behind a guard, and leaves nothing of the transaction: what follows is refused with the same words.
TEST_F(Connections, UnguardedStatementsEndTheTransactionWhereNobodyGoesOn) {
    db.execute("CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(5))");
    const auto errorOf = [](const std::function<void()>& work) -> SqlError {
        try {
            work();
        } catch (const SqlError& error) {
            return error;
        }
        return {Kind::Other, 0, "no error"};
    };
    const QString duplicate = "INSERT T VALUES (1, 'x')";
    const SqlError guarded = [&] {
        const Transaction save(db);
        db.execute("INSERT T VALUES (1, 'a')");
        return errorOf([&] { db.execute(duplicate); });
    }();
    ASSERT_EQ(guarded.number, 2627);

    {
        Transaction save(db);
        const UnguardedStatements ending(db);
        db.execute("INSERT T VALUES (1, 'a')");
        db.execute("BEGIN TRY " + duplicate + " END TRY BEGIN CATCH INSERT T VALUES (2, 'b') END CATCH");
        EXPECT_EQ(errorOf([&] { db.execute(duplicate + " INSERT T VALUES (3, 'c')"); }).number, 2627);
        EXPECT_EQ(errorOf([&] {
                      db.execute("EXEC('" + QString(duplicate).replace("'", "''") + "') INSERT T VALUES (4, 'd')");
                  }).number,
                  2627);
        {
            const GuardedStatements goingOn(db);
            EXPECT_EQ(errorOf([&] { db.execute(duplicate); }).number, 2627);
        }
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T"), 4) << "each failure undid only itself";
        db.execute("INSERT T VALUES (5, 'e')");

        const SqlError ended = errorOf([&] { db.execute(duplicate); });
        EXPECT_EQ(std::tie(ended.number, ended.kind), std::tie(guarded.number, guarded.kind));
        EXPECT_EQ(ended.message(), guarded.message());
        EXPECT_EQ(errorOf([&] { db.scalar("SELECT COUNT(*) FROM T"); }).message(), guarded.message());
        EXPECT_EQ(errorOf([&] { db.execute("COMMIT"); }).message(), guarded.message());
        EXPECT_EQ(errorOf([&] { save.commit(); }).message(), guarded.message());
        // What waits for the next statement goes with the rollback.
        db.beforeNextStatement([&] { db.execute("INSERT T VALUES (6, 'f')"); });
        db.execute("ROLLBACK");
    }
    EXPECT_EQ(db.transactionCount(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T"), 0);
}

// The guard after a write sent at once goes with what follows it, and a COMMIT needs none; a statement that fails after
// it, or after its answer was heard alone, leaves the write done.
TEST_F(Connections, AWriteSentAtOnceKeepsItsGuardForWhatFollows) {
    Link link(database.address());
    link.script("CREATE TABLE dbo.\"G\" (\"A\" int PRIMARY KEY)");
    const QByteArray inserting = "INSERT INTO dbo.\"G\" VALUES ($1)";
    link.begin();
    link.write(inserting, {qint64(1)});
    ASSERT_TRUE(link.sendAtOnce(inserting, {qint64(2)}, 1));
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(2)}); }), Kind::DuplicateKey);
    ASSERT_TRUE(link.sendAtOnce(inserting, {qint64(3)}, 2));
    link.sendAheadAlone();
    EXPECT_EQ(failureOf([&] { link.write(inserting, {qint64(3)}); }), Kind::DuplicateKey);
    ASSERT_TRUE(link.sendAtOnce(inserting, {qint64(4)}, 3));
    link.commit();
    EXPECT_EQ(link.read("SELECT string_agg(\"A\"::text, ' ' ORDER BY 1) FROM dbo.\"G\"").text(0), "1 2 3 4");
}

/// The table W of numbers below 100, whose commits `noteEachCommit` notes; answers what it stores, as `link` reads it.
std::function<QString()> checkedTableNotingCommits(Connection& db, Link& link) {
    db.execute("CREATE TABLE W (A INT)");
    noteEachCommit(link, link.read("SELECT current_database()").text(0));
    link.script(R"(ALTER TABLE dbo."W" ADD CHECK ("A" < 100))");
    return [&link] { return link.read(R"(SELECT string_agg("A"::text, ' ' ORDER BY "A") FROM dbo."W")").text(0); };
}

TEST_F(Connections, ACommitWithDelayedDurabilityReturnsBeforeTheDisk) {
    db.execute("CREATE TABLE W (A INT)");
    Link link(database.address());
    noteEachCommit(link, database.address().database);

    Connection connection(database.address());
    play(connection, {
                         {"BEGIN TRAN INSERT W VALUES (1) COMMIT TRAN"},
                         {"BEGIN TRAN INSERT W VALUES (2) COMMIT TRANSACTION WITH (DELAYED_DURABILITY = ON)"},
                         {"BEGIN TRAN BEGIN TRAN INSERT W VALUES (3) COMMIT WITH (DELAYED_DURABILITY = ON) "
                          "SELECT @@TRANCOUNT COMMIT WITH (DELAYED_DURABILITY = OFF)",
                          "1"},
                         {"BEGIN TRAN named INSERT W VALUES (4) COMMIT TRAN named WITH (DELAYED_DURABILITY = ON)"},
                         {"INSERT W VALUES (5)"},
                         {"BEGIN TRAN COMMIT WITH (DELAYED_DURABILITY = MAYBE)", "ERROR 102"},
                         {"SELECT COUNT(*) FROM W", "5"},
                     });
    // Held writes go with the commit, and the setting with them.
    Link held(database.address());
    held.begin();
    held.sendBefore("INSERT INTO dbo.\"W\" VALUES (6)", {});
    held.commit(Durability::Delayed);
    EXPECT_EQ(link.read("SELECT string_agg(waited, ' ' ORDER BY n) FROM public.commits").text(0),
              "on off on off on off");
}

// The commits, and the setting that lets one return before the disk, run as statements prepared with the connection,
// whichever way they go, so that the server never parses them again.
TEST_F(Connections, ACommitIsPreparedWithTheConnection) {
    db.execute("CREATE TABLE W (A INT)");
    Link link(database.address());
    for (int each = 0; each < 3; ++each) {
        link.begin();
        link.commitWithFirstStatement(Durability::Delayed);
        link.write(R"(INSERT INTO dbo."W" VALUES (1))");
        link.commit();
        link.begin();
        link.sendBefore(R"(INSERT INTO dbo."W" VALUES (2))", {});
        link.commit(Durability::Delayed);
    }
    EXPECT_EQ(link.read(R"(SELECT string_agg(name || ': ' || generic_plans, ', ' ORDER BY name)
        FROM pg_prepared_statements WHERE statement IN ('COMMIT', 'SET LOCAL synchronous_commit TO off'))")
                  .text(0),
              "COMMIT: 6, SET LOCAL synchronous_commit TO off: 6");
    EXPECT_EQ(link.read(R"(SELECT count(*) FROM dbo."W")").text(0), "6");
}

// A transaction of one write, such as a key drawn, costs one exchange: its BEGIN, the write and its COMMIT.
TEST_F(Connections, ATransactionOfItsOwnCommitsWithItsFirstStatement) {
    Link link(database.address());
    const auto stored = checkedTableNotingCommits(db, link);
    Connection connection(database.address());
    const auto exchanges = [&](const QString& batch) {
        const qint64 before = connection.statementCount();
        const Outcome outcome = connection.runCommittedLazily(batch);
        EXPECT_EQ(connection.transactionCount(), 0) << batch;
        return std::pair(connection.statementCount() - before,
                         outcome.results.empty() ? -1 : outcome.results.front().rows.at(0).at(0).toInt());
    };

    connection.scalar("SELECT COUNT(*) FROM W"); // the table's definition, from the catalogue
    EXPECT_EQ(exchanges("DECLARE @N INT = 2 INSERT W VALUES (1) SELECT @N"), std::pair(qint64(1), 2));
    EXPECT_EQ(stored(), "1") << "committed, and seen by others";
    // A failure commits nothing, and leaves no transaction open.
    EXPECT_THROW(connection.runCommittedLazily("INSERT W VALUES (100)"), SqlError);
    EXPECT_EQ(connection.transactionCount(), 0);
    EXPECT_EQ(connection.scalar("SELECT COUNT(*) FROM W"), 1);
    // A statement after the first begins the transaction anew, which commits as ever.
    EXPECT_EQ(exchanges("INSERT W VALUES (2) INSERT W VALUES (3)").first, 3);
    EXPECT_THROW(connection.runCommittedLazily("INSERT W VALUES (4) INSERT W VALUES (100)"), SqlError);
    EXPECT_EQ(connection.transactionCount(), 0);
    EXPECT_EQ(stored(), "1 2 3 4");
    // Inside a transaction it is part of that one.
    connection.execute("BEGIN TRAN");
    connection.runCommittedLazily("INSERT W VALUES (5)");
    EXPECT_EQ(connection.transactionCount(), 1);
    connection.execute("ROLLBACK TRAN");
    EXPECT_EQ(stored(), "1 2 3 4");
    EXPECT_EQ(link.read("SELECT string_agg(waited, ' ' ORDER BY n) FROM public.commits").text(0), "off off off off");
}

// A write that needs nothing of a transaction, such as a key drawn, goes in the exchange that begins the next one,
// ahead of it, committed on its own without waiting for the disk: what it stored stays whatever that transaction
// does, its failure is its own, and what it returned is taken once it has gone.
TEST_F(Connections, AWriteCommittedAheadGoesWithTheNextTransactionsFirstExchange) {
    Link link(database.address());
    const auto stored = checkedTableNotingCommits(db, link);
    Connection connection(database.address());
    const auto taken = [&] {
        const std::optional<Outcome> outcome = connection.takeCommittedAhead();
        return outcome ? outcome->results.at(0).rows.at(0).at(0).toInt() : -1;
    };
    connection.scalar("SELECT COUNT(*) FROM W"); // the table's definition, from the catalogue
    // Again and again, as a statement that gets prepared on its way; with a statement, or with readings together.
    for (int each = 1; each <= 3; ++each) {
        ASSERT_TRUE(connection.commitAhead("INSERT W OUTPUT inserted.A VALUES (:A)", {each}));
        const qint64 before = connection.statementCount();
        connection.execute("BEGIN TRAN");
        if (each == 2)
            connection.readAhead({{"SELECT COUNT(*) FROM W", {}}, {"SELECT MAX(A) FROM W", {}}});
        EXPECT_EQ(connection.scalar("SELECT COUNT(*) FROM W"), each);
        EXPECT_EQ(connection.statementCount() - before, 1) << each;
        EXPECT_EQ(taken(), each);
        connection.execute("ROLLBACK TRAN");
    }
    EXPECT_EQ(stored(), "1 2 3") << "each committed, whatever became of the transaction after it";
    EXPECT_EQ(taken(), -1) << "taken once";

    // Its failure leaves the transaction after it as it was.
    ASSERT_TRUE(connection.commitAhead("INSERT W OUTPUT inserted.A VALUES (100)"));
    connection.execute("BEGIN TRAN");
    connection.execute("INSERT W VALUES (4)");
    EXPECT_EQ(taken(), -1);
    connection.execute("COMMIT TRAN");
    EXPECT_EQ(stored(), "1 2 3 4");

    // A transaction that ends before anything went drops it; inside one, and for a reading, nothing is held.
    ASSERT_TRUE(connection.commitAhead("INSERT W OUTPUT inserted.A VALUES (5)"));
    connection.execute("BEGIN TRAN ROLLBACK TRAN");
    connection.execute("BEGIN TRAN");
    EXPECT_EQ(connection.scalar("SELECT COUNT(*) FROM W"), 4);
    EXPECT_FALSE(connection.commitAhead("INSERT W OUTPUT inserted.A VALUES (6)"));
    connection.execute("COMMIT TRAN");
    EXPECT_FALSE(connection.commitAhead("SELECT 7"));
    EXPECT_FALSE(connection.commitAhead("INSERT W VALUES (8)"));
    EXPECT_EQ(taken(), -1);
    EXPECT_EQ(stored(), "1 2 3 4");
    EXPECT_EQ(link.read("SELECT string_agg(waited, ' ' ORDER BY n) FROM public.commits").text(0), "off off off on");
}

// Readings behind the COMMIT, in its exchange: they see what it stored, each in a transaction of its own, whether the
// COMMIT goes alone or with writes held for it. A reading that fails is heard of by its own run, as alone; a commit
// that fails is heard of by the one who commits, and what the readings read is never taken.
TEST_F(Connections, ReadingsAfterACommitGoInItsExchange) {
    db.execute("CREATE TABLE W (A INT)");
    Link link(database.address());
    link.script(R"(CREATE FUNCTION public.refuse_13() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN IF NEW."A" = 13 THEN RAISE EXCEPTION 'on aşağı'; END IF; RETURN NULL; END$$;
        CREATE CONSTRAINT TRIGGER refused AFTER INSERT ON dbo."W" DEFERRABLE INITIALLY DEFERRED
            FOR EACH ROW EXECUTE FUNCTION public.refuse_13())");
    const QString count = "SELECT COUNT(*) FROM W WHERE A >= :A", failing = "SELECT 1 / (A - A) FROM W WHERE A = :A";
    const std::vector<Connection::Batch> readings{{count, {0}}, {failing, {1}}, {count, {2}}};
    const auto errorOf = [&](const std::function<void()>& work) -> SqlError {
        try {
            work();
        } catch (const SqlError& error) {
            return error;
        }
        return {Kind::Other, 0, "no error"};
    };
    db.execute("INSERT W VALUES (1)");
    const SqlError alone = errorOf([&] { db.run(failing, {1}); });
    ASSERT_EQ(alone.number, 8134);
    const qint64 beforeAlone = db.statementCount();
    errorOf([&] { db.run(failing, {1}); });
    const qint64 failingAlone = db.statementCount() - beforeAlone;
    db.execute("DELETE W");

    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "with a write held for the commit" : "the commit alone");
        {
            Transaction save(db);
            db.execute("INSERT W VALUES (1) INSERT W VALUES (2)");
            if (held)
                db.writeAtOnce({.text = "INSERT W VALUES (3)", .failed = [](const SqlError&) { FAIL(); }});
            db.readAfterCommit(readings);
            const qint64 before = db.statementCount();
            save.commit();
            EXPECT_EQ(db.statementCount() - before, 1) << "the commit and its readings";
        }
        {
            Transaction nothingSent(db); // sends nothing, and leaves them good
            nothingSent.commit();
        }
        const qint64 after = db.statementCount();
        EXPECT_EQ(db.scalar(count, 0), held ? 3 : 2) << "what the commit stored";
        EXPECT_EQ(db.scalar(count, 2), held ? 2 : 1);
        EXPECT_EQ(db.statementCount(), after);
        const SqlError error = errorOf([&] { db.run(failing, {1}); });
        EXPECT_EQ(std::tie(error.number, error.kind), std::tie(alone.number, alone.kind));
        EXPECT_EQ(error.message(), alone.message());
        EXPECT_EQ(db.statementCount() - after, failingAlone) << "the failed reading, asked again";

        // A commit that fails raises as ever, and the readings are asked again.
        {
            Transaction save(db);
            db.execute("INSERT W VALUES (13)");
            if (held)
                db.writeAtOnce({.text = "INSERT W VALUES (14)", .failed = [](const SqlError&) { FAIL(); }});
            db.readAfterCommit(readings);
            const SqlError refused = errorOf([&] { save.commit(); });
            EXPECT_TRUE(refused.message().contains("on aşağı")) << refused.message();
            EXPECT_EQ(db.transactionCount(), 0);
        }
        const qint64 refusedAt = db.statementCount();
        EXPECT_EQ(db.scalar(count, 0), held ? 3 : 2) << "nothing of the failed commit";
        EXPECT_EQ(db.statementCount() - refusedAt, 1) << "read again, not taken from behind the commit";
        EXPECT_EQ(db.scalar(count, 2), held ? 2 : 1);

        // A rollback, or a commit of a transaction that sent nothing, drops them.
        {
            Transaction save(db);
            db.readAfterCommit(readings);
            db.execute("INSERT W VALUES (20)");
        }
        {
            Transaction save(db);
            db.readAfterCommit(readings);
            save.commit();
        }
        const qint64 dropped = db.statementCount();
        EXPECT_EQ(db.scalar(count, 0), held ? 3 : 2);
        EXPECT_EQ(db.statementCount() - dropped, 1);
        db.execute("DELETE W");
    }
}

// The commit reads only its own answer: the readings behind it are read as they are asked for, in their order, so
// that the program goes on while the server runs them. Here one of them waits for a table that another transaction
// holds: the commit, and the reading before it, are done while it waits; anything else sent reads it first.
TEST_F(Connections, ReadingsAfterACommitAreReadWhenAskedFor) {
    db.execute("CREATE TABLE W (A INT) CREATE TABLE R (A INT)");
    const QString inW = "SELECT COUNT(*) FROM W", inR = "SELECT COUNT(*) FROM R";
    db.scalar(inW);
    db.scalar(inR);                      // the definitions are known now
    db.execute("SET LOCK_TIMEOUT 5000"); // a reading read with the commit fails rather than wait for ever
    Link other(database.address()), watcher(database.address());
    const auto waitsForTheTable = [&] {
        return watcher.read("SELECT count(*) FROM pg_locks WHERE pid = $1 AND NOT granted", {qint64(db.processId())})
                   .integer(0) == 1;
    };
    const auto waitUntil = [](const std::function<bool()>& condition) {
        QDeadlineTimer deadline(10000);
        while (!condition() && !deadline.hasExpired())
            QThread::msleep(5);
        return condition();
    };
    for (const bool askedFor : {true, false}) {
        SCOPED_TRACE(askedFor ? "each asked for" : "another statement first");
        other.begin();
        other.write(R"(LOCK TABLE dbo."R" IN ACCESS EXCLUSIVE MODE)");
        {
            Transaction save(db);
            db.execute("INSERT W VALUES (1)");
            db.readAfterCommit({{inW, {}}, {inR, {}}, {inW, {}}});
            save.commit();
        }
        const qint64 committed = db.statementCount();
        EXPECT_EQ(db.scalar(inW), askedFor ? 1 : 2) << "the first, read while the second waits";
        {
            Transaction nothingSent(db); // leaves those not read good
            nothingSent.commit();
        }
        ASSERT_TRUE(waitUntil(waitsForTheTable)) << "the second runs on the server meanwhile";
        other.commit();
        if (askedFor) {
            EXPECT_EQ(db.scalar(inR), 0);
            EXPECT_EQ(db.scalar(inW), 1);
            EXPECT_EQ(db.statementCount(), committed) << "all three read behind the commit";
        } else {
            // What goes to the server reads the answers left first; they are stale once it went.
            db.execute("INSERT W VALUES (1)");
            EXPECT_EQ(db.scalar(inW), 3);
            EXPECT_EQ(db.statementCount(), committed + 2);
        }
    }
    EXPECT_EQ(db.scalar(inR), 0);
}

/// Waits until the server process `waiter` waits for a lock, at most ten seconds, then commits `holder`, which holds
/// it: answers whether it waited.
bool letGoOnceWaitedFor(Link& watcher, Link& holder, int waiter) {
    const auto waits = [&] {
        return watcher.read("SELECT count(*) FROM pg_locks WHERE pid = $1 AND NOT granted", {qint64(waiter)})
                   .integer(0) == 1;
    };
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    while (!waits() && !deadline.hasExpired())
        QThread::msleep(5);
    const bool waited = waits();
    holder.commit();
    return waited;
}

// The work given for the commit's wait is done once the COMMIT has gone and before its answer is read: here the
// commit waits, in a deferred trigger, for a row that another transaction holds, and only the work lets it go.
TEST_F(Connections, WorkGivenForTheCommitsWaitIsDoneWhileTheServerCommits) {
    db.execute("CREATE TABLE T (K INT PRIMARY KEY, N INT) INSERT T VALUES (1, 0) CREATE TABLE W (A INT)");
    db.scalar("SELECT (SELECT COUNT(*) FROM T) + (SELECT COUNT(*) FROM W)"); // the definitions are known now
    Link other(database.address()), watcher(database.address());
    other.script(R"(CREATE FUNCTION public.at_commit() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN IF NEW."A" = 13 THEN RAISE EXCEPTION 'on üç'; END IF;
                PERFORM set_config('lock_timeout', '10s', true);
                UPDATE dbo."T" SET "N" = "N" + 1 WHERE "K" = 1; RETURN NULL; END$$;
        CREATE CONSTRAINT TRIGGER at_commit AFTER INSERT ON dbo."W" DEFERRABLE INITIALLY DEFERRED
            FOR EACH ROW EXECUTE FUNCTION public.at_commit())");
    other.begin();
    other.write(R"(UPDATE dbo."T" SET "N" = 10 WHERE "K" = 1)");
    int done = 0;
    bool waited = false;
    {
        Transaction save(db);
        db.execute("INSERT W VALUES (1)");
        db.whileCommitting([&] {
            ++done;
            EXPECT_TRUE(db.awaitsCommit());
            waited = letGoOnceWaitedFor(watcher, other, db.processId());
        });
        EXPECT_EQ(done, 0);
        save.commit();
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(db.awaitsCommit());
    EXPECT_TRUE(waited) << "the COMMIT was on its way during the work";
    EXPECT_EQ(db.scalar("SELECT N FROM T WHERE K = 1"), 11);
    EXPECT_FALSE(db.refusedWhileCommitting());

    // A commit that the server refuses has had its work done too; a rollback drops it; a transaction that sent
    // nothing does it as it ends.
    const auto count = [&] { ++done; };
    {
        Transaction save(db);
        db.execute("INSERT W VALUES (13)");
        db.whileCommitting(count);
        EXPECT_THROW(save.commit(), SqlError);
    }
    EXPECT_EQ(done, 2);
    {
        Transaction dropped(db);
        db.execute("INSERT W VALUES (2)");
        db.whileCommitting(count);
    }
    {
        Transaction nothingSent(db);
        db.whileCommitting(count);
        nothingSent.commit();
    }
    EXPECT_EQ(done, 3);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM W"), 1);

    // What the work would send is refused, and told of; the commit stands.
    {
        Transaction save(db);
        db.execute("INSERT W VALUES (3)");
        db.whileCommitting([&] { db.scalar("SELECT COUNT(*) FROM W"); });
        save.commit();
    }
    EXPECT_TRUE(db.refusedWhileCommitting());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM W"), 2);
    EXPECT_EQ(db.scalar("SELECT N FROM T WHERE K = 1"), 12);
}

// The work given for an exchange's wait is done once its statement has gone and before its answer is read: here the
// statement waits for a row that another transaction holds, and only the work lets it go.
TEST_F(Connections, WorkGivenForAnExchangesWaitIsDoneWhileTheServerRunsItsStatement) {
    db.execute("CREATE TABLE T (K INT PRIMARY KEY, N INT) INSERT T VALUES (1, 0) CREATE TABLE W (A INT)");
    db.scalar("SELECT (SELECT COUNT(*) FROM T) + (SELECT COUNT(*) FROM W)"); // the definitions are known now
    db.execute("SET LOCK_TIMEOUT 10000");
    Link other(database.address()), watcher(database.address());
    other.begin();
    other.write(R"(UPDATE dbo."T" SET "N" = 10 WHERE "K" = 1)");
    int done = 0;
    bool waited = false;
    {
        Transaction save(db);
        db.whileAwaiting([&] {
            ++done;
            waited = letGoOnceWaitedFor(watcher, other, db.processId());
        });
        EXPECT_EQ(done, 0);
        db.execute("UPDATE T SET N = N + 1 WHERE K = 1");
        EXPECT_EQ(done, 1);
        db.awaitedWorkDone();
        EXPECT_EQ(done, 1) << "done once";
        save.commit();
    }
    EXPECT_TRUE(waited) << "the statement was on its way during the work";
    EXPECT_EQ(db.scalar("SELECT N FROM T WHERE K = 1"), 11);
    EXPECT_FALSE(db.refusedWhileAwaiting());

    // What the work raises, and what it would send, is raised where its caller asks for it, and the work given after
    // it is not done; the statement that it waited for stands. Where no exchange comes, it is done when asked for; a
    // rollback drops it; a COMMIT's exchange does it, and so does one outside a transaction.
    const auto count = [&] { ++done; };
    const auto insert = [&] { db.execute("INSERT W VALUES (1)"); };
    struct Case {
        const char* name;
        std::function<void()> work;
        std::function<void(Transaction&)> then;
        int done;
        QString raised = {};
        bool refused = false;
    };
    const Case cases[] = {
        {"raises", [] { throw SqlError(Kind::Other, 50000, "üç ters"); },
         [&](Transaction& save) { insert(), save.commit(); }, 0, "üç ters"},
        {"sends", [&] { db.scalar("SELECT COUNT(*) FROM W"); }, [&](Transaction& save) { insert(), save.commit(); }, 0,
         "Nothing goes to the server while an exchange awaits its answer.", true},
        {"asked for before an exchange", count,
         [&](Transaction& save) {
             db.awaitedWorkDone();
             EXPECT_EQ(done, 2);
             insert(), save.commit();
         },
         2},
        {"rolled back", count, [](Transaction&) {}, 0},
        {"in the commit's wait", count,
         [&](Transaction& save) {
             EXPECT_EQ(done, 0);
             save.commit();
         },
         2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        done = 0;
        db.execute("DELETE W");
        {
            Transaction save(db);
            if (QString(each.name) == "in the commit's wait")
                insert();
            db.whileAwaiting(each.work);
            db.whileAwaiting(count);
            each.then(save);
        }
        QString raised;
        try {
            db.awaitedWorkDone();
        } catch (const SqlError& error) {
            raised = error.message();
        }
        EXPECT_EQ(raised, each.raised);
        EXPECT_EQ(done, each.done);
        EXPECT_EQ(db.refusedWhileAwaiting(), each.refused);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM W"), each.name == QString("rolled back") ? 0 : 1);
    }
    done = 0;
    db.whileAwaiting(count);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM W"), 1);
    EXPECT_EQ(done, 1) << "outside a transaction";

    // Meanwhile the catalogue answers what it holds, and is refused where it would have to read the server.
    std::shared_ptr<const TableInfo> known;
    db.whileAwaiting([&] {
        known = db.tableInfo("W");
        db.tableInfo("NEVER_LOOKED_UP");
    });
    insert();
    EXPECT_THROW(db.awaitedWorkDone(), SqlError);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->columns.size(), 1u);
    EXPECT_TRUE(db.refusedWhileAwaiting());
}

TEST_F(Connections, ALostConnectionInTheMiddleOfAnExchange) {
    db.execute("CREATE TABLE T (A INT)");
    Transaction lost(db);
    db.execute("INSERT T VALUES (1)");
    // The guard is out of date now, so the next statement goes out behind RELEASE and SAVEPOINT in one exchange.
    const QString killing = "KILL " + QString::number(db.processId());
    auto killer = std::async(std::launch::async, [&] {
        QThread::msleep(300);
        Connection(database.address()).execute(killing);
    });
    EXPECT_EQ(failureOf([&] { db.execute("WAITFOR DELAY '00:00:05'"); }), Kind::ConnectionLost);
    killer.get();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(failureOf([&] { lost.commit(); }), Kind::ConnectionLost);
    db.open(db.address());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T"), 0);
}

// A statement that would run on after its program died, such as a recursion through a cycle without a limit, is
// ended by the server within seconds, rather than keeping a processor busy until someone ends it by hand.
TEST_F(Connections, TheServerEndsTheStatementOfAProgramThatDied) {
    int reported[2];
    ASSERT_EQ(pipe(reported), 0);
    const pid_t client = fork();
    if (client == 0) {
        Connection doomed(database.address());
        const int backend = doomed.processId();
        if (write(reported[1], &backend, sizeof backend) == sizeof backend)
            doomed.run("WITH R AS (SELECT 1 AS N UNION ALL SELECT N + 1 FROM R) SELECT COUNT(*) FROM R "
                       "OPTION (MAXRECURSION 0)");
        _exit(0);
    }
    close(reported[1]); // so that the read ends should the client end without a word
    int backend = 0;
    const auto got = read(reported[0], &backend, sizeof backend);
    close(reported[0]);
    ASSERT_EQ(got, sizeof backend);
    Link server(database.address());
    const QByteArray state =
        "SELECT coalesce(max(state), 'gone') FROM pg_stat_activity WHERE pid = " + QByteArray::number(backend);
    const auto waitFor = [&](const std::function<bool(const QString&)>& reached) {
        QElapsedTimer waited;
        waited.start();
        while (!reached(server.read(state).text(0)) && waited.elapsed() < 20000)
            QThread::msleep(50);
        return waited.elapsed();
    };
    waitFor([](const QString& now) { return now == u"active"; });
    QThread::msleep(500);
    ASSERT_EQ(server.read(state).text(0), "active");

    kill(client, SIGKILL);
    waitpid(client, nullptr, 0);
    EXPECT_LT(waitFor([](const QString& now) { return now == u"gone"; }), 5000);
    server.read("SELECT pg_terminate_backend(" + QByteArray::number(backend) + ")");
}

// A statement met for the second time is prepared in the same exchange, behind its savepoint.
TEST_F(Connections, AStatementIsPreparedOnItsWay) {
    Link link(database.address());
    const qint64 opening = link.statementCount();
    link.begin();
    const QByteArray adding = "SELECT $1::int4 + 1";
    for (int time = 0; time < 3; ++time)
        EXPECT_EQ(link.read(adding, {qint64(time)}).integer(0), time + 1);
    const QByteArray missing = "SELECT * FROM dbo.\"MISSING\"";
    for (int time = 0; time < 3; ++time)
        EXPECT_EQ(failureOf([&] { link.read(missing); }), Kind::UnknownObject);
    EXPECT_TRUE(link.inTransaction());
    const auto preparedAs = [&](const QByteArray& sql) {
        return link.read("SELECT count(*) FROM pg_prepared_statements WHERE statement = $1", {QString(sql)}).integer(0);
    };
    EXPECT_EQ(preparedAs(adding), 1);
    EXPECT_EQ(preparedAs(missing), 0);
    // One exchange for each statement, and one to return to the guard after each failure.
    EXPECT_EQ(link.statementCount() - opening, 11);
    link.commit();

    // The same text with values of another type is prepared apart, once for each type, however the types take
    // turns; so is a text whose rows changed their type.
    const QByteArray echo = "SELECT $1";
    for (int time = 0; time < 3; ++time)
        EXPECT_EQ(link.read(echo, {{QByteArray("1"), 23}}).columnType(0), 23u);
    for (int time = 0; time < 3; ++time) {
        EXPECT_EQ(link.read(echo, {{QByteArray("x"), 25}}).columnType(0), 25u);
        EXPECT_EQ(link.read(echo, {{QByteArray("2"), 23}}).integer(0), 2);
    }
    EXPECT_EQ(preparedAs(echo), 2);
    link.script("CREATE TABLE dbo.\"T\" (\"A\" int)");
    const QByteArray reading = "SELECT * FROM dbo.\"T\"";
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(link.read(reading).columnType(0), 23u);
    link.script("ALTER TABLE dbo.\"T\" ALTER COLUMN \"A\" TYPE text");
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(link.read(reading).columnType(0), 25u);
    EXPECT_EQ(preparedAs(reading), 2);

    // So is one that goes ahead of another; when its rows changed their type, it is prepared anew and goes again.
    const QByteArray ahead = "SELECT \"A\" FROM dbo.\"T\" WHERE \"A\" IS NULL";
    const auto goAhead = [&] {
        link.begin();
        link.sendBefore(ahead, {});
        const qint64 result = link.read(adding, {qint64(1)}).integer(0);
        link.commit();
        return result;
    };
    for (int time = 0; time < 3; ++time)
        EXPECT_EQ(goAhead(), 2);
    EXPECT_EQ(preparedAs(ahead), 1);
    link.script("ALTER TABLE dbo.\"T\" ALTER COLUMN \"A\" TYPE int4 USING \"A\"::int4");
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(goAhead(), 2);
    EXPECT_EQ(preparedAs(ahead), 2);
}

TEST_F(Connections, BackupAndRestore) {
    const QTemporaryDir folder;
    const QString name = database.address().database, file = folder.filePath("it's a backup.dat");
    db.execute("CREATE TABLE T (ID INT IDENTITY, NAME NVARCHAR(9) PRIMARY KEY) INSERT T VALUES ('ışık') "
               "CREATE TABLE tempdb..SCRATCH (A INT) EXEC('CREATE FUNCTION F() RETURNS INT AS BEGIN RETURN "
               "(SELECT MAX(ID) FROM T) END')");
    db.execute("BACKUP DATABASE [" + name + "] TO DISK = :FILE WITH NOINIT, STATS = 10", file);
    db.execute("DROP TABLE T");

    const QString restore = "RESTORE DATABASE [" + name + "] FROM DISK = :FILE WITH REPLACE";
    EXPECT_THROW(db.execute(restore, file + ".missing"), SqlError);
    db.execute(restore, file);
    play({{"INSERT T VALUES ('b') SELECT dbo.F(), OBJECT_ID('tempdb..SCRATCH') FROM T WHERE NAME = 'IŞIK'", "2|NULL"}});
    EXPECT_THROW(db.execute("BACKUP DATABASE [" + name + "] TO DISK = '/nowhere/x.dat'"), SqlError);
}

TEST_F(Connections, ANamedServerNeedsNoSuperuser) {
    Address office = withDatabase(database.address(), database.address().database + "_office");
    office.user = office.database;
    Link administrator(database.address());
    administrator.script("CREATE ROLE " + office.user + " LOGIN CREATEDB");
    const auto cleanUp = qScopeGuard([&] {
        dropDatabase(office);
        administrator.script("DROP ROLE " + office.user);
    });

    createDatabase(office);
    Connection clerk(office);
    play(clerk, {{"CREATE TABLE T (A INT) EXEC('CREATE TRIGGER R ON T AFTER INSERT AS DELETE T') "
                  "ALTER TABLE T DISABLE TRIGGER ALL INSERT T VALUES (1) SELECT * INTO #T FROM T "
                  "SELECT COUNT(*) FROM #T, sysprocesses, sysfiles WHERE spid = @@SPID",
                  "1"}});
}

TEST(PrivateCluster, KeepsItsDataInAPrivateFolderOfAnyName) {
    const QTemporaryDir home;
    const QString folder = home.filePath("Çalışma, 'yeri' " + QString(100, 'x'));
    const Cluster cluster(folder);
    const auto stop = qScopeGuard([&] { cluster.stop(); });

    const Address address = cluster.start("books");
    createDatabase(address);
    Connection(address).execute("CREATE TABLE T (A INT) INSERT T VALUES (7)");
    cluster.stop();
    EXPECT_EQ(failureOf([&] { Connection{address}; }), Kind::ConnectionLost);

    EXPECT_EQ(Connection(cluster.start("books")).scalar("SELECT A FROM T"), 7);
    EXPECT_FALSE(QFile::permissions(folder) & (QFile::ExeGroup | QFile::ExeOther));
}

// An upgrade of the server's packages replaces its programs and libraries under a running server, which then cannot
// load them. Here a folder of links stands in for the installed programs, and the upgrade renews a link.
TEST(PrivateCluster, RestartsAServerThatRunsProgramsOlderThanThoseInstalled) {
    const QTemporaryDir home;
    // The server's account, when the tests run as root, reaches the programs through this folder.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    QDir installed = QFileInfo(postgresProgram("postgres")).dir();
    installed.cdUp();
    const QString stood = home.filePath("programs/" + installed.dirName() + "/bin");
    QDir().mkpath(stood);
    const auto install = [&](const char* name) {
        QFile::remove(stood + '/' + name);
        ASSERT_TRUE(QFile::link(postgresProgram(name), stood + '/' + name));
    };
    for (const char* name : {"postgres", "initdb"})
        install(name);
    const Cluster cluster(home.filePath("server"), Cluster::Mode::Disposable, home.filePath("programs"));
    const auto stop = qScopeGuard([&] { cluster.stop(); });
    const auto postmaster = [&] {
        cluster.start("postgres");
        QFile pidFile(home.filePath("server/data/postmaster.pid"));
        return pidFile.open(QFile::ReadOnly) ? pidFile.readLine().trimmed().toInt() : 0;
    };

    const int first = postmaster();
    ASSERT_GT(first, 0);
    EXPECT_EQ(postmaster(), first);

    QThread::sleep(1); // the server notes its start to the second
    install("postgres");
    const int second = postmaster();
    EXPECT_NE(second, first);
    EXPECT_EQ(Connection(cluster.start("postgres")).scalar("SELECT 1"), 1);
    EXPECT_EQ(postmaster(), second);
}

/// The server's programs of one version, installed anew into a folder of their own as the system's package does it:
/// each file under its own name, with the date on which the package was built, put into the place of the old one.
/// The programs find their libraries and shared files by their place beside their own, so the tree mirrors the one
/// installed, and what is not installed anew links to it.
class StandInPrograms {
public:
    StandInPrograms() {
        // The server's account, when the tests run as root, reaches the programs through this folder.
        QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
        QDir installed = QFileInfo(postgresProgram("postgres")).dir();
        installed.cdUp();
        version = installed.absolutePath();
        for (const QString& folder : {"/bin", "/lib"})
            QDir().mkpath(standIn(version + folder));
        const QString shared = "/usr/share/postgresql/" + installed.dirName();
        QDir().mkpath(QFileInfo(standIn(shared)).path());
        QFile::link(shared, standIn(shared));
        QFile::link(postgresProgram("initdb"), standIn(version + "/bin/initdb"));
        for (const QString& library : QDir(version + "/lib").entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::link(version + "/lib/" + library, standIn(version + "/lib/" + library));
        install("bin/postgres");
    }

    QString programs() const { return standIn(QFileInfo(version).path()); }

    /// Puts a new copy of the installed file, or the file `from`, in the place of the stand-in's.
    void install(const QString& file, const QString& from = {}) {
        const QString original = version + '/' + file, target = standIn(original), next = target + ".dpkg-new";
        QFile::remove(next);
        ASSERT_TRUE(QFile::copy(from.isEmpty() ? original : from, next));
        QFile copy(next);
        ASSERT_TRUE(copy.open(QFile::ReadWrite) &&
                    copy.setFileTime(QFileInfo(original).lastModified(), QFile::FileModificationTime));
        copy.close();
        ASSERT_EQ(::rename(QFile::encodeName(next), QFile::encodeName(target)), 0);
    }

    QTemporaryDir home;

private:
    QString standIn(const QString& path) const { return home.path() + path; }

    QString version;
};

/// Under a running server the package of the server is upgraded: the program of the running server is replaced, and
/// so are the libraries that each new connection loads.
class UpgradedServerPackage : public testing::Test {
protected:
    int postmaster() {
        cluster.start("postgres");
        QFile pidFile(programs.home.filePath("server/data/postmaster.pid"));
        return pidFile.open(QFile::ReadOnly) ? pidFile.readLine().trimmed().toInt() : 0;
    }

    ~UpgradedServerPackage() override { cluster.stop(); }

    StandInPrograms programs;
    const Cluster cluster{programs.home.filePath("server"), Cluster::Mode::Disposable, programs.programs()};
};

TEST_F(UpgradedServerPackage, TheServerIsStartedAgainOnTheNewPrograms) {
    const int first = postmaster();
    ASSERT_GT(first, 0);
    EXPECT_EQ(postmaster(), first);

    QThread::sleep(1); // the server notes its start to the second
    programs.install("bin/postgres");
    const int second = postmaster();
    EXPECT_NE(second, first);
    EXPECT_EQ(Connection(cluster.start("postgres")).scalar("SELECT 1"), 1);
    EXPECT_EQ(postmaster(), second) << "A server started on the new programs is left running.";
}

TEST_F(UpgradedServerPackage, AProgramOnlyLinkedToAgainIsNoUpgrade) {
    const int first = postmaster();
    ASSERT_GT(first, 0);
    QThread::sleep(1); // the server notes its start to the second
    // A profiler's cache links to the programs it has seen, which changes their change time.
    const QString program = postgresProgram("postgres", {}, programs.programs());
    ASSERT_EQ(::link(QFile::encodeName(program), QFile::encodeName(programs.home.filePath("seen"))), 0);
    EXPECT_EQ(postmaster(), first);
}

TEST_F(UpgradedServerPackage, AConnectionThatCannotLoadALibraryTellsTheUserToStartTheProgramAgain) {
    const Address address = cluster.start("postgres");
    Link held(address);
    held.script("DO $$BEGIN END$$");
    // A library of another build, which the running server cannot load.
    programs.install("lib/plpgsql.so", postgresProgram("initdb"));

    try {
        Link(address).script("DO $$BEGIN END$$");
        ADD_FAILURE() << "The library was loaded.";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.message(), "Veritabanı sunucusu güncellendi; lütfen programı yeniden başlatınız.");
    }
    held.script("DO $$BEGIN END$$");
}

} // namespace
} // namespace kavrel::sql
