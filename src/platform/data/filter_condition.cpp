#include "platform/data/filter_condition.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

using Test = std::function<bool()>;
using Operand = std::function<Value()>;

bool isLike(const QString& text, const QString& pattern) {
    QString wildcards = QRegularExpression::escape(upperTurkish(pattern));
    wildcards.replace("\\%", ".*").replace("\\*", ".*").replace('_', '.');
    return QRegularExpression(QRegularExpression::anchoredPattern(wildcards)).match(upperTurkish(text)).hasMatch();
}

class FilterParser {
public:
    FilterParser(DataSet& data, const QString& condition) : data(data), condition(condition) {
        static const QRegularExpression token(R"('(?:[^']|'')*'|\[[^\]]*\]|-?\d+(?:\.\d+)?\b|\w+|<>|<=|>=|!=|\S)",
                                              QRegularExpression::UseUnicodePropertiesOption);
        for (const auto& match : token.globalMatch(condition))
            tokens << match.captured();
    }

    Test whole() {
        Test test = disjunction();
        if (!tokens.isEmpty())
            refuse();
        return test;
    }

private:
    Test disjunction() {
        Test test = conjunction();
        while (take("OR"))
            test = [left = test, right = conjunction()] { return left() || right(); };
        return test;
    }

    Test conjunction() {
        Test test = factor();
        while (take("AND"))
            test = [left = test, right = factor()] { return left() && right(); };
        return test;
    }

    Test factor() {
        if (take("NOT"))
            return negated(factor(), true);
        if (!take("("))
            return predicate(operand());
        Test test = disjunction();
        expect(")");
        return test;
    }

    Test predicate(const Operand& left) {
        if (take("IS")) {
            const bool negative = take("NOT");
            expect("NULL");
            return negated([left] { return left().isNull(); }, negative);
        }
        const bool negative = take("NOT");
        if (take("LIKE"))
            return negated([left, right = operand()] { return isLike(left().toString(), right().toString()); },
                           negative);
        if (take("IN"))
            return negated(membership(left), negative);
        return negated(comparison(left), negative);
    }

    Test membership(const Operand& left) {
        std::vector<Operand> members;
        expect("(");
        do
            members.push_back(operand());
        while (take(","));
        expect(")");
        return [left, members] {
            return std::ranges::any_of(members,
                                       [&](const Operand& member) { return compareValues(left(), member()) == 0; });
        };
    }

    Test comparison(const Operand& left) {
        const QString sign = next().replace("!=", "<>");
        if (!QStringList{"=", "<>", "<", "<=", ">", ">="}.contains(sign))
            refuse();
        return [left, right = operand(), sign] {
            const int order = compareValues(left(), right());
            return sign.contains(order < 0 ? '<' : order > 0 ? '>' : '=');
        };
    }

    Operand operand() {
        const QString token = next();
        const auto constant = [](Value value) { return [value] { return value; }; };
        if (token.size() > 1 && token.startsWith('\''))
            return constant(token.mid(1).chopped(1).replace("''", "'"));
        if (bool isNumber = false; token.toDouble(&isNumber), isNumber)
            return constant(token.toDouble());
        if (sameName(token, "NULL"))
            return constant(Null);
        if (sameName(token, "TRUE") || sameName(token, "FALSE"))
            return constant(sameName(token, "TRUE"));
        const Field* field = &data[token.startsWith('[') ? token.mid(1).chopped(1) : token];
        return [field] { return field->value(); };
    }

    static Test negated(Test test, bool negative) {
        return negative ? [test] { return !test(); } : test;
    }

    bool take(const char* word) {
        const bool found = !tokens.isEmpty() && sameName(tokens.front(), word);
        if (found)
            tokens.removeFirst();
        return found;
    }

    void expect(const char* word) {
        if (!take(word))
            refuse();
    }

    QString next() {
        if (tokens.isEmpty())
            refuse();
        return tokens.takeFirst();
    }

    [[noreturn]] void refuse() const { throw Error(QString("Filtre anlaşılamadı: %1").arg(condition)); }

    DataSet& data;
    const QString& condition;
    QStringList tokens;
};

} // namespace

std::function<bool()> compileFilter(DataSet& data, const QString& condition) {
    return FilterParser(data, condition).whole();
}

} // namespace kavrel
