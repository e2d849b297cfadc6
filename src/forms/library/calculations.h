#pragma once

#include <QDateTime>

/// Small calculations on numbers and dates that many screens share.
namespace kavrel {

/// The whole part after rounding to three decimals: 2.9996 gives 3, -7.5 gives -7.
int GetTamSayi(double Deger);
/// The suffix of a pack size: " Lİ" for 12, " LÜ" for 3; none for whole hundreds.
QString GetSayiEki(double Sayi);

/// The boundaries of a date part ("MINUTE", "DAY") between two moments, as DATEDIFF counts them.
double DateDiff(const QString& Zaman, const QDateTime& Baslangic, const QDateTime& Bitis);

enum class TimeUnit { Days = 1, Months = 2, Years = 3, Seconds = 4, Minutes = 5, Hours = 6 };
/// A negative amount goes back. Months and years move by whole months, and keep the day where the month has it.
QDateTime DateAdd(TimeUnit unit, const QDateTime& TarihSaat, double amount);
/// The day of the first with the time of the second.
QDateTime TarihSaatEkle(const QDateTime& Tarih, const QDateTime& Saat);

} // namespace kavrel
