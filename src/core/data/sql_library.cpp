#include "core/data/sql_library.h"

#include "core/data/conditions.h"
#include "core/log/log.h"

namespace kavrel {
namespace {

sql::Connection& orOwn(sql::Connection* connection) { return connection ? *connection : db(); }

bool isDayZero(const QDateTime& moment) { return !moment.isValid() || moment.date() == QDate(1899, 12, 30); }

} // namespace

TdataClass::TdataClass(const QString& bySql, sql::Connection* byConnection) {
    if (!byConnection && !db().isOpen())
        throw Error("TDataClass Create (Connection =NIL)");
    Connection = byConnection;
    NoLogs = true;
    if (!bySql.isEmpty())
        ReQuerySql(bySql);
}

void TdataClass::ReQuerySql(const QString& bySql, bool DoExec) {
    Close();
    SQL = bySql;
    if (DoExec)
        ExecSQL();
    else
        Open();
}

Value TdataClass::Items(const QString& ndx) { return Active() ? FieldByName(ndx).value() : Null; }

Field* TdataClass::Column(const QString& ndx) { return Active() ? &FieldByName(ndx) : nullptr; }

int TdataClass::GetFieldCount() const {
    if (!Active())
        throw Error("TDataClass DataSet=Closed");
    return RecordCount();
}

std::unique_ptr<TdataClass> SqlOpen(const QString& text, sql::Connection* connection) {
    return std::make_unique<TdataClass>(text, connection);
}

QString SqlScalarStr(const QString& text, sql::Connection* connection) {
    return orOwn(connection).scalar(text).toString();
}

int SqlScalarInt(const QString& text, sql::Connection* connection) {
    const Value value = orOwn(connection).scalar(text);
    return value.isNull() ? -1 : value.toInt();
}

bool SqlSelectBool(const QString& text, sql::Connection* connection) { return orOwn(connection).scalar(text).toBool(); }

int SqlExec(const QString& text, sql::Connection* connection) {
    try {
        return std::max(orOwn(connection).execute(text), 0);
    } catch (const Error& error) {
        logFailure("ExExecSql0001 : ", error);
        orOwn(connection).doomTransaction(error.message());
        return 0;
    }
}

std::optional<QStringList> SqlColumnList(const QString& text, sql::Connection* connection) {
    QStringList values;
    try {
        for (const Values& row : orOwn(connection).select(text).rows)
            values << row.front().toString();
    } catch (const Error&) {
        return std::nullopt;
    }
    return values.isEmpty() ? std::nullopt : std::optional(values);
}

bool SqlTableExists(const QString& table, sql::Connection* connection) {
    return orOwn(connection).tableInfo(table) != nullptr;
}

QString SqlFloatText(const Value& number) { return number.toString().replace(u',', u'.'); }

QString SqlDateText(const QDateTime& moment) { return isDayZero(moment) ? "NULL" : DateToSqlConvert(moment.date()); }

QString SqlDateTimeText(const QDateTime& moment) {
    return isDayZero(moment) ? "NULL" : "CONVERT(DATETIME,'" + moment.toString("yyyy.MM.dd HH:mm") + "', 21)";
}

QString SqlParamsText(TupQuery& query) {
    QString text;
    int position = 0;
    for (const QString& name : query.ParamNames())
        text += QString("(%1) Name=[%2], Value=[%3]   ")
                    .arg(QString::number(position++), name, query.ParamByName(name).toString());
    return text;
}

} // namespace kavrel
