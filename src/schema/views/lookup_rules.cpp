#include "schema/views/lookup_rules.h"

#include "schema/objects/database_object.h"
#include "schema/tables/table_definition.h"
#include "schema/tables/table_script.h"
#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

/// Either the lookup functions of a table, or one expression.
struct Addition {
    QStringList columns;
    QString lookupTable;
    QString keys;
    QString namePattern;
    QString expression;
};

struct Rule {
    bool after = false;
    QString column;
    QStringList exceptColumns;
    QStringList onlyTables;
    QStringList exceptTables;
    std::vector<Addition> additions;
};

QStringList names(const QString& list) { return list.split(", ", Qt::SkipEmptyParts); }

std::vector<Rule> readRules() {
    const QRegularExpression head(R"(^(after )?column (\S+)(?: except (.+?))?(?: in (.+?))?(?: unless (.+))?$)");
    const QRegularExpression expression(R"(^ +([\w*]+) = (.+)$)");
    const QRegularExpression lookup(R"(^ +(.+) from (\w+)(?: by (.+?))?(?: as (\S+))?$)");

    std::vector<Rule> rules;
    for (const QString& line : schemaFile("views/lookup_columns.rules").split('\n', Qt::SkipEmptyParts)) {
        if (line.trimmed().startsWith('#'))
            continue;
        if (const auto m = head.match(line); m.hasMatch()) {
            rules.push_back({m.hasCaptured(1),
                             m.captured(2),
                             names(m.captured(3)),
                             names(m.captured(4)),
                             names(m.captured(5)),
                             {}});
        } else if (const auto m = expression.match(line); m.hasMatch() && !rules.empty()) {
            rules.back().additions.push_back({{}, {}, {}, m.captured(1), m.captured(2)});
        } else if (const auto m = lookup.match(line); m.hasMatch() && !rules.empty()) {
            rules.back().additions.push_back({names(m.captured(1)),
                                              m.captured(2),
                                              m.hasCaptured(3) ? m.captured(3) : "{code}",
                                              m.hasCaptured(4) ? m.captured(4) : "*",
                                              {}});
        } else {
            throw Error("lookup_columns.rules cannot be read at: " + line);
        }
    }
    return rules;
}

bool matches(const QString& pattern, const QString& name) {
    if (pattern.startsWith('*'))
        return name.endsWith(QStringView(pattern).mid(1));
    return pattern.endsWith('*') ? name.startsWith(QStringView(pattern).chopped(1)) : name == pattern;
}

bool appliesTo(const Rule& rule, const QString& table, const QString& column) {
    const auto namesTable = [&](const QString& pattern) { return matches(pattern, table); };
    return matches(rule.column, column) && !rule.exceptColumns.contains(column) && !rule.exceptTables.contains(table) &&
           (rule.onlyTables.isEmpty() || std::ranges::any_of(rule.onlyTables, namesTable));
}

QString ownColumnOrZero(const sql::TableInfo& table, const QString& name) {
    return findColumn(table, name) ? name : "0";
}

bool isInteger(sql::DataType type) {
    using enum sql::DataType;
    return type == TinyInt || type == SmallInt || type == Int || type == BigInt;
}

bool isIntegerType(const QString& type) { return QStringList{"TINYINT", "SMALLINT", "INT", "BIGINT"}.contains(type); }

/// An argument of a lookup function as the view's row gives it, named with its table, and its type; nothing for
/// any other argument than 0, a whole number column of the row or a text column of it taken as a number.
struct Argument {
    QString sql;
    QString type; ///< empty for 0, which is the same in every whole number type
};

std::optional<Argument> rowArgument(const sql::TableInfo& table, const QString& argument) {
    if (argument == u"0")
        return Argument{"0", {}};
    static const QRegularExpression shape(R"(^(TRY_CAST\()?\[?(\w+)\]?( AS INT\))?$)");
    const auto match = shape.match(argument);
    const sql::Column* column = match.hasMatch() ? findColumn(table, match.captured(2)) : nullptr;
    if (!column || match.hasCaptured(1) != match.hasCaptured(3))
        return {};
    const QString own = bracketed(table.name) + '.' + bracketed(column->name);
    if (match.hasCaptured(1))
        return Argument{"TRY_CAST(" + own + " AS INT)", "INT"};
    if (!isInteger(column->type))
        return {};
    return Argument{own, typeOf(*column)};
}

/// The row that the lookup function of `column` reads, when it is the function that the table declares, its
/// parameters are whole numbers that cover the table's primary key, and its arguments are the row's own.
std::optional<RowRead> rowRead(const sql::TableInfo& table, const TableDefinition& source, const QString& column,
                               const QStringList& arguments) {
    const auto lookup = std::ranges::find_if(source.lookups, [&](const LookupDefinition& each) {
        return each.column.compare(column, Qt::CaseInsensitive) == 0;
    });
    if (lookup == source.lookups.end() || lookup->result == LookupDefinition::Result::SpecialCode)
        return {};
    // A function written by hand in its place may read something else.
    const DatabaseObject* function = findRoutine(lookupFunctionName(source, *lookup));
    if (!function || function->script != lookupFunctionScript(source, *lookup))
        return {};
    const QStringList parameters = lookupParameters(source, *lookup);
    const auto parameterType = [&](const QString& name) { return source.column(name)->type(); };
    const auto coversKey = [&](const QString& key) { return parameters.contains(key, Qt::CaseInsensitive); };
    if (parameters.size() != arguments.size() || source.primaryKey.isEmpty() ||
        !std::ranges::all_of(source.primaryKey, coversKey))
        return {};

    QStringList conditions;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const auto argument = rowArgument(table, arguments[i]);
        const QString type = parameterType(parameters[i]);
        if (!argument || !isIntegerType(type))
            return {};
        // The call converts its arguments to the types of the parameters.
        const QString value = argument->type.isEmpty() || argument->type == type
                                  ? argument->sql
                                  : "CAST(" + argument->sql + " AS " + type + ')';
        conditions << "{row}." + bracketed(parameters[i]) + " = " + value;
    }
    const QString value = lookup->result == LookupDefinition::Result::TypeText
                              ? "dbo.GETTYPEVALUE({row}." + bracketed(lookup->column) + ')'
                              : "{row}." + bracketed(lookup->column);
    // Converted as the function returns it, which also makes it a value rather than a column of the other table.
    return RowRead{source.name, conditions.join(" AND "),
                   "CAST(" + value + " AS " + lookupResultType(source, *lookup) + ')'};
}

std::vector<ViewColumn> columnsOf(const Addition& addition, const sql::TableInfo& table, const sql::Column& column) {
    // Some code columns are texts, and may hold anything.
    const QString code = QString(isText(column.type) ? "TRY_CAST([%1] AS INT)" : "[%1]").arg(column.name);
    auto added = addition.expression.isEmpty()
                     ? lookupColumns(table, addition.lookupTable, QString(addition.keys).replace("{code}", code),
                                     addition.columns, addition.namePattern)
                     : std::vector<ViewColumn>{
                           {QString(addition.namePattern).replace('*', column.name), addition.expression, {}}};
    for (ViewColumn& each : added) {
        each.expression.replace("{code}", code)
            .replace("{company}", ownColumnOrZero(table, "COMPANYID"))
            .replace("{period}", ownColumnOrZero(table, "CPERIODID"));
    }
    return added;
}

} // namespace

std::vector<ViewColumn> lookupColumns(const sql::TableInfo& table, const QString& lookupTable, const QString& keys,
                                      const QStringList& columns, const QString& namePattern) {
    const TableDefinition* source = findTable(lookupTable);
    if (!source)
        throw Error("lookup_columns.rules names the unknown table " + lookupTable);
    QStringList arguments;
    if (source->column("COMPANYID"))
        arguments << ownColumnOrZero(table, "COMPANYID");
    if (source->column("CPERIODID") && lookupTable != "ACC")
        arguments << ownColumnOrZero(table, "CPERIODID");
    const QStringList rowArguments = arguments + keys.split(", ");
    arguments << keys;

    std::vector<ViewColumn> added;
    for (const QString& column : columns)
        added.push_back({QString(namePattern).replace('*', column),
                         "dbo.GET" + lookupTable + column + '(' + arguments.join(", ") + ')',
                         rowRead(table, *source, column, rowArguments)});
    return added;
}

std::vector<ViewColumn> columnsWithLookups(const sql::TableInfo& table) {
    static const auto rules = readRules();

    QSet<QString> taken;
    for (const auto& column : table.columns)
        taken << column.name;

    std::vector<ViewColumn> columns;
    const auto addLookups = [&](const sql::Column& column, bool after) {
        for (const Rule& rule : rules) {
            if (rule.after != after || !appliesTo(rule, table.name, column.name))
                continue;
            for (const Addition& addition : rule.additions) {
                for (ViewColumn& added : columnsOf(addition, table, column)) {
                    if (!taken.contains(added.name)) {
                        taken << added.name;
                        columns.push_back(std::move(added));
                    }
                }
            }
        }
    };
    for (const auto& column : table.columns) {
        addLookups(column, false);
        columns.push_back({column.name, {}, {}});
        addLookups(column, true);
    }
    return columns;
}

} // namespace kavrel::schema
