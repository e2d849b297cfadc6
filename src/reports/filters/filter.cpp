#include "reports/filters/filter.h"

#include "core/data/conditions.h"
#include "platform/data/memory_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kavrel {
namespace {

QDate mondayOf(QDate day) { return day.addDays(1 - day.dayOfWeek()); }
DateRange weekOf(QDate day) { return {mondayOf(day), mondayOf(day).addDays(6)}; }
DateRange monthOf(QDate day) { return {day.addDays(1 - day.day()), day.addDays(day.daysInMonth() - day.day())}; }
DateRange yearOf(QDate day) { return {{day.year(), 1, 1}, {day.year(), 12, 31}}; }

struct RelativeDates {
    const char* key;
    const char* caption;
    DateRange (*around)(QDate today);
};

constexpr RelativeDates Relatives[] = {
    {"today", "bugün",
     [](QDate t) -> DateRange {
         return {t, t};
     }},
    {"yesterday", "dün",
     [](QDate t) -> DateRange {
         return {t.addDays(-1), t.addDays(-1)};
     }},
    {"tomorrow", "yarın",
     [](QDate t) -> DateRange {
         return {t.addDays(1), t.addDays(1)};
     }},
    {"thisWeek", "bu hafta", weekOf},
    {"thisMonth", "bu ay", monthOf},
    {"thisYear", "bu yıl", yearOf},
    {"last7Days", "son 7 gün",
     [](QDate t) -> DateRange {
         return {t.addDays(-7), t};
     }},
    {"last14Days", "son 14 gün",
     [](QDate t) -> DateRange {
         return {t.addDays(-14), t};
     }},
    {"last30Days", "son 30 gün",
     [](QDate t) -> DateRange {
         return {t.addDays(-30), t};
     }},
    {"lastWeek", "geçen hafta", [](QDate t) { return weekOf(t.addDays(-7)); }},
    {"lastTwoWeeks", "geçen iki hafta",
     [](QDate t) -> DateRange {
         return {mondayOf(t.addDays(-14)), mondayOf(t)};
     }},
    {"lastMonth", "geçen ay", [](QDate t) { return monthOf(t.addMonths(-1)); }},
    {"lastYear", "geçen yıl", [](QDate t) { return yearOf(t.addYears(-1)); }},
    {"past", "geçmişte",
     [](QDate t) -> DateRange {
         return {t.addMonths(-240), t};
     }},
    {"next7Days", "gelecek 7 gün",
     [](QDate t) -> DateRange {
         return {t, t.addDays(7)};
     }},
    {"next14Days", "gelecek 14 gün",
     [](QDate t) -> DateRange {
         return {t, t.addDays(14)};
     }},
    {"next30Days", "gelecek 30 gün",
     [](QDate t) -> DateRange {
         return {t, t.addDays(30)};
     }},
    {"nextWeek", "gelecek hafta", [](QDate t) { return weekOf(t.addDays(7)); }},
    {"nextTwoWeeks", "gelecek iki hafta",
     [](QDate t) -> DateRange {
         return {mondayOf(t.addDays(7)), t.addDays(14)};
     }},
    {"nextMonth", "gelecek ay", [](QDate t) { return monthOf(t.addMonths(1)); }},
    {"nextYear", "gelecek yıl", [](QDate t) { return yearOf(t.addYears(1)); }},
    {"future", "gelecekte",
     [](QDate t) -> DateRange {
         return {t, t.addMonths(240)};
     }},
};

const RelativeDates* relativeOf(const QString& test) {
    const auto found = std::ranges::find_if(Relatives, [&](const RelativeDates& one) { return test == one.key; });
    return found == std::end(Relatives) ? nullptr : found;
}

const FilterField* fieldNamed(const FilterFields& fields, const QString& name) {
    const auto found =
        std::ranges::find_if(fields, [&](const FilterField& field) { return sameName(field.name, name); });
    return found == fields.end() ? nullptr : &*found;
}

bool isDate(const FilterField& field) { return field.type == ftDate || field.type == ftDateTime; }

Value parsed(const FilterField& field, const QString& typed) {
    const TupMemoryData model({{"VALUE", field.type, 0, field.caption}});
    const Value value = model["VALUE"].parse(typed);
    if (value.isNull())
        throw Error(field.caption + " için bir değer giriniz.");
    return value;
}

QString literal(const FilterField& field, const QString& typed) {
    const Value value = parsed(field, typed);
    return value.isText() ? SqlQuote(typed) : value.toString();
}

DateRange daysOf(const Criterion& criterion, const FilterField& field, QDate today) {
    if (const RelativeDates* relative = relativeOf(criterion.test))
        return relative->around(today);
    const QDate first = parsed(field, criterion.value).toDate();
    const QDate second = criterion.test == "between" ? parsed(field, criterion.value2).toDate() : first;
    return {std::min(first, second), std::max(first, second)};
}

/// Whole days, whatever time of day the column holds.
QString dateCondition(const Criterion& criterion, const FilterField& field, QDate today) {
    const DateRange days = daysOf(criterion, field, today);
    const QString start = DateToSqlConvert(days.from), after = DateToSqlConvert(days.to.addDays(1));
    const QHash<QString, QString> oneSided = {
        {"<", " < " + start}, {"<=", " < " + after}, {">", " >= " + after}, {">=", " >= " + start}};
    if (oneSided.contains(criterion.test))
        return field.name + oneSided[criterion.test];
    return QString("%1(%2 >= %3 AND %2 < %4)").arg(criterion.test == "<>" ? "NOT " : "", field.name, start, after);
}

QString conditionOf(const Criterion& criterion, const FilterField& field, QDate today) {
    const QString& test = criterion.test;
    if (test == "blank" || test == "filled") {
        const QString empty = isDate(field) ? field.name + " IS NULL" : QString("ISNULL(%1, '') = ''").arg(field.name);
        return test == "blank" ? empty : "NOT " + empty;
    }
    if (isDate(field) && test != "in" && test != "contains")
        return dateCondition(criterion, field, today);
    if (test == "between")
        return QString("%1 BETWEEN %2 AND %3")
            .arg(field.name, literal(field, criterion.value), literal(field, criterion.value2));
    if (test == "in" && !isDate(field)) {
        QStringList values;
        for (const QString& value : criterion.value.split(';'))
            values << literal(field, value.trimmed());
        return field.name + " IN (" + values.join(", ") + ')';
    }
    const bool isPattern = test == "contains" || ((test == "=" || test == "<>") && criterion.value.contains('*'));
    if (isPattern && !isDate(field)) {
        const QString pattern = likePrefix(criterion.value).chopped(1).replace('*', '%');
        return field.name + (test == "<>" ? " NOT LIKE " : " LIKE ") +
               SqlQuote(test == "contains" ? '%' + pattern + '%' : pattern);
    }
    if (!QStringList{"=", "<>", "<", "<=", ">", ">="}.contains(test))
        throw Error(field.caption + " için bu koşul kullanılamaz.");
    return field.name + ' ' + test + ' ' + literal(field, criterion.value);
}

/// Each criterion by `textOf`; groups are bracketed.
QString joined(const Filter& filter, const FilterFields& fields, const QString& orWord, const QString& andWord,
               const std::function<QString(const Criterion&, const FilterField&)>& textOf) {
    std::vector<QStringList> groups;
    for (const Criterion& criterion : filter) {
        const FilterField* field = fieldNamed(fields, criterion.field);
        if (!field)
            throw Error("Filtrenin her satırı için bir alan seçiniz.");
        if (groups.empty() || !criterion.orPrevious)
            groups.emplace_back();
        groups.back() << textOf(criterion, *field);
    }
    QStringList all;
    for (const QStringList& group : groups)
        all << (group.size() > 1 ? '(' + group.join(orWord) + ')' : group.front());
    return all.join(andWord);
}

} // namespace

const std::vector<std::pair<QString, QString>>& filterTests() {
    static const auto tests = [] {
        std::vector<std::pair<QString, QString>> all = {
            {"=", "eşittir"},          {"<>", "eşit değildir"},
            {"<", "küçüktür"},         {"<=", "küçük ya da eşittir"},
            {">", "büyüktür"},         {">=", "büyük ya da eşittir"},
            {"between", "arasında"},   {"contains", "içerir"},
            {"in", "listede (a;b;c)"}, {"blank", "boş"},
            {"filled", "dolu"},
        };
        for (const RelativeDates& relative : Relatives)
            all.emplace_back(relative.key, relative.caption);
        return all;
    }();
    return tests;
}

QString filterCondition(const Filter& filter, const FilterFields& fields, QDate today) {
    return joined(filter, fields, " OR ", " AND ", [&](const Criterion& criterion, const FilterField& field) {
        return conditionOf(criterion, field, today);
    });
}

DateRange filteredDates(const Filter& filter, const FilterFields& fields, QDate today) {
    static const QRegularExpression documentDate(R"([_.]TARIH|TRANSDATE|STARTDATE|STARTTIME)");
    DateRange range;
    for (size_t at = 0; at < filter.size(); ++at) {
        const Criterion& criterion = filter[at];
        // Only a criterion of the top level bounds the report; one of a group joined by "veya" may not hold.
        const bool inGroup = criterion.orPrevious || (at + 1 < filter.size() && filter[at + 1].orPrevious);
        const FilterField* field = fieldNamed(fields, criterion.field);
        if (inGroup || !field || !isDate(*field) || !field->name.contains(documentDate) ||
            QStringList{"blank", "filled", "<>"}.contains(criterion.test))
            continue;
        const DateRange days = daysOf(criterion, *field, today);
        // A strict bound leaves its own day out, as the condition does.
        if (!criterion.test.startsWith('<'))
            range.from = criterion.test == ">" ? days.to.addDays(1) : days.from;
        if (!criterion.test.startsWith('>'))
            range.to = criterion.test == "<" ? days.from.addDays(-1) : days.to;
    }
    return range;
}

QString describeFilter(const Filter& filter, const FilterFields& fields) {
    return joined(filter, fields, " veya ", ", ", [](const Criterion& criterion, const FilterField& field) {
        const auto test =
            std::ranges::find_if(filterTests(), [&](const auto& one) { return one.first == criterion.test; });
        return QStringList{field.caption.section(" - [", 0, 0), test == filterTests().end() ? "" : test->second,
                           criterion.value, criterion.value2}
            .join(' ')
            .trimmed();
    });
}

QString storedFilter(const Filter& filter) {
    QJsonArray list;
    for (const Criterion& one : filter)
        list << QJsonObject{{"or", one.orPrevious},
                            {"field", one.field},
                            {"test", one.test},
                            {"value", one.value},
                            {"value2", one.value2}};
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

namespace {

/// Two digits a byte, the high half first; an odd last digit is a byte by itself.
QByteArray fromHexadecimal(const QString& digits) {
    QByteArray bytes;
    for (qsizetype at = 0; at < digits.size(); at += 2)
        bytes += char(digits.mid(at, 2).toUInt(nullptr, 16));
    return bytes;
}

} // namespace

Filter loadedFilter(const QString& stored, const FilterFields& fields) {
    static const QRegularExpression hexadecimal("^[0-9A-F]+$");
    const QByteArray text = stored.contains(hexadecimal) ? fromHexadecimal(stored) : stored.toUtf8();
    Filter filter;
    for (const QJsonValue& one : QJsonDocument::fromJson(text).array()) {
        if (fieldNamed(fields, one["field"].toString()))
            filter.push_back({one["or"].toBool(), one["field"].toString(), one["test"].toString(),
                              one["value"].toString(), one["value2"].toString()});
    }
    return filter;
}

} // namespace kavrel
