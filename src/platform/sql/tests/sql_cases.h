#pragma once

#include "tests/support/database/test_database.h"

#include <gtest/gtest.h>

namespace kavrel::sql {

/// A batch and its rows: cells joined by "|" and rows by ";", or "ERROR <number>".
struct SqlCase {
    const char* sql;
    const char* expected;
};

/// Runs tables of cases, in order, on a database of its own.
class SqlCases : public testing::Test {
protected:
    QString answer(const QString& batch, const Values& parameters = {}) {
        try {
            QStringList rows;
            for (const Result& result : db.run(batch, parameters).results) {
                for (const Values& row : result.rows) {
                    QStringList cells;
                    for (const Value& cell : row)
                        cells << (cell.isNull() ? "NULL" : cell.toString().remove(" 00:00:00.000"));
                    rows << cells.join('|');
                }
            }
            return rows.join(';');
        } catch (const SqlError& error) {
            lastMessage = error.what();
            return "ERROR " + QString::number(error.number);
        }
    }

    void check(std::initializer_list<SqlCase> cases) {
        for (const SqlCase& each : cases) {
            lastMessage.clear();
            EXPECT_EQ(answer(each.sql), each.expected) << each.sql << '\n' << lastMessage;
        }
    }

    TestDatabase database;
    Connection& db = database.connection();
    std::string lastMessage;
};

} // namespace kavrel::sql
