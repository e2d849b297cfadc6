#include "core/data/select_text.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The text with everything inside quotes and brackets blanked out, so that positions stay the same.
QString outerText(QString sql) {
    int depth = 0;
    QChar closingQuote;
    for (QChar& c : sql) {
        const bool wasInside = depth > 0 || !closingQuote.isNull();
        if (!closingQuote.isNull())
            closingQuote = c == closingQuote ? QChar() : closingQuote;
        else if (c == '\'' || c == '[')
            closingQuote = c == '[' ? QChar(']') : c;
        else if (c == '(' || c == ')')
            depth += c == '(' ? 1 : -1;
        if (wasInside)
            c = ' ';
    }
    return sql;
}

enum class Keyword { OrderBy, GroupBy, Where, Or };

/// Each pattern is compiled once: a screen splits and joins many texts as it opens.
QRegularExpressionMatch findKeyword(const QString& sql, Keyword keyword) {
    static const auto pattern = [](const char* word) {
        return QRegularExpression(QString(R"((?<![\w:@.])%1\b)").arg(word), QRegularExpression::CaseInsensitiveOption);
    };
    static const QRegularExpression patterns[] = {pattern(R"(ORDER\s+BY)"), pattern(R"(GROUP\s+BY)"), pattern("WHERE"),
                                                  pattern("OR")};
    return patterns[static_cast<int>(keyword)].match(outerText(sql));
}

/// Removes a clause and all that follows from `sql`, and returns it without its keyword.
QString takeClause(QString& sql, Keyword keyword) {
    const auto found = findKeyword(sql, keyword);
    if (!found.hasMatch())
        return {};
    const QString clause = sql.mid(found.capturedEnd()).trimmed();
    sql.truncate(found.capturedStart());
    return clause;
}

QString bareCondition(QString condition) {
    static const QRegularExpression joiner(R"(^\s*(WHERE|AND)\b|\b(AND|OR)\s*$)",
                                           QRegularExpression::CaseInsensitiveOption);
    return condition.remove(joiner).trimmed();
}

} // namespace

SelectText::SelectText(const QString& sql) : head(sql) {
    order = takeClause(head, Keyword::OrderBy);
    if (const QString groups = takeClause(head, Keyword::GroupBy); !groups.isEmpty())
        grouping = "GROUP BY " + groups;
    where = takeClause(head, Keyword::Where);
    head = head.trimmed();
}

void SelectText::addCondition(const QString& condition) {
    QString rest = condition;
    const QString ownOrder = takeClause(rest, Keyword::OrderBy);
    if (order.isEmpty())
        order = ownOrder;
    where = allOf({where, rest});
}

QString SelectText::text() const {
    QStringList lines{head};
    if (!where.isEmpty())
        lines << "WHERE " + where;
    if (!grouping.isEmpty())
        lines << grouping;
    if (!order.isEmpty())
        lines << "ORDER BY " + order;
    return lines.join(" \n");
}

QString allOf(const QStringList& conditions) {
    QStringList parts;
    for (const QString& condition : conditions)
        if (const QString part = bareCondition(condition); !part.isEmpty())
            parts << (findKeyword(part, Keyword::Or).hasMatch() ? "(" + part + ")" : part);
    return parts.join(" AND ");
}

} // namespace kavrel
