#pragma once

#include <QDate>
#include <QString>

/// The exchange rates of a day, which all companies share. Each routine that writes does all or nothing.
namespace kavrel {

/// Adds a row of zeros for each currency that the day lacks.
void ensureRateRows(QDate day);

/// Where the rate service has the rates of a day.
QString rateFileAddress(QDate day);

/// Stores the rates of the service's file for a day, as rates against the system currency, and records them in the
/// history under `origin`. False, with nothing changed, when the file has no usable rates.
bool storeRateFile(const QString& text, QDate day, const QString& origin);

/// The last day up to this one on which a foreign currency has all four rates; invalid when there is none.
QDate lastDayWithRates(QDate upTo);
void copyRates(QDate from, QDate to);

/// Fetches today's rates from the rate service, as "İnternetten Al" of the rates screen does, asking what it asks.
void fetchTodaysRates();

} // namespace kavrel
