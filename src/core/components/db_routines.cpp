#include "core/components/db_routines.h"

#include "core/log/log.h"

namespace kavrel {
namespace {

sql::Result lookUp(const QString& table, const QString& fields, const QString& keyFields, const Values& keys) {
    QStringList conditions;
    for (const QString& key : splitNames(keyFields))
        conditions << key + " = :P" + QString::number(conditions.size());
    const QString text = "SELECT TOP 1 " + fields + " FROM " + table + " WHERE " + conditions.join(" AND ");
    return std::move(db().run(text, keys).results.at(0));
}

QString columnType(const Field& field) {
    if (field.isText() && field.Size > 0)
        return QString("NVARCHAR(%1)").arg(field.Size);
    if (field.isInteger())
        return field.DataType == ftLargeint ? "BIGINT" : "INT";
    if (field.isFraction())
        return "FLOAT";
    if (field.isDate())
        return "DATETIME";
    return field.DataType == ftBoolean ? "BIT" : field.DataType == ftBlob ? "IMAGE" : "NTEXT";
}

/// Ids, balances and e-document states belong to the record that they were made for.
const QHash<QString, QStringList>& PasteExcludedFields() {
    static const QStringList balances = {"DEBIT",      "CREDIT",       "REMTOTAL",    "REMTYPE", "CURRDEBIT",
                                         "CURRCREDIT", "CURRREMTOTAL", "CURRREMTYPE", "NOTEID"};
    static const QStringList quantities = {"QENTRY", "QEXIT", "QREM"};
    static const QHash<QString, QStringList> byView = {
        {"VE_DELIVERY", {"EDESGUID"}},
        {"VE_INVOICE", {"EINVGUID", "EARCHGUID", "DOCUMENTNO", "EINVSTATUS", "EINVSTATUSDESC"}},
        {"VE_ORDERS", {"APPROVE", "APPROVE2", "APPROVE3"}},
        {"VE_STOCK", balances + quantities + QStringList{"STOCKNO", "STOCKID", "QDEPOT", "ACCID"}},
        {"VE_ACC", balances + quantities},
        {"VE_ACT", balances + QStringList{"WEBPASS"}},
        {"VE_WORKER", balances},
        {"VE_EMPLOYEE", {"PASS", "RFPASS", "RFCARDID"}},
        {"VE_CASH", balances},
        {"VE_EXPREV", balances},
        {"VE_BANK", balances},
        {"VE_PWRPCARD", {"PPROTREEID", "STOCKID"}},
        {"VE_PTHREADCARD", {"STOCKID"}},
        {"VE_REQUESTITEM", {"DQUANTITY", "REMQUANTITY"}},
    };
    return byView;
}

} // namespace

void SetQueryParams(TupQuery& query, const Values& values) {
    if (!values.empty())
        query.setParams(values);
}

void DNDBRequery(TupQuery& query) {
    if (!query.connection().isOpen())
        throw SqlError(SqlError::Kind::ConnectionLost, 0, "Veritabanı sunucu bağlantısı kayboldu.");
    try {
        query.Requery();
    } catch (const Error& error) {
        WriteLog("ExDNDBRequery : " + error.message());
        WriteLog(QString("ASataset.Name=%1 (%2)").arg(query.Name, query.ClassName()));
        throw;
    }
}

void DBRequeryParams(TupQuery& query, const Values& values) {
    SetQueryParams(query, values);
    DNDBRequery(query);
}

void RequeryIfParamsChanged(TupQuery& query, const Values& values, bool onlyIfChanged) {
    const QStringList names = query.ParamNames();
    if (names.isEmpty())
        return;
    bool same = onlyIfChanged && std::ssize(values) >= names.size();
    for (qsizetype place = 0; same && place < names.size(); ++place)
        same = query.ParamByName(names[place]).toString() == values[place].toString();
    if (!same || !query.Active())
        DBRequeryParams(query, values);
}

void OpenQueryWithSQL(TupQuery& query, const QString& text, const Values& values) {
    query.Close();
    if (!text.isEmpty())
        query.SQL = text;
    query.openWith(values);
}

int ExecSQLParams(const QString& text, const Values& values) { return db().run(text, values).rowsAffected; }

Values DBLookupValues(const QString& table, const QString& fields, const QString& keyFields, const Values& keys) {
    const sql::Result found = lookUp(table, fields, keyFields, keys);
    return found.rows.empty() ? Values(found.columns.size()) : found.rows.front();
}

Value DBLookupValue(const QString& table, const QString& field, const QString& keyFields, const Values& keys) {
    return DBLookupValues(table, field, keyFields, keys).front();
}

int DBLookupInt(const QString& table, const QString& field, const QString& keyFields, const Values& keys) {
    return DBLookupValue(table, field, keyFields, keys).toInt();
}

bool DBRecordExists(const QString& table, const QString& keyFields, const Values& keys) {
    return !lookUp(table, "1", keyFields, keys).rows.empty();
}

bool SqlSelectBool(const QString& text, sql::Connection& connection) { return connection.scalar(text).toBool(); }

void DeleteAllRecords(DataSet& data) {
    if (!data.Active())
        return;
    data.Cancel();
    for (data.First(); !data.IsEmpty();)
        data.Delete();
}

void TruncateQueryTable(TupQuery& query) {
    query.connection().execute("TRUNCATE TABLE " + GetTableNameFromSQL(query.SQL));
    query.CloseOpen();
}

QString CopyDataSetToTempTable(DataSet& data, const QString& baseName) {
    const QString name = QString("%1_%2").arg(baseName).arg(db().processId());
    QStringList columns, definitions;
    for (const Field* field : data.Fields()) {
        columns << field->FieldName();
        definitions << QString("[%1] %2").arg(field->FieldName(), columnType(*field));
    }
    db().execute(QString("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE tempdb..%1").arg(name));
    db().execute(QString("CREATE TABLE tempdb..%1 (%2)").arg(name, definitions.join(", ")));

    std::vector<Values> rows(data.rowCount());
    for (int row = 0; row < data.rowCount(); ++row) {
        for (const Field* field : data.Fields()) {
            const Value& value = data.valueAt(row, *field);
            rows[row].push_back(value.isNull() && field->isNumber() ? 0 : value);
        }
    }
    db().insertRows("tempdb.." + name, columns, rows);
    return name;
}

double SumQuantityByRootItem(const DataSet& data, int itemNo) {
    const Field& sourceLine = data["ROOTRECEIPTITEMNO"];
    const Field& quantity = data["QUANTITY"];
    double total = 0;
    for (int row = 0; row < data.rowCount(); ++row) {
        if (data.valueAt(row, sourceLine).toInt() == itemNo)
            total += data.valueAt(row, quantity).toDouble();
    }
    return total;
}

double SumDataSetField(const DataSet& data, const QString& fieldName) { return data.sum(fieldName); }

void AddFieldDefsToQuery(TupQuery& query, const std::vector<FieldDef>& definitions) {
    for (const auto& [name, type, size, caption] : definitions) {
        if (type != ftString && type != ftWideString && type != ftInteger)
            continue;
        query.declare(name, type == ftInteger ? ftInteger : ftWideString, size).DisplayLabel =
            caption.isEmpty() ? name : caption;
    }
}

void ResetListedFields(TupMemoryData& data, const QStringList& fieldNames, FieldReset mode) {
    if (mode == FieldReset::RemoveField && !fieldNames.isEmpty())
        data.EmptyTable();
    for (const QString& name : fieldNames) {
        if (Field* field = data.FindField(name))
            mode == FieldReset::RemoveField ? data.removeField(*field) : field->Clear();
    }
}

bool CanPasteField(const QString& viewName, const QString& fieldName) {
    return fieldName != "NOTEID" && !PasteExcludedFields().value(viewName.toUpper()).contains(fieldName.toUpper());
}

} // namespace kavrel
