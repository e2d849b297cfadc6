#pragma once

#include "platform/sql/syntax/ast.h"

#include <memory>
#include <string>

namespace kavrel::sql {

enum class TokenKind {
    Word,
    QuotedName,
    Variable,
    Parameter,
    Integer,
    Decimal,
    Float,
    String,
    UnicodeString,
    Binary,
    Symbol,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;    ///< without quotes, brackets or prefix
    std::string key; ///< what the grammar matches: a word in capitals, or a symbol; otherwise empty
    ast::Position position;
    int end = 0; ///< the offset behind it
};

/// Reads the tokens of a text one after another; after the last it gives the End token again and again. It may
/// read a part of the text only, from `start` to the offset `end` (-1: to the end of the text), and then counts
/// lines, columns and offsets as in the whole text.
class Lexer {
public:
    explicit Lexer(const QString& text, const ast::Position& start = {}, int end = -1);
    ~Lexer();

    Token next();

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};

/// The tokens of a text, without blanks and comments; the last is of kind End.
std::vector<Token> tokenize(const QString& text);

} // namespace kavrel::sql
