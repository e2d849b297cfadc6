#pragma once

#include "tests/support/schema/installed_database.h"

#include <gmock/gmock.h>

namespace kavrel::schema {

using testing::ElementsAre;
using testing::IsEmpty;

/// An installed database with company 1 and its periods 2 and 3.
class SchemaTest : public testing::Test {
protected:
    SchemaTest() {
        db.execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, PARENTID) VALUES (1, 1, 0), (2, 2, 1), (3, 2, 1)");
    }

    /// The rows of a query, with "|" between the values.
    QStringList rows(const QString& select) {
        QStringList lines;
        const sql::Result result = db.select(select);
        for (const Values& row : result.rows) {
            QStringList cells;
            for (const Value& value : row)
                cells << (value.isNull() ? "NULL" : value.toString());
            lines << cells.join('|');
        }
        return lines;
    }

    InstalledDatabase database;
    sql::Connection& db = database.connection();
};

} // namespace kavrel::schema
