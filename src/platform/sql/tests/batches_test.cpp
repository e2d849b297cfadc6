#include "platform/sql/tests/server_fixture.h"

namespace kavrel::sql {
namespace {

class Batches : public ServerFixture {
    void SetUp() override {
        db.execute(
            "CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(5)) INSERT T VALUES (2, 'b'), (1, 'a'), (3, 'c')");
    }
};

TEST_F(Batches, VariablesAndControlFlow) {
    play({
        {"DECLARE @s VARCHAR(3) = 'abcdef', @i INT SET @i = 7.9 SELECT @s, @i", "abc|7"},
        {"DECLARE @n NVARCHAR(5) = 'kept' SELECT @n = NAME FROM T WHERE ID = 9 SELECT @n, @@ROWCOUNT", "kept|0"},
        {"DECLARE @n NVARCHAR(5) SELECT @n = NAME FROM T SELECT @n, @@ROWCOUNT", "c|3"},
        {"DECLARE @s VARCHAR(20) = '' SELECT @s = @s + NAME + ',' FROM T ORDER BY ID DESC SELECT @s", "c,b,a,"},
        {"DECLARE @d DECIMAL(38,0) = 12345678901234567890123456 SET @d += 1 SELECT CAST(@d AS VARCHAR(40))",
         "12345678901234567890123457"},
        {"DECLARE @i INT = 0, @sum INT = 0 WHILE 1 = 1 BEGIN SET @i += 1 IF @i = 2 CONTINUE IF @i > 4 BREAK "
         "SET @sum += @i END SELECT @sum",
         "8"},
        {"IF 1 = 0 BEGIN DECLARE @x INT = 5 END SELECT @x", "NULL"},
        {"IF NULL = 1 SELECT 'yes' ELSE SELECT 'no'", "no"},
        {"DECLARE @i INT = 0 again: SET @i += 1 IF @i < 3 GOTO again SELECT @i RETURN SELECT 'never'", "3"},
        {"SET ROWCOUNT 2 SELECT ID FROM T DELETE T SET ROWCOUNT 0 SELECT COUNT(*) FROM T", "1 / 2 / 1"},
        {"SELECT @missing", "ERROR 137"},
        {"DECLARE @a INT DECLARE @a INT", "ERROR 134"},
        {"SET ANSI_NULLS OFF", "ERROR 40514"},
    });
}

TEST_F(Batches, ErrorsEndAStatementOrTheBatchUnlessCaught) {
    play({
        {"INSERT T VALUES (1, 'x') SELECT @@ERROR SELECT @@ERROR", "2627 / 0 / ERROR 2627"},
        {"SELECT CAST('x' + NAME AS INT) FROM T SELECT 'never'", "ERROR 245"},
        {"SELECT * FROM NOWHERE SELECT 'never'", "ERROR 208"},
        {"BEGIN TRY SELECT 1 / (ID - ID) FROM T SELECT 'never' END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH "
         "SELECT ERROR_NUMBER()",
         "8134 / NULL"},
        {"BEGIN TRY RAISERROR('%s is %03d%%', 16, 2, 'it', 7) END TRY "
         "BEGIN CATCH SELECT ERROR_MESSAGE(), ERROR_SEVERITY(), ERROR_STATE() END CATCH",
         "it is 007%|16|2"},
        {"RAISERROR('only news', 10, 1) RAISERROR('bad', 16, 1) SELECT 'on'", "on / ERROR 50000"},
        {"BEGIN TRY THROW 50001, 'x', 1 END TRY BEGIN CATCH THROW END CATCH SELECT 'never'", "ERROR 50001"},
    });
}

TEST_F(Batches, SystemVariablesFollowTheLastStatement) {
    play({
        {"CREATE TABLE A (ID INT IDENTITY PRIMARY KEY, V INT) CREATE TABLE B (ID INT IDENTITY(100, 1) PRIMARY KEY, V INT)"},
        {"CREATE TRIGGER A_COPY ON A AFTER INSERT AS INSERT B (V) SELECT V FROM inserted"},
        {"INSERT A (V) VALUES (1) SELECT @@IDENTITY, SCOPE_IDENTITY()", "100|1"},
        {"INSERT B (V) VALUES (2) SELECT @@IDENTITY, SCOPE_IDENTITY()", "101|101"},
        {"INSERT A (V) SELECT V FROM A WHERE 1 = 0 SELECT @@IDENTITY, SCOPE_IDENTITY()", "101|101"},
        {"CREATE PROCEDURE TOUCH AS BEGIN SELECT ID FROM T WHERE ID < 3 UPDATE T SET NAME = NAME WHERE ID = 1 END"},
        {"EXEC TOUCH SELECT @@ROWCOUNT", "1 / 2 / 1"},
        {"EXEC('SELECT NAME FROM T') SELECT @@ROWCOUNT", "a / b / c / 3"},
        {"RAISERROR('news', 1, 1) WITH SETERROR SELECT @@ERROR RAISERROR('news', 10, 1) SELECT @@ERROR", "50000 / 0"},
        {"BEGIN TRY RAISERROR('bad', 16, 1) WITH SETERROR, NOWAIT END TRY BEGIN CATCH SELECT @@ERROR END CATCH",
         "50000"},
    });
}

TEST_F(Batches, StatementsThatSqlServerRefuses) {
    play({
        {"CREATE PROCEDURE ENDS_IT AS BEGIN SELECT 9 COMMIT END"},
        {"CREATE PROCEDURE UNDOES_IT AS BEGIN SELECT 9 ROLLBACK END"},
        {"CREATE PROCEDURE OWN_TRAN AS BEGIN BEGIN TRAN SELECT 9 COMMIT END"},
        {"INSERT T (ID) EXEC ENDS_IT", "ERROR 3916"},
        {"BEGIN TRAN INSERT T (ID) EXEC UNDOES_IT", "ERROR 3915"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T ROLLBACK", "1|3"},
        {"INSERT T (ID) EXEC OWN_TRAN SELECT COUNT(*) FROM T", "4"},
        {"SELECT TOP (NULL) ID FROM T", "ERROR 1060"},
        {"DECLARE @n INT SELECT TOP (@n) ID FROM T", "ERROR 1060"},
        {"DECLARE @n INT DELETE TOP (@n) FROM T", "ERROR 1060"},
        {"DECLARE @n INT = 1 SELECT TOP (@n) ID FROM T ORDER BY ID", "1"},
        {"UPDATE T SET NAME = 'x' FROM T JOIN T ON 1 = 1", "ERROR 1013"},
        {"CREATE TABLE U (ID INT PRIMARY KEY) DELETE T FROM T JOIN U AS T ON 1 = 1", "ERROR 1013"},
        {"UPDATE other.T SET NAME = 'x' FROM T", "ERROR 208"},
        {"DELETE other.T FROM T WHERE ID = 1", "ERROR 208"},
        {"UPDATE dbo.T SET NAME = 'x' FROM T WHERE T.ID = 1 DELETE dbo.T FROM dbo.T WHERE ID = 2 "
         "SELECT * FROM T",
         "1|x / 3|c / 9|NULL"},
        {"CREATE TABLE NULLABLE_KEY (ID INT IDENTITY NULL)", "ERROR 8147"},
        {"SELECT OBJECT_ID('NULLABLE_KEY')", "NULL"},
    });
}

// A failed INSERT ... EXEC undoes its procedure's writes with its own; a function or a variable that nothing knows
// stops its batch before any of it runs; a value that does not convert ends the batch and rolls its transaction back.
TEST_F(Batches, FailuresUndoWhatSqlServerUndoes) {
    play({
        {"CREATE PROCEDURE WRITES_THEN_ENDS AS BEGIN INSERT T VALUES (7, 'p') SELECT 9 COMMIT END"},
        {"CREATE PROCEDURE WRITES_TOO_MUCH AS BEGIN INSERT T VALUES (8, 'q') SELECT 9, 9 END"},
        {"INSERT T (ID) EXEC WRITES_THEN_ENDS", "ERROR 3916"},
        {"INSERT T (ID) EXEC WRITES_TOO_MUCH", "ERROR 213"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|3"},
        {"BEGIN TRAN INSERT T VALUES (4, 'd') INSERT T (ID) EXEC WRITES_TOO_MUCH", "ERROR 213"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T ROLLBACK", "1|4"},
        {"INSERT T VALUES (4, 'd') BEGIN TRAN INSERT T VALUES (5, 'e') SELECT NOSUCH(1)", "ERROR 195"},
        {"EXEC('INSERT T VALUES (6, ''f'') SELECT NOSUCH(1)')", "ERROR 195"},
        {"INSERT T VALUES (4, 'd') SELECT @nobody", "ERROR 137"},
        {"INSERT T VALUES (4, 'd') SELECT @nobody = NAME FROM T", "ERROR 137"},
        {"BEGIN TRAN INSERT T VALUES (4, 'd') SET @nobody = 1", "ERROR 137"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|3"},
        {"CREATE FUNCTION NEXT_ID(@id INT) RETURNS INT AS BEGIN RETURN @id + 1 END"},
        {"SELECT NEXT_ID(1), dbo.NEXT_ID(2), ERROR_NUMBER(), OBJECT_NAME(NULL), ROW_NUMBER() OVER (ORDER BY ID) FROM T "
         "WHERE ID = 1",
         "2|3|NULL|NULL|1"},
        {"BEGIN TRAN INSERT T VALUES (4, 'd') SELECT CAST(NAME AS INT) FROM T SELECT 'never'", "ERROR 245"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|3"},
        {"BEGIN TRAN INSERT T VALUES (4, 'd') SELECT CAST('1,5' AS FLOAT)", "ERROR 8114"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|3"},
        {"BEGIN TRY BEGIN TRAN SELECT CAST('x' AS INT) END TRY BEGIN CATCH SELECT XACT_STATE() ROLLBACK END CATCH",
         "-1"},
    });
}

// A script's statements forget their plans once they ran; a cursor, a jump back and a repeated statement still work.
TEST_F(Batches, ALongScriptRunsAsAShortOne) {
    QString script =
        "DECLARE @i INT = 0, @n NVARCHAR(5) DECLARE c CURSOR FOR SELECT NAME FROM T ORDER BY ID OPEN c again: ";
    for (int id = 10; id < 310; ++id)
        script += QString("INSERT T VALUES (%1 + @i, 'n') ").arg(id * 10);
    script += "SET @i += 1 IF @i < 3 GOTO again FETCH c INTO @n CLOSE c DEALLOCATE c "
              "SELECT @n, COUNT(*), SUM(ID) % 1000 FROM T WHERE NAME = 'n'";
    play({{qPrintable(script), "a|900|400"}});
}

// A batch of more than 200 statements is checked whole and then read again statement by statement as it runs. It
// means what it would mean read whole: each case gives its answer with and without 250 statements in its middle.
TEST_F(Batches, ALongBatchMeansWhatAShortOneDoes) {
    const QString padding = QString(" SET NOCOUNT OFF").repeated(250) + ' ';
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"DECLARE @i INT = 0 again: SET @i += 1", "IF @i < 3 GOTO again SELECT @i", "3"},
        {"GOTO ahead SELECT 'never'", "SELECT 'never' ahead: SELECT 'after'", "after"},
        {"DECLARE @i INT = 0 back:", "IF @i < 2 BEGIN SET @i += 1 GOTO back END SELECT @i", "2"},
        {"SELECT 1", "GOTO nowhere", "1 / ERROR 133"},
        {"SELECT 1", "BREAK", "1 / ERROR 135"},
        {"IF 1 = 0 BEGIN DECLARE @x INT = 5 END", "SELECT @x", "NULL"},
        {"INSERT T VALUES (9, 'z') DECLARE @a INT", "DECLARE @a INT", "ERROR 134"},
        {"INSERT T VALUES (9, 'z')", "SELECT FROM T", "ERROR 102"},
        {"SELECT * FROM NOWHERE", "SELECT 'never'", "ERROR 208"},
        {"BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH", "SELECT 'on'", "8134 / on"},
        {"sp_executesql N'SELECT 7'", "SELECT 8", "7 / 8"},
        {"EXEC('DECLARE @i INT = 0 a: SET @i += 1", "IF @i < 2 GOTO a SELECT @i') SELECT COUNT(*) FROM T", "2 / 3"},
    };
    for (const auto& [start, end, expected] : cases) {
        EXPECT_EQ(answerOf(db, start + QString(' ') + end), QString(expected)) << start;
        EXPECT_EQ(answerOf(db, start + padding + end), QString(expected)) << start;
    }
    const Outcome outcome = db.run("SELECT :a" + padding + "SELECT :b, ?, :a", {1, 2, 3});
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.results[1].rows, (std::vector<Values>{{2, 3, 1}}));
}

TEST_F(Batches, TransactionsNestAndSurviveAFailedStatement) {
    play({
        {"BEGIN TRAN INSERT T VALUES (4, 'd') BEGIN TRAN SELECT @@TRANCOUNT", "2"},
        {"INSERT T VALUES (5, 'e'), (1, 'twice')", "ERROR 2627"},
        {"SELECT 1 / (ID - 4) FROM T", "ERROR 8134"},
        {"COMMIT TRAN SELECT @@TRANCOUNT COMMIT SELECT MAX(ID) FROM T", "1 / 4"},
        {"BEGIN TRAN BEGIN TRAN DELETE T ROLLBACK SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|4"},
        {"COMMIT", "ERROR 3902"},
        {"BEGIN TRAN DELETE T WHERE ID = 4 SAVE TRAN half DELETE T ROLLBACK TRAN half COMMIT SELECT COUNT(*) FROM T",
         "3"},
        {"BEGIN TRAN DECLARE @t TABLE (N INT IDENTITY, A INT) INSERT @t VALUES (7) ROLLBACK INSERT @t VALUES (8) "
         "SELECT * FROM @t",
         "1|7 / 2|8"},
        {"SET XACT_ABORT ON BEGIN TRAN DELETE T WHERE ID = 3 INSERT T VALUES (1, 'x') SELECT 'never'", "ERROR 2627"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|3"},
        {"BEGIN TRY BEGIN TRAN DELETE T WHERE ID = 3 INSERT T VALUES (1, 'x') END TRY "
         "BEGIN CATCH SELECT XACT_STATE() COMMIT END CATCH",
         "-1 / ERROR 3930"},
        {"SELECT @@TRANCOUNT, COUNT(*) FROM T", "0|3"},
    });
}

TEST_F(Batches, Cursors) {
    play({
        {"DECLARE @id VARCHAR(5), @s VARCHAR(20) = '', @from INT = 2 DECLARE c CURSOR FOR SELECT ID FROM T WHERE ID >= @from "
         "SET @from = 9 OPEN c FETCH NEXT FROM c INTO @id "
         "WHILE @@FETCH_STATUS = 0 BEGIN SET @s += @id FETCH c INTO @id END CLOSE c DEALLOCATE c SELECT @s, @id",
         "23|3"},
        {"EXEC('DECLARE c SCROLL CURSOR FOR SELECT NAME FROM T') OPEN c FETCH LAST FROM c FETCH PRIOR FROM c "
         "FETCH ABSOLUTE 1 FROM c DEALLOCATE c",
         "c / b / a"},
        {"OPEN c", "ERROR 16916"},
        // A variable set to a cursor is another name of it, until its batch ends.
        {"DECLARE c CURSOR FOR SELECT ID FROM T DECLARE @v CURSOR, @id INT SET @v = c OPEN @v FETCH @v INTO @id "
         "FETCH c INTO @id SELECT @id DEALLOCATE @v FETCH c INTO @id SELECT @id DEALLOCATE c",
         "2 / 3"},
        {"DECLARE c CURSOR FOR SELECT ID FROM T DECLARE @v CURSOR SET @v = c DEALLOCATE c OPEN @v FETCH @v", "1"},
        {"OPEN @v", "ERROR 16916"},
        {"DECLARE @v CURSOR SET @v = c", "ERROR 16916"},
        {"DECLARE @n INT SET @n = c", "ERROR 207"},
        {"DECLARE @a CURSOR, @b CURSOR, @i INT SET @a = CURSOR FOR SELECT ID FROM T SET @b = @a OPEN @b FETCH @a INTO @i "
         "SELECT @i, CURSOR_STATUS('variable', '@b')",
         "1|1"},
        {"DECLARE c CURSOR FOR SELECT ID FROM T DECLARE e CURSOR FOR SELECT ID FROM T WHERE ID > 5 DECLARE @v CURSOR "
         "SELECT CURSOR_STATUS('global', 'c'), CURSOR_STATUS('local', 'nosuch'), CURSOR_STATUS('variable', '@v') "
         "OPEN c OPEN e SET @v = c SELECT CURSOR_STATUS('global', 'c'), CURSOR_STATUS('global', 'e'), "
         "CURSOR_STATUS('variable', '@v'), CURSOR_STATUS('variable', 'c') "
         "CLOSE c DEALLOCATE c DEALLOCATE e SELECT CURSOR_STATUS('global', 'c'), CURSOR_STATUS('variable', '@v')",
         "-1|-3|-3 / 1|0|1|-3 / -3|-1"},
        {"DECLARE c CURSOR FOR SELECT ID FROM T DECLARE @i INT = 0, @s VARCHAR(20) = '' "
         "WHILE @i < 2 BEGIN SET @s += CAST(CURSOR_STATUS('global', 'c') AS VARCHAR) + ',' IF @i = 0 OPEN c SET @i += 1 END "
         "DEALLOCATE c SELECT @s",
         "-1,1,"},
        {"DECLARE @scope VARCHAR(9) = 'global' SELECT CURSOR_STATUS(@scope, 'c')", "ERROR 40514"},
    });
}

TEST_F(Batches, Procedures) {
    play({
        {"CREATE PROCEDURE P @a INT, @b VARCHAR(3) = 'def', @c INT = NULL OUTPUT AS SET @c = @a * 2 SELECT @b RETURN @a + 1"},
        {"DECLARE @r INT, @c INT EXEC @r = dbo.P 4, 'longer', @c OUTPUT SELECT @r, @c", "lon / 5|8"},
        {"DECLARE @c INT = 0 EXEC P @c = @c, @a = '1' SELECT @c", "def / 0"},
        {"P 1, DEFAULT", "def"},
        {"EXEC P", "ERROR 201"},
        {"EXEC P 1, 2, 3, 4", "ERROR 8144"},
        {"EXEC NOTHING", "ERROR 2812"},
        {"DECLARE @t TABLE (B VARCHAR(9)) INSERT @t EXEC P 1 INSERT @t EXEC('SELECT NAME FROM T WHERE ID = 1') "
         "SELECT * FROM @t",
         "def / a"},
        {"DECLARE @n INT EXEC sp_executesql N'SELECT @n = COUNT(*) FROM T WHERE ID > @id', N'@id INT, @n INT OUTPUT', "
         "1, @n OUTPUT SELECT @n",
         "2"},
        {"EXEC('SET DATEFIRST 3 SET LOCK_TIMEOUT 9 SELECT @@DATEFIRST') SELECT @@DATEFIRST, @@LOCK_TIMEOUT",
         "3 / 7|-1"},
        {"CREATE PROC ENDLESS AS EXEC ENDLESS"},
        {"EXEC ENDLESS", "ERROR 217"},
        {"CREATE PROC OPENS AS BEGIN TRAN"},
        {"CREATE PROC UNDOES AS ROLLBACK"},
        {"CREATE PROC BALANCED AS BEGIN TRAN COMMIT"},
        {"EXEC OPENS SELECT @@TRANCOUNT ROLLBACK", "1 / ERROR 266"},
        {"BEGIN TRAN EXEC UNDOES SELECT @@TRANCOUNT", "0 / ERROR 266"},
        {"BEGIN TRAN EXEC BALANCED SELECT @@TRANCOUNT COMMIT", "1"},
        {"BEGIN TRAN BEGIN TRY EXEC UNDOES END TRY BEGIN CATCH SELECT ERROR_NUMBER(), @@TRANCOUNT END CATCH", "266|0"},
    });
}

TEST_F(Batches, TemporaryTablesBelongToTheirMaker) {
    play({
        {"CREATE PROC P AS CREATE TABLE #W (B VARCHAR(5)) INSERT #W VALUES ('inner') SELECT * INTO #OWN FROM #W "
         "SELECT * FROM #OWN"},
        {"SELECT ID INTO #W FROM T WHERE ID = 1 EXEC P EXEC P SELECT * FROM #W", "inner / inner / 1"},
        {"SELECT OBJECT_ID('tempdb..#OWN'), SIGN(OBJECT_ID('tempdb..#W')), OBJECT_ID('#W')", "NULL|1|NULL"},
        {"CREATE TABLE tempdb..KEPT (A INT) SELECT * INTO tempdb.##ALL FROM T SELECT name FROM tempdb.sys.tables ORDER BY 1",
         "##ALL / #W / KEPT"},
        {"SELECT name FROM sys.tables", "T"},
    });
    Connection other(database.address());
    play(other, {{"SELECT * FROM #W", "ERROR 208"}, {"CREATE TABLE #W (A INT) SELECT COUNT(*) FROM ##ALL", "3"}});
    db.close();
    play(other, {{"SELECT name FROM tempdb..sysobjects ORDER BY 1", "#W / KEPT"}});
}

} // namespace
} // namespace kavrel::sql
