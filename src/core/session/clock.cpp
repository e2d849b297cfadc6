#include "core/session/clock.h"

#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/local_time.h"

namespace kavrel {
namespace {

/// The same reading of the clock, taken as local time: the database stores times without a zone.
QDateTime withoutZone(const QDateTime& moment) { return {moment.date(), moment.time()}; }

} // namespace

QDateTime ServerNow() {
    const TfrmFinansLib& state = session();
    const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(state.ServerTimeOffset);
    return state.CompanyTimeOffset > 0 ? withoutZone(utc.addSecs(state.CompanyTimeOffset * 3600))
                                       : localTimeOf(utc.toMSecsSinceEpoch());
}

QDate ServerDate() { return ServerNow().date(); }

void tmrServerSnFarkiTimer() {
    // A timer must not be the one to find out that a running save has lost its connection.
    if (!db().isOpen() || db().transactionCount() > 0)
        return;
    try {
        const Moment server = db().scalar("SELECT GETUTCDATE()").toMoment();
        const Moment workstation = Value(QDateTime::currentDateTimeUtc()).toMoment();
        session().ServerTimeOffset = int((server.milliseconds - workstation.milliseconds) / 1000);
    } catch (const Error&) {
        session().ServerTimeOffset = 0;
    }
}

} // namespace kavrel
