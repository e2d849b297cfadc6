#include "core/data/queries.h"

#include "core/components/db_routines.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/session/session.h"

#include <map>

namespace kavrel {
namespace {

bool isQuery(const QString& text) {
    return text.trimmed().startsWith("SELECT", Qt::CaseInsensitive) && !text.contains(" INTO ");
}

Value firstValue(const QString& select, const Values& parameters) {
    const sql::Outcome outcome = db().run(select, parameters);
    if (outcome.results.empty() || outcome.results.front().rows.empty())
        return Null;
    return outcome.results.front().rows.front().front();
}

Value valueForNull(FieldType type) {
    switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime:
        return QDate(1881, 1, 4);
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
        return "";
    case ftUnknown:
    case ftBoolean:
    case ftBlob:
        return Null;
    default:
        return 0;
    }
}

} // namespace

int ExecuteTempSQL(const QString& SQL, const Values& parameters) {
    const bool query = isQuery(SQL);
    int result = TempSqlFailed;
    const auto run = [&] {
        qryTemp().Close();
        if (query)
            qryTemp().sql(SQL).openWith(parameters);
        result = query ? TempSqlOpened : std::max(db().run(SQL, parameters).rowsAffected, 0);
    };
    runWithoutRaising(query ? Access::Read : Access::Write, run, [&](const Error& error) {
        logFailure("TfrmFinansLib.ExecuteTempSQL ExTemp:", error);
        WriteLog(SQL);
        WriteLog("  ***");
    });
    return result;
}

TupQuery& qryTemp() {
    thread_local TupQuery query;
    return query;
}

TupQuery& GetDynamicQuery(const QString& VSql) {
    thread_local std::map<QString, TupQuery> qryDynamicList;
    const auto [entry, isNew] = qryDynamicList.try_emplace(VSql);
    return isNew ? entry->second.sql(VSql) : entry->second;
}

QString GetDataAsString(const QString& select, const Values& parameters) {
    QString text;
    runWithoutRaising(
        Access::Read,
        [&] {
            TupQuery query;
            query.sql(select).openWith(parameters);
            text = query.Fields().front()->AsString();
        },
        [](const Error& error) { logFailure("GetDataAsString EX:\n", error); });
    return text;
}

int SqlSelectInt(const QString& select, const Values& parameters) {
    int number = -1;
    runWithoutRaising(
        Access::Read,
        [&] {
            if (const Value value = firstValue(select, parameters); !value.isNull())
                number = value.toInt();
        },
        [](const Error& error) { logFailure("SqlSelectInt EX:\n", error); });
    return number;
}

QString GetCardNoById(const QString& prefix, int id) {
    return GetCompanyFieldValue(prefix, prefix + "NO", prefix + "ID", id);
}

QString GetCompanyFieldValue(const QString& table, const QString& field, const QString& keyField, int id) {
    const TupQuery row("SELECT " + field + " FROM " + table + " WHERE COMPANYID = :CI AND " + keyField + " = :ID",
                       session().CompanyId, id);
    return row.Fields().front()->AsString();
}

Value SqlLookupField(const QString& table, const QString& fields, const QString& keys, const Values& values) {
    return DBLookupValues(table, fields, keys, values).front();
}

double SqlLookupFloat(const QString& table, const QString& fields, const QString& keys, const Values& values) {
    return SqlLookupField(table, fields, keys, values).toDouble();
}

int SqlLookupInt(const QString& table, const QString& fields, const QString& keys, const Values& values) {
    return SqlLookupField(table, fields, keys, values).toInt();
}

bool TableHasRecord(const QString& table, const QString& condition, const Values& parameters) {
    return !firstValue("SELECT TOP 1 1 FROM " + table + " WHERE " + condition, parameters).isNull();
}

bool SqlHasField(const QString& select, const QString& field) {
    if (select.isEmpty() || field.isEmpty())
        return false;
    TupQuery query;
    query.sql(select).describe();
    return query.has(field);
}

bool tableHasColumn(const QString& table, const QString& column) {
    const auto info = db().tableInfo(table);
    return info && std::any_of(info->columns.begin(), info->columns.end(),
                               [&](const sql::Column& stored) { return sameName(stored.name, column); });
}

void SqlFieldValue(const QString& select, const QString& field, FieldType type, Value& value) {
    if (!select.contains("SELECT", Qt::CaseInsensitive) || ExecuteTempSQL(select) != TempSqlOpened)
        return;
    if (const Field* found = qryTemp().FindField(field))
        value = found->IsNull() ? valueForNull(type) : found->value();
}

Value GetDocumentTypeValue(int DocumentTypeId, const QString& AlanAdi) {
    if (!tableHasColumn("DOCUMENTTYPE", AlanAdi))
        return Null;
    return db().scalar("SELECT [" + AlanAdi + "] FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND DOCUMENTTYPEID = :ID",
                       session().CompanyId, DocumentTypeId);
}

void DisableFormQueryLogs(Component& form) {
    for (TupQuery* query : form.all<TupQuery>())
        query->NoLogs = true;
}

} // namespace kavrel
