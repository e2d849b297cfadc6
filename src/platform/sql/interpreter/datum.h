#pragma once

#include "platform/sql/compiler/compiler.h"
#include "platform/sql/server/link.h"

namespace kavrel::sql {

/// A typed value in the server's own text form, in which a variable loses no digit.
struct Datum {
    Type type;
    Cell cell;

    static Datum of(const Value& value);
    static Datum of(int number) { return {{TypeKind::Int}, QByteArray::number(number)}; }
    /// A NULL, a text or a whole number of the type INT as written, in the type that the compiler gives it.
    static std::optional<Datum> ofLiteral(const ast::Expr& literal);

    QString text() const { return QString::fromUtf8(cell.value_or("")); }
    qint64 integer() const { return cell.value_or("").toLongLong(); }

    /// The value as another type, when that needs no help from the server.
    std::optional<Datum> plainlyAs(const Type& target) const;
};

/// The OID of `postgresType(type)`.
unsigned postgresOid(const Type& type);

Column describeColumn(const RelationColumn& column);

/// How a column's text is read.
enum class Reading : unsigned char;

/// How the rows of a result are described and read, which follows from its columns alone.
struct ResultLayout {
    std::vector<Column> columns;
    std::vector<Reading> readings;
};
ResultLayout layoutOf(const std::vector<RelationColumn>& columns);

/// The first `columns.size()` columns of the rows.
Result readResult(const Rows& rows, const std::vector<RelationColumn>& columns);
Result readResult(const Rows& rows, const ResultLayout& layout);
Values readRow(const Rows& rows, int row, const std::vector<RelationColumn>& columns);

/// Rows of the program's own as something to select from. Rows that are `stored` go into a table, whose FLOAT columns
/// keep a double's 15 digits: their doubles go without the noise beyond.
RelationPtr relationOfValues(const std::vector<Values>& rows, int width, bool stored = false);

} // namespace kavrel::sql
