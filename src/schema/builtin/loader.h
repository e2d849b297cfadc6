#pragma once

#include "platform/sql/connection.h"

namespace kavrel::schema {

/// Told of each system table before it is refreshed, for a progress display or a copy of its old rows.
using BeforeTableLoad = std::function<void(const QString& table)>;

/// Brings all built-in rows up to date in one transaction; it can be repeated, and changes nothing when it raises.
/// Parameter values, currencies, field titles and users that are already there stay. Missing tables are skipped.
void zuqParamYukle(sql::Connection& db, const BeforeTableLoad& beforeTable = {});

/// Replaces the shipped exemption reasons, export reasons and delivery terms. Does nothing on a closed connection.
void UpdateIstisnaNedenleri(sql::Connection& db);

/// Merges the built-in parameters into the defaults and into every period, keeping the periods' values.
void zuqUpSysParamAktar(sql::Connection& db);

/// Inserts user 1, ADMIN, when there is no user. PASS stays null until the program sets a password.
void ensureAdministrator(sql::Connection& db);

/// Gives a new period the uniform chart of accounts and the parameters, replacing any that it has,
/// and its company the units and VAT rates unless it has some.
void loadStandardDefinitions(sql::Connection& db, int companyId, int periodId);

/// The parts of `loadStandardDefinitions`, for a period that copies the rest from another.
void loadStandardChart(sql::Connection& db, int companyId, int periodId);
void loadStandardUnitsAndRates(sql::Connection& db, int companyId);
/// The code lists of the tax declarations, for a company that has none.
void loadStandardDeclarationCodes(sql::Connection& db, int companyId, int periodId);

} // namespace kavrel::schema
