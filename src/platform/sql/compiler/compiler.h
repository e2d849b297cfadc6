#pragma once

#include "platform/sql/syntax/ast.h"

#include <QHash>

namespace kavrel::sql {

/// A column of a table, a view or a result.
struct RelationColumn {
    QString name; ///< as declared; empty for an unnamed result column. In PostgreSQL it is `quotedName(name)`.
    Type type;
    bool nullable = true;
    bool identity = false;
    bool computed = false; ///< cannot be written
    /// Where the value is stored, through views and derived tables; empty for an expression.
    /// The catalogue may leave both empty on a table's own columns.
    QString baseTable;
    QString baseColumn;
};

/// Anything that can stand in a FROM clause.
struct Relation {
    QString name; ///< as declared
    /// How PostgreSQL reads it: a quoted name, or a query in brackets whose columns have the `quotedName`s.
    QString sql;
    std::vector<RelationColumn> columns;
    std::vector<int> key;     ///< the primary key as indexes into `columns`, which is also the default order
    ast::QueryPtr definition; ///< of a view, to write through it
    bool isTable = true;      ///< false for views, system views and a trigger's `inserted` and `deleted`
    /// Of rows handed in by the program: the text of each column's array, which `sql` reads where
    /// `givenMarker(column)` stands, so that the text of the statement does not change with the values.
    std::vector<QByteArray> given;
};
using RelationPtr = std::shared_ptr<const Relation>;

/// Where `Relation::sql` reads the array of the given column; replaced by a `$n` before the statement is sent.
inline QString givenMarker(int column) { return "$given" + QString::number(column) + '$'; }

/// A function made by CREATE FUNCTION.
struct UserFunction {
    QString sql; ///< its quoted name in PostgreSQL
    std::vector<ast::VariableDefinition> parameters;
    Type returns;                        ///< of a scalar function
    std::vector<RelationColumn> columns; ///< of a table function
    /// Of a scalar function whose value is one expression: that expression, with `argumentMarker(n)` where the n-th
    /// argument goes, each once, so that a call costs no call on the server. Empty for any other function.
    QString inlined;
};
using UserFunctionPtr = std::shared_ptr<const UserFunction>;

/// Where an argument goes in `UserFunction::inlined`.
inline QString argumentMarker(int position) { return QString("\x02%1\x02").arg(position); }

/// PostgreSQL text with the T-SQL type of its value.
struct TypedSql {
    QString sql;
    Type type;
    std::optional<QString> literal = {}; ///< of a text or a whole number written as it is
};

/// What the names of a statement mean. The compiler may ask for a name more than once, and may not use an answer.
class Environment {
public:
    virtual ~Environment() = default;

    /// A table, view, system view, temporary table, table variable (`@name`), `inserted` or `deleted`; or null.
    virtual RelationPtr relation(const ast::ObjectName& name) = 0;

    /// Null when there is none.
    virtual UserFunctionPtr function(const ast::ObjectName& name) = 0;

    /// `@name` or `@@name`: "$3" for the interpreter, the variable's name in PL/pgSQL, or any bracketed expression.
    /// The compiler adds the cast to `postgresType`. Nothing when it is not declared.
    virtual std::optional<TypedSql> variable(const QString& name) = 0;

    /// A text literal too long to be written into the statement, as a value sent beside it ("$4"); or nothing, to
    /// have it written in.
    virtual std::optional<TypedSql> sentLiteral(const QString& /*text*/, const Type& /*type*/) { return {}; }

    /// `:name`, the marker at place `index` of its batch; answered like a variable. A value of type Null is not read.
    virtual std::optional<TypedSql> parameter(const QString& /*name*/, int /*index*/) { return {}; }

    /// A built-in function that depends on the session or the catalogue (OBJECT_ID, DB_NAME, SCOPE_IDENTITY,
    /// ERROR_MESSAGE ...), by its name in capitals. Asked only for names that the compiler does not know.
    /// Text arguments are PostgreSQL `text`; a text result may be `text` or `bpchar`.
    virtual std::optional<TypedSql> systemFunction(const QString& /*name*/,
                                                   const std::vector<TypedSql>& /*arguments*/) {
        return {};
    }

    /// The PostgreSQL condition for UPDATE(column) in a trigger.
    virtual std::optional<QString> columnUpdated(const QString& /*column*/) { return {}; }

    /// Whether SET IDENTITY_INSERT is on for the table.
    virtual bool identityInsert(const Relation& /*table*/) { return false; }

    /// How the tables of the statement are named in PostgreSQL, followed by a number. Text that is set into another
    /// statement's subquery needs names of its own, which cannot hide that statement's tables.
    virtual QString aliasPrefix() const { return "_t"; }

    /// Whether a call may be written as the function's value (`UserFunction::inlined`), which can read tables.
    virtual bool readsTables() const { return true; }
};

/// The names of another environment, for a default, a check, a computed column or the filter of an index, where
/// PostgreSQL reads no table: calls stay calls.
class DefinitionEnvironment : public Environment {
public:
    explicit DefinitionEnvironment(Environment& names) : names(names) {}

    RelationPtr relation(const ast::ObjectName& name) override { return names.relation(name); }
    UserFunctionPtr function(const ast::ObjectName& name) override { return names.function(name); }
    std::optional<TypedSql> variable(const QString& name) override { return names.variable(name); }
    std::optional<TypedSql> parameter(const QString& name, int index) override { return names.parameter(name, index); }
    std::optional<TypedSql> systemFunction(const QString& name, const std::vector<TypedSql>& arguments) override {
        return names.systemFunction(name, arguments);
    }
    std::optional<QString> columnUpdated(const QString& column) override { return names.columnUpdated(column); }
    bool identityInsert(const Relation& table) override { return names.identityInsert(table); }
    QString aliasPrefix() const override { return names.aliasPrefix(); }
    bool readsTables() const override { return false; }

private:
    Environment& names;
};

/// One PostgreSQL statement, with what its runner needs to know.
struct CompiledStatement {
    QString sql;
    std::vector<RelationColumn> columns; ///< of its rows, by position; empty when it returns none
    std::vector<int> key;                ///< the columns that are the key of the first table read, when all are there

    /// For `SELECT @v = x` and `UPDATE ... SET @v = x`: the variable that each column goes to, already converted.
    /// Without `rowSteps` only the last row matters; without a row the variables stay as they are.
    QStringList assignedVariables;
    /// For assignments that build on each other (`SELECT @s = @s + NAME FROM ...`). `assignedVariables` are then
    /// scratch variables ("@#1") of their column's type; for each row, set them and run these steps in order.
    std::vector<ast::SetVariable> rowSteps;

    /// Tables (as `Relation::sql`) to LOCK in EXCLUSIVE MODE first, for TABLOCKX. Row locks are part of `sql`.
    QStringList tableLocks;
    /// For a HASH JOIN: the server is to join by hashing wherever it can, in the whole statement.
    bool joinsByHashing = false;

    RelationPtr target; ///< the table that is written, behind any view
    /// An INSERT that draws identity values, when `CompileOptions::returnIdentity` is set: its rows end with one
    /// more column than `columns` describes, the value drawn.
    bool returnsIdentity = false;
    bool writesIdentity = false; ///< an INSERT that gives the identity column its values
    /// The values sent with the statement ("$1") that it stores as they are into FLOAT columns, which keep a
    /// double's 15 digits: the sender gives them without the noise beyond, where they are used nowhere else.
    QStringList sentIntoFloats;
};

struct CompileOptions {
    bool returnIdentity = false;
};

/// A SELECT, INSERT, UPDATE or DELETE. Of SELECT ... INTO it compiles the query, whose columns then have their
/// `quotedName`s. INSERT ... EXEC is the caller's to turn into values.
CompiledStatement compileStatement(const ast::Statement& statement, Environment& environment,
                                   const CompileOptions& options = {});

/// A query whose rows are read in order, such as a cursor's.
CompiledStatement compileQuery(const ast::Query& query, Environment& environment);

/// A view or an inline table function. Its `sql` is the query in brackets, which can be used as it is: PostgreSQL
/// needs no view of its own, and so holds no dependency on the tables.
/// With `readersRecursion`, its recursive common table expressions go down as many levels as the statement that
/// reads it allows.
Relation compileView(const QString& name, const ast::QueryPtr& query, const QStringList& columnNames,
                     Environment& environment, bool readersRecursion = false);

/// Where a value goes, which decides what happens to a text that is too long.
enum class Destination {
    Variable, ///< it is cut; also arguments and results of routines
    Column,   ///< it raises an error
};

/// A value in its own type, as a PostgreSQL expression of `postgresType`. With `row`, it may name that table's
/// columns, which are written without a qualifier (checks, computed columns, filtered indexes).
TypedSql compileValue(const ast::Expr& value, Environment& environment, const Relation* row = nullptr);

/// A value converted to `type`, as an assignment does.
QString compileValueAs(const ast::Expr& value, const Type& type, Destination destination, Environment& environment,
                       const Relation* row = nullptr);

/// A condition, as a PostgreSQL boolean expression (which can be NULL).
QString compileCondition(const ast::Expr& condition, Environment& environment, const Relation* row = nullptr);

/// Converts a PostgreSQL expression of `postgresType(value.type)`, as an assignment does.
QString convertSql(const TypedSql& value, const Type& type, Destination destination);

/// The PostgreSQL script that creates schema `tsql` with the collation and the functions that compiled text calls.
/// It needs no superuser and can be run again. Its errors carry SQL Server's number as their DETAIL.
QString supportScript();

} // namespace kavrel::sql
