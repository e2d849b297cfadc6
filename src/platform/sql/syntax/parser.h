#pragma once

#include "platform/sql/syntax/ast.h"

#include <functional>

namespace kavrel::sql {

/// Parses one batch (no GO lines). All of these throw the SQL error, with line and column, on bad input.
ast::Batch parseBatch(const QString& text);

/// Where a statement of a batch starts, so that it can be read again on its own.
struct StatementStart {
    ast::Position position;
    int markersBefore = 0; ///< the `:name` and `?` markers of the batch before it
    bool isFirst = false;
};

/// Reads a batch through, as `parseBatch` does, handing each statement to `read` as it comes and keeping none, and
/// answers the name of each marker as `ast::Batch::parameters`. The names that a statement uses go into `names` as
/// they are read, before the statement goes to `read`.
QStringList readBatch(const QString& text, const std::function<void(ast::StatementPtr, const StatementStart&)>& read,
                      ast::NamesInUse* names = nullptr);

/// The statement of a batch that `readBatch` read, which starts at `start` and ends before the offset `end`.
ast::StatementPtr readStatement(const QString& text, const StatementStart& start, int end);

/// Calls `visit` for each statement, nested ones included, but not for those of routines being defined.
void forEachStatement(const ast::Statements& statements, const std::function<void(const ast::Statement&)>& visit);

/// A value or a condition on its own, such as a stored default or check.
ast::ExprPtr parseExpression(const QString& text);

/// "varchar(20)".
Type parseType(const QString& text);

/// "@a int, @b varchar(20) OUTPUT", as sp_executesql takes it.
std::vector<ast::VariableDefinition> parseParameterList(const QString& text);

/// "dbo.[STOCK]" or "tempdb..#T", as OBJECT_ID and sp_rename take it; nothing when it is no name.
std::optional<ast::ObjectName> parseObjectName(const QString& text);

/// Where the batches of a script lie between its GO lines: the offsets of the start of each batch's first line and of
/// the end of its last, leaving out batches that are blank.
std::vector<std::pair<qsizetype, qsizetype>> batchesOf(QStringView script);
std::vector<std::pair<qsizetype, qsizetype>> batchesOf(QByteArrayView script);

/// Cuts a script at its GO lines, leaving out batches that are blank. Each batch ends in a line feed.
QStringList splitBatches(const QString& script);

/// The batch at `place` of a script that `checkScript` took, as `splitBatches` cuts it. Taken one at a time, the
/// batches of a long script are never all held as text at once.
QString batchOf(QByteArrayView script, const std::pair<qsizetype, qsizetype>& place);

/// Refuses a script unless it is UTF-8: a byte that starts no character is an error at its line, column and byte,
/// rather than a character that nobody typed.
void checkScript(QByteArrayView bytes);

/// A script read as bytes, which `checkScript` took.
QString decodeScript(const QByteArray& bytes);

/// Throws the SQL error `number` (SQL Server's), with the position added to the message.
[[noreturn]] void failAt(const ast::Position& position, int number, const QString& message);

} // namespace kavrel::sql
