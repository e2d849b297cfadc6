#pragma once
// Just enough reading of a T-SQL text to find the clauses of its SELECT.

#include <QString>

#include <utility>
#include <vector>

namespace kavrel {

/// Where a keyword first stands outside brackets, texts and comments; -1 when it does not.
qsizetype findKeyword(const QString& text, QStringView keyword, qsizetype from = 0);

/// The text changed to give its columns and no rows, where a plain SELECT allows that; otherwise as it is.
QString withoutRows(const QString& text);

/// What decides the columns of a plain SELECT: its text before WHERE and ORDER BY, in single spaces. Two texts with
/// the same one differ only in which rows they give and in what order. Empty for any other kind of text.
QString columnsPart(const QString& text);

/// The columns that the outermost ORDER BY of a plain SELECT orders by, each with whether it is descending, as named
/// after any alias. Empty when there is no such ORDER BY, or when one of its keys is not a plain column name.
std::vector<std::pair<QString, bool>> orderColumns(const QString& text);

/// A name of a column or a table in capitals, as names that differ only in case are told apart: one given in ASCII
/// capitals already, as most are, is shared as it is.
QString nameInCapitals(const QString& name);

/// The name by which the text refers to the first table after FROM: its alias, or else its own name.
QString firstTableAlias(const QString& text);

} // namespace kavrel
