#include "schema/tables/table_parser.h"

#include "platform/os/error.h"

#include <QRegularExpression>

#include <algorithm>

namespace kavrel::schema {
namespace {

/// Holds an Argon2id hash, or an enciphered password with its nonce and tag.
constexpr int SecretLength = 512;

[[noreturn]] void fail(const QString& message) { throw Error(message); }

QRegularExpressionMatch expect(const QRegularExpression& pattern, const QString& line, const QString& form) {
    auto match = pattern.match(line);
    if (!match.hasMatch())
        fail("expected " + form);
    return match;
}

void setType(ColumnDefinition& column, const QString& name, const QString& size, const QString& scale) {
    static const QStringList plainTypes{"INT",   "FLOAT",   "SMALLINT", "BIT",    "SMALLDATETIME", "DATETIME", "NTEXT",
                                        "IMAGE", "TINYINT", "TEXT",     "BIGINT", "DATE",          "SECRET"};
    static const QStringList sizedTypes{"NVARCHAR", "DECIMAL", "VARCHAR", "CHAR", "BINARY"};
    if (!plainTypes.contains(name) && !sizedTypes.contains(name))
        fail("unknown type " + name);
    if (sizedTypes.contains(name) == size.isEmpty())
        fail(name + (size.isEmpty() ? " needs a size" : " takes no size"));
    if ((name == "DECIMAL") == scale.isEmpty())
        fail(name + (scale.isEmpty() ? " needs a scale" : " takes no scale"));

    const bool secret = name == "SECRET";
    column.secret = secret;
    column.typeName = secret ? "NVARCHAR" : name;
    column.size = secret ? SecretLength : size == "MAX" ? ColumnDefinition::Max : size.toInt();
    column.scale = scale.toInt();
}

/// The names that "PLU1..PLU32" stands for.
QStringList numberedRun(const QString& run) {
    static const QRegularExpression pattern(R"(^(\w*?\D)(\d+)\.\.\1(\d+)$)");
    const auto match = expect(pattern, run, "a run such as PLU1..PLU32");
    QStringList names;
    for (int number = match.captured(2).toInt(); number <= match.captured(3).toInt(); ++number)
        names << match.captured(1) + QString::number(number);
    if (names.isEmpty())
        fail("the run " + run + " is empty");
    return names;
}

} // namespace

void TableParser::parse(const QString& fileName, const QString& text) {
    m_block = Block::None;
    int lineNumber = 0;
    for (const QString& rawLine : text.split('\n')) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        try {
            parseLine(line);
        } catch (const Error& error) {
            fail(QString("%1:%2: %3").arg(fileName, QString::number(lineNumber), error.message()));
        }
    }
}

void TableParser::parseLine(const QString& line) {
    const QString keyword = line.left(line.indexOf(' '));
    const QString rest = line.mid(keyword.size()).trimmed();
    if (keyword == u"table")
        beginTable(rest);
    else if (keyword == u"columns")
        beginColumnSet(rest);
    else if (keyword == u"use")
        useColumnSet(rest);
    else if (keyword == u"key")
        setKey(rest);
    else if (keyword == u"index" || keyword == u"unique")
        addIndex(line);
    else if (keyword == u"lookup")
        addLookups(rest);
    else
        addColumns(line);
}

void TableParser::beginTable(const QString& line) {
    static const QRegularExpression pattern(R"re(^([A-Z][A-Z0-9_]*) (\d+) ([TH]) "(.*)"$)re");
    const auto match = expect(pattern, line, R"(table NAME NUMBER T|H "description")");
    TableDefinition table;
    table.name = match.captured(1);
    table.number = match.captured(2).toInt();
    table.kind = match.captured(3);
    table.description = match.captured(4);
    for (const auto& other : m_tables) {
        if (other.number == table.number || other.name == table.name)
            fail(QString("%1 repeats the name or number of %2 %3").arg(table.name, other.name).arg(other.number));
    }
    m_tables.push_back(std::move(table));
    m_block = Block::Table;
}

void TableParser::beginColumnSet(const QString& name) {
    if (m_columnSets.contains(name))
        fail("the column set " + name + " is defined twice");
    m_columnSets.insert(name, {});
    m_openSet = name;
    m_block = Block::ColumnSet;
}

void TableParser::useColumnSet(const QString& name) {
    if (!m_columnSets.contains(name))
        fail("unknown column set " + name);
    for (const auto& column : m_columnSets.value(name))
        addColumn(column);
}

void TableParser::addColumns(const QString& line) {
    static const QRegularExpression pattern(R"(^(?<name>[A-Z][A-Z0-9_.]*) +(?<type>[A-Z]+))"
                                            R"((?:\((?<size>\d+|MAX)(?:,(?<scale>\d+))?\))?)"
                                            R"((?:(?<notNull> NOT NULL)?(?<identity> IDENTITY)?)"
                                            R"((?: DEFAULT (?<default>-?[\d.]+|'[^']*'))?| AS (?<formula>.+))$)");
    const auto match =
        expect(pattern, line, "NAME TYPE [NOT NULL] [IDENTITY] [DEFAULT literal], or NAME TYPE AS expression");
    ColumnDefinition column;
    setType(column, match.captured(u"type"), match.captured(u"size"), match.captured(u"scale"));
    column.identity = match.hasCaptured(u"identity");
    column.notNull = column.identity || match.hasCaptured(u"notNull");
    column.defaultValue = match.captured(u"default");
    column.formula = match.captured(u"formula").trimmed();

    const QString name = match.captured(u"name");
    for (const QString& each : name.contains('.') ? numberedRun(name) : QStringList{name}) {
        column.name = each;
        addColumn(column);
    }
}

void TableParser::addColumn(ColumnDefinition column) {
    auto& columns = openColumns();
    if (std::ranges::find(columns, column.name, &ColumnDefinition::name) != columns.end())
        fail("the column " + column.name + " is declared twice");
    columns.push_back(std::move(column));
}

void TableParser::setKey(const QString& line) {
    static const QRegularExpression pattern(R"(^(.+?)(?: fill (\d+))?$)");
    const auto match = expect(pattern, line, "key COLUMNS [fill PERCENT]");
    auto& table = openTable();
    if (!table.primaryKey.isEmpty())
        fail(table.name + " has a key already");
    table.primaryKey = existingColumns(match.captured(1));
    if (match.hasCaptured(2)) {
        table.fillFactor = match.captured(2).toInt();
        if (table.fillFactor < 10 || table.fillFactor > 100)
            fail("the fill of " + table.name + " is not a percentage from 10 to 100");
    }
    for (auto& column : table.columns) {
        const bool isKey = table.primaryKey.contains(column.name);
        if (isKey && !column.formula.isEmpty())
            fail("the computed column " + column.name + " cannot be part of the key");
        column.notNull = column.notNull || isKey;
    }
}

void TableParser::addIndex(const QString& line) {
    static const QRegularExpression pattern(R"(^(unique )?index (\w+) on (.+?)(?: include (.+))?$)");
    const auto match = expect(pattern, line, "[unique] index NAME on COLUMNS [include COLUMNS]");
    openTable().indexes.push_back(
        {.name = match.captured(2),
         .columns = existingColumns(match.captured(3)),
         .included = match.hasCaptured(4) ? existingColumns(match.captured(4)) : QStringList{},
         .unique = match.hasCaptured(1)});
}

void TableParser::addLookups(const QString& line) {
    using Result = LookupDefinition::Result;
    static const QRegularExpression pattern(R"(^(?:(type )|(code ))?(.+) by (.+)$)");
    const auto match = expect(pattern, line, "lookup [type|code] COLUMNS by COLUMNS");
    const Result result = match.hasCaptured(1)   ? Result::TypeText
                          : match.hasCaptured(2) ? Result::SpecialCode
                                                 : Result::Value;
    const QStringList keys = existingColumns(match.captured(4));
    for (const QString& column : existingColumns(match.captured(3)))
        openTable().lookups.push_back({column, keys, result});
}

std::vector<ColumnDefinition>& TableParser::openColumns() {
    return m_block == Block::ColumnSet ? m_columnSets[m_openSet] : openTable().columns;
}

TableDefinition& TableParser::openTable() {
    if (m_block != Block::Table)
        fail("this line belongs inside a table");
    return m_tables.back();
}

QStringList TableParser::existingColumns(const QString& columnList) {
    const auto& table = openTable();
    QStringList names;
    for (const QString& name : columnList.split(',')) {
        const auto* column = table.column(name.trimmed());
        if (!column)
            fail(table.name + " has no column " + name.trimmed());
        names << column->name;
    }
    return names;
}

} // namespace kavrel::schema
