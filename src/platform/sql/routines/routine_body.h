#pragma once

#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/ddl/table_layout.h"

namespace kavrel::sql {

/// What becomes of a statement of a view, function or trigger that does not compile.
enum class OnError {
    Raise,
    DeferMissing, ///< a missing table or function is only reported when the statement runs
    Defer,        ///< any error is: the schema has changed under it
};

bool isDeferred(const SqlError& error, OnError onError);

/// The PL/pgSQL statement that raises that error.
QString raiseStatement(const SqlError& error);

/// A PostgreSQL expression for the text of RAISERROR.
QString raisedMessage(const ast::RaiseError& error, Environment& environment);

/// Compiles the body of a function, or of a trigger for one event, to PL/pgSQL.
class RoutineBody : public CatalogEnvironment {
public:
    enum class Event { Insert, Update, Delete };

    RoutineBody(Catalog& catalog, const StoredObject& routine, OnError onError);

    QString function(const ast::CreateFunction& definition);
    QString trigger(const ast::Statements& body, const QString& tableKey, Event event);

    /// Whether a function changes temporary tables, which PostgreSQL only lets a VOLATILE one do.
    bool hasTableVariables() const { return !tables.empty(); }
    RelationPtr resultTable() const { return result; }

    RelationPtr relation(const ast::ObjectName& name) override;
    UserFunctionPtr function(const ast::ObjectName& name) override { return CatalogEnvironment::function(name); }
    std::optional<TypedSql> variable(const QString& name) override;
    std::optional<TypedSql> systemFunction(const QString& name, const std::vector<TypedSql>& arguments) override;
    std::optional<QString> columnUpdated(const QString& column) override;

private:
    struct Cursor {
        QString portal;
        ast::QueryPtr query;
    };

    QString assemble(const QString& body, const QString& ending);
    QString emitAll(const ast::Statements& statements);
    QString emitOne(const ast::Statement& statement);

    template <class Node>
    QString emitNode(const Node& node);
    QString emitNode(const ast::Block& block);
    QString emitNode(const ast::Declare& declaration);
    QString emitNode(const ast::SetVariable& assignment);
    QString emitNode(const ast::If& branch);
    QString emitNode(const ast::While& loop);
    QString emitNode(const ast::Return& exit);
    QString emitNode(const ast::TryCatch& attempt);
    QString emitNode(const ast::RaiseError& error);
    QString emitNode(const ast::Throw& error);
    QString emitNode(const ast::TransactionControl& control);
    QString emitNode(const ast::DeclareCursor& cursor);
    QString emitNode(const ast::SetCursor& assignment);
    QString emitNode(const ast::CursorControl& control);
    QString emitNode(const ast::Fetch& fetch);
    QString emitNode(const ast::Execute& call);
    QString emitData();
    QString emitAssignments(const CompiledStatement& compiled);

    QString newVariable(const QString& type, const QString& initialValue = {});
    std::vector<TypedSql> rowVariables(const std::vector<RelationColumn>& columns);
    RelationPtr declareTable(const ast::VariableDefinition& definition);
    TypedSql requireVariable(const QString& name);
    Cursor& requireCursor(const QString& name);
    QString valueAs(const ast::ExprPtr& value, const Type& type);
    QString countRows(const QString& count) const;
    void requireTrigger() const;

    const StoredObject& routine;
    OnError onError;
    const ast::Statement* current = nullptr;
    bool countsRows;

    QStringList declarations;
    QHash<QString, TypedSql> variables;
    QHash<QString, RelationPtr> relations;
    std::vector<TableVariable> tables;
    QMap<QString, Cursor> cursors;
    std::optional<Type> returns;
    RelationPtr result;

    RelationPtr triggerTable;
    Event event = Event::Insert;
    bool writesOwnTable = false;
    int tryDepth = 0;
};

} // namespace kavrel::sql
