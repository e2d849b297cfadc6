#pragma once

#include "platform/sql/connection.h"

/// The rows of the system tables. The caller holds the transaction, and hears of every failure.
namespace kavrel::schema {

/// The tables that update.xml in the folder names, in loading order; none without that file.
QStringList listedDataFiles(const QString& folder);

/// Loads <table>.xml by the table's rule, which keeps what users changed or added. Does nothing without the file.
void loadDataFile(sql::Connection& db, const QString& folder, const QString& table);

/// Replaces the table's rows by those of <table>.xml. Answers false, changing nothing, without the file.
bool XmlFileLoad(sql::Connection& db, const QString& folder, const QString& table);

} // namespace kavrel::schema
