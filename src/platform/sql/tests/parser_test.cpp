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
