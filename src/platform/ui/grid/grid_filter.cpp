#include "platform/ui/grid/grid_filter.h"

#include "platform/data/formats.h"

#include <charconv>

namespace kavrel {
namespace {

using Test = GridCondition::Test;

struct Sign {
    const char* text;
    Test test;
};

/// The longer signs first.
constexpr Sign signs[] = {{">=", Test::GreaterOrEqual}, {"<=", Test::LessOrEqual}, {"<>", Test::NotEqual},
                          {">", Test::Greater},         {"<", Test::Less},         {"=", Test::Equal}};

bool isDateColumn(const GridColumn& column) {
    return column.kind() == EditKind::Date || column.kind() == EditKind::DateTime;
}

std::optional<Value> readOperand(const GridColumn& column, const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    if (column.kind() == EditKind::Check)
        return column.checkValue(QString("e1").contains(text[0], Qt::CaseInsensitive));
    if (column.kind() == EditKind::Number) {
        const auto number = readNumber(text);
        return number ? std::optional<Value>(*number) : std::nullopt;
    }
    if (isDateColumn(column)) {
        const auto date = readDate(text);
        return date ? std::optional<Value>(*date) : std::nullopt;
    }
    return Value(text);
}

/// The number to the 15 digits that a double holds; what lies beyond them is the noise of binary fractions, as in
/// 0.1 + 0.2, and no figure that a user typed or saw.
double significant(double number) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::scientific, 14);
    std::from_chars(digits, written.ptr, number);
    return number;
}

/// Compares a cell with an operand as the user sees them: a day without a time stands for all of that
/// day, an empty number is 0, and a choice is its description when the operand is typed text.
std::function<int(const Value&)> comparerTo(const GridColumn& column, const Value& operand) {
    constexpr qint64 day = 86'400'000;
    if (column.kind() == EditKind::Check)
        return [&column, wanted = column.isChecked(operand)](const Value& value) {
            return column.isChecked(value) - wanted;
        };
    if (const Moment* moment = operand.getIf<Moment>(); moment && moment->milliseconds % day == 0) {
        return [start = moment->milliseconds](const Value& value) {
            const qint64 at = value.isNull() ? start - 1 : value.toMoment().milliseconds;
            return at < start ? -1 : int(at >= start + day);
        };
    }
    if (operand.isText() && column.kind() != EditKind::Number && !isDateColumn(column) &&
        (column.kind() != EditKind::Choice || column.Properties.indexOf(operand) < 0)) {
        return [&column, text = operand.toString()](const Value& value) {
            return compareText(column.displayText(value), text);
        };
    }
    if (operand.isNumber()) {
        return [operand, wanted = significant(operand.toDouble())](const Value& value) {
            if (value.kind() != Value::Kind::Float && value.kind() != Value::Kind::Decimal)
                return compareValues(value.isNull() ? Value(0) : value, operand);
            const double held = significant(value.toDouble());
            return held < wanted ? -1 : int(held > wanted);
        };
    }
    return [operand](const Value& value) { return compareValues(value, operand); };
}

/// Turkish lower case in which ı counts as i, since codes are often typed without the Turkish letters.
QString folded(const QString& text) { return lowerTurkish(text).replace(u'ı', u'i'); }

} // namespace

std::optional<GridCondition> parseFilterText(GridColumn& column, const QString& text) {
    const QString typed = text.trimmed();
    const auto condition = [&](Test test, const QStringList& operands) -> std::optional<GridCondition> {
        GridCondition made{&column, test};
        for (const QString& operand : operands) {
            const auto value = readOperand(column, operand.trimmed());
            if (!value)
                return std::nullopt;
            made.values.push_back(*value);
        }
        return made;
    };

    for (const Sign& sign : signs) {
        if (typed.startsWith(sign.text))
            return condition(sign.test, {typed.mid(qsizetype(strlen(sign.text)))});
    }
    const bool isText = column.kind() != EditKind::Number && column.kind() != EditKind::Check && !isDateColumn(column);
    if (const QStringList ends = typed.split(".."); ends.size() == 2)
        return condition(Test::Between, ends);
    if (isText && (typed.endsWith('*') || typed.endsWith('%')) && !typed.startsWith('*') && !typed.startsWith('%'))
        return condition(Test::BeginsWith, {typed.chopped(1)});
    return isText ? condition(Test::Contains, {QString(typed).remove('*').remove('%')})
                  : condition(Test::Equal, {typed});
}

std::function<bool(const Value&)> compileCondition(const GridCondition& condition) {
    const GridColumn& column = *condition.column;
    const Test test = condition.test;
    if (test == Test::Contains || test == Test::BeginsWith) {
        const bool isPlain = column.kind() == EditKind::Text;
        return [&column, test, isPlain, part = folded(condition.values.at(0).toString())](const Value& value) {
            const QString* plain = isPlain ? value.getIf<QString>() : nullptr;
            const QString text = folded(plain ? *plain : column.displayText(value));
            return test == Test::Contains ? text.contains(part) : text.startsWith(part);
        };
    }
    if (test == Test::OneOf) {
        QSet<QString> texts;
        for (const Value& value : condition.values)
            texts << column.displayText(value);
        return [&column, texts](const Value& value) { return texts.contains(column.displayText(value)); };
    }
    const auto first = comparerTo(column, condition.values.at(0));
    if (test == Test::Between)
        return [first, last = comparerTo(column, condition.values.at(1))](const Value& value) {
            return first(value) >= 0 && last(value) <= 0;
        };
    return [first, test](const Value& value) {
        const int order = first(value);
        switch (test) {
        case Test::NotEqual:
            return order != 0;
        case Test::Less:
            return order < 0;
        case Test::LessOrEqual:
            return order <= 0;
        case Test::Greater:
            return order > 0;
        case Test::GreaterOrEqual:
            return order >= 0;
        default:
            return order == 0;
        }
    };
}

QString describeCondition(const GridCondition& condition) {
    const GridColumn& column = *condition.column;
    QStringList operands;
    for (const Value& value : condition.values)
        operands << (value.isText() && column.Properties.indexOf(value) < 0 ? "'" + value.toString() + "'"
                                                                            : column.displayText(value));

    constexpr const char* words[] = {"=", "<>", "<", "<=", ">", ">=", "içerir", "ile başlar", "=", "="};
    return column.caption() + ' ' + words[condition.test] + ' ' +
           operands.join(condition.test == Test::Between ? " .. " : ", ");
}

} // namespace kavrel
