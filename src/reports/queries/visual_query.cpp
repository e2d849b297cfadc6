#include "reports/queries/visual_query.h"

#include "core/settings/ini_file.h"
#include "platform/os/error.h"
#include "platform/sql/error.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/lexer.h"
#include "platform/sql/syntax/parser.h"
#include "platform/sql/types.h"

#include <QDate>
#include <QRegularExpression>

namespace kavrel::visualquery {

using namespace sql::ast;

namespace {

/// The diagram shows tables side by side, each this far from the last.
constexpr int tableSpacing = 220;

QString sliceOf(const QString& sql, const Expr& expression) {
    return sql.mid(expression.start, expression.end - expression.start).trimmed();
}

[[noreturn]] void refuse(const Position& position, const QString& what) {
    sql::failAt(position, sql::mistake::unsupported, what + " görsel sorguda gösterilemez.");
}

/// The terms that AND joins at the top of a condition.
void termsOf(const ExprPtr& condition, std::vector<ExprPtr>& terms) {
    if (!condition)
        return;
    if (condition->kind == ExprKind::And && !condition->negated) {
        for (const ExprPtr& operand : condition->operands)
            termsOf(operand, terms);
        return;
    }
    terms.push_back(condition);
}

/// A name with its quotes and brackets taken off, in capitals unless letter case counts.
QString plainName(QString name, bool caseSensitive) {
    name.remove('"').remove('[').remove(']').remove(' ');
    return caseSensitive ? name : name.toUpper();
}

QString mirrored(const QString& op) {
    static const QHash<QString, QString> mirror{{"<", ">"},   {">", "<"}, {"<=", ">="}, {">=", "<="}, {"!<", "!>"},
                                                {"!>", "!<"}, {"=", "="}, {"<>", "<>"}, {"!=", "!="}};
    return mirror.value(op);
}

JoinKind mirrored(JoinKind kind) {
    return kind == JoinKind::Left ? JoinKind::Right : kind == JoinKind::Right ? JoinKind::Left : kind;
}

Criterion criterionOf(const QString& sql, const Expr& term) {
    static const QList<ExprKind> simple{ExprKind::Compare, ExprKind::Like, ExprKind::In, ExprKind::Between,
                                        ExprKind::IsNull};
    if (simple.contains(term.kind) && !term.operands.empty()) {
        const Expr& field = *term.operands.front();
        const QString rest = sql.mid(field.end, term.end - field.end).trimmed();
        QStringList byLength = operators();
        std::sort(byLength.begin(), byLength.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& op : byLength) {
            // "NOT  LIKE" is "NOT LIKE".
            QStringList words;
            for (const QString& word : op.split(' '))
                words << QRegularExpression::escape(word);
            const QRegularExpression head("^" + words.join("\\s+") + (op.back().isLetter() ? "(?![\\w])" : ""),
                                          QRegularExpression::CaseInsensitiveOption);
            if (const auto match = head.match(rest); match.hasMatch())
                return {sliceOf(sql, field), op, rest.mid(match.capturedLength()).trimmed()};
        }
    }
    QString text = sliceOf(sql, term);
    if (term.kind == ExprKind::Or && !text.startsWith('('))
        text = "(" + text + ")";
    return {text, {}, {}};
}

std::vector<Criterion> criteriaOf(const QString& sql, const ExprPtr& condition) {
    std::vector<ExprPtr> terms;
    termsOf(condition, terms);
    std::vector<Criterion> criteria;
    for (const ExprPtr& term : terms)
        criteria.push_back(criterionOf(sql, *term));
    return criteria;
}

QString objectNameOf(const ObjectName& name) {
    QStringList parts;
    if (!name.database.isEmpty())
        parts << name.database << name.schema;
    else if (!name.schema.isEmpty() && name.schema.compare("dbo", Qt::CaseInsensitive) != 0)
        parts << name.schema;
    parts << name.name;
    return parts.join('.');
}

Parameter argumentOf(const QString& sql, const Expr& argument, int index) {
    Parameter parameter{.name = QString("@%1").arg(index + 1)};
    switch (argument.kind) {
    case ExprKind::Null:
        parameter.value = QVariant();
        break;
    case ExprKind::Integer:
        parameter.value = argument.text.toLongLong();
        break;
    case ExprKind::String:
        parameter.value = argument.text;
        break;
    default:
        // A value worked out by the query itself stays as it is written.
        parameter.type = "SQL";
        parameter.value = sliceOf(sql, argument);
    }
    return parameter;
}

class Reader {
public:
    Reader(const QString& sql, bool caseSensitive) : sql(sql), caseSensitive(caseSensitive) {}

    Query read() {
        const Batch batch = sql::parseBatch(sql);
        if (batch.statements.size() != 1 || !batch.statements.front()->as<SelectStatement>())
            refuse(batch.statements.empty() ? Position{} : batch.statements.back()->position,
                   "Tek bir SELECT cümlesinden başkası");
        const SelectStatement& statement = *batch.statements.front()->as<SelectStatement>();
        const sql::ast::Query& source = *statement.query;
        if (statement.into)
            refuse(statement.into->position, "SELECT ... INTO");
        if (!source.with.empty() || source.offset || source.forXml || !std::holds_alternative<Select>(source.body))
            refuse(source.position, "Bu biçimde bir sorgu");
        const Select& select = std::get<Select>(source.body);
        query.distinct = select.distinct;
        if (select.top.count)
            query.top = sliceOf(sql, *select.top.count) + (select.top.percent ? " PERCENT" : "") +
                        (select.top.withTies ? " WITH TIES" : "");
        if (select.from)
            tables(*select.from);
        for (const SelectItem& item : select.items) {
            if (!item.variable.isEmpty())
                refuse(item.value->position, "Değişkene atama");
            query.columns.push_back({sliceOf(sql, *item.value), item.alias});
        }
        if (select.grouping != Grouping::Plain)
            refuse(source.position, "ROLLUP ve CUBE");
        for (const ExprPtr& group : select.groupBy)
            grouped(sliceOf(sql, *group));
        query.criteria = criteriaOf(sql, select.where);
        query.having = criteriaOf(sql, select.having);
        for (const OrderItem& item : source.orderBy)
            query.sorts.push_back({sliceOf(sql, *item.value), item.descending});
        return query;
    }

private:
    void tables(const TableRef& ref) {
        if (const auto* join = std::get_if<sql::ast::Join>(&ref.node)) {
            tables(*join->left);
            if (std::holds_alternative<sql::ast::Join>(join->right->node))
                refuse(join->right->position, "İç içe birleştirme");
            if (join->kind == sql::ast::JoinKind::CrossApply || join->kind == sql::ast::JoinKind::OuterApply)
                refuse(join->right->position, "APPLY");
            const int added = table(*join->right);
            query.tables[added].crossJoin = join->kind == sql::ast::JoinKind::Cross;
            joinConditions(added, join->kind, join->on);
            return;
        }
        table(ref);
    }

    int table(const TableRef& ref) {
        Table table{.alias = ref.alias, .place = {20 + int(query.tables.size()) * tableSpacing, 20}};
        if (const auto* named = std::get_if<NamedTable>(&ref.node)) {
            table.name = objectNameOf(named->name);
        } else if (const auto* function = std::get_if<FunctionTable>(&ref.node)) {
            table.name = objectNameOf(function->name);
            table.function = true;
            for (const ExprPtr& argument : function->arguments)
                table.parameters.push_back(argumentOf(sql, *argument, int(table.parameters.size())));
        } else {
            refuse(ref.position, "Alt sorgu ve PIVOT");
        }
        query.tables.push_back(table);
        return int(query.tables.size()) - 1;
    }

    void joinConditions(int added, sql::ast::JoinKind written, const ExprPtr& on) {
        const JoinKind kind = written == sql::ast::JoinKind::Left    ? JoinKind::Left
                              : written == sql::ast::JoinKind::Right ? JoinKind::Right
                              : written == sql::ast::JoinKind::Full  ? JoinKind::Full
                                                                     : JoinKind::Inner;
        std::vector<ExprPtr> terms;
        termsOf(on, terms);
        QStringList others;
        for (const ExprPtr& term : terms) {
            if (!addLink(added, kind, *term))
                others << sliceOf(sql, *term);
        }
        query.tables[added].joinCondition = others.join(" AND ");
    }

    /// A comparison of a column of the added table with one of an earlier table is a link.
    bool addLink(int added, JoinKind kind, const Expr& term) {
        if (term.kind != ExprKind::Compare || term.operands.size() != 2)
            return false;
        const Expr& a = *term.operands[0];
        const Expr& b = *term.operands[1];
        if (a.kind != ExprKind::Column || b.kind != ExprKind::Column)
            return false;
        const int first = query.tableOf(a.qualifier, caseSensitive);
        const int second = query.tableOf(b.qualifier, caseSensitive);
        if (first < 0 || second < 0 || first == second || (first != added && second != added))
            return false;
        const QString op = sql.mid(a.end, b.start - a.end).trimmed();
        if (mirrored(op).isEmpty())
            return false;
        if (second == added)
            query.links.push_back({first, second, a.text, b.text, op, kind});
        else
            query.links.push_back({second, first, b.text, a.text, mirrored(op), kind});
        return true;
    }

    void grouped(const QString& expression) {
        for (Column& column : query.columns) {
            if (plainName(column.expression, caseSensitive) == plainName(expression, caseSensitive)) {
                column.grouped = true;
                return;
            }
        }
        query.columns.push_back({expression, {}, false, true});
    }

    const QString& sql;
    const bool caseSensitive;
    Query query;
};

QString cased(const QString& word, WordCase wordCase) {
    switch (wordCase) {
    case WordCase::AsIs:
        return word;
    case WordCase::Upper:
        return word.toUpper();
    case WordCase::Lower:
        return word.toLower();
    case WordCase::FirstUpper: {
        QString words = word.toLower();
        for (int i = 0; i < words.size(); ++i) {
            if (i == 0 || words[i - 1] == ' ')
                words[i] = words[i].toUpper();
        }
        return words;
    }
    }
    return word;
}

/// The names of functions called in a text, in the letter case that the format asks.
QString withFunctionCase(const QString& text, WordCase wordCase) {
    if (wordCase == WordCase::AsIs)
        return text;
    QString result = text;
    try {
        const std::vector<sql::Token> tokens = sql::tokenize(text);
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (tokens[i].kind == sql::TokenKind::Word && tokens[i + 1].key == "(") {
                const int at = tokens[i].position.offset;
                result.replace(at, tokens[i].end - at, cased(text.mid(at, tokens[i].end - at), wordCase));
            }
        }
    } catch (const Error&) {
        // A text that the lexer cannot read is written as the user typed it.
    }
    return result;
}

QString conditionText(const Criterion& criterion, const ScriptFormat& format) {
    QString text = withFunctionCase(criterion.field.trimmed(), format.functions);
    if (!criterion.op.isEmpty()) {
        QString value = withFunctionCase(criterion.value.trimmed(), format.functions);
        const QString op = criterion.op.toUpper();
        if ((op == "IN" || op == "NOT IN") && !value.startsWith('('))
            value = "(" + value + ")";
        text += " " + cased(op, op.front().isLetter() ? format.keywords : WordCase::AsIs);
        if (!value.isEmpty())
            text += " " + value;
    }
    return format.bracketAll && !(text.startsWith('(') && criterion.op.isEmpty()) ? "(" + text + ")" : text;
}

QString conditionsText(const std::vector<Criterion>& criteria, const ScriptFormat& format) {
    QStringList texts;
    for (const Criterion& criterion : criteria) {
        if (!criterion.field.trimmed().isEmpty())
            texts << conditionText(criterion, format);
    }
    return texts.join("\n  " + cased("AND", format.keywords) + " ");
}

QString columnOf(const Table& table, const QString& column) { return quoted(table.reference()) + "." + quoted(column); }

QString tableText(const Table& table) {
    QStringList parts;
    for (const QString& part : table.name.split('.'))
        parts << quoted(part);
    QString text = parts.join('.');
    if (table.function)
        text += table.callText();
    if (!table.alias.isEmpty())
        text += " " + quoted(table.alias);
    return text;
}

QString joinWord(JoinKind kind) {
    switch (kind) {
    case JoinKind::Inner:
        return "INNER JOIN";
    case JoinKind::Left:
        return "LEFT OUTER JOIN";
    case JoinKind::Right:
        return "RIGHT OUTER JOIN";
    case JoinKind::Full:
        return "FULL OUTER JOIN";
    }
    return "INNER JOIN";
}

QString fromText(const Query& query, const ScriptFormat& format) {
    QString text = tableText(query.tables.front());
    for (int index = 1; index < int(query.tables.size()); ++index) {
        const Table& table = query.tables[index];
        QStringList conditions;
        std::optional<JoinKind> kind;
        for (const Link& link : query.links) {
            if (std::max(link.left, link.right) != index || link.left == link.right)
                continue;
            if (!kind)
                kind = link.right == index ? link.kind : mirrored(link.kind);
            conditions << columnOf(query.tables[link.left], link.leftColumn) + " " + link.op + " " +
                              columnOf(query.tables[link.right], link.rightColumn);
        }
        if (!table.joinCondition.trimmed().isEmpty())
            conditions << withFunctionCase(table.joinCondition.trimmed(), format.functions);
        if (conditions.isEmpty()) {
            text += table.crossJoin ? "\n  " + cased("CROSS JOIN", format.keywords) + " " + tableText(table)
                                    : ", " + tableText(table);
            continue;
        }
        text += "\n  " + cased(joinWord(kind.value_or(JoinKind::Inner)), format.keywords) + " " + tableText(table) +
                " " + cased("ON", format.keywords) + " " + conditions.join(" " + cased("AND", format.keywords) + " ");
    }
    return text;
}

QString sameName(QString text) { return text.remove('"').remove('[').remove(']').remove(' ').toUpper(); }

} // namespace

QString Parameter::literal() const {
    if (!value || value->isNull())
        return "NULL";
    if (type == "SQL")
        return value->toString();
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value->toString();
    case QMetaType::Double:
        return QString::number(value->toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value->toBool() ? "1" : "0";
    case QMetaType::QDate:
        return sql::quotedText(value->toDate().toString("yyyyMMdd"));
    case QMetaType::QDateTime:
        return sql::quotedText(value->toDateTime().toString("yyyyMMdd hh:mm:ss"));
    case QMetaType::QTime:
        return sql::quotedText(value->toTime().toString("hh:mm:ss"));
    default:
        return sql::quotedText(value->toString());
    }
}

QString Table::callText() const {
    QStringList values;
    for (const Parameter& parameter : parameters)
        values << parameter.literal();
    return "(" + values.join(", ") + ")";
}

int Query::tableOf(const QString& reference, bool caseSensitive) const {
    if (reference.isEmpty())
        return -1;
    const QString wanted = plainName(reference, caseSensitive);
    for (int index = 0; index < int(tables.size()); ++index) {
        if (plainName(tables[index].reference(), caseSensitive) == wanted)
            return index;
    }
    // A table with an alias may still be named by itself when no other bears that name.
    for (int index = 0; index < int(tables.size()); ++index) {
        if (plainName(tables[index].name.section('.', -1), caseSensitive) == wanted)
            return index;
    }
    return -1;
}

bool Query::isSelected(int table, const QString& column) const {
    const QString wanted = sameName(columnOf(tables[table], column));
    return std::any_of(columns.begin(), columns.end(), [&](const Column& selected) {
        return selected.shown && sameName(selected.expression) == wanted;
    });
}

void Query::select(int table, const QString& column, bool selected) {
    const QString wanted = sameName(columnOf(tables[table], column));
    std::erase_if(columns, [&](const Column& present) { return sameName(present.expression) == wanted; });
    if (selected)
        columns.push_back({columnOf(tables[table], column)});
}

void Query::removeTable(int table) {
    // "A." names table A, not table BA.
    const QRegularExpression reference("(^|[^\\w#@$])" +
                                           QRegularExpression::escape(sameName(tables[table].reference())) + "\\.",
                                       QRegularExpression::UseUnicodePropertiesOption);
    const auto names = [&](const QString& text) { return reference.match(sameName(text)).hasMatch(); };
    std::erase_if(columns, [&](const Column& column) { return names(column.expression); });
    std::erase_if(criteria, [&](const Criterion& criterion) { return names(criterion.field); });
    std::erase_if(having, [&](const Criterion& criterion) { return names(criterion.field); });
    std::erase_if(sorts, [&](const Sort& sort) { return names(sort.expression); });
    std::erase_if(links, [&](const Link& link) { return link.left == table || link.right == table; });
    for (Link& link : links) {
        link.left -= link.left > table;
        link.right -= link.right > table;
    }
    tables.erase(tables.begin() + table);
}

const QStringList& operators() {
    static const QStringList all{
        "=",    "<>",       "<",  ">",      "<=",      ">=",          "!<",      "!=",         "!>",
        "LIKE", "NOT LIKE", "IN", "NOT IN", "BETWEEN", "NOT BETWEEN", "IS NULL", "IS NOT NULL"};
    return all;
}

Query parse(const QString& sql, bool caseSensitive) {
    if (sql.trimmed().isEmpty())
        return {};
    return Reader(sql, caseSensitive).read();
}

QString sqlOf(const Query& query, const ScriptFormat& format) {
    if (query.isEmpty())
        return {};
    QString text = cased("SELECT", format.keywords) + " ";
    if (query.distinct)
        text += cased("DISTINCT", format.keywords) + " ";
    if (!query.top.isEmpty())
        text += cased("TOP", format.keywords) + " " + query.top + " ";
    QStringList columns;
    for (const Column& column : query.columns) {
        if (column.shown)
            columns << withFunctionCase(column.expression, format.functions) +
                           (column.alias.isEmpty() ? ""
                                                   : " " + cased("AS", format.keywords) + " " + quoted(column.alias));
    }
    text += columns.isEmpty() ? "*" : columns.join(", ");
    if (!query.tables.empty())
        text += "\n" + cased("FROM", format.keywords) + " " + fromText(query, format);
    if (const QString where = whereScript(query, format); !where.isEmpty())
        text += "\n" + cased("WHERE", format.keywords) + " " + where;
    if (const QString groups = groupByScript(query); !groups.isEmpty())
        text += "\n" + cased("GROUP BY", format.keywords) + " " + withFunctionCase(groups, format.functions);
    if (const QString having = havingScript(query, format); !having.isEmpty())
        text += "\n" + cased("HAVING", format.keywords) + " " + having;
    if (const QString order = orderByScript(query); !order.isEmpty())
        text += "\n" + cased("ORDER BY", format.keywords) + " " + withFunctionCase(order, format.functions);
    return text;
}

QString whereScript(const Query& query, const ScriptFormat& format) { return conditionsText(query.criteria, format); }

QString havingScript(const Query& query, const ScriptFormat& format) { return conditionsText(query.having, format); }

QString groupByScript(const Query& query) {
    QStringList groups;
    for (const Column& column : query.columns) {
        if (column.grouped)
            groups << column.expression;
    }
    return groups.join(", ");
}

QString orderByScript(const Query& query) {
    QStringList order;
    for (const Sort& sort : query.sorts) {
        if (!sort.expression.trimmed().isEmpty())
            order << sort.expression.trimmed() + (sort.descending ? " DESC" : "");
    }
    return order.join(", ");
}

QString quoted(const QString& name) {
    static const QRegularExpression plain("^[\\p{L}_#@][\\p{L}\\p{N}_@$#]*$");
    if (name == "*" || plain.match(name).hasMatch())
        return name;
    return "\"" + QString(name).replace("\"", "\"\"") + "\"";
}

QString quotedObject(const QString& owner, const QString& name) {
    const QString quotedName = "\"" + QString(name).replace("\"", "\"\"") + "\"";
    if (owner.isEmpty() || owner.compare("dbo", Qt::CaseInsensitive) == 0)
        return quotedName;
    return "\"" + QString(owner).replace("\"", "\"\"") + "\"." + quotedName;
}

// The diagram file

namespace {

QString oneLine(const QString& text) { return QString(text).replace('\\', "\\\\").replace('\n', "\\n"); }

QString manyLines(const QString& text) {
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            result += text[i + 1] == 'n' ? QChar('\n') : text[i + 1];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

void writeCriteria(IniFile& ini, const QString& kind, const std::vector<Criterion>& criteria) {
    ini.WriteString("Query", kind, QString::number(criteria.size()));
    for (size_t i = 0; i < criteria.size(); ++i) {
        const QString section = QString("%1%2").arg(kind).arg(i + 1);
        ini.WriteString(section, "Field", oneLine(criteria[i].field));
        ini.WriteString(section, "Operator", criteria[i].op);
        ini.WriteString(section, "Value", oneLine(criteria[i].value));
    }
}

std::vector<Criterion> readCriteria(const IniFile& ini, const QString& kind) {
    std::vector<Criterion> criteria;
    for (int i = 1; i <= ini.ReadInteger("Query", kind); ++i) {
        const QString section = QString("%1%2").arg(kind).arg(i);
        criteria.push_back({manyLines(ini.ReadString(section, "Field")), ini.ReadString(section, "Operator"),
                            manyLines(ini.ReadString(section, "Value"))});
    }
    return criteria;
}

} // namespace

QString toIni(const Query& query) {
    IniFile ini;
    ini.WriteString("Query", "Distinct", query.distinct ? "1" : "0");
    ini.WriteString("Query", "Top", query.top);
    ini.WriteString("Query", "Tables", QString::number(query.tables.size()));
    for (size_t i = 0; i < query.tables.size(); ++i) {
        const Table& table = query.tables[i];
        const QString section = QString("Table%1").arg(i + 1);
        ini.WriteString(section, "Name", table.name);
        ini.WriteString(section, "Alias", table.alias);
        ini.WriteString(section, "Function", table.function ? "1" : "0");
        ini.WriteString(section, "Left", QString::number(table.place.x()));
        ini.WriteString(section, "Top", QString::number(table.place.y()));
        ini.WriteString(section, "JoinCondition", oneLine(table.joinCondition));
        ini.WriteString(section, "CrossJoin", table.crossJoin ? "1" : "0");
        ini.WriteString(section, "Parameters", QString::number(table.parameters.size()));
        for (size_t p = 0; p < table.parameters.size(); ++p) {
            const Parameter& parameter = table.parameters[p];
            const QString key = QString("Parameter%1").arg(p + 1);
            const int state = !parameter.value ? 0 : parameter.value->isNull() ? 1 : 2;
            ini.WriteString(section, key + "Name", parameter.name);
            ini.WriteString(section, key + "Type", parameter.type);
            ini.WriteString(section, key + "State", QString::number(state));
            ini.WriteString(section, key + "Value", state == 2 ? oneLine(parameter.value->toString()) : QString());
        }
    }
    ini.WriteString("Query", "Links", QString::number(query.links.size()));
    for (size_t i = 0; i < query.links.size(); ++i) {
        const Link& link = query.links[i];
        const QString section = QString("Link%1").arg(i + 1);
        ini.WriteString(section, "Left", QString::number(link.left + 1));
        ini.WriteString(section, "LeftColumn", link.leftColumn);
        ini.WriteString(section, "Operator", link.op);
        ini.WriteString(section, "Right", QString::number(link.right + 1));
        ini.WriteString(section, "RightColumn", link.rightColumn);
        ini.WriteString(section, "Kind", QString::number(int(link.kind)));
    }
    ini.WriteString("Query", "Columns", QString::number(query.columns.size()));
    for (size_t i = 0; i < query.columns.size(); ++i) {
        const QString section = QString("Column%1").arg(i + 1);
        ini.WriteString(section, "Expression", oneLine(query.columns[i].expression));
        ini.WriteString(section, "Alias", query.columns[i].alias);
        ini.WriteString(section, "Shown", query.columns[i].shown ? "1" : "0");
        ini.WriteString(section, "Grouped", query.columns[i].grouped ? "1" : "0");
    }
    writeCriteria(ini, "Criterion", query.criteria);
    writeCriteria(ini, "Having", query.having);
    ini.WriteString("Query", "Sorts", QString::number(query.sorts.size()));
    for (size_t i = 0; i < query.sorts.size(); ++i) {
        const QString section = QString("Sort%1").arg(i + 1);
        ini.WriteString(section, "Expression", oneLine(query.sorts[i].expression));
        ini.WriteString(section, "Descending", query.sorts[i].descending ? "1" : "0");
    }
    return ini.toText();
}

Query fromIni(const QString& text) {
    const IniFile ini(text);
    if (!ini.sections().contains("Query", Qt::CaseInsensitive))
        throw Error("Dosya bir sorgu diyagramı değil.");
    Query query;
    query.distinct = ini.ReadBool("Query", "Distinct");
    query.top = ini.ReadString("Query", "Top");
    const int tables = ini.ReadInteger("Query", "Tables");
    for (int i = 1; i <= tables; ++i) {
        const QString section = QString("Table%1").arg(i);
        Table table{.name = ini.ReadString(section, "Name"),
                    .alias = ini.ReadString(section, "Alias"),
                    .function = ini.ReadBool(section, "Function"),
                    .place = {ini.ReadInteger(section, "Left"), ini.ReadInteger(section, "Top")},
                    .joinCondition = manyLines(ini.ReadString(section, "JoinCondition")),
                    .crossJoin = ini.ReadBool(section, "CrossJoin")};
        if (table.name.isEmpty())
            throw Error(QString("Diyagramın %1. tablosunun adı yok.").arg(i));
        for (int p = 1; p <= ini.ReadInteger(section, "Parameters"); ++p) {
            const QString key = QString("Parameter%1").arg(p);
            Parameter parameter{ini.ReadString(section, key + "Name"), ini.ReadString(section, key + "Type")};
            const int state = ini.ReadInteger(section, key + "State");
            if (state == 1)
                parameter.value = QVariant();
            else if (state == 2)
                parameter.value = manyLines(ini.ReadString(section, key + "Value"));
            table.parameters.push_back(parameter);
        }
        query.tables.push_back(table);
    }
    for (int i = 1; i <= ini.ReadInteger("Query", "Links"); ++i) {
        const QString section = QString("Link%1").arg(i);
        const Link link{ini.ReadInteger(section, "Left") - 1,     ini.ReadInteger(section, "Right") - 1,
                        ini.ReadString(section, "LeftColumn"),    ini.ReadString(section, "RightColumn"),
                        ini.ReadString(section, "Operator", "="), JoinKind(ini.ReadInteger(section, "Kind"))};
        if (link.left < 0 || link.right < 0 || link.left >= tables || link.right >= tables ||
            mirrored(link.op).isEmpty() || int(link.kind) < 0 || int(link.kind) > int(JoinKind::Full))
            throw Error(QString("Diyagramın %1. bağlantısı okunamadı.").arg(i));
        query.links.push_back(link);
    }
    for (int i = 1; i <= ini.ReadInteger("Query", "Columns"); ++i) {
        const QString section = QString("Column%1").arg(i);
        query.columns.push_back({manyLines(ini.ReadString(section, "Expression")), ini.ReadString(section, "Alias"),
                                 ini.ReadBool(section, "Shown", true), ini.ReadBool(section, "Grouped")});
    }
    query.criteria = readCriteria(ini, "Criterion");
    query.having = readCriteria(ini, "Having");
    for (int i = 1; i <= ini.ReadInteger("Query", "Sorts"); ++i) {
        const QString section = QString("Sort%1").arg(i);
        query.sorts.push_back({manyLines(ini.ReadString(section, "Expression")), ini.ReadBool(section, "Descending")});
    }
    return query;
}

Mistake mistakeIn(const QString& sql, const QString& message) {
    static const QRegularExpression place("\\(line (\\d+), column (\\d+)\\)");
    const auto match = place.match(message);
    if (!match.hasMatch())
        return {};
    const int line = match.captured(1).toInt();
    const int column = match.captured(2).toInt();
    int offset = 0;
    for (int at = 1; at < line && offset >= 0; ++at)
        offset = sql.indexOf('\n', offset) + 1;
    offset = std::clamp(offset + column - 1, 0, int(sql.size()));
    // The token that starts there: a word, a number or a sign.
    int end = offset;
    while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == '_' || sql[end] == '@'))
        ++end;
    if (end == offset && end < sql.size() && !sql[end].isSpace())
        ++end;
    return {offset, end - offset};
}

} // namespace kavrel::visualquery
