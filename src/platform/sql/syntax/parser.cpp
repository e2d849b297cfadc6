#include "platform/sql/syntax/parser.h"

#include "platform/sql/error.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/grammar.h"

namespace kavrel::sql {
namespace {

template <class Rule>
auto parseWhole(const QString& text, Rule rule) {
    Grammar grammar(text);
    auto result = rule(grammar);
    if (!grammar.atEnd())
        grammar.fail();
    return result;
}

SqlError::Kind kindOf(int number) {
    switch (number) {
    case mistake::unsupported:
        return SqlError::Kind::Unsupported;
    case mistake::unknownColumn:
    case mistake::unknownObject:
    case mistake::unboundName:
    case mistake::unknownUserFunction:
        return SqlError::Kind::UnknownObject;
    case mistake::typeClash:
        return SqlError::Kind::Conversion;
    default:
        return SqlError::Kind::Syntax;
    }
}

} // namespace

ast::Batch parseBatch(const QString& text) { return Grammar(text).batch(); }

ast::ExprPtr parseExpression(const QString& text) {
    return parseWhole(text, [](Grammar& grammar) { return grammar.expression(); });
}

Type parseType(const QString& text) {
    return parseWhole(text, [](Grammar& grammar) { return grammar.type(); });
}

std::vector<ast::VariableDefinition> parseParameterList(const QString& text) {
    return parseWhole(text, [](Grammar& grammar) { return grammar.routineParameters(); });
}

std::optional<ast::ObjectName> parseObjectName(const QString& text) {
    // Unlike in a statement, a part needs no brackets here to hold blanks or to be a reserved word.
    QStringList parts{QString()};
    QChar closing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (closing.isNull() && c == u'.')
            parts.append(QString());
        else if (closing.isNull() && parts.last().isEmpty() && (c == u'[' || c == u'"'))
            closing = c == u'[' ? u']' : u'"';
        else if (c != closing)
            parts.last() += c;
        else if (i + 1 < text.size() && text[i + 1] == closing)
            parts.last() += text[++i];
        else
            closing = QChar();
    }
    const qsizetype count = parts.size();
    if (!closing.isNull() || count > 3 || parts.last().trimmed().isEmpty())
        return {};
    return ast::ObjectName{parts.value(count - 3), parts.value(count - 2), parts.last().trimmed(), {}};
}

QStringList splitBatches(const QString& script) {
    QStringList batches;
    QString batch;
    const auto endBatch = [&] {
        if (!batch.trimmed().isEmpty())
            batches << batch;
        batch.clear();
    };
    for (const QStringView line : QStringView(script).split(u'\n')) {
        if (line.trimmed().compare(u"GO", Qt::CaseInsensitive) == 0)
            endBatch();
        else
            batch.append(line).append(u'\n');
    }
    endBatch();
    return batches;
}

void failAt(const ast::Position& position, int number, const QString& message) {
    throw SqlError(kindOf(number), number,
                   message + QString(" (line %1, column %2)").arg(position.line).arg(position.column));
}

} // namespace kavrel::sql
