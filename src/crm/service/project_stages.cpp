#include "crm/service/project_stages.h"

namespace kavrel {

namespace {

QDateTime pastTheWeekend(QDateTime start) {
    if (start.date().dayOfWeek() == Qt::Sunday)
        start = start.addDays(1);
    else if (start.date().dayOfWeek() == Qt::Saturday)
        start = start.addDays(2);
    return start;
}

QDateTime intoWorkingHours(QDateTime start) {
    start = pastTheWeekend(start);
    if (start.time().hour() > 17)
        start = pastTheWeekend(QDateTime(start.date().addDays(1), QTime(9, 0)));
    if (start.time().hour() == 12)
        start = start.addSecs(90 * 60);
    if (start.time().hour() < 9)
        start = QDateTime(start.date(), QTime(9, 0));
    return start;
}

} // namespace

std::vector<PlannedStage> planStages(QDateTime start, std::span<const StageSource> sources) {
    std::vector<PlannedStage> stages;
    for (const StageSource& source : sources) {
        start = intoWorkingHours(start);
        const QDateTime stop = start.addSecs(60LL * source.minutes);
        const QString caption = source.caption.trimmed();
        if (!caption.isEmpty() && caption != "-")
            stages.push_back({.source = source, .start = start, .stop = stop});
        start = stop;
    }
    return stages;
}

} // namespace kavrel
