#pragma once

#include "platform/sql/value.h"

namespace kavrel::script {

struct Token {
    enum Kind { End, Word, Literal, Sign } kind = End;
    QString text; ///< a word in capitals, with its dots
    Value value;
    qsizetype offset = 0;
};

/// The tokens of a script, taken one by one.
class Tokens {
public:
    explicit Tokens(const QString& source);

    const Token& peek(size_t ahead = 0) const { return tokens[std::min(position + ahead, tokens.size() - 1)]; }
    bool at(const char* text) const { return peek().kind != Token::Literal && peek().text == QLatin1String(text); }
    bool atName() const; ///< a word that is no keyword
    const Token& next();
    bool take(const char* text);
    void expect(const char* text);
    QString name();

    /// Raises with the line and column of the next token.
    [[noreturn]] void fail(const QString& message) const;

private:
    QString source;
    std::vector<Token> tokens;
    size_t position = 0;
};

} // namespace kavrel::script
