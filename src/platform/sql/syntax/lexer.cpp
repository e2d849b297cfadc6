#include "platform/sql/syntax/lexer.h"

#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

constexpr qsizetype longestName = 128;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool startsWord(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }

bool continuesWord(QChar c) { return startsWord(c) || isDigit(c) || c == u'$' || c == u'@' || c.isMark(); }

/// `foldName(word)` in UTF-8, made without a detour where the word is ASCII, as nearly every word is.
std::string keyOf(const QString& word) {
    std::string key(word.size(), '\0');
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80)
            return foldName(word).toStdString();
        key[i] = char(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
    }
    return key;
}

} // namespace

class Lexer::Reader {
public:
    Reader(const QString& text, const ast::Position& start, int end)
        : m_text(text), m_end(end < 0 ? int(text.size()) : end), m_offset(start.offset), m_line(start.line),
          m_lineStart(start.offset - start.column + 1) {}

    Token next() {
        skipBlanksAndComments();
        Token token;
        token.position = here();
        if (!atEnd())
            read(token);
        token.end = m_offset;
        const bool isName =
            token.kind == TokenKind::Word || token.kind == TokenKind::QuotedName || token.kind == TokenKind::Variable;
        if (isName && token.text.size() > longestName)
            failAt(token.position, mistake::nameTooLong,
                   QString("The identifier that starts with '%1' is too long. Maximum length is %2.")
                       .arg(token.text.left(longestName))
                       .arg(longestName));
        return token;
    }

private:
    bool atEnd() const { return m_offset >= m_end; }
    QChar peek(int ahead = 0) const { return m_offset + ahead < m_end ? m_text[m_offset + ahead] : QChar(); }
    bool at(char first, char second) const { return peek() == QLatin1Char(first) && peek(1) == QLatin1Char(second); }
    ast::Position here() const { return {m_offset, m_line, m_offset - m_lineStart + 1}; }

    QChar take() {
        const QChar c = m_text[m_offset++];
        if (c == u'\n' || (c == u'\r' && peek() != u'\n')) {
            ++m_line;
            m_lineStart = m_offset;
        }
        return c;
    }

    QString takeWhile(bool (*belongs)(QChar)) {
        const int start = m_offset;
        while (belongs(peek()))
            ++m_offset;
        return m_text.mid(start, m_offset - start);
    }

    void skipBlanksAndComments() {
        while (!atEnd()) {
            if (peek().isNull())
                failAt(here(), mistake::syntax, "The batch holds the character 0, which T-SQL does not take.");
            if (peek().isSpace() || peek() < u' ' || peek() == QChar::ByteOrderMark) {
                take();
            } else if (at('-', '-')) {
                while (!atEnd() && peek() != u'\n' && peek() != u'\r')
                    take();
            } else if (at('/', '*')) {
                skipBlockComment();
            } else {
                return;
            }
        }
    }

    void skipBlockComment() {
        const ast::Position start = here();
        int depth = 0;
        do {
            if (atEnd())
                failAt(start, mistake::unclosedComment, "Missing end comment mark '*/'.");
            if (at('/', '*') || at('*', '/')) {
                depth += peek() == u'/' ? 1 : -1;
                take();
            }
            take();
        } while (depth > 0);
    }

    void read(Token& token) {
        const QChar c = peek();
        if (c == u'\'') {
            readQuoted(token, TokenKind::String, u'\'');
        } else if (at('N', '\'') || at('n', '\'')) {
            take();
            readQuoted(token, TokenKind::UnicodeString, u'\'');
        } else if (c == u'[' || c == u'"') {
            readQuoted(token, TokenKind::QuotedName, c == u'[' ? u']' : u'"');
        } else if (at('0', 'x') || at('0', 'X')) {
            m_offset += 2;
            token.kind = TokenKind::Binary;
            token.text = takeWhile(isHexDigit);
        } else if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) {
            readNumber(token);
        } else if (startsWord(c)) {
            token.kind = TokenKind::Word;
            token.text = takeWhile(continuesWord);
            token.key = keyOf(token.text);
        } else if (c == u'@') {
            token.kind = TokenKind::Variable;
            token.text = takeWhile(continuesWord);
        } else if (c == u'?' || (c == u':' && (startsWord(peek(1)) || isDigit(peek(1)) || peek(1) == u'@'))) {
            token.kind = TokenKind::Parameter;
            if (take() == u':')
                token.text = takeWhile(continuesWord);
        } else {
            readSymbol(token);
        }
    }

    // Taken from the text in one piece, so that a long literal costs no more than its length.
    void readQuoted(Token& token, TokenKind kind, QChar closing) {
        token.kind = kind;
        take();
        const int start = m_offset;
        bool hasDoubles = false;
        const auto content = [&](int end) {
            QString text = m_text.mid(start, end - start);
            return hasDoubles ? text.replace(QString(2, closing), QString(closing)) : text;
        };
        while (true) {
            if (atEnd())
                failAt(token.position, mistake::unclosedQuote,
                       QString("Unclosed quotation mark after the character string '%1'.")
                           .arg(content(m_offset).left(40)));
            if (peek().isNull())
                failAt(here(), mistake::syntax,
                       kind == TokenKind::QuotedName ? QString("A name cannot hold the character 0.")
                                                     : QString("A text cannot hold the character 0."));
            if (take() == closing) {
                if (peek() != closing)
                    break;
                take();
                hasDoubles = true;
            }
        }
        token.text = content(m_offset - 1);
    }

    // A number ends at its last digit, so "1AND" is two tokens.
    void readNumber(Token& token) {
        const int start = m_offset;
        token.kind = TokenKind::Integer;
        takeWhile(isDigit);
        if (peek() == u'.') {
            token.kind = TokenKind::Decimal;
            take();
            takeWhile(isDigit);
        }
        const int sign = peek(1) == u'+' || peek(1) == u'-' ? 1 : 0;
        if ((peek() == u'e' || peek() == u'E') && isDigit(peek(1 + sign))) {
            token.kind = TokenKind::Float;
            m_offset += 1 + sign;
            takeWhile(isDigit);
        }
        token.text = m_text.mid(start, m_offset - start);
    }

    void readSymbol(Token& token) {
        const QChar c = take();
        token.kind = TokenKind::Symbol;
        token.text = c;
        if (QStringView(u"<>!").contains(c))
            readRestOfComparison(token);
        else if (QStringView(u"+-*/%&|^").contains(c) && peek() == u'=')
            token.text += take();
        token.key = token.text.toStdString();
    }

    // Blanks may stand inside a comparison: "> =".
    void readRestOfComparison(Token& token) {
        int ahead = 0;
        while (peek(ahead) == u' ')
            ++ahead;
        const QString both = token.text + peek(ahead);
        for (const char* comparison : {"<=", ">=", "<>", "!=", "!<", "!>"}) {
            if (both == QLatin1String(comparison)) {
                token.text = both;
                m_offset += ahead + 1;
            }
        }
    }

    const QString& m_text;
    int m_end;
    int m_offset;
    int m_line;
    int m_lineStart;
};

Lexer::Lexer(const QString& text, const ast::Position& start, int end)
    : m_reader(std::make_unique<Reader>(text, start, end)) {}

Lexer::~Lexer() = default;

Token Lexer::next() { return m_reader->next(); }

std::vector<Token> tokenize(const QString& text) {
    std::vector<Token> tokens;
    tokens.reserve(text.size() / 6 + 2);
    Lexer lexer(text);
    do
        tokens.push_back(lexer.next());
    while (tokens.back().kind != TokenKind::End);
    return tokens;
}

} // namespace kavrel::sql
