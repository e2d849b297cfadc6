#pragma once

#include "platform/sql/compiler/code.h"

namespace kavrel::sql {

/// - + ~
Code unary(QChar symbol, const Code& operand);

/// + - * / % & | ^
Code arithmetic(QChar symbol, const Code& left, const Code& right);

/// The values as operands that PostgreSQL compares with each other as T-SQL does.
QStringList comparands(const Codes& values);

QString comparison(const Code& left, const QString& symbol, const Code& right);

/// `operands` are the value, the pattern and perhaps the escape character. With `seek`, the pattern is the same for
/// all rows, and the condition also names the range of an index that holds its matches.
QString like(const Codes& operands, bool seek);

/// The values in their common type, as the branches of a CASE: `result` lacks only its `sql`.
struct Alternatives {
    Code result;
    QStringList sql;
};
Alternatives alternatives(const Codes& values);

[[noreturn]] void failOperand(const Code& operand, const QString& operation);

} // namespace kavrel::sql
