#pragma once

#include <QString>

/// Amounts as documents spell them, followed by the currency's unit names: the Turkish words run together, the
/// English ones stand apart. Zero is spelt, and a negative amount says so.
namespace kavrel {

/// In Turkish, in the company's currency: "BİNİKİYÜZ TL ELLİ KR".
QString TotalToStr(double TOTAL);
/// The same in a given currency; "Çevrim Hatası" for an amount too large to spell.
QString TotalToStrParaBirim(double TOTAL, const QString& ParaBirim);
/// In English capitals: "ONE THOUSAND TWENTY-FIVE DOLLAR FIFTY CENT"; without a currency, without unit names.
QString RakamToYaziEng(double TOTAL, const QString& ParaBirim = {});

QString NumberToEnglishWords(qint64 number);

} // namespace kavrel
