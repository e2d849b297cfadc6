#include "platform/sql/error.h"
#include "platform/sql/syntax/parser.h"

#include <gtest/gtest.h>

namespace kavrel::sql {
namespace {

QStringList statementsOf(const QString& batch) {
    QStringList sources;
    for (const ast::StatementPtr& statement : parseBatch(batch).statements)
        sources << batch.mid(statement->position.offset, statement->length);
    return sources;
}

std::pair<int, QString> failure(const QString& batch) {
    try {
        parseBatch(batch);
    } catch (const SqlError& error) {
        return {error.number, QString::fromUtf8(error.what())};
    }
    return {};
}

TEST(Parser, FindsTheEndOfEachStatementWithoutSeparators) {
    const QStringList statements{
        "SET NOCOUNT ON",
        "SELECT A B FROM T",
        "DISABLE TRIGGER ALL ON T",
        "EXEC P",
        "again:",
        "EXEC @r = dbo.P word, @b = -1, @c = @c OUTPUT",
        "IF 1 = 1 RETURN ELSE BEGIN BEGIN TRAN ROLLBACK END",
        "COMMIT TRAN WITH (DELAYED_DURABILITY = ON)",
        "COMMIT",
        "WITH X AS (SELECT 1 A) SELECT A FROM X",
        "DROP TABLE A, B",
        "IF EXISTS (SELECT * FROM T) DROP INDEX T.I",
        "CREATE TABLE T (A INT NOT NULL DEFAULT 0 PRIMARY KEY, [B C] NVARCHAR(MAX) COLLATE Turkish_CI_AS,) ON [PRIMARY]",
        "ALTER TABLE T ADD CONSTRAINT D DEFAULT (0) FOR A",
        "DECLARE C CURSOR LOCAL FOR SELECT A FROM T ORDER BY A",
        "FETCH NEXT FROM C INTO @a",
        "ALTER INDEX ALL ON T REBUILD WITH (FILLFACTOR = 80)",
        "BACKUP DATABASE [D] TO DISK = N'f' WITH INIT, NAME = 'x'",
        "DELETE T /* a /* nested */ comment */ WHERE A = 1",
        "RETURN",
    };
    EXPECT_EQ(statementsOf(statements.join(" -- and\n")), statements);
}

TEST(Parser, ListsParametersButNotColonsInTextsOrComments) {
    EXPECT_EQ(parseBatch("SELECT :A, ':B', [:C] -- :D\nFROM T WHERE X=:Şube AND Y=:A").parameters,
              QStringList({"A", "Şube", "A"}));
}

TEST(Parser, SaysWhereItFails) {
    EXPECT_EQ(failure("SELECT A\n  FROM WHERE"),
              std::pair(102, QString("Incorrect syntax near 'WHERE'. (line 2, column 8)")));
    EXPECT_EQ(failure("SELECT 'open").first, 105);
    EXPECT_EQ(failure("SELECT 1 WHERE 1").first, 4145);
    EXPECT_EQ(failure("SELECT CAST(1 AS DECIMAL(39))").first, 1001);
    EXPECT_EQ(failure("SELECT 1 GRANT ALL TO X").second, "GRANT is not supported. (line 1, column 10)");
}

TEST(Parser, RefusesWhatNoTextOrNameCanHold) {
    const QString longest(128, u'n');
    EXPECT_NO_THROW(parseBatch(QString("SELECT 1 AS [%1], 2 AS %1 DECLARE @%2 INT").arg(longest, longest.left(127))));
    const std::tuple<const char*, const char*, QString> cases[] = {
        {"SELECT 1 AS [%1n]", "(line 1, column 13)", longest},
        {"SELECT 1 FROM\n  %1n", "(line 2, column 3)", longest},
        {"DECLARE @%1 INT", "(line 1, column 9)", '@' + longest.left(127)},
    };
    for (const auto& [batch, where, start] : cases) {
        const auto [number, message] = failure(QString(batch).arg(longest));
        EXPECT_EQ(number, 103) << batch;
        EXPECT_EQ(message,
                  "The identifier that starts with '" + start + "' is too long. Maximum length is 128. " + where)
            << batch;
    }
    EXPECT_EQ(failure(QString("SELECT 'a") + QChar(0) + "b'"),
              std::pair(102, QString("A text cannot hold the character 0. (line 1, column 10)")));
    EXPECT_EQ(failure(QString("SELECT 1\n") + QChar(0)).second,
              "The batch holds the character 0, which T-SQL does not take. (line 2, column 1)");
}

// What the layer does not take is refused by its name, where it stands, before anything of the batch runs.
TEST(Parser, RefusesWhatItLacksByName) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE SCHEMA sales", "CREATE SCHEMA is not supported. (line 1, column 8)"},
        {"DROP SCHEMA sales", "DROP SCHEMA is not supported. (line 1, column 6)"},
        {"ALTER SCHEMA sales TRANSFER dbo.T", "ALTER SCHEMA is not supported. (line 1, column 7)"},
        {"CREATE TYPE CODE FROM VARCHAR(20)", "CREATE TYPE is not supported. (line 1, column 8)"},
        {"CREATE TYPE LINES AS TABLE (ID INT)", "CREATE TYPE is not supported. (line 1, column 8)"},
        {"DROP TYPE CODE", "DROP TYPE is not supported. (line 1, column 6)"},
        {"DECLARE @d DATETIMEOFFSET(3)", "The type DATETIMEOFFSET is not supported. (line 1, column 12)"},
        {"SELECT CAST(1 AS sql_variant)", "The type sql_variant is not supported. (line 1, column 18)"},
        {"SELECT\n  GETDATE() AT TIME ZONE 'UTC'", "AT TIME ZONE is not supported. (line 2, column 13)"},
        {"SELECT PARSE('1' AS DATETIMEOFFSET)", "The type DATETIMEOFFSET is not supported. (line 1, column 21)"},
        {"SELECT 1 AS A FOR JSON AUTO", "FOR JSON is not supported. (line 1, column 15)"},
        {"DECLARE @t TIME(8)", "Specified scale 8 is invalid for 'TIME' data type. (line 1, column 12)"},
    };
    for (const auto& [batch, message] : cases)
        EXPECT_EQ(failure(batch).second, message) << batch;
}

TEST(Parser, ReadsOnlyUtf8) {
    EXPECT_EQ(decodeScript("SELECT 'ş', N'😀'"), QString("SELECT 'ş', N'😀'"));
    const std::pair<QByteArray, const char*> cases[] = {
        {"SELECT 'a\xFF'", "The byte 0xFF at offset 9 of the script is not UTF-8. (line 1, column 10)"},
        {"GO\nSELECT [\xC3x]", "The byte 0xC3 at offset 11 of the script is not UTF-8. (line 2, column 9)"},
        {"SELECT '\xC0\x80'", "The byte 0xC0 at offset 8 of the script is not UTF-8. (line 1, column 9)"},
        {"SELECT N'\xF0\x9F\x98\x80\xED\xA0\x80'", // a whole pair, then half of one written alone
         "The byte 0xED at offset 13 of the script is not UTF-8. (line 1, column 12)"},
        {"SELECT '\xE2\x82'", "The byte 0xE2 at offset 8 of the script is not UTF-8. (line 1, column 9)"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            decodeScript(bytes);
            ADD_FAILURE() << bytes.toStdString();
        } catch (const SqlError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), message) << bytes.toHex().toStdString();
        }
    }
}

// SQL Server takes 1000 rows at most in the VALUES of an INSERT, and stops reading there.
TEST(Parser, AnInsertTakesAThousandRowsOfValues) {
    const QString thousand = QStringList(1000, "(1, 'a')").join(", ");
    EXPECT_EQ(
        failure("SET NOCOUNT ON\nINSERT T (A, B) VALUES " + thousand + ", (2, 'b')"),
        std::pair(10738, QString("The number of row value expressions in the INSERT statement exceeds the maximum "
                                 "allowed number of 1000 row values. (line 2, column 17)")));
    EXPECT_EQ(parseBatch("INSERT T VALUES " + thousand).statements.size(), 1u);
    EXPECT_EQ(parseBatch("INSERT T SELECT * FROM (VALUES " + thousand + ", (2, 'b')) V (A, B)").statements.size(), 1u);
}

TEST(Parser, RefusesNestingThatWouldExhaustTheStack) {
    for (const auto& [start, step] : {std::pair{"SELECT ", "("},
                                      {"SELECT 1", "+1"},
                                      {"SELECT ", "- "},
                                      {"IF ", "NOT "},
                                      {"", "BEGIN "},
                                      {"SELECT * FROM T", ", T"},
                                      {"SELECT * FROM T", " JOIN T"},
                                      {"SELECT * FROM ", "("}})
        EXPECT_EQ(failure(start + QString(step).repeated(20'000)).first, 191) << step;
}

} // namespace
} // namespace kavrel::sql
