#pragma once

#include "platform/sql/catalog/catalog.h"
#include "platform/sql/interpreter/datum.h"
#include "platform/sql/syntax/parser.h"

#include <deque>
#include <unordered_map>

namespace kavrel::sql {

/// A statement or expression compiled for the server, with all that it assumes.
struct Plan {
    /// Where the value of a `$n` comes from.
    struct Binding {
        QString variable;   ///< folded; empty for a parameter
        int parameter = -1; ///< its place among the batch's values
        int given = -1;     ///< the column of the rows handed in as `variable`, read as an array
        Type type;
        Cell constant;                ///< a long text literal of the statement, in UTF-8
        bool intoFloatColumn = false; ///< used only as a value stored into a FLOAT column, so sent at its 15 digits
    };

    CompiledStatement compiled;
    ResultLayout layout; ///< of `compiled.columns`
    QByteArray sql;
    bool isReadOnly = false;
    std::vector<Binding> bindings;

    QList<CatalogEntryPtr> entries;
    std::vector<std::pair<QString, RelationPtr>> tableVariables;
    /// Of a SELECT that only shows variables and parameters, each in its own type: the binding of each column.
    /// Their values are the row, so the server is not asked.
    std::vector<int> shownBindings;
    /// Of a SELECT that reads only columns under a condition that is never true: its rows, none, are known.
    bool answersNothing = false;
    /// Of a SELECT that reads only columns: the parameters, by their places among the batch's values, of which a null
    /// one makes its condition never true, as a null `:ID` does to `WHERE ID = :ID`. Its rows, none, are then known.
    std::vector<int> nothingWhenNull;
    std::optional<QString> identityInsert; ///< the setting, when it mattered
    Type target;                           ///< that an expression is converted to
    ast::ExprPtr expression;               ///< kept alive, because its address is the plan's key
};
using PlanPtr = std::shared_ptr<const Plan>;

/// A variable that a DECLARE of a batch names, nested ones included.
struct DeclaredVariable {
    QString name;
    Type type;
    bool isTable = false;
    ast::Position position; ///< of its DECLARE
};

/// A parsed batch, and the plans of those parts of it that have run.
///
/// A short batch keeps its tree, and with it the plans for when it runs again. A long one is a script that runs once:
/// it is checked whole, and then read again a statement at a time as it runs, so that no more than one statement's
/// tree is held. Of it the program keeps where each statement starts, the labels that a GOTO may jump to, and the
/// variables that its DECLAREs name.
struct Program {
    explicit Program(const QString& text);

    bool isLong() const { return !starts.empty(); }
    size_t statementCount() const { return isLong() ? starts.size() : batch.statements.size(); }
    /// Of a long batch, read again.
    ast::StatementPtr statement(size_t index) const;

    QString text;
    ast::Batch batch;                  ///< of a long batch, only its `parameters`
    std::deque<StatementStart> starts; ///< which grows without being copied
    QHash<QString, size_t> labels;     ///< folded, of the statements of a long batch that are not nested
    std::vector<DeclaredVariable> variables;
    /// Outside the definitions of routines: the calls of functions that are none of T-SQL's own, which a function of
    /// the catalogue must answer before the batch runs, and the variables that no DECLARE of the batch names, which
    /// only the parameters of its call can be.
    std::vector<ast::NameInUse> unknownCalls;
    QSet<QString> cursorVariables; ///< folded
    std::vector<ast::NameInUse> undeclaredVariables;
    std::vector<int> valueOfMarker; ///< for each `:name` or `?`, its place among the batch's values
    int valueCount = 0;

    /// By the address of the part. There are several where the types of the values vary.
    std::unordered_map<const void*, std::vector<PlanPtr>> plans;
};
using ProgramPtr = std::shared_ptr<Program>;

/// Keeps the programs of the texts that ran lately.
class ProgramCache {
public:
    ProgramPtr programOf(const QString& text);

private:
    QHash<QString, ProgramPtr> recent;
    QHash<QString, ProgramPtr> earlier;
    qsizetype recentSize = 0;
};

} // namespace kavrel::sql
