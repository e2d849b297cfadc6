#include "core/checks/period_dates.h"

#include "core/session/session.h"

#include <QDate>

namespace kavrel {

QString periodDateRefusal(const QDate& day) {
    if (!day.isValid())
        return {};
    const QDate start = session().glbPeriodStart.date();
    const QDate finish = session().glbPeriodFinish.date();
    if (start.isValid() && finish.isValid() && (day < start || day > finish))
        return "İşlem Tarihi Dönem Aralığında Değil!";
    if (const QDate closed = session().glbLastProcessDate.date(); closed.isValid() && day <= closed)
        return "İşlem Tarihi Son İşlem Tarihinden Önce!";
    return {};
}

} // namespace kavrel
