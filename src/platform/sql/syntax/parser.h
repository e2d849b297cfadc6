#pragma once

#include "platform/sql/syntax/ast.h"

namespace kavrel::sql {

/// Parses one batch (no GO lines). All of these throw the SQL error, with line and column, on bad input.
ast::Batch parseBatch(const QString& text);

/// A value or a condition on its own, such as a stored default or check.
ast::ExprPtr parseExpression(const QString& text);

/// "varchar(20)".
Type parseType(const QString& text);

/// "@a int, @b varchar(20) OUTPUT", as sp_executesql takes it.
std::vector<ast::VariableDefinition> parseParameterList(const QString& text);

/// "dbo.[STOCK]" or "tempdb..#T", as OBJECT_ID and sp_rename take it; nothing when it is no name.
std::optional<ast::ObjectName> parseObjectName(const QString& text);

/// Cuts a script at its GO lines, leaving out batches that are blank.
QStringList splitBatches(const QString& script);

/// A script read as bytes. A byte that starts no character of UTF-8 is an error at its line, column and byte, rather
/// than a character that nobody typed.
QString decodeScript(const QByteArray& bytes);

/// Throws the SQL error `number` (SQL Server's), with the position added to the message.
[[noreturn]] void failAt(const ast::Position& position, int number, const QString& message);

} // namespace kavrel::sql
