#pragma once

#include "platform/sql/connection.h"

namespace kavrel::schema {

class UpgradeProgress;

/// Loads the rows that the program carries. Runs after the tables and routines are in place and before the report
/// views, which take their names from these rows. `backupFolder` is empty when no backup is wanted.
/// The caller holds the transaction, and hears of every failure.
void loadBuiltInData(sql::Connection& db, UpgradeProgress& progress, const QString& backupFolder);

} // namespace kavrel::schema
