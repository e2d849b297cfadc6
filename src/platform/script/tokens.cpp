#include "platform/script/tokens.h"

#include "platform/sql/error.h"

#include <QRegularExpression>
#include <QSet>

namespace kavrel::script {
namespace {

constexpr size_t MostTokens = 50'000;

/// 'It''s'#13#10'here'
QString textOf(const QString& written) {
    static const QRegularExpression piece(R"('((?:[^']|'')*+)'|#(\d+))");
    QString text;
    for (const auto& match : piece.globalMatch(written))
        text += match.hasCaptured(1) ? match.captured(1).replace("''", "'") : QChar(match.capturedView(2).toUShort());
    return text;
}

Token tokenOf(const QRegularExpressionMatch& match) {
    const QString written = match.captured();
    const qsizetype offset = match.capturedStart();
    if (match.hasCaptured(u"word"))
        return {Token::Word, written.toUpper().remove('"').remove('<').remove('>'), {}, offset};
    if (match.hasCaptured(u"text"))
        return {Token::Literal, written, textOf(written), offset};
    if (match.hasCaptured(u"number")) {
        bool whole = false;
        const qint64 integer = written.toLongLong(&whole);
        return {Token::Literal, written, whole ? Value(integer) : Value(written.toDouble()), offset};
    }
    return {Token::Sign, written, {}, offset};
}

} // namespace

Tokens::Tokens(const QString& source) : source(source) {
    static const QRegularExpression token(R"((?<skip>\s+|//[^\n]*|\{[^}]*\}|\(\*[\s\S]*?\*\)))"
                                          R"(|(?<number>[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?))"
                                          R"(|(?<word><\w+\."[^"]+">|\w+(?:\.(?:\w+|"[^"]+"))*))"
                                          R"(|(?<text>(?:'(?:[^']|'')*+'|#\d+)+))"
                                          R"(|:=|<>|<=|>=|\.\.|\S)",
                                          QRegularExpression::UseUnicodePropertiesOption);
    for (const auto& match : token.globalMatch(source)) {
        if (!match.hasCaptured(u"skip"))
            tokens.push_back(tokenOf(match));
        if (tokens.size() > MostTokens)
            throw Error("Betik çok uzun.");
    }
    tokens.push_back({Token::End, {}, {}, source.size()});
}

bool Tokens::atName() const {
    static const QSet<QString> keywords = {"AND",   "BEGIN", "CASE",  "CONST",     "DIV",    "DO",   "DOWNTO",
                                           "ELSE",  "END",   "FOR",   "FUNCTION",  "IF",     "IN",   "MOD",
                                           "NOT",   "OF",    "OR",    "PROCEDURE", "REPEAT", "THEN", "TO",
                                           "UNTIL", "VAR",   "WHILE", "XOR"};
    return peek().kind == Token::Word && !keywords.contains(peek().text);
}

const Token& Tokens::next() {
    const Token& taken = peek();
    ++position;
    return taken;
}

bool Tokens::take(const char* text) {
    const bool found = at(text);
    position += found;
    return found;
}

void Tokens::expect(const char* text) {
    if (!take(text))
        fail(QString("'%1' bekleniyor").arg(QString(text).toLower()));
}

QString Tokens::name() {
    if (!atName())
        fail("Bir ad bekleniyor");
    return next().text;
}

void Tokens::fail(const QString& message) const {
    const QStringView before = QStringView(source).left(peek().offset);
    throw Error(
        QString("%1 at %2:%3").arg(message).arg(before.count('\n') + 1).arg(before.size() - before.lastIndexOf('\n')));
}

} // namespace kavrel::script
