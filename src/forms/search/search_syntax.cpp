#include "forms/search/search_syntax.h"

#include "core/data/conditions.h"
#include "platform/data/formats.h"

#include <QLocale>
#include <QRegularExpression>

namespace kavrel {
namespace {

struct Comparison {
    QString sign = "=";
    QString low;
    std::optional<QString> high;
};

QString takeSign(QString& value) {
    for (const QString sign : {"<>", ">", "<"})
        if (value.startsWith(sign)) {
            value.remove(0, sign.size());
            return sign;
        }
    return "=";
}

Comparison parse(QString typed) {
    Comparison comparison;
    comparison.sign = takeSign(typed);
    const auto dots = typed.indexOf("..");
    comparison.low = typed.left(dots);
    if (dots >= 0)
        comparison.high = typed.mid(dots + 2);
    return comparison;
}

QString textLiteral(const QString& text) { return "N" + QuoteStr(text); }

QString like(const QString& column, QString pattern) {
    return column + " LIKE " + textLiteral(pattern.replace('[', "[[]"));
}

std::optional<QString> numberLiteral(const QString& text) {
    const auto number = readNumber(text);
    return number ? std::optional(QString::number(*number, 'f', QLocale::FloatingPointShortest)) : std::nullopt;
}

QDate dayOf(const QString& text) { return readDate(text).value_or(QDateTime()).date(); }

std::optional<QString> numberCondition(const QString& column, const Comparison& value) {
    if (value.low.contains('%') && !value.high) {
        const auto digits = numberLiteral(QString(value.low).remove('%'));
        return digits ? std::optional(like(column, QString(value.low).replace(',', '.'))) : std::nullopt;
    }
    const auto low = numberLiteral(value.low);
    const auto high = numberLiteral(value.high.value_or(value.low));
    if (!low || !high)
        return {};
    return value.high ? column + " BETWEEN " + *low + " AND " + *high : column + " " + value.sign + " " + *low;
}

/// A date stands for its whole day, so that columns which also hold a time are found.
std::optional<QString> dateCondition(const QString& column, const Comparison& value) {
    const QDate first = dayOf(value.low);
    const QDate last = dayOf(value.high.value_or(value.low));
    if (!first.isValid() || !last.isValid())
        return {};
    const QString start = DateToSqlConvert(first);
    const QString end = DateToSqlConvert(last.addDays(1));
    if (value.high || value.sign == "=")
        return column + " >= " + start + " AND " + column + " < " + end;
    if (value.sign == "<>")
        return "(" + column + " < " + start + " OR " + column + " >= " + end + ")";
    return value.sign == "<" ? column + " < " + start : column + " >= " + end;
}

QString textCondition(const QString& column, const Comparison& value) {
    if (value.high)
        return column + " BETWEEN " + textLiteral(value.low) + " AND " + textLiteral(*value.high);
    return like(column, value.low);
}

} // namespace

std::optional<QString> searchCondition(const QString& column, SearchKind kind, const QString& typed) {
    if (matchesEverything(typed))
        return QString();
    const Comparison value = parse(QString(typed).replace('*', '%'));
    switch (kind) {
    case SearchKind::Number:
        return numberCondition(column, value);
    case SearchKind::Date:
        return dateCondition(column, value);
    case SearchKind::Boolean:
        return "ISNULL(" + column + ", 0) = " + textLiteral(value.low);
    case SearchKind::Text:
        break;
    }
    return textCondition(column, value);
}

bool matchesEverything(const QString& typed) {
    return !typed.isEmpty() && QString(typed).remove('*').remove('%').isEmpty();
}

QStringList searchWords(const QString& typed) {
    static const QRegularExpression word(R"re("([^"]+)"|(\S+))re");
    QStringList words;
    for (const auto& found : word.globalMatch(typed))
        words << found.captured(found.lastCapturedIndex());
    return words;
}

} // namespace kavrel
