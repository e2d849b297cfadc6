#pragma once

#include <QString>

/// The worker's build writes amounts in words as its templates have always printed them: the words, the unit
/// names of the currency table and " YKR. " run on without blanks between them. The desktop programs keep blanks.
/// Inside the service these hide the core's routines of the same names.
namespace kavrel::service {

/// In Turkish capitals, in the worker's default currency, which is none: its unit text is " . ".
QString TotalToStr(double TOTAL);
/// The same in the given currency; "Çevrim Hatası" on any error.
QString TotalToStrParaBirim(const QString& ParaBirim, double TOTAL);
/// In English capitals; with a currency, its unit names follow the words.
QString RakamToYaziEng(const QString& ParaBirim, double TOTAL);

} // namespace kavrel::service
