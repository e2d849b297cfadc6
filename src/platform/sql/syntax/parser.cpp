#include "platform/sql/syntax/parser.h"

#include "platform/sql/error.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/grammar.h"

#include <QStringDecoder>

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

QStringList readBatch(const QString& text, const std::function<void(ast::StatementPtr, const StatementStart&)>& read,
                      ast::NamesInUse* names) {
    bool isFirst = true;
    Grammar grammar(text);
    grammar.namesInUse = names;
    return grammar.eachStatement([&](ast::StatementPtr statement, int markersBefore) {
        const StatementStart start{statement->position, markersBefore, std::exchange(isFirst, false)};
        read(std::move(statement), start);
    });
}

ast::StatementPtr readStatement(const QString& text, const StatementStart& start, int end) {
    return Grammar(text, start.position, end).statementOfBatch(start.isFirst, start.markersBefore);
}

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

namespace {

template <class View>
std::vector<std::pair<qsizetype, qsizetype>> batchesIn(View script) {
    std::vector<std::pair<qsizetype, qsizetype>> batches;
    qsizetype batchStart = 0;
    const auto endBatch = [&](qsizetype end) {
        if (!script.sliced(batchStart, end - batchStart).trimmed().isEmpty())
            batches.emplace_back(batchStart, end);
    };
    for (qsizetype lineStart = 0; lineStart < script.size();) {
        const qsizetype feed = script.indexOf('\n', lineStart);
        const qsizetype lineEnd = feed < 0 ? script.size() : feed + 1;
        const View line = script.sliced(lineStart, lineEnd - lineStart).trimmed();
        if (line.size() == 2 && (line[0] == 'G' || line[0] == 'g') && (line[1] == 'O' || line[1] == 'o')) {
            endBatch(lineStart);
            batchStart = lineEnd;
        }
        lineStart = lineEnd;
    }
    endBatch(script.size());
    return batches;
}

} // namespace

std::vector<std::pair<qsizetype, qsizetype>> batchesOf(QStringView script) { return batchesIn(script); }

std::vector<std::pair<qsizetype, qsizetype>> batchesOf(QByteArrayView script) { return batchesIn(script); }

QStringList splitBatches(const QString& script) {
    QStringList batches;
    for (const auto& [start, end] : batchesOf(script)) {
        batches << script.mid(start, end - start);
        if (!batches.last().endsWith(u'\n'))
            batches.last() += u'\n';
    }
    return batches;
}

QString batchOf(QByteArrayView script, const std::pair<qsizetype, qsizetype>& place) {
    const QByteArrayView bytes = script.sliced(place.first, place.second - place.first);
    // Made in one piece: a long batch is most of what a script costs.
    QString batch(bytes.size() + 1, Qt::Uninitialized);
    QChar* end = QStringDecoder(QStringDecoder::Utf8).appendToBuffer(batch.data(), bytes);
    if (end == batch.data() || end[-1] != u'\n')
        *end++ = u'\n';
    batch.truncate(end - batch.data());
    return batch;
}

void checkScript(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    int line = 1, column = 1, offset = 0; // the column and offset count UTF-16 units, as the lexer's do
    for (qsizetype at = 0; at < size;) {
        const unsigned char lead = data[at];
        const int following = lead < 0x80                    ? 0
                              : lead >= 0xC2 && lead <= 0xDF ? 1
                              : (lead & 0xF0) == 0xE0        ? 2
                              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                             : -1;
        char32_t code = following > 0 ? lead & (0x3F >> following) : lead;
        bool valid = following >= 0 && at + following < size;
        for (int next = 1; valid && next <= following; ++next) {
            valid = (data[at + next] & 0xC0) == 0x80;
            code = (code << 6) | (data[at + next] & 0x3F);
        }
        // None written longer than it needs, and no half of a surrogate pair.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        valid = valid && code >= least[std::max(following, 0)] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid)
            failAt({offset, line, column}, mistake::syntax,
                   QString("The byte 0x%1 at offset %2 of the script is not UTF-8.")
                       .arg(QString::number(lead, 16).toUpper().rightJustified(2, u'0'))
                       .arg(at));
        const int units = following == 3 ? 2 : 1;
        offset += units;
        column = lead == '\n' ? 1 : column + units;
        line += lead == '\n';
        at += following + 1;
    }
}

QString decodeScript(const QByteArray& bytes) {
    checkScript(bytes);
    return QString::fromUtf8(bytes);
}

void failAt(const ast::Position& position, int number, const QString& message) {
    throw SqlError(kindOf(number), number,
                   message + QString(" (line %1, column %2)").arg(position.line).arg(position.column));
}

void forEachStatement(const ast::Statements& statements, const std::function<void(const ast::Statement&)>& visit) {
    for (const ast::StatementPtr& statement : statements) {
        if (!statement)
            continue;
        visit(*statement);
        if (const auto* block = statement->as<ast::Block>()) {
            forEachStatement(block->body, visit);
        } else if (const auto* branch = statement->as<ast::If>()) {
            forEachStatement({branch->then, branch->otherwise}, visit);
        } else if (const auto* loop = statement->as<ast::While>()) {
            forEachStatement({loop->body}, visit);
        } else if (const auto* attempt = statement->as<ast::TryCatch>()) {
            forEachStatement(attempt->body, visit);
            forEachStatement(attempt->handler, visit);
        }
    }
}

} // namespace kavrel::sql
