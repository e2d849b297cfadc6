#include "platform/sql/server/rows.h"

#include <libpq-fe.h>

namespace kavrel::sql {

Rows::Rows(pg_result* result) : result(result, PQclear) {}

Rows Rows::ofRow(const std::vector<Cell>& values) {
    Rows rows(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK));
    PGresult* made = rows.result.get();
    std::vector<PGresAttDesc> columns(values.size(), PGresAttDesc{.name = const_cast<char*>("")});
    if (!made || !PQsetResultAttrs(made, static_cast<int>(columns.size()), columns.data()))
        throw std::bad_alloc();
    for (int column = 0; column < std::ssize(values); ++column) {
        const Cell& value = values[column];
        if (!PQsetvalue(made, 0, column, value ? const_cast<char*>(value->constData()) : nullptr,
                        value ? static_cast<int>(value->size()) : -1))
            throw std::bad_alloc();
    }
    return rows;
}

int Rows::count() const { return PQntuples(result.get()); }
int Rows::width() const { return PQnfields(result.get()); }
int Rows::affected() const { return std::atoi(PQcmdTuples(result.get())); }

bool Rows::isNull(int row, int column) const { return PQgetisnull(result.get(), row, column); }

std::string_view Rows::raw(int row, int column) const {
    return {PQgetvalue(result.get(), row, column), static_cast<size_t>(PQgetlength(result.get(), row, column))};
}

Cell Rows::cell(int row, int column) const {
    if (isNull(row, column))
        return {};
    const auto bytes = raw(row, column);
    return QByteArray(bytes.data(), bytes.size());
}

QString Rows::text(int row, int column) const { return QString::fromUtf8(raw(row, column)); }
int Rows::integer(int row, int column) const { return std::atoi(PQgetvalue(result.get(), row, column)); }
bool Rows::isTrue(int row, int column) const { return raw(row, column) == "t"; }

QString Rows::columnName(int column) const { return QString::fromUtf8(PQfname(result.get(), column)); }
unsigned Rows::columnType(int column) const { return PQftype(result.get(), column); }

} // namespace kavrel::sql
