#pragma once

#include "platform/sql/connection.h"

#include <functional>

namespace kavrel {

/// A database that one test has to itself, dropped afterwards.
///
/// It lives on a disposable server in the folder `$KAVREL_TEST_CLUSTER`, or else in one under the temporary
/// directory that stays running for the next test.
class TestDatabase {
public:
    using Builder = std::function<void(sql::Connection&)>;

    /// An empty database.
    TestDatabase();

    /// A copy of a template, which `build` fills when no process has done so yet.
    /// `templateName` must change with the content, so make a hash of the sources part of it.
    /// `build` starts from an empty database and must close any further connections that it opens.
    TestDatabase(const QString& templateName, const Builder& build);

    /// The same, but `build` starts from a copy of another template.
    TestDatabase(const QString& baseName, const Builder& buildBase, const QString& templateName, const Builder& build);

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    ~TestDatabase();

    const sql::Address& address() const { return location; }

    /// Opened at the first call.
    sql::Connection& connection();

private:
    sql::Address location;
    sql::Connection session;
};

} // namespace kavrel
