#include "forms/search/select_text.h"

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

QRegularExpressionMatch findKeyword(const QString& sql, const QString& keyword) {
    return QRegularExpression("(?<![\\w:@.])" + keyword + "\\b", QRegularExpression::CaseInsensitiveOption)
        .match(outerText(sql));
}

/// Removes a clause and all that follows from `sql`, and returns it without its keyword.
QString takeClause(QString& sql, const QString& keyword) {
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
    order = takeClause(head, "ORDER\\s+BY");
    if (const QString groups = takeClause(head, "GROUP\\s+BY"); !groups.isEmpty())
        grouping = "GROUP BY " + groups;
    where = takeClause(head, "WHERE");
    head = head.trimmed();
}

void SelectText::addCondition(const QString& condition) {
    QString rest = condition;
    const QString ownOrder = takeClause(rest, "ORDER\\s+BY");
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
            parts << (findKeyword(part, "OR").hasMatch() ? "(" + part + ")" : part);
    return parts.join(" AND ");
}

} // namespace kavrel
