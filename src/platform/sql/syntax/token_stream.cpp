#include "platform/sql/syntax/token_stream.h"

#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <algorithm>
#include <unordered_set>

namespace kavrel::sql {
namespace {

constexpr int deepestNesting = 160;

// Those of T-SQL's reserved words that the grammar needs to tell from a name.
bool isReserved(std::string_view key) {
    static const std::unordered_set<std::string_view> words{
        "ALL",     "ALTER",     "AND",      "ANY",      "AS",         "ASC",         "BACKUP",  "BEGIN",
        "BETWEEN", "BREAK",     "BY",       "CASE",     "CHECKPOINT", "CLOSE",       "COLLATE", "COMMIT",
        "COMPUTE", "CONTINUE",  "CREATE",   "CROSS",    "DBCC",       "DEALLOCATE",  "DECLARE", "DEFAULT",
        "DELETE",  "DENY",      "DESC",     "DISTINCT", "DROP",       "ELSE",        "END",     "ESCAPE",
        "EXCEPT",  "EXEC",      "EXECUTE",  "EXISTS",   "FETCH",      "FOR",         "FROM",    "FULL",
        "GOTO",    "GRANT",     "GROUP",    "HAVING",   "HOLDLOCK",   "IF",          "IN",      "INNER",
        "INSERT",  "INTERSECT", "INTO",     "IS",       "JOIN",       "KILL",        "LEFT",    "LIKE",
        "MERGE",   "NOT",       "NULL",     "ON",       "OPEN",       "OPTION",      "OR",      "ORDER",
        "OUTER",   "OVER",      "PIVOT",    "PRINT",    "RAISERROR",  "RECONFIGURE", "RESTORE", "RETURN",
        "REVOKE",  "RIGHT",     "ROLLBACK", "SAVE",     "SELECT",     "SET",         "SOME",    "TABLE",
        "THEN",    "TOP",       "TRUNCATE", "UNION",    "UNPIVOT",    "UPDATE",      "USE",     "VALUES",
        "WAITFOR", "WHEN",      "WHERE",    "WHILE",    "WITH"};
    return words.contains(key);
}

} // namespace

// The text is read through once here, so that a mistake that the lexer finds anywhere is told before any of the
// grammar's, and then again as the grammar asks for tokens, so that the tokens of the whole text are never held at
// once. The tokens of a part, which is one statement, are kept as they are read the first time.
TokenStream::TokenStream(const QString& text, const ast::Position& start, int end)
    : m_text(text), m_lexer(m_text, start, end) {
    const bool keepsTokens = end >= 0;
    std::optional<Lexer> checker;
    Lexer& check = keepsTokens ? m_lexer : checker.emplace(m_text, start, end);
    std::vector<size_t> open;
    for (Token next = check.next();; next = check.next(), ++m_count) {
        const bool isEnd = next.kind == TokenKind::End;
        if (next.key == "(") {
            open.push_back(m_brackets.size());
            m_brackets.emplace_back(m_count, -1);
        } else if (next.key == ")" && !open.empty()) {
            m_brackets[open.back()].second = m_count;
            open.pop_back();
        }
        if (keepsTokens)
            m_window.push_back(std::move(next));
        if (isEnd)
            break;
    }
    for (auto& [opening, partner] : m_brackets)
        if (partner < 0)
            partner = m_count;
    ++m_count;
}

const Token& TokenStream::token(int index) const {
    index = std::min(index, m_count - 1);
    while (m_first + int(m_window.size()) <= index)
        m_window.push_back(m_lexer.next());
    return m_window[index - m_first];
}

int TokenStream::closingOf(int opening) const {
    const auto found = std::lower_bound(m_brackets.begin(), m_brackets.end(), std::pair(opening, -1));
    return found != m_brackets.end() && found->first == opening ? found->second : m_count - 1;
}

void TokenStream::forgetTaken() {
    if (m_depth > 0)
        return;
    const int taken = std::clamp(m_next - 1 - m_first, 0, int(m_window.size()));
    m_window.erase(m_window.begin(), m_window.begin() + taken);
    m_first += taken;
}

const Token& TokenStream::peek(int ahead) const { return token(m_next + ahead); }

const Token& TokenStream::take() {
    if (atEnd())
        fail();
    return token(m_next++);
}

bool TokenStream::atAny(Keys keys, int ahead) const {
    return std::find(keys.begin(), keys.end(), peek(ahead).key) != keys.end();
}

bool TokenStream::atName(int ahead) const {
    const Token& token = peek(ahead);
    return token.kind == TokenKind::QuotedName || (token.kind == TokenKind::Word && !isReserved(token.key));
}

bool TokenStream::atBracketedQuery() const {
    if (!at("("))
        return false;
    int ahead = 1;
    for (; at("(", ahead); ++ahead) {
        const int behindPartner = closingOf(m_next + ahead) + 1 - m_next;
        if (!atAny({"UNION", "EXCEPT", "INTERSECT", "ORDER", ")"}, behindPartner))
            return false;
    }
    return atAny({"SELECT", "WITH", "VALUES"}, ahead);
}

bool TokenStream::accept(Key key) { return at(key) && (++m_next, true); }

bool TokenStream::accept(Key first, Key second) { return at(first) && at(second, 1) && (m_next += 2, true); }

bool TokenStream::acceptAny(Keys keys) { return atAny(keys) && (++m_next, true); }

void TokenStream::expect(Key key) {
    if (!accept(key))
        fail();
}

void TokenStream::expect(Key first, Key second) {
    expect(first);
    expect(second);
}

QString TokenStream::name() {
    if (!atName())
        fail();
    return anyName();
}

QString TokenStream::anyName() {
    if ((!at(TokenKind::Word) && !at(TokenKind::QuotedName)) || peek().text.isEmpty())
        fail();
    return take().text;
}

QString TokenStream::word() {
    if (!at(TokenKind::Word))
        fail();
    return foldName(take().text);
}

QString TokenStream::variable() {
    if (!at(TokenKind::Variable))
        fail();
    return take().text;
}

qint64 TokenStream::integer() {
    const bool negative = accept("-");
    bool fits = false;
    const qint64 value = peek().text.toLongLong(&fits);
    if (!at(TokenKind::Integer) || !fits)
        fail();
    take();
    return negative ? -value : value;
}

ast::ObjectName TokenStream::objectName() {
    ast::ObjectName object{.position = position()};
    if (at(TokenKind::Variable)) {
        object.name = variable();
        return object;
    }
    object.name = name();
    while (accept(".")) {
        if (!object.database.isEmpty())
            unsupported("A name on another server");
        object.database = object.schema;
        object.schema = object.name;
        object.name = at(".") ? QString() : anyName();
    }
    return object;
}

QStringList TokenStream::nameList() {
    QStringList names;
    expect("(");
    do {
        QString last = anyName();
        while (accept("."))
            last = anyName();
        names << last;
    } while (accept(","));
    expect(")");
    return names;
}

void TokenStream::skipBrackets() {
    if (!at("("))
        fail();
    m_next = closingOf(m_next);
    expect(")");
}

int TokenStream::lengthFrom(const ast::Position& start) const {
    return m_next == 0 ? 0 : std::max(0, token(m_next - 1).end - start.offset);
}

void TokenStream::fail() const {
    const Token& near = atEnd() && m_next > 0 ? token(m_next - 1) : peek();
    failAt(near.position, mistake::syntax, QString("Incorrect syntax near '%1'.").arg(near.text.left(60)));
}

void TokenStream::unsupported(const QString& what) const {
    failAt(position(), mistake::unsupported, what + " is not supported.");
}

void TokenStream::failTooDeep() const {
    failAt(position(), mistake::nestedTooDeeply, "Some part of your SQL statement is nested too deeply.");
}

TokenStream::Nesting::Nesting(TokenStream& tokens) : m_tokens(tokens) {
    if (tokens.m_depth >= deepestNesting)
        tokens.failTooDeep();
    ++tokens.m_depth;
}

} // namespace kavrel::sql
