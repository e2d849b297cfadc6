#pragma once

#include "platform/sql/catalog/catalog.h"

namespace kavrel::sql {

/// What a call of a scalar function can be replaced by (`UserFunction::inlined`), and the keys that it names.
struct InlineCall {
    QString sql;
    QStringList uses;
};

/// A function whose body returns one expression, or declares a variable, assigns it from the one row that the
/// primary key of a table fixes and returns it, gives the same value as that expression, or as that row's value in
/// a scalar subquery: NULL when there is no row, since the variable then stays NULL, and converted to the variable's
/// type and to the result's as the function converts them. Such a call costs PostgreSQL a call of the function and
/// the start of its statement for every row, and as text in the calling statement it costs only the read.
/// Nothing for any other shape, for a function with a text parameter (whose collation would come from the caller)
/// or one that reads @@ROWCOUNT.
std::optional<InlineCall> inlineCall(Catalog& catalog, const StoredObject& function,
                                     const ast::CreateFunction& definition);

} // namespace kavrel::sql
