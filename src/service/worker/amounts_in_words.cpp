#include "service/worker/amounts_in_words.h"

#include "core/numbers/amount_in_words.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <array>
#include <cmath>

namespace kavrel::service {
namespace {

constexpr auto ConversionError = "Çevrim Hatası";
/// The worker knows no system currency, so a currency without unit names reads " . ".
constexpr auto SystemDoviz = "";
constexpr auto NoHundredthName = " YKR. ";

const std::array<QString, 10> Ones{"", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
const std::array<QString, 10> Tens{"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};

struct UnitNames {
    QString whole;
    QString hundredth;
};

UnitNames unitNamesOf(const QString& currency) {
    TupQuery row("SELECT INTEGERDESC, DECIMALDESC FROM GLBCURR WHERE CURRCODE = :CURRCODE", currency);
    return {row["INTEGERDESC"].AsString(), row["DECIMALDESC"].AsString()};
}

int digitAt(const QString& written, int position) {
    const QChar c = written[position];
    return c.isDigit() ? c.digitValue() : 0;
}

/// The amount with two decimals in fifteen places: twelve whole, the separator and two decimals.
QString writtenInPlaces(double total) {
    const QString written = QString::number(total, 'f', 2).rightJustified(15, u' ');
    if (written.size() > 15)
        throw Error(ConversionError);
    return written;
}

QString turkishWholeWords(const QString& written) {
    QString words;
    const std::array<QString, 4> groupNames{"MİLYAR", "MİLYON", "BİN", ""};
    for (int group = 0; group < 4; ++group) {
        const int hundreds = digitAt(written, group * 3), tens = digitAt(written, group * 3 + 1),
                  ones = digitAt(written, group * 3 + 2);
        if (hundreds + tens + ones == 0)
            continue;
        if (hundreds > 0)
            words += (hundreds > 1 ? Ones[hundreds] : QString()) + "YÜZ";
        words += Tens[tens];
        // One thousand is "BİN" alone.
        if (!(groupNames[group] == "BİN" && ones == 1 && hundreds == 0 && tens == 0))
            words += Ones[ones];
        words += groupNames[group];
    }
    return words;
}

QString turkishWords(double total, const QString& currency) {
    const UnitNames units = unitNamesOf(currency);
    const QString written = writtenInPlaces(total);
    QString words = turkishWholeWords(written);
    words += units.whole.isEmpty() ? " " + QString(SystemDoviz) + ". " : units.whole;
    const QString hundredths = Tens[digitAt(written, 13)] + Ones[digitAt(written, 14)];
    if (!hundredths.isEmpty())
        words += hundredths + (units.hundredth.isEmpty() ? QString(NoHundredthName) : units.hundredth);
    return words;
}

QString englishWords(qint64 number) { return number == 0 ? QString() : NumberToEnglishWords(number); }

} // namespace

QString TotalToStr(double TOTAL) { return turkishWords(TOTAL, {}); }

QString TotalToStrParaBirim(const QString& ParaBirim, double TOTAL) {
    try {
        return turkishWords(TOTAL, ParaBirim);
    } catch (const std::exception&) {
        return ConversionError;
    }
}

QString RakamToYaziEng(const QString& ParaBirim, double TOTAL) {
    const UnitNames units = unitNamesOf(ParaBirim);
    const qint64 hundredths = std::llround(std::abs(TOTAL) * 100);
    QString words = englishWords(hundredths / 100);
    if (!ParaBirim.isEmpty())
        words += units.whole.isEmpty() ? QString(SystemDoviz) : units.whole;
    const QString decimals = englishWords(hundredths % 100);
    words += decimals;
    if (!ParaBirim.isEmpty() && !decimals.isEmpty())
        words += units.hundredth.isEmpty() ? QString(NoHundredthName) : " " + units.hundredth;
    return words.toUpper();
}

} // namespace kavrel::service
