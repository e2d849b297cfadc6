#pragma once

#include "platform/data/query.h"

/// One-off statements for code that is no form. A null connection stands for the thread's own.
namespace kavrel {

/// A query without an owner that writes no change log.
class TdataClass : public TupQuery {
public:
    /// Opens at once unless the text is empty. Raises when there is no open connection.
    explicit TdataClass(const QString& bySql = {}, sql::Connection* byConnection = nullptr);

    void Clear() { Close(); }
    /// Replaces the text, and executes it as a command or opens it.
    void ReQuerySql(const QString& bySql, bool DoExec = false);

    /// The field's value in the current record; null while closed.
    Value Items(const QString& ndx);
    /// Null while closed.
    Field* Column(const QString& ndx);
    /// The number of records, not of columns. Raises while closed.
    int GetFieldCount() const;
};

std::unique_ptr<TdataClass> SqlOpen(const QString& text, sql::Connection* connection = nullptr);

// The first value of the first row; "", -1 or false when it is null or missing. Errors pass on.
QString SqlScalarStr(const QString& text, sql::Connection* connection = nullptr);
int SqlScalarInt(const QString& text, sql::Connection* connection = nullptr);
bool SqlSelectBool(const QString& text, sql::Connection* connection = nullptr);

/// The rows affected. A failure is logged and gives 0, and the open transaction can then no longer commit.
int SqlExec(const QString& text, sql::Connection* connection = nullptr);
/// The first column of every row; nothing without rows, or after a failure.
std::optional<QStringList> SqlColumnList(const QString& text, sql::Connection* connection = nullptr);
bool SqlTableExists(const QString& table, sql::Connection* connection = nullptr);

// Literals. Day zero gives NULL.
QString SqlFloatText(const Value& number);
QString SqlDateText(const QDateTime& moment);
QString SqlDateTimeText(const QDateTime& moment);

/// The parameters with their values, for the log.
QString SqlParamsText(TupQuery& query);

} // namespace kavrel
