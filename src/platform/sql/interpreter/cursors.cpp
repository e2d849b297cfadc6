#include "platform/sql/interpreter/interpreter.h"

#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/error_numbers.h"

namespace kavrel::sql {
namespace {

/// Counted from 0; before the first row it is -1, and after the last `count`.
int targetOf(ast::Fetch::Direction direction, int distance, int position, int count) {
    using enum ast::Fetch::Direction;
    const qint64 target = direction == Next       ? position + 1
                          : direction == Prior    ? position - 1
                          : direction == First    ? 0
                          : direction == Last     ? count - 1
                          : direction == Relative ? qint64(position) + distance
                          : distance < 0          ? count + distance
                                                  : distance - 1;
    return static_cast<int>(std::clamp<qint64>(target, -1, count));
}

void requireOpen(const OpenCursor& cursor) {
    if (!cursor.rows)
        throw numberedError(16917, "Cursor is not open.");
}

} // namespace

Cursors copyOf(const Cursors& cursors) {
    Cursors copy;
    std::unordered_map<const OpenCursor*, std::shared_ptr<OpenCursor>> copied;
    for (auto [name, cursor] : cursors.asKeyValueRange()) {
        std::shared_ptr<OpenCursor>& own = copied[cursor.get()];
        if (!own)
            own = std::make_shared<OpenCursor>(*cursor);
        copy.insert(name, own);
    }
    return copy;
}

/// A cursor belongs to the procedure that declares it, also through EXEC of a text; or else to the connection. A
/// cursor variable, as any variable, to its batch or procedure.
Cursors& Interpreter::cursorsOwning(const QString& name) {
    Frame* owner = frame;
    while (owner && owner->procedure.isEmpty() && !name.startsWith(u'@'))
        owner = owner->caller;
    return owner ? owner->cursors : globalCursors;
}

void Interpreter::perform(const ast::DeclareCursor& declaration) {
    PlanPtr plan;
    withCurrentSchema([&] {
        plan = planFor(&declaration,
                       [&](Environment& environment) { return compileQuery(*declaration.query, environment); });
    });
    cursorsOwning(declaration.name)
        .insert(foldName(declaration.name), std::make_shared<OpenCursor>(OpenCursor{plan, argumentsOf(*plan)}));
}

/// SET @variable = cursor: the variable is another name of the cursor, which lives on while either names it.
void Interpreter::perform(const ast::SetCursor& assignment) {
    if (frame->variables.contains(foldName(assignment.variable))) // a scalar, set to a column outside any query
        throw numberedError(mistake::unknownColumn, "Invalid column name '" + assignment.cursor + "'.");
    std::shared_ptr<OpenCursor> cursor = cursorsHolding(assignment.cursor)[foldName(assignment.cursor)];
    cursorsOwning(assignment.variable).insert(foldName(assignment.variable), std::move(cursor));
}

const OpenCursor* Interpreter::findCursor(const QString& name) const {
    for (const Frame* owner = frame; owner; owner = owner->caller)
        if (const auto found = owner->cursors.constFind(foldName(name)); found != owner->cursors.cend())
            return found->get();
    const auto found = globalCursors.constFind(foldName(name));
    return found == globalCursors.cend() ? nullptr : found->get();
}

Cursors& Interpreter::cursorsHolding(const QString& name) {
    for (Frame* owner = frame; owner; owner = owner->caller)
        if (owner->cursors.contains(foldName(name)))
            return owner->cursors;
    if (!globalCursors.contains(foldName(name)))
        throw numberedError(16916, "A cursor with the name '" + name + "' does not exist.");
    return globalCursors;
}

void Interpreter::perform(const ast::CursorControl& control) {
    Cursors& cursors = cursorsHolding(control.name);
    OpenCursor& cursor = *cursors[foldName(control.name)];
    switch (control.action) {
    case ast::CursorControl::Action::Open:
        if (cursor.rows)
            throw numberedError(16905, "The cursor is already open.");
        cursor.rows = send(*cursor.plan, cursor.arguments);
        cursor.position = -1;
        cursorRows = cursor.rows->count();
        break;
    case ast::CursorControl::Action::Close:
        requireOpen(cursor);
        cursor.rows.reset();
        break;
    case ast::CursorControl::Action::Deallocate:
        cursors.remove(foldName(control.name));
    }
}

int Interpreter::perform(const ast::Fetch& fetch) {
    fetchStatus = -1;
    const int distance = fetch.distance ? integerOf(fetch.distance) : 0;
    OpenCursor& cursor = *cursorsHolding(fetch.cursor)[foldName(fetch.cursor)];
    requireOpen(cursor);
    const auto& columns = cursor.plan->compiled.columns;
    if (!fetch.into.isEmpty() && fetch.into.size() != std::ssize(columns))
        throw numberedError(16924, "The number of variables in the INTO list must match that of selected columns.");

    const Rows& rows = *cursor.rows;
    cursor.position = targetOf(fetch.direction, distance, cursor.position, rows.count());
    const bool found = cursor.position >= 0 && cursor.position < rows.count();
    if (fetch.into.isEmpty()) {
        Result& result = outcome->results.emplace_back(readResult({}, columns));
        if (found)
            result.rows.push_back(readRow(rows, cursor.position, columns));
    }
    for (int column = 0; found && column < fetch.into.size(); ++column) {
        Datum& target = variable(fetch.into[column]);
        target = convert({columns[column].type, rows.cell(cursor.position, column)}, target.type);
    }
    fetchStatus = found ? 0 : -1;
    return found;
}

} // namespace kavrel::sql
