#include "platform/data/sql_text.h"

#include "platform/data/query.h"

#include <QRegularExpression>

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

} // namespace

qsizetype findKeyword(const QString& text, QStringView keyword, qsizetype from) {
    static const QRegularExpression token(R"('[^']*'|"[^"]*"|\[[^\]]*\]|--[^\r\n]*|/\*[\s\S]*?\*/|[\w@#:.]+|[()])");
    int depth = 0;
    for (const auto& match : token.globalMatch(text, from)) {
        const QStringView word = match.capturedView();
        depth += (word == u"(") - (word == u")");
        if (depth == 0 && word.compare(keyword, Qt::CaseInsensitive) == 0)
            return match.capturedStart();
    }
    return -1;
}

QString withoutRows(const QString& text) {
    static const QRegularExpression opening(R"(^\s*SELECT\s+(DISTINCT\s+)?(TOP\s*(\d+|\(\s*\d+\s*\))\s*)?+(?!TOP\b))",
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = opening.match(text);
    return match.hasMatch() ? "SELECT " + match.captured(1) + "TOP 0 " + text.mid(match.capturedEnd()) : text;
}

QString firstTableAlias(const QString& text) {
    const auto match = firstTable(text);
    return match.hasCaptured(2) ? match.captured(2) : match.captured(1).section('.', -1);
}

QString GetTableNameFromSQL(const QString& text) { return firstTable(text).captured(1).remove('[').remove(']'); }

} // namespace kavrel
