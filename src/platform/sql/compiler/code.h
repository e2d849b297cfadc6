#pragma once

#include "platform/sql/syntax/ast.h"

#include <span>

namespace kavrel::sql {

/// What PostgreSQL takes a text to be. Comparing needs a collated `bpchar`, which ignores trailing blanks and letter
/// case; joining and searching need a plain `text`. A value stays in the form it has until another is needed.
enum class TextForm {
    Collated, ///< `bpchar` with its collation, as columns are
    Padded,   ///< `bpchar` of any collation
    Plain,    ///< `text` of the default collation
};

/// Turkish unless a COLLATE clause says otherwise.
enum class Collation { Turkish, Exact, Latin, Unaccented };

/// A compiled value.
struct Code {
    QString sql; ///< needs no brackets to be an operand
    Type type;
    TextForm form = TextForm::Padded;
    Collation collation = Collation::Turkish;
    bool nullable = true;
    bool isColumn = false;
    std::optional<QString> literal; ///< the content of a text literal, or the digits of a whole number
    ast::Position position;
};
using Codes = std::vector<Code>;

Code nullOf(const Type& type);
Code integerCode(qint64 value);
Code textLiteral(const QString& text, const Type& type);
Code plainText(const QString& sql, const Type& type, Collation collation = Collation::Turkish);

/// A text as PostgreSQL's `text`, with its trailing blanks.
QString plain(const Code& text);

/// A value as `postgresType` of its type.
QString stored(const Code& value);

/// A value as it is compared, sorted and grouped.
QString comparable(const Code& value);

/// A text as `collation` searches it.
QString folded(const Code& text, Collation collation);

/// The first collation among the values that is not the default.
Collation collationOf(std::span<const Code> values);
QString collationName(Collation collation);

/// `pattern` with each {0} to {9} replaced by that argument.
QString fill(QStringView pattern, const QStringList& arguments);

bool sameName(const QString& left, const QString& right);

} // namespace kavrel::sql
