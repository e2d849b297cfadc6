#pragma once

#include "platform/sql/syntax/lexer.h"

#include <initializer_list>
#include <string_view>

namespace kavrel::sql {

/// The parser's place in the tokens, with the small steps that every rule of the grammar takes.
class TokenStream {
public:
    using Key = std::string_view;
    using Keys = std::initializer_list<Key>;

    /// Reads the text from `start` to the offset `end`, -1 for all of it, as the lexer does.
    explicit TokenStream(const QString& text, const ast::Position& start = {}, int end = -1);

    const Token& peek(int ahead = 0) const;
    const Token& take();
    ast::Position position() const { return peek().position; }
    bool atEnd() const { return at(TokenKind::End); }

    bool at(TokenKind kind, int ahead = 0) const { return peek(ahead).kind == kind; }
    bool at(Key key, int ahead = 0) const { return peek(ahead).key == key; }
    bool atAny(Keys keys, int ahead = 0) const;
    bool atString(int ahead = 0) const { return at(TokenKind::String, ahead) || at(TokenKind::UnicodeString, ahead); }
    /// At a name that is quoted or no reserved word.
    bool atName(int ahead = 0) const;
    /// At an opening bracket that holds a query and nothing else.
    bool atBracketedQuery() const;

    bool accept(Key key);
    bool accept(Key first, Key second);
    bool acceptAny(Keys keys);
    void expect(Key key);
    void expect(Key first, Key second);

    QString name();
    /// A name where no keyword can stand, so that reserved words are names too.
    QString anyName();
    /// A word, in capitals.
    QString word();
    QString variable();
    qint64 integer();
    ast::ObjectName objectName();
    /// Names in brackets.
    QStringList nameList();
    /// Passes over a bracket and its content, for options that mean nothing here.
    void skipBrackets();

    /// Reads items for as long as commas follow.
    template <class Read>
    auto list(Read read) {
        std::vector<decltype(read())> items;
        do
            items.push_back(read());
        while (accept(","));
        return items;
    }

    /// The source from `start` to the end of the last token taken.
    QString sourceFrom(const ast::Position& start) const { return m_text.mid(start.offset, lengthFrom(start)); }
    int lengthFrom(const ast::Position& start) const;

    [[noreturn]] void fail() const;
    [[noreturn]] void unsupported(const QString& what) const;

    /// Counts one level of nesting while it lives, so that no input can exhaust the stack.
    class Nesting {
    public:
        explicit Nesting(TokenStream& tokens);
        ~Nesting() { --m_tokens.m_depth; }

    private:
        TokenStream& m_tokens;
    };

    [[noreturn]] void failTooDeep() const;

    /// Between the statements of a batch: lets go of the tokens taken, so that those of one statement at most are
    /// held at once. Inside a statement it does nothing.
    void forgetTaken();

private:
    /// The token at `index`, read when first asked for; past the end, the End token.
    const Token& token(int index) const;
    int closingOf(int opening) const;

    QString m_text;
    int m_count = 0; ///< of the text's tokens, the End token included
    /// For each opening bracket in order, its index and that of its partner (the End token's if it has none).
    std::vector<std::pair<int, int>> m_brackets;
    mutable Lexer m_lexer;
    /// The tokens read and not yet let go of. Reading one may move the others, so that a token's reference lasts
    /// until the next is read.
    mutable std::vector<Token> m_window;
    int m_first = 0; ///< the index of the window's first token
    int m_next = 0;
    int m_depth = 0;
};

} // namespace kavrel::sql
