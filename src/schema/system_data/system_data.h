#pragma once

#include "platform/sql/connection.h"

/// The rows of the system tables. The caller holds the transaction, and hears of every failure.
namespace kavrel::schema {

class UpgradeProgress;

/// Loads the rows that the program carries. Runs after the tables and routines are in place and before the report
/// views, which take their names from these rows. `backupFolder` is empty when no backup is wanted.
void loadBuiltInData(sql::Connection& db, UpgradeProgress& progress, const QString& backupFolder);

/// The tables that update.xml in the folder names, in loading order; none without that file.
QStringList listedDataFiles(const QString& folder);

/// Loads <table>.xml by the table's rule, which keeps what users changed or added. Does nothing without the file.
void loadDataFile(sql::Connection& db, const QString& folder, const QString& table);

/// Replaces the table's rows by those of <table>.xml. Answers false, changing nothing, without the file.
bool XmlFileLoad(sql::Connection& db, const QString& folder, const QString& table);

} // namespace kavrel::schema
