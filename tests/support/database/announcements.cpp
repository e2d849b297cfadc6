#include "tests/support/database/announcements.h"

#include <QDeadlineTimer>
#include <QThread>

namespace kavrel {

quint64 changedMark(sql::Connection& connection, const QStringList& tables, quint64 before, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    quint64 mark = connection.rowsChangeMark(tables);
    for (; mark == before && !deadline.hasExpired(); mark = connection.rowsChangeMark(tables))
        QThread::msleep(2);
    return mark;
}

} // namespace kavrel
