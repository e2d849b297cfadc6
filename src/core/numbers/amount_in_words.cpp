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

QString wholeUnit(const UnitNames& units) {
    return units.whole.isEmpty() ? u' ' + session().SystemDoviz + ". " : u' ' + units.whole + u' ';
}

/// A document never says nothing: a zero amount is "SIFIR" of the whole unit, a negative one begins with "EKSİ".
QString turkishAmount(double total, const QString& currency) {
    const Amount amount = splitMagnitude(total);
    const UnitNames units = unitNamesOf(currency);
    QString text;
    if (amount.whole > 0)
        text = turkishWords(amount.whole) + wholeUnit(units);
    if (amount.hundredths > 0)
        text += turkishBelow1000(amount.hundredths) + hundredthSuffix(units);
    if (text.isEmpty())
        return messageText("MsgSIFIR") + wholeUnit(units);
    return SimpleRoundTo(total) < 0 ? messageText("MsgEKSI") + u' ' + text : text;
}

QString NumberWordsBelow1000(int number) {
    static constexpr std::array BelowTwenty{
        "",    "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr std::array Tens{"",      "",      "twenty",  "thirty", "forty",
                                     "fifty", "sixty", "seventy", "eighty", "ninety"};
    const int rest = number % 100;
    QStringList words;
    if (number >= 100)
        words << BelowTwenty[number / 100] + QString(" hundred");
    if (rest >= 20)
        words << Tens[rest / 10] + (rest % 10 ? u'-' + QString(BelowTwenty[rest % 10]) : QString());
    else if (rest > 0)
        words << BelowTwenty[rest];
    return words.join(u' ');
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
    QStringList words{amount.whole > 0 || amount.hundredths == 0 ? NumberToEnglishWords(amount.whole) : QString()};
    if (SimpleRoundTo(TOTAL) < 0)
        words.prepend("minus");
    const UnitNames units = ParaBirim.isEmpty() ? UnitNames{} : unitNamesOf(ParaBirim);
    if (!ParaBirim.isEmpty() && !words.back().isEmpty())
        words << (units.whole.isEmpty() ? session().SystemDoviz : units.whole);
    if (amount.hundredths > 0) {
        words << NumberToEnglishWords(amount.hundredths);
        if (!ParaBirim.isEmpty())
            words << (units.hundredth.isEmpty() ? "KR." : units.hundredth);
    }
    words.removeAll(QString());
    return asciiCapitals(words.join(u' '));
}

QString NumberToEnglishWords(qint64 number) {
    if (number < 0)
        return "minus " + NumberToEnglishWords(-number);
    if (number == 0)
        return "zero";
    QStringList groups;
    for (const char* groupName : {"", " thousand", " million", " billion", " trillion"}) {
        if (number % 1000 > 0)
            groups.prepend(NumberWordsBelow1000(int(number % 1000)) + groupName);
        number /= 1000;
    }
    if (number > 0)
        throw Error(ConversionError);
    return groups.join(u' ');
}

} // namespace kavrel
