#pragma once

#include <QDateTime>

namespace kavrel {

int DaysInMonthOf(int year, int month);
/// 2026-12-31
QString DateToIsoStr(QDate date);
/// By a mask such as "dd/MM/yyyy HH:nn"; see `formatDate`.
QString FormatDateTimeByMask(const QString& mask, const QDateTime& moment);

/// Year-month-day when the year comes first, else day-month-year, with "/", "-" or "." between them.
/// What is neither gives 1 January of this year.
QDate ParseDateText(const QString& text);
/// Takes the characters under the mask's Y, M and D; without a mask, reads 31.12.2026. Raises for what is no date.
QDate ParseDateByMask(const QString& text, const QString& mask);
/// Reads day, month and year in the order in which the mask has them. Invalid for a blank text, "NULL" and "NIL";
/// raises for what is no date.
QDate StrToDateByFormat(const QString& text, const QString& mask);

/// The XML Schema forms: 2026-12-31T23:59:59.000+03:00 and 2026-12-31.
QString DateTimeToXSDateTime(const QDateTime& moment);
QString DateToXSDate(QDate date);
/// In local time. Raises for what is no date.
QDateTime XSDateTimeToDateTime(const QString& text);

/// The seconds in a duration unit of the special-code list; an hour for an unknown code.
int DurationUnitSeconds(int code);
/// "1 g 2 sa 3 dk 4 sn", without the parts that are zero.
QString SecondsToDurationText(double seconds);

enum class DurationPart { Minutes = 0, Hours = 3, WithoutSeconds = 4 };
QString SecondsToDurationPart(DurationPart mode, double seconds);

} // namespace kavrel
