#pragma once

#include "platform/sql/types.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

/// The syntax tree of T-SQL. Names are kept as written, without their brackets; variables keep their `@`.
namespace kavrel::sql::ast {

struct Expr;
struct Query;
struct TableRef;
struct Statement;
using ExprPtr = std::shared_ptr<const Expr>;
using QueryPtr = std::shared_ptr<const Query>;
using TableRefPtr = std::shared_ptr<const TableRef>;
using StatementPtr = std::shared_ptr<const Statement>;
using Statements = std::vector<StatementPtr>;

/// Where something starts in its batch.
struct Position {
    int offset = 0;
    int line = 1;
    int column = 1;
};

/// [database.][schema.]name. The name of a temporary table starts with `#`, that of a table variable with `@`.
struct ObjectName {
    QString database;
    QString schema;
    QString name;
    Position position;
};

// Expressions

struct OrderItem {
    ExprPtr value;
    bool descending = false;
};

struct Window {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    QString frame; ///< "ROWS BETWEEN 2 PRECEDING AND CURRENT ROW", rebuilt from checked words; or empty
};

enum class ExprKind {
    // Values
    Null,
    Default,    ///< the word DEFAULT among values or arguments
    Integer,    ///< text: the digits
    Decimal,    ///< text
    Float,      ///< text
    String,     ///< text: the content; type: VARCHAR or NVARCHAR
    Binary,     ///< text: the hexadecimal digits
    Column,     ///< text: the column; qualifier: its table or alias
    Star,       ///< `*` or `qualifier.*`
    Variable,   ///< text: "@name" or "@@name"
    Parameter,  ///< text: the name after the colon, empty for `?`; number: its place among all markers, from 0
    Unary,      ///< text: - + ~
    Arithmetic, ///< text: + - * / % & | ^
    Call,       ///< text: the function; qualifier: its schema; distinct, window. A date part is a Column operand.
    Cast,       ///< CAST and CONVERT. operands: value [, style]; type; lenient for TRY_CAST and TRY_CONVERT
    Parse,      ///< PARSE. operands: value [, culture]; type; lenient for TRY_PARSE
    Case,       ///< operands: condition, result, ... [, else]
    SimpleCase, ///< operands: subject, value, result, ... [, else]
    Collate,    ///< text: the collation
    Subquery,   ///< query
    // Conditions
    Compare,    ///< text: = <> < <= > >=
    Quantified, ///< text: the comparison; qualifier: ANY or ALL; query
    And,        ///< two or more operands
    Or,         ///< two or more operands
    Not,
    IsNull,  ///< negated
    Between, ///< operands: value, low, high; negated
    In,      ///< operands: value, then the list unless there is a query; negated
    Like,    ///< operands: value, pattern [, escape]; negated
    Exists,  ///< query
    Updated, ///< UPDATE(column) in a trigger; text: the column
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    Position position;
    QString text;
    QString qualifier;
    std::vector<ExprPtr> operands;
    QueryPtr query;
    std::shared_ptr<const Window> window;
    Type type;
    int number = 0;
    int height = 1; ///< levels of operands below it, which the parser limits
    int start = 0;  ///< the offset in its batch of its first character, with the brackets around it
    int end = 0;    ///< the offset behind its last character
    bool negated = false;
    bool distinct = false;
    bool lenient = false;

    bool isCondition() const { return kind >= ExprKind::Compare; }
};

// Queries

enum class JoinKind { Inner, Left, Right, Full, Cross, CrossApply, OuterApply, Comma };

/// The lock that a table's hints ask for. Hints that ask for none are dropped.
enum class LockHint { None, Rows, Table };

struct NamedTable {
    ObjectName name;
    LockHint lock = LockHint::None;
};

struct DerivedTable {
    QueryPtr query;
};

struct FunctionTable {
    ObjectName name;
    std::vector<ExprPtr> arguments;
};

struct Join {
    JoinKind kind = JoinKind::Inner;
    TableRefPtr left;
    TableRefPtr right;
    ExprPtr on;
    bool hashed = false; ///< HASH JOIN
};

struct Pivot {
    TableRefPtr source;
    ExprPtr aggregate;
    ExprPtr column;
    QStringList values;
};

struct Unpivot {
    TableRefPtr source;
    QString valueColumn;
    QString nameColumn;
    QStringList columns;
};

struct TableRef {
    std::variant<NamedTable, DerivedTable, FunctionTable, Join, Pivot, Unpivot> node;
    QString alias;
    QStringList columnAliases;
    Position position;
};

struct Top {
    ExprPtr count; ///< null without TOP
    bool percent = false;
    bool withTies = false;
};

struct SelectItem {
    ExprPtr value;
    QString alias;
    QString variable; ///< SELECT @variable = value
};

enum class Grouping { Plain, Rollup, Cube };

struct Select {
    bool distinct = false;
    Top top;
    std::vector<SelectItem> items;
    TableRefPtr from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    Grouping grouping = Grouping::Plain;
    ExprPtr having;
};

enum class SetOperator { Union, UnionAll, Except, Intersect };

/// Operands combined from left to right; `operators[i]` stands before `operands[i + 1]`.
struct SetOperation {
    std::vector<QueryPtr> operands;
    std::vector<SetOperator> operators;
};

struct Values {
    std::vector<std::vector<ExprPtr>> rows;
};

struct CommonTable {
    QString name;
    QStringList columns;
    QueryPtr query;
};

/// FOR XML PATH('element'), the customary way to join the rows of a subquery into one text.
struct ForXmlPath {
    QString element;
    bool textOnly = false; ///< read with .value('.', type), which leaves the markup out
};

struct Query {
    std::vector<CommonTable> with;
    std::variant<Select, SetOperation, Values> body;
    std::vector<OrderItem> orderBy;
    ExprPtr offset;
    ExprPtr fetch;
    std::optional<ForXmlPath> forXml;
    Position position;
};

// Statements on data

struct SelectStatement {
    QueryPtr query;
    std::optional<ObjectName> into;
};

struct Argument {
    QString name;  ///< "@name", or empty when given by position
    ExprPtr value; ///< a bare word arrives as a String
    bool output = false;
};

/// EXEC [@result =] procedure arguments. A name that starts with `@` is a variable that holds the name.
struct Execute {
    ObjectName procedure;
    std::vector<Argument> arguments;
    QString resultVariable;
};

/// EXEC (text)
struct ExecuteText {
    ExprPtr text;
};

/// What INSERT, UPDATE and DELETE have in common.
struct Modification {
    std::vector<CommonTable> with;
    Top top;
    NamedTable target; ///< a table, a view, or an alias of the FROM clause
    std::vector<SelectItem> output;
    std::optional<ObjectName> outputInto;
    QStringList outputColumns;
};

struct Insert : Modification {
    QStringList columns;
    QueryPtr source;      ///< null for DEFAULT VALUES and for INSERT ... EXEC
    StatementPtr execute; ///< INSERT ... EXEC
};

/// `column = value`, `@variable = value` or `@variable = column = value`. `+=` and its like arrive spelled out.
struct SetClause {
    QString column;
    QString variable;
    ExprPtr value;
    Position position;
};

struct Update : Modification {
    std::vector<SetClause> set;
    TableRefPtr from;
    ExprPtr where;
};

struct Delete : Modification {
    TableRefPtr from;
    ExprPtr where;
};

struct Truncate {
    ObjectName table;
};

// Definitions

struct KeyColumn {
    QString name;
    bool descending = false;
};

struct Constraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey, Check, Default };
    enum class Action { None, Cascade, SetNull, SetDefault };

    Kind kind = Kind::PrimaryKey;
    QString name;                   ///< may be empty
    std::vector<KeyColumn> columns; ///< also filled when written on a column; for a default, its one column
    std::optional<bool> clustered;
    int fillFactor = 0;     ///< of a key or unique constraint, WITH (FILLFACTOR = n); 0 where it gives none
    ExprPtr expression;     ///< of a check or default
    QString expressionText; ///< its source
    ObjectName references;
    QStringList referencedColumns;
    Action onDelete = Action::None;
    Action onUpdate = Action::None;
};

struct Identity {
    qint64 seed = 1;
    qint64 increment = 1;
};

struct ColumnDefinition {
    QString name;
    Type type; ///< Null for a computed column
    std::optional<bool> nullable;
    std::optional<Identity> identity;
    ExprPtr defaultValue;
    QString defaultText;           ///< its source
    QString defaultName;           ///< CONSTRAINT name DEFAULT ...
    bool defaultFillsRows = false; ///< WITH VALUES
    ExprPtr computed;
    QString computedText;
    Position position;
};

/// Keys, checks and references written on a column are listed among `constraints`.
struct TableDefinition {
    std::vector<ColumnDefinition> columns;
    std::vector<Constraint> constraints;
};

struct CreateTable {
    ObjectName name;
    TableDefinition definition;
};

struct AlterTable {
    struct Add {
        TableDefinition definition;
        bool checkExisting = true; ///< false after WITH NOCHECK
    };
    struct AlterColumn {
        ColumnDefinition column;
    };
    struct Drop {
        QStringList columns;
        QStringList constraints;
        bool ifExists = false;
    };
    /// [NO]CHECK CONSTRAINT; no names stand for ALL.
    struct SwitchConstraints {
        bool enable = true;
        QStringList names;
    };
    struct Rebuild {};

    ObjectName table;
    std::variant<Add, AlterColumn, Drop, SwitchConstraints, Rebuild> action;
};

/// ENABLE or DISABLE TRIGGER, on its own or within ALTER TABLE; no names stand for ALL.
struct SwitchTriggers {
    ObjectName table;
    bool enable = true;
    QStringList names;
};

struct CreateIndex {
    QString name;
    ObjectName table;
    bool unique = false;
    bool clustered = false;
    std::vector<KeyColumn> columns;
    QStringList included;
    ExprPtr where;
    QString whereText; ///< its source
    bool dropExisting = false;
};

/// DROP INDEX table.name, or name ON table. A list arrives as a Block.
struct DropIndex {
    QString name;
    ObjectName table;
    bool ifExists = false;
};

struct AlterIndex {
    QString name; ///< empty for ALL
    ObjectName table;
    QString action; ///< REBUILD, REORGANIZE or DISABLE
};

struct UpdateStatistics {
    ObjectName table;
};

enum class ObjectKind { Table, View, Procedure, Function, Trigger, Database };

struct Drop {
    ObjectKind kind = ObjectKind::Table;
    std::vector<ObjectName> names;
    bool ifExists = false;
};

enum class DefineMode { Create, Alter, CreateOrAlter };

/// A variable of DECLARE or a parameter of a routine.
struct VariableDefinition {
    QString name;
    Type type;
    ExprPtr value; ///< initial or default value
    bool output = false;
    std::optional<TableDefinition> table; ///< DECLARE @t TABLE (...)
};

struct CreateView {
    DefineMode mode = DefineMode::Create;
    ObjectName name;
    QStringList columns;
    QueryPtr query;
};

struct CreateProcedure {
    DefineMode mode = DefineMode::Create;
    ObjectName name;
    std::vector<VariableDefinition> parameters;
    Statements body;
};

/// Scalar (`returns` and `body`), inline (`query`) or multi-statement (`resultTable` and `body`).
struct CreateFunction {
    DefineMode mode = DefineMode::Create;
    ObjectName name;
    std::vector<VariableDefinition> parameters;
    Type returns;
    QueryPtr query;
    std::optional<VariableDefinition> resultTable;
    Statements body;
};

struct CreateTrigger {
    DefineMode mode = DefineMode::Create;
    ObjectName name;
    ObjectName table;
    bool insteadOf = false;
    bool onInsert = false;
    bool onUpdate = false;
    bool onDelete = false;
    Statements body;
};

struct CreateDatabase {
    QString name;
};

/// `options` holds the words after the name, in capitals: SET, RECOVERY, SIMPLE.
struct AlterDatabase {
    QString name;
    QStringList options;
};

/// BACKUP or RESTORE. `options` holds the names of the WITH options, in capitals.
struct Backup {
    bool restore = false;
    bool log = false;
    ExprPtr database; ///< a String or a Variable
    ExprPtr file;
    QStringList options;
};

// Control

struct Block {
    Statements body;
};

struct Declare {
    std::vector<VariableDefinition> variables;
    QStringList cursorVariables; ///< DECLARE @c CURSOR, which are names of cursors rather than values
};

/// SET @variable = value. `+=` and its like arrive spelled out.
struct SetVariable {
    QString variable;
    ExprPtr value;
};

/// SET NOCOUNT ON, SET DATEFORMAT dmy, SET IDENTITY_INSERT table ON, SET TRANSACTION ISOLATION LEVEL READ COMMITTED.
struct SetOption {
    QStringList options; ///< in capitals; "TRANSACTION" for the isolation level
    QString value;       ///< in capitals: "ON", "DMY", "10", "@N", "READ COMMITTED"
    ObjectName table;
};

struct If {
    ExprPtr condition;
    StatementPtr then;
    StatementPtr otherwise;
};

struct While {
    ExprPtr condition;
    StatementPtr body;
};

struct Break {};
struct Continue {};

struct Return {
    ExprPtr value;
};

struct Label {
    QString name;
};

struct Goto {
    QString label;
};

struct TryCatch {
    Statements body;
    Statements handler;
};

struct RaiseError {
    ExprPtr message; ///< a text or a message number
    ExprPtr severity;
    ExprPtr state;
    std::vector<ExprPtr> arguments;
    bool setsError = false; ///< WITH SETERROR: @@ERROR is its number whatever the severity
};

/// All null for a bare THROW, which raises the caught error again.
struct Throw {
    ExprPtr number;
    ExprPtr message;
    ExprPtr state;
};

struct Print {
    ExprPtr value;
};

struct TransactionControl {
    enum class Action { Begin, Commit, Rollback, Save };
    Action action = Action::Begin;
    QString name;
    bool delayedDurability = false; ///< COMMIT ... WITH (DELAYED_DURABILITY = ON)
};

/// DECLARE name CURSOR FOR query, also SET @name = CURSOR FOR query.
struct DeclareCursor {
    QString name;
    QueryPtr query;
};

/// SET @variable = name_of_a_cursor.
struct SetCursor {
    QString variable;
    QString cursor;
};

struct CursorControl {
    enum class Action { Open, Close, Deallocate };
    Action action = Action::Open;
    QString name;
};

struct Fetch {
    enum class Direction { Next, Prior, First, Last, Absolute, Relative };
    Direction direction = Direction::Next;
    ExprPtr distance;
    QString cursor;
    QStringList into;
};

struct Use {
    QString database;
};

struct WaitFor {
    ExprPtr delay;
};

/// DBCC command (arguments); a bare word among the arguments arrives as a String. CHECKPOINT arrives as a command too.
struct Dbcc {
    QString command; ///< in capitals
    std::vector<ExprPtr> arguments;
};

struct Kill {
    ExprPtr session;
};

struct Statement {
    using Node = std::variant<SelectStatement, Insert, Update, Delete, Truncate, Execute, ExecuteText, CreateTable,
                              AlterTable, SwitchTriggers, CreateIndex, DropIndex, AlterIndex, UpdateStatistics, Drop,
                              CreateView, CreateProcedure, CreateFunction, CreateTrigger, CreateDatabase, AlterDatabase,
                              Backup, Block, Declare, SetVariable, SetOption, If, While, Break, Continue, Return, Label,
                              Goto, TryCatch, RaiseError, Throw, Print, TransactionControl, DeclareCursor, SetCursor,
                              CursorControl, Fetch, Use, WaitFor, Dbcc, Kill>;

    Node node;
    Position position;
    int length = 0;                  ///< its source is `batch.mid(position.offset, length)`
    std::optional<int> maxRecursion; ///< its OPTION (MAXRECURSION n), 0 for none

    template <class T>
    const T* as() const {
        return std::get_if<T>(&node);
    }
};

/// A name that a batch uses, and where.
struct NameInUse {
    QString name;
    Position position;
};

/// What a batch uses that compiling it must find: the functions called without a schema, and the variables read or
/// assigned other than the system's.
struct NamesInUse {
    std::vector<NameInUse> calls;
    std::vector<NameInUse> variables;
};

struct Batch {
    Statements statements;
    QStringList parameters; ///< the name of each `:name` marker in order, repeats included; empty for `?`
};

} // namespace kavrel::sql::ast
