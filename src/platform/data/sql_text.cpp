#include "platform/data/sql_text.h"

#include "platform/data/query.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace kavrel {
namespace {

QRegularExpressionMatch firstTable(const QString& text) {
    static const QRegularExpression table(
        R"(\GFROM\s+((?:\[[^\]]*\]|[\w#@.])+))"
        R"((?:\s+(?:AS\s+)?(?!(?:WHERE|WITH|ORDER|GROUP|HAVING|UNION|JOIN|INNER|LEFT|RIGHT|FULL|CROSS|OUTER)\b)(\w+))?)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const qsizetype from = findKeyword(text, u"FROM");
    return from < 0 ? QRegularExpressionMatch() : table.match(text, from);
}

/// Calls `visit` with each word outside brackets, texts and comments, and where it stands, until it answers false.
template <class Visit>
void visitOutermostWords(const QString& text, qsizetype from, Visit visit) {
    static const QRegularExpression token(R"('[^']*'|"[^"]*"|\[[^\]]*\]|--[^\r\n]*|/\*[\s\S]*?\*/|[\w@#:.]+|[()])");
    int depth = 0;
    for (const auto& match : token.globalMatch(text, from)) {
        const QStringView word = match.capturedView();
        depth += (word == u"(") - (word == u")");
        if (depth == 0 && word != u")" && !visit(word, match.capturedStart()))
            return;
    }
}

/// Words that give a SELECT other columns, or begin another statement of the batch.
bool changesColumns(QStringView word) {
    static const QSet<QString> words{"UNION",  "EXCEPT",  "INTERSECT", "GROUP",   "HAVING", "INTO",   "FOR",
                                     "OPTION", "COMPUTE", "SELECT",    "INSERT",  "UPDATE", "DELETE", "MERGE",
                                     "EXEC",   "EXECUTE", "DECLARE",   "SET",     "IF",     "WHILE",  "BEGIN",
                                     "RETURN", "PRINT",   "TRUNCATE",  "DROP",    "CREATE", "ALTER",  "RAISERROR",
                                     "THROW",  "WAITFOR", "COMMIT",    "ROLLBACK"};
    return word.size() <= 9 && words.contains(word.toString().toUpper());
}

} // namespace

qsizetype findKeyword(const QString& text, QStringView keyword, qsizetype from) {
    qsizetype found = -1;
    visitOutermostWords(text, from, [&](QStringView word, qsizetype place) {
        if (word.compare(keyword, Qt::CaseInsensitive) != 0)
            return true;
        found = place;
        return false;
    });
    return found;
}

QString columnsPart(const QString& text) {
    bool first = true, plain = true;
    qsizetype end = -1;
    visitOutermostWords(text, 0, [&](QStringView word, qsizetype place) {
        if (std::exchange(first, false))
            plain = word.compare(u"SELECT", Qt::CaseInsensitive) == 0;
        else if (changesColumns(word))
            plain = false;
        else if (end < 0 &&
                 (word.compare(u"WHERE", Qt::CaseInsensitive) == 0 || word.compare(u"ORDER", Qt::CaseInsensitive) == 0))
            end = place;
        return plain;
    });
    return plain && !first ? text.left(end).simplified() : QString();
}

QString withoutRows(const QString& text) {
    static const QRegularExpression opening(R"(^\s*SELECT\s+(DISTINCT\s+)?(TOP\s*(\d+|\(\s*\d+\s*\))\s*)?+(?!TOP\b))",
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = opening.match(text);
    return match.hasMatch() ? "SELECT " + match.captured(1) + "TOP 0 " + text.mid(match.capturedEnd()) : text;
}

std::vector<std::pair<QString, bool>> orderColumns(const QString& text) {
    if (columnsPart(text).isEmpty())
        return {};
    qsizetype order = -1;
    visitOutermostWords(text, 0, [&](QStringView word, qsizetype place) {
        if (word.compare(u"ORDER", Qt::CaseInsensitive) == 0)
            order = place;
        return true;
    });
    static const QRegularExpression by(R"(^ORDER\s+BY\s+)", QRegularExpression::CaseInsensitiveOption);
    const auto opening = order < 0 ? QRegularExpressionMatch() : by.match(text.mid(order));
    if (!opening.hasMatch())
        return {};
    static const QRegularExpression key(R"(^\s*(?:\w+\.)?\[?(\w+)\]?(?:\s+(ASC|DESC))?\s*$)",
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::UseUnicodePropertiesOption);
    std::vector<std::pair<QString, bool>> columns;
    for (const QString& part : text.mid(order + opening.capturedLength()).split(',')) {
        const auto match = key.match(part);
        if (!match.hasMatch() || match.captured(1).front().isDigit())
            return {};
        columns.emplace_back(match.captured(1), match.captured(2).compare("DESC", Qt::CaseInsensitive) == 0);
    }
    return columns;
}

QString nameInCapitals(const QString& name) {
    const bool inCapitals = std::ranges::none_of(
        name, [](QChar unit) { return unit.unicode() >= 0x80 || (unit.unicode() >= 'a' && unit.unicode() <= 'z'); });
    return inCapitals ? name : name.toUpper();
}

QString firstTableAlias(const QString& text) {
    const auto match = firstTable(text);
    return match.hasCaptured(2) ? match.captured(2) : match.captured(1).section('.', -1);
}

QString GetTableNameFromSQL(const QString& text) {
    // A query's text comes again at each of its saves and logs: its table is found in it once, and the texts met are
    // forgotten together once there are many.
    thread_local QHash<QString, QString> tables;
    if (const auto kept = tables.constFind(text); kept != tables.cend())
        return *kept;
    constexpr qsizetype limit = 512;
    if (tables.size() >= limit)
        tables.clear();
    return *tables.insert(text, firstTable(text).captured(1).remove('[').remove(']'));
}

} // namespace kavrel
