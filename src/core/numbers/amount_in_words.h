#pragma once

#include <QString>

/// Amounts as documents spell them: the words run together, followed by the currency's unit names.
namespace kavrel {

/// In Turkish, in the company's currency: "BİNİKİYÜZ TL ELLİ KR". Raises for a negative amount.
QString TotalToStr(double TOTAL);
/// The same in a given currency; "Çevrim Hatası" instead of raising.
QString TotalToStrParaBirim(double TOTAL, const QString& ParaBirim);
/// In English capitals; without a currency, without unit names. Raises from a thousand million on.
QString RakamToYaziEng(double TOTAL, const QString& ParaBirim = {});

QString NumberToEnglishWords(qint64 number);

} // namespace kavrel
