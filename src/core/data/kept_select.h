#pragma once

#include "platform/sql/connection.h"

#include <QHash>

namespace kavrel {

/// The rows of a SELECT over definitions that rarely change, kept for each set of parameter values while the rows of
/// `tables` stay as they were (`sql::Connection::rowsChangeMark`): a trigger of each table must announce its changes.
/// So an answer is read again after another workstation's commit has been announced, after this program's own write
/// at once, and after the connection was made again. Inside a transaction it is as of the transaction's start, but
/// for the program's own writes. Each thread keeps its own.
class KeptSelect {
public:
    KeptSelect(QStringList tables, QString select);

    const sql::Result& rows(const Values& parameters);

private:
    struct Answer {
        quint64 mark = 0;
        sql::Result result;
    };

    QStringList tables;
    QString select;
    QHash<QString, Answer> answers; ///< by the parameters' values
};

} // namespace kavrel
