#include "core/numbers/amount_in_words.h"

#include "core/messages/catalogue.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/query.h"

#include <array>
#include <cmath>

namespace kavrel {
namespace {

constexpr auto ConversionError = "Çevrim Hatası";

struct Amount {
    qint64 whole = 0;
    int hundredths = 0;
};

/// Empty where the currency table has none.
struct UnitNames {
    QString whole;
    QString hundredth;
};

Amount splitMagnitude(double total) {
    constexpr double TooLarge = 1e15;
    if (!(std::abs(total) < TooLarge))
        throw Error(ConversionError);
    const qint64 hundredths = std::llround(SimpleRoundTo(std::abs(total)) * 100);
    return {hundredths / 100, int(hundredths % 100)};
}

UnitNames unitNamesOf(const QString& currency) {
    TupQuery row("SELECT INTEGERDESC, DECIMALDESC FROM GLBCURR WHERE CURRCODE = :CURRCODE", currency);
    return {row["INTEGERDESC"].AsString(), row["DECIMALDESC"].AsString()};
}

QString hundredthSuffix(const UnitNames& units) { return units.hundredth.isEmpty() ? " KR. " : u' ' + units.hundredth; }

QString turkishBelow1000(int number) {
    const auto word = [](const char* family, int digit) {
        return digit == 0 ? QString() : messageText(family + QString::number(digit));
    };
    const int hundreds = number / 100;
    return (hundreds > 1 ? word("MsgBIRLER", hundreds) : QString()) + (hundreds > 0 ? messageText("MsgYuz") : "") +
           word("MsgONLAR", number / 10 % 10) + word("MsgBIRLER", number % 10);
}

QString turkishWords(qint64 number) {
    QString words;
    for (const QString groupName : {"", "BİN", "MİLYON", "MİLYAR", "TRİLYON"}) {
        const int group = int(number % 1000);
        if (group > 0)
            words.prepend(group == 1 && groupName == "BİN" ? groupName : turkishBelow1000(group) + groupName);
        number /= 1000;
    }
    return words;
}

QString turkishAmount(double total, const QString& currency) {
    const Amount amount = splitMagnitude(total);
    if (SimpleRoundTo(total) < 0)
        throw Error(ConversionError);
    const UnitNames units = unitNamesOf(currency);
    QString text;
    if (amount.whole > 0)
        text = turkishWords(amount.whole) + u' ' +
               (units.whole.isEmpty() ? session().SystemDoviz + u'.' : units.whole) + u' ';
    if (amount.hundredths > 0)
        text += turkishBelow1000(amount.hundredths) + hundredthSuffix(units);
    return text;
}

QString NumberWordsBelow1000(int number) {
    static constexpr std::array BelowTwenty{
        "",    "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",     "nine",
        "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eightteen", "nineteen"};
    static constexpr std::array Tens{"",      "",      "twenty",  "thirty", "fourty",
                                     "fifty", "sixty", "seventy", "eighty", "ninety"};
    const int rest = number % 100;
    const QString hundreds = number >= 100 ? BelowTwenty[number / 100] + QString("hundred") : QString();
    return hundreds + Tens[rest / 10] + BelowTwenty[rest < 20 ? rest : rest % 10];
}

QString asciiCapitals(QString text) {
    for (QChar& letter : text)
        if (letter >= u'a' && letter <= u'z')
            letter = letter.toUpper();
    return text;
}

} // namespace

QString TotalToStr(double TOTAL) { return turkishAmount(TOTAL, session().CompanyCurrCode); }

QString TotalToStrParaBirim(double TOTAL, const QString& ParaBirim) {
    try {
        return turkishAmount(TOTAL, ParaBirim);
    } catch (const SqlError&) {
        throw;
    } catch (const Error&) {
        return ConversionError;
    }
}

QString RakamToYaziEng(double TOTAL, const QString& ParaBirim) {
    const Amount amount = splitMagnitude(TOTAL);
    QString whole = (SimpleRoundTo(TOTAL) < 0 ? "Minus" : "") + NumberToEnglishWords(amount.whole);
    QString hundredths = NumberToEnglishWords(amount.hundredths);
    if (!ParaBirim.isEmpty()) {
        const UnitNames units = unitNamesOf(ParaBirim);
        whole += units.whole.isEmpty() ? session().SystemDoviz : units.whole;
        if (!hundredths.isEmpty())
            hundredths += hundredthSuffix(units);
    }
    return asciiCapitals(whole + hundredths);
}

QString NumberToEnglishWords(qint64 number) {
    if (number < 0)
        return "Minus" + NumberToEnglishWords(-number);
    if (number > 999'999'999)
        throw Error("Can't express more than 999,999,999 in words");
    QStringList groups;
    for (const char* groupName : {"", "thousand", "million"}) {
        if (number % 1000 > 0)
            groups.prepend(NumberWordsBelow1000(int(number % 1000)) + groupName);
        number /= 1000;
    }
    return groups.join(", ");
}

} // namespace kavrel
