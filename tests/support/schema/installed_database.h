#pragma once

#include "tests/support/database/test_database.h"

namespace kavrel {

/// A freshly installed database that one test has to itself: every table, routine, view, trigger and built-in row,
/// stamped so that the version gate lets any program in, and without a company or user.
class InstalledDatabase : public TestDatabase {
public:
    InstalledDatabase();

    /// The same with further rows, which `fill` writes once for all tests. `content` must change when they do.
    InstalledDatabase(const QString& content, const Builder& fill);
};

} // namespace kavrel
