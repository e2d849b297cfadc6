#pragma once
// Opening queries with parameters, and looking values up by key.

#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {

/// Gives the values to the parameters in their order; no values leave the parameters as they are.
void SetQueryParams(TupQuery& query, const Values& values);

/// Opens or requeries. A failure is logged with the query's name and raised.
void DNDBRequery(TupQuery& query);
void DBRequeryParams(TupQuery& query, const Values& values);
void RequeryIfParamsChanged(TupQuery& query, const Values& values, bool onlyIfChanged = true);
void OpenQueryWithSQL(TupQuery& query, const QString& text, const Values& values = {});

/// The rows affected. Raises on failure, and so when the connection is down.
int ExecSQLParams(const QString& text, const Values& values = {});

// Tables and fields are named by the calling code, key fields as "COMPANYID;STOCKID". Without a row: nulls.
Value DBLookupValue(const QString& table, const QString& field, const QString& keyFields, const Values& keys);
Values DBLookupValues(const QString& table, const QString& fields, const QString& keyFields, const Values& keys);
int DBLookupInt(const QString& table, const QString& field, const QString& keyFields, const Values& keys);
bool DBRecordExists(const QString& table, const QString& keyFields, const Values& keys);
bool SqlSelectBool(const QString& text, sql::Connection& connection = db());

/// Deletes record by record, with the dataset's events.
void DeleteAllRecords(DataSet& data);

/// Empties the table that the query reads, restarts its identity column, and reopens the query.
void TruncateQueryTable(TupQuery& query);

/// Copies the records into a new table of this connection in tempdb, and answers its name without "tempdb..".
QString CopyDataSetToTempTable(DataSet& data, const QString& baseName);

double SumQuantityByRootItem(const DataSet& data, int itemNo);
double SumDataSetField(const DataSet& data, const QString& fieldName);

/// Declares the text and integer fields of the list on the query.
void AddFieldDefsToQuery(TupQuery& query, const std::vector<FieldDef>& definitions);

enum class FieldReset { ClearValue, RemoveField };
void ResetListedFields(TupMemoryData& data, const QStringList& fieldNames, FieldReset mode);

/// Whether pasting a copied record may overwrite this field of this view.
bool CanPasteField(const QString& viewName, const QString& fieldName);

} // namespace kavrel
