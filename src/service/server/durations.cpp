#include "service/server/durations.h"

namespace kavrel::service {
namespace {

constexpr qint64 Day = 86'400, Hour = 3'600, Minute = 60;

QString duration(double seconds, bool withSeconds) {
    if (seconds <= 0)
        return {};
    qint64 rest = qint64(seconds);
    QString text;
    if (rest >= Day)
        text += QString::number(rest / Day) + " g";
    rest %= Day;
    for (const auto& [length, unit] : {std::pair{Hour, " sa"}, {Minute, " dk"}, {qint64(1), " sn"}}) {
        if (rest >= length && (withSeconds || length != 1))
            text += u' ' + QString::number(rest / length) + unit;
        rest %= length;
    }
    return text;
}

} // namespace

QString SecondsToDurationText(double seconds) { return duration(seconds, true); }

QString SecondsToDurationPart(double seconds) { return duration(seconds, false); }

} // namespace kavrel::service
