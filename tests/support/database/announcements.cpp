#include "tests/support/database/announcements.h"

#include <QDeadlineTimer>
#include <QThread>

#include <stdexcept>

namespace kavrel {

quint64 changedMark(sql::Connection& connection, const QStringList& tables, quint64 before, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    quint64 mark = connection.rowsChangeMark(tables);
    for (; mark == before && !deadline.hasExpired(); mark = connection.rowsChangeMark(tables))
        QThread::msleep(2);
    return mark;
}

bool heardOf(sql::Connection& listener, const QStringList& tables, const QString& last,
             const std::function<void()>& commit) {
    const quint64 before = listener.rowsChangeMark(tables), beforeLast = listener.rowsChangeMark({last});
    commit();
    if (changedMark(listener, {last}, beforeLast) == beforeLast)
        throw std::runtime_error("no change of " + last.toStdString() + " was heard");
    return listener.rowsChangeMark(tables) != before;
}

} // namespace kavrel
