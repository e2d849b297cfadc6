#include "platform/sql/compiler/builtins.h"
#include "platform/sql/compiler/conversions.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

/// In the expressions, {0} is the date-time and {1} the first day of the week.
struct DatePart {
    enum Holder { Date, Time } holder; ///< the part of a date-time that has it
    QStringList names;
    const char* interval;           ///< what DATEADD adds
    const char* seconds;            ///< about as many seconds, in the mean of the Gregorian calendar
    const char16_t* number;         ///< DATEPART
    const char16_t* ordinal;        ///< counts the part's boundaries since a fixed moment, for DATEDIFF
    const char16_t* name = nullptr; ///< DATENAME, where it is not the number
};

const DatePart& datePartNamed(const QString& name, const ast::Position& position) {
    constexpr auto days = u"({0}::date - DATE '0001-01-01')";
    constexpr auto weeks = u"(({0}::date - DATE '0001-01-01' + 1) / 7)"; // from Sunday, whatever @@DATEFIRST is
    static const std::vector<DatePart> parts{
        {DatePart::Date,
         {"YEAR", "YY", "YYYY"},
         "1 year",
         "31556952",
         u"date_part('year', {0})",
         u"date_part('year', {0})"},
        {DatePart::Date,
         {"QUARTER", "QQ", "Q"},
         "3 months",
         "7889238",
         u"date_part('quarter', {0})",
         u"(tsql.month_number({0}) / 3)"},
        {DatePart::Date,
         {"MONTH", "MM", "M"},
         "1 month",
         "2629746",
         u"date_part('month', {0})",
         u"tsql.month_number({0})",
         u"tsql.format_date({0}, 'MMMM', tsql.culture())"},
        {DatePart::Date, {"DAYOFYEAR", "DY", "Y"}, "1 day", "86400", u"date_part('doy', {0})", days},
        {DatePart::Date, {"DAY", "DD", "D"}, "1 day", "86400", u"date_part('day', {0})", days},
        {DatePart::Date, {"WEEK", "WK", "WW"}, "7 days", "604800", u"tsql.week_of({0}, {1})", weeks},
        {DatePart::Date, {"ISO_WEEK", "ISOWK", "ISOWW"}, "7 days", "604800", u"date_part('week', {0})", weeks},
        {DatePart::Date,
         {"WEEKDAY", "DW", "W"},
         "1 day",
         "86400",
         u"((date_part('isodow', {0})::int4 + 7 - {1}) % 7 + 1)",
         days,
         u"tsql.format_date({0}, 'dddd', tsql.culture())"},
        {DatePart::Time,
         {"HOUR", "HH"},
         "1 hour",
         "3600",
         u"date_part('hour', {0})",
         u"floor(extract(epoch FROM {0}) / 3600)"},
        {DatePart::Time,
         {"MINUTE", "MI", "N"},
         "1 minute",
         "60",
         u"date_part('minute', {0})",
         u"floor(extract(epoch FROM {0}) / 60)"},
        {DatePart::Time,
         {"SECOND", "SS", "S"},
         "1 second",
         "1",
         u"floor(date_part('second', {0}))",
         u"floor(extract(epoch FROM {0}))"},
        {DatePart::Time,
         {"MILLISECOND", "MS"},
         "1 millisecond",
         "0.001",
         u"(floor(extract(milliseconds FROM {0})) % 1000)",
         u"floor(extract(epoch FROM {0}) * 1000)"},
        {DatePart::Time,
         {"MICROSECOND", "MCS"},
         "1 microsecond",
         "0.000001",
         u"(extract(microseconds FROM {0}) % 1000000)",
         u"(extract(epoch FROM {0}) * 1000000)"},
        {DatePart::Time,
         {"NANOSECOND", "NS"},
         "1 microsecond", // in thousandths
         "0.000000001",
         u"(extract(microseconds FROM {0}) % 1000000 * 1000)",
         u"(extract(epoch FROM {0}) * 1000000000)"},
    };
    const QString sought = foldName(name);
    for (const DatePart& part : parts)
        if (part.names.contains(sought))
            return part;
    failAt(position, mistake::unknownDatePart, QString("'%1' is not a recognized date part.").arg(name));
}

QString moment(const Code& value) { return asMoment(value).sql; }

/// A DATE has no hours, and a TIME no days.
void requirePartOf(const DatePart& part, const Code& value, const BuiltinCall& call) {
    const TypeKind lacking = part.holder == DatePart::Date ? TypeKind::Time : TypeKind::Date;
    if (value.type.kind == lacking)
        failAt(call.position, mistake::datePartOfType,
               QString("The datepart %1 is not supported by date function %2 for data type %3.")
                   .arg(part.names[0].toLower(), call.name.toLower(), typeName(lacking)));
}

} // namespace

bool takesDatePart(const QString& name) {
    return name == u"DATEADD" || name == u"DATEDIFF" || name == u"DATEDIFF_BIG" || name == u"DATEPART" ||
           name == u"DATENAME";
}

Code datePartFunction(const BuiltinCall& call, const QString& partName, const std::function<QString()>& firstWeekday) {
    const DatePart& part = datePartNamed(partName, call.position);
    const Codes& arguments = call.arguments;
    if (call.name == u"DATEADD") {
        call.require(2, 2);
        requirePartOf(part, arguments[1], call);
        const Type type = arguments[1].type.isTemporal() ? arguments[1].type : Type{TypeKind::DateTime};
        const bool isFine = part.names.front() == u"MICROSECOND" || part.names.front() == u"NANOSECOND";
        if (isFine && (type.kind == TypeKind::DateTime || type.kind == TypeKind::SmallDateTime))
            failAt(call.position, mistake::datePartOfType,
                   QString("The datepart %1 is not supported by date function dateadd for data type %2.")
                       .arg(part.names[0].toLower(), typeName(type.kind)));
        QString count = convert(arguments[0], {TypeKind::Int}).sql;
        if (part.names.front() == u"NANOSECOND")
            count = '(' + count + "::float8 / 1000)";
        const QStringList terms{moment(arguments[1]), count, part.interval, part.seconds, typeName(type.kind)};
        if (type.kind == TypeKind::Time) // a time goes round the clock
            return convert({fill(u"({0} + {1} * INTERVAL '{2}')", terms), Type::fractional(TypeKind::DateTime2)}, type);
        return convert({fill(u"tsql.date_add({0}, {1}, INTERVAL '{2}', {3}, '{4}')", terms),
                        Type::fractional(TypeKind::DateTime2)},
                       type);
    }
    if (call.name.startsWith(u"DATEDIFF")) {
        call.require(2, 2);
        const Type type{call.name == u"DATEDIFF" ? TypeKind::Int : TypeKind::BigInt};
        const QString difference = fill(
            u"({1} - {0})", {fill(part.ordinal, {moment(arguments[0])}), fill(part.ordinal, {moment(arguments[1])})});
        // Below a second, an INT holds the parts of days at most, a BIGINT of centuries.
        if (part.names.front().endsWith(u"SECOND") && part.names.front() != u"SECOND")
            return {fill(u"tsql.date_difference({0}, '{1}')::{1}", {difference, postgresType(type)}), type};
        return {difference + "::" + postgresType(type), type};
    }
    call.require(1, 1);
    requirePartOf(part, arguments[0], call);
    const QStringList values{moment(arguments[0]),
                             QStringView(part.number).contains(u"{1}") ? firstWeekday() : QString()};
    const QString number = fill(part.number, values) + "::int4";
    if (call.name == u"DATEPART")
        return {number, {TypeKind::Int}};
    constexpr Type nameType{TypeKind::NVarChar, 30};
    return plainText(part.name ? fill(part.name, values) : number + "::text", nameType);
}

} // namespace kavrel::sql
