#include "platform/os/local_time.h"

#include <limits>

namespace kavrel {

QDateTime localTimeOf(qint64 millisecondsSinceEpoch) {
    thread_local struct {
        qint64 milliseconds = std::numeric_limits<qint64>::min();
        QDateTime local;
    } last;
    if (last.milliseconds != millisecondsSinceEpoch) {
        last.local = QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch, Qt::LocalTime);
        last.milliseconds = millisecondsSinceEpoch;
    }
    return last.local;
}

QDateTime currentLocalTime() { return localTimeOf(QDateTime::currentMSecsSinceEpoch()); }

} // namespace kavrel
