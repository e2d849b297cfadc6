#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct pg_result;

namespace kavrel::sql {

/// A value as PostgreSQL writes it in text; nothing for NULL.
using Cell = std::optional<QByteArray>;

/// The server's answer to one statement.
class Rows {
public:
    Rows() = default;
    explicit Rows(pg_result* result); ///< takes it over
    /// One row of text values, made without the server.
    static Rows ofRow(const std::vector<Cell>& values);

    int count() const;
    int width() const;
    int affected() const;

    bool isNull(int row, int column) const;
    std::string_view raw(int row, int column) const;
    Cell cell(int row, int column) const;
    QString text(int row, int column = 0) const;
    int integer(int row, int column = 0) const;
    bool isTrue(int row, int column = 0) const;

    QString columnName(int column) const;
    unsigned columnType(int column) const;

    const pg_result* handle() const { return result.get(); }

private:
    std::shared_ptr<pg_result> result;
};

} // namespace kavrel::sql
