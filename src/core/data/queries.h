#pragma once

#include "platform/data/query.h"

/// Statements built at run time. The normal forms take parameters and raise on failure:
///
///     db().execute("UPDATE STOCK SET STATUS = :S WHERE COMPANYID = :CI AND STOCKID = :ID", status, companyId, id);
///     const double total = db().scalar("SELECT SUM(DEBIT) FROM ACTTRANS WHERE ...", ...).toDouble();
///     for (DataSet& row : TupQuery("SELECT * FROM DEPOT WHERE COMPANYID = :CI", companyId)) ...
///
/// The routines here that answer with a code instead are for statements whose failure the caller goes on from.
/// Table and column names come from code or from the suite's own definitions, never from what a user typed.
namespace kavrel {

inline constexpr int TempSqlOpened = -1;
inline constexpr int TempSqlFailed = -2;

/// Opens a SELECT in `qryTemp()`, or executes anything else and answers the rows affected. A failure is logged and
/// gives TempSqlFailed; when it was not a SELECT, the open transaction can no longer commit.
int ExecuteTempSQL(const QString& SQL, const Values& parameters = {});
/// The rows of the last ExecuteTempSQL or SqlFieldValue, until the next one.
TupQuery& qryTemp();

/// The one query that the program keeps for this text, open or closed as it was left.
TupQuery& GetDynamicQuery(const QString& VSql);

/// The first value of the first row; empty when there is none, or after a failure, which is logged.
QString GetDataAsString(const QString& select, const Values& parameters = {});
/// The same as a number; -1 when it is null or missing, and after a failure.
int SqlSelectInt(const QString& select, const Values& parameters = {});

// These raise on failure.

/// The number of the current company's card: "STOCK" reads STOCKNO by STOCKID.
QString GetCardNoById(const QString& prefix, int id);
QString GetCompanyFieldValue(const QString& table, const QString& field, const QString& keyField, int id);
/// The first of `fields` in the row whose `keys` ("COMPANYID;STOCKID") hold the values; null without one.
Value SqlLookupField(const QString& table, const QString& fields, const QString& keys, const Values& values);
double SqlLookupFloat(const QString& table, const QString& fields, const QString& keys, const Values& values);
int SqlLookupInt(const QString& table, const QString& fields, const QString& keys, const Values& values);
bool TableHasRecord(const QString& table, const QString& condition, const Values& parameters = {});
/// Whether the statement's result has that column. Reads no rows.
bool SqlHasField(const QString& select, const QString& field);
/// Whether the table is there and has that column. No round trip.
bool tableHasColumn(const QString& table, const QString& column);

/// Sets `value` to that field of the first row, with 0, "" or 04.01.1881 for a null, by `type`. Leaves it as it is
/// when the text is no SELECT, fails, or lacks the field.
void SqlFieldValue(const QString& select, const QString& field, FieldType type, Value& value);

/// A column of the current company's document type; null when there is no such type or column.
Value GetDocumentTypeValue(int DocumentTypeId, const QString& AlanAdi);

/// Switches the change log off for all the queries of a form.
void DisableFormQueryLogs(Component& form);

} // namespace kavrel
