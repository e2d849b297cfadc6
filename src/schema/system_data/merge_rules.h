#pragma once

#include "schema/system_data/rowset_file.h"

/// How shipped rows meet those of a database. Columns are matched by name; those that the table lacks are left out.
/// The caller holds the transaction.
namespace kavrel::schema {

/// The table gets exactly these rows.
void replaceRows(sql::Connection& db, const QString& table, const Rowset& shipped);

enum class Existing { Keep, Overwrite };

/// Adds the rows whose `keys` the table does not have yet.
void mergeRows(sql::Connection& db, const QString& table, const Rowset& shipped, const QStringList& keys,
               Existing existing);

/// The shipped parameters become the defaults and reach every period, which keeps its own values. Parameters that
/// are no longer shipped go, except those of group 121.
void MergeSystemParameters(sql::Connection& db, const Rowset& shipped);

/// Replaces the system's reports, under new keys; those of the users stay.
void MergeStandardReports(sql::Connection& db, const Rowset& shipped);

/// Replaces the cheque posting rules that belong to no company; a company keeps the rules that it has.
void MergeChequeRules(sql::Connection& db, const Rowset& shipped);

} // namespace kavrel::schema
