#pragma once

#include "platform/sql/syntax/token_stream.h"

#include <functional>

namespace kavrel::sql {

/// The grammar of T-SQL, by recursive descent: each function reads what it is named for.
class Grammar : public TokenStream {
public:
    using TokenStream::TokenStream;

    ast::NamesInUse* namesInUse = nullptr; ///< where the names read go, when there is one

    ast::Batch batch();
    /// Reads a batch a statement at a time, handing each to `read` with the number of markers before it, and
    /// answers the names of all its markers.
    QStringList eachStatement(const std::function<void(ast::StatementPtr, int markersBefore)>& read);
    /// The statement at the start of the text, which `eachStatement` read with `markersBefore`.
    ast::StatementPtr statementOfBatch(bool isFirst, int markersBefore);
    /// A value or a condition.
    ast::ExprPtr expression();
    Type type(int defaultSize = 1);
    std::vector<ast::VariableDefinition> routineParameters();

private:
    using Node = ast::Statement::Node;

    // grammar_expressions.cpp
    ast::ExprPtr value();
    ast::ExprPtr condition();
    bool atValue() const;
    ast::ExprPtr logical(ast::ExprKind kind);
    ast::ExprPtr negation();
    ast::ExprPtr predicate();
    ast::ExprPtr comparison(ast::ExprPtr left);
    ast::ExprPtr membership(ast::ExprPtr left);
    ast::ExprPtr sum();
    ast::ExprPtr product();
    ast::ExprPtr factor();
    ast::ExprPtr primary();
    ast::ExprPtr literal();
    ast::ExprPtr bracketed();
    ast::ExprPtr xmlValue(ast::Expr subquery);
    ast::ExprPtr caseExpression();
    ast::ExprPtr conversion();
    ast::ExprPtr parse();
    ast::ExprPtr columnOrCall();
    ast::ExprPtr call(ast::Expr function);
    std::vector<ast::ExprPtr> arguments();
    std::shared_ptr<ast::Window> window();
    QString frameBound();
    /// What follows the target of an assignment; `+=` and its like are spelled out with `target`.
    ast::ExprPtr assignedValue(ast::ExprKind targetKind, const QString& target, const QString& qualifier = {});
    bool atAssignment(int ahead = 0) const;
    ast::Expr start(ast::ExprKind kind, const QString& text = {}) const;
    ast::ExprPtr finish(ast::Expr node);
    ast::ExprPtr requireValue(ast::ExprPtr node) const;
    ast::ExprPtr requireCondition(ast::ExprPtr node) const;

    // grammar_queries.cpp
    using Into = std::optional<ast::ObjectName>;
    ast::QueryPtr query(Into* into = nullptr, std::vector<ast::CommonTable> with = {});
    ast::QueryPtr bracketedQuery();
    std::vector<ast::CommonTable> commonTables();
    ast::Query setOperation(Into* into, bool intersections);
    ast::Query queryTerm(Into* into);
    void queryTail(ast::Query& query);
    ast::Select select(Into* into);
    ast::Values values();
    ast::Top top();
    ast::SelectItem selectItem();
    QString alias();
    void groupBy(ast::Select& select);
    std::vector<ast::OrderItem> orderBy();
    ast::TableRefPtr fromClause();
    ast::TableRefPtr joinedTable();
    std::optional<ast::JoinKind> joinKind(bool* hashed = nullptr);
    ast::TableRefPtr joined(ast::JoinKind kind, ast::TableRefPtr left, ast::TableRefPtr right, ast::ExprPtr on,
                            bool hashed = false);
    ast::TableRefPtr tablePrimary();
    ast::TableRefPtr pivoted(ast::TableRefPtr source);
    bool atHints() const;
    void tableHints(ast::NamedTable& table);
    void queryHints();

    // grammar_statements.cpp
    bool atFirstCall() const;
    ast::Statements statements();
    ast::StatementPtr statement();
    ast::StatementPtr located(Node node, const ast::Position& start);
    Node statementNode();
    Node dataStatement();
    void modificationTarget(ast::Modification& statement, Key filler);
    void outputClause(ast::Modification& statement);
    ast::ExprPtr whereClause();
    Node insert(ast::Insert statement);
    Node update(ast::Update statement);
    ast::SetClause setClause();
    Node deleteRows(ast::Delete statement);
    Node truncate();
    Node execute();
    Node procedureCall();
    ast::ExprPtr wordOrValue();
    Node begin();
    Node commit();
    Node rollback();
    Node save();
    Node transaction(ast::TransactionControl::Action action);
    Node declare();
    Node cursorDefinition(const QString& cursor);
    QString cursorName();
    Node fetch();
    Node set();
    Node setOption();
    Node ifStatement();
    Node whileStatement();
    Node raiseError();
    Node throwStatement();
    Node backup(bool restore);
    Node dbcc();

    // grammar_definitions.cpp
    Node create();
    Node alter();
    Node drop();
    Node dropIndexes();
    std::optional<Node> routine(ast::DefineMode mode);
    Node view(ast::DefineMode mode);
    Node procedure(ast::DefineMode mode);
    Node function(ast::DefineMode mode);
    Node trigger(ast::DefineMode mode);
    void routineOptions();
    ast::VariableDefinition variableDefinition();
    ast::TableDefinition tableDefinition();
    void tableElement(ast::TableDefinition& table);
    ast::ColumnDefinition columnDefinition(ast::TableDefinition& table);
    bool columnOption(ast::ColumnDefinition& column, ast::TableDefinition& table);
    bool atConstraint() const;
    ast::Constraint constraint(const QString& column);
    void references(ast::Constraint& constraint);
    std::vector<ast::KeyColumn> keyColumns();
    bool storageOptions(int* fillFactor = nullptr);
    Node index();
    Node alterTable();
    ast::AlterTable::Drop tableDrops();
    QStringList namesOrAll();
    Node switchTriggers(bool enable);
    Node alterIndex();
    QStringList remainingWords();

    /// A variable that is assigned.
    QString assignedVariable();
    void usesVariable(const QString& name, const ast::Position& where);

    QStringList m_parameters;
    int m_markersBefore = 0;           ///< in the batch, when the text read is a statement of it
    bool m_valuesOfInsert = false;     ///< whether the VALUES to come are those of an INSERT
    int m_tableLinks = 0;              ///< joins and pivots of the statement being read, each of which deepens its tree
    std::optional<int> m_maxRecursion; ///< the OPTION (MAXRECURSION n) of the statement being read
};

} // namespace kavrel::sql
