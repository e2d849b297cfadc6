#pragma once

#include "platform/sql/ddl/table_layout.h"
#include "platform/sql/interpreter/datum.h"
#include "platform/sql/interpreter/program.h"

namespace kavrel::sql {

/// A cursor of a batch or procedure. It reads the rows as they were when it was opened.
struct OpenCursor {
    PlanPtr plan;
    Arguments arguments; ///< as they were when it was declared
    std::optional<Rows> rows;
    int position = -1;
};
/// A cursor may go by several names: that of its DECLARE, and those of the variables set to it.
using Cursors = QHash<QString, std::shared_ptr<OpenCursor>>;

/// The same cursors as copies of their own, each shared by the same names as in `cursors`.
Cursors copyOf(const Cursors& cursors);

/// What lives as long as one batch, one call of a procedure, or one EXEC of a text. Names are folded.
struct Frame {
    /// A #table made by a procedure, which hides any of that name meanwhile.
    struct TemporaryTable {
        QString name;
        int id = 0;
        QString hiddenAs;
    };

    ProgramPtr program;
    QString procedure;
    Frame* caller = nullptr;
    int depth = 0;
    const ast::Statement* statement = nullptr;

    std::vector<Datum> parameters;
    QHash<QString, Datum> variables;
    QHash<QString, RelationPtr> relations; ///< of the table variables, and rows handed in by the program
    std::vector<TableVariable> tableVariables;
    std::vector<TemporaryTable> temporaryTables;
    Cursors cursors;
    int returnValue = 0;
};

} // namespace kavrel::sql
