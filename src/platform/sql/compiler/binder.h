#pragma once

#include "platform/sql/compiler/conversions.h"
#include "platform/sql/compiler/scope.h"

#include <functional>

namespace kavrel::sql {

/// A compiled query. In PostgreSQL its named columns have their `quotedName`s, and its texts are Turkish.
struct BoundQuery {
    QString sql;
    std::vector<RelationColumn> columns;
    std::vector<int> key;
    Collation collation = Collation::Turkish; ///< what a COLLATE clause in its list asks of those who compare with it
};

/// Whether the rows of a query are read in order, which gives it an order when it names none.
enum class RowOrder { Irrelevant, Observed };

/// A compiled FROM clause.
struct BoundTables {
    QString sql;
    /// The same as a list of tables and conditions, as UPDATE and DELETE need it.
    QStringList factors;
    QStringList conditions;
    bool lateral = false;
};

/// The list of a SELECT or an OUTPUT clause.
struct Projection {
    Codes values;
    std::vector<RelationColumn> columns;

    QString sql() const;
};

/// Resolves the names of one statement and writes its PostgreSQL text.
class Binder {
public:
    explicit Binder(Environment& environment) : m_environment(environment) {}

    Environment& environment() { return m_environment; }
    const QStringList& tableLocks() const { return m_tableLocks; }
    bool joinsByHashing() const { return m_joinsByHashing; }
    void lockTable(const Relation& relation);
    /// The levels that a recursive common table expression may go down, 0 for any number, or `readersRecursion`.
    void limitRecursion(int most) { m_mostRecursion = most; }
    /// As many as the statement that reads the view allows, which puts its number in place of `readersLimit`.
    static constexpr int readersRecursion = -1;
    static constexpr QStringView readersLimit = u"/*MAXRECURSION*/";
    QString newAlias() { return m_environment.aliasPrefix() + QString::number(++m_aliases); }

    // bind_expressions.cpp
    Code value(const ast::Expr& expression, Scope& scope);
    QString condition(const ast::Expr& expression, Scope& scope);
    Code variable(const QString& name, const ast::Position& position);

    // bind_queries.cpp
    BoundQuery query(const ast::Query& query, const Scope* outer, RowOrder order);
    Projection projection(const std::vector<ast::SelectItem>& items, Scope& scope);
    /// The query with its columns converted to `types`.
    BoundQuery converted(BoundQuery query, const std::vector<Type>& types, const Conversion& conversion = {});
    /// The query with each column replaced by what `change` makes of it.
    BoundQuery mapped(BoundQuery query, const std::function<Code(const Code&, int)>& change);
    /// " LIMIT n" or its like for a TOP clause, or empty. `rows` is the query without it.
    QString limit(const ast::Top& top, const QString& rows, const Scope* outer);

    // bind_tables.cpp
    BoundTables tables(const ast::TableRef& table, Scope& scope);
    RelationPtr relation(const ast::ObjectName& name);
    /// Makes the tables of a WITH clause known until `forgetCommonTables`, and answers their definitions.
    QStringList commonTables(const std::vector<ast::CommonTable>& tables, const Scope* outer);
    void forgetCommonTables(size_t count) { m_commonTables.resize(m_commonTables.size() - count); }
    /// Reads `relation` wherever `table` stands from now on.
    void substitute(const ast::TableRef& table, RelationPtr relation) { m_substitute = {&table, std::move(relation)}; }
    /// A query as a table. With `names`, its columns are renamed.
    Relation asRelation(const QString& name, BoundQuery query, const QStringList& names, const ast::Position& position);

    /// A column of this name is the physical address of the row of the first table.
    static constexpr QStringView rowAddress = u"$ROW ADDRESS";

private:
    friend class SelectBinder;

    /// Counts one level of nesting while it lives, so that no input can exhaust the stack.
    class Nesting {
    public:
        Nesting(Binder& binder, const ast::Position& position);
        ~Nesting() { --m_binder.m_depth; }

    private:
        Binder& m_binder;
    };
    /// Counts text produced: operands that are written twice could otherwise grow without bound.
    void account(const QString& sql, const ast::Position& position, int steps = 1);

    // bind_expressions.cpp
    Code bareValue(const ast::Expr& expression, Scope& scope);
    Code grouped(Code code, const Scope& scope) const;
    /// `ISNULL(column, n) = n` of a whole-number column, as "not locked" is mostly asked, as the column being null or
    /// n: the server then counts the rows that it leaves from the column's statistics, where for the call it guesses
    /// at a few and plans a large reading as a small one. Nothing for any other comparison.
    std::optional<QString> nullOrEqual(const ast::Expr& expression, Scope& scope);
    Codes values(std::span<const ast::ExprPtr> expressions, Scope& scope);
    Code parameter(const ast::Expr& marker);
    Code text(const ast::Expr& literal);
    Code cast(const ast::Expr& expression, Scope& scope);
    Code parse(const ast::Expr& expression, Scope& scope);
    Code caseValue(const ast::Expr& expression, Scope& scope);
    BoundQuery singleColumn(const ast::Expr& owner, Scope& scope);
    QString bareCondition(const ast::Expr& expression, Scope& scope);
    QString against(const ast::Expr& expression, const QString& test, Scope& scope);

    // bind_calls.cpp
    Code call(const ast::Expr& call, Scope& scope);
    Code userCall(const ast::Expr& call, Scope& scope);
    QString userArguments(const UserFunction& function, const ast::ObjectName& name,
                          std::span<const ast::ExprPtr> arguments, Scope& scope);
    QStringList argumentList(const UserFunction& function, const ast::ObjectName& name,
                             std::span<const ast::ExprPtr> arguments, Scope& scope);
    QString window(const ast::Window& window, const QString& function, Scope& scope);
    QStringList orderKeys(const std::vector<ast::OrderItem>& items, Scope& scope);

    // bind_queries.cpp
    BoundQuery setOperation(const ast::Query& query, const Scope* outer, RowOrder order);
    BoundQuery combine(std::vector<BoundQuery> operands, const ast::SetOperation& operation, std::vector<Type> types);
    BoundQuery valueRows(const ast::Query& query, const Scope* outer);
    QString resultOrder(const ast::Query& query, const BoundQuery& result);
    QString page(const ast::Query& query, const Scope* outer);
    BoundQuery xmlText(BoundQuery rows, const ast::ForXmlPath& path);

    // bind_tables.cpp
    BoundTables join(const ast::Join& join, Scope& scope);
    Relation tableFunction(const ast::FunctionTable& call, const Scope* outer);
    BoundQuery pivot(const ast::Pivot& pivot, const Scope* outer);
    BoundQuery unpivot(const ast::Unpivot& unpivot, const Scope* outer, const ast::Position& position);
    QString commonTable(const ast::CommonTable& table, const Scope* outer);
    /// When `query` is the recursive part being compiled, adds to its list the level of each row it makes.
    void addRecursionLevel(const ast::Query& query, const Scope& scope, Projection& output);

    struct CommonTable {
        RelationPtr relation;
        bool read = false;
    };

    Environment& m_environment;
    std::vector<CommonTable> m_commonTables;
    std::pair<const ast::TableRef*, RelationPtr> m_substitute;
    int m_mostRecursion = 100;
    /// The recursive part of a common table expression being compiled, and the table that it reads itself as.
    struct {
        const ast::Query* query = nullptr;
        RelationPtr table;
    } m_recursivePart;
    QStringList m_tableLocks;
    bool m_joinsByHashing = false;
    int m_aliases = 0;
    int m_depth = 0;
    qint64 m_produced = 0;
};

/// A value to sort or group by. PostgreSQL would take a bare number for the place of a column.
QString asKey(const Code& value);

/// " ORDER BY ...", or empty without keys.
QString orderClause(const QStringList& keys);

/// A sort key with NULL as the lowest value. A key that cannot be NULL stays plain, so that its index serves.
QString sortKey(const QString& sql, bool descending, bool nullable);

/// "WITH ... " for the definitions of `Binder::commonTables`, or empty.
QString withClause(const QStringList& definitions);

ast::ExprPtr syntheticExpr(ast::Expr expression);

} // namespace kavrel::sql
