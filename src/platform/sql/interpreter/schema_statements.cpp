#include "platform/sql/ddl/definitions.h"
#include "platform/sql/interpreter/interpreter.h"

namespace kavrel::sql {

void Interpreter::changeSchema(const std::function<void()>& work) {
    withCurrentSchema([&] { objects->change(work); });
}

void Interpreter::perform(const ast::CreateTable& statement) {
    changeSchema([&] { makeTable(statement); });
}

void Interpreter::perform(const ast::Drop& statement) {
    if (statement.kind == ast::ObjectKind::Database)
        dropDatabases(statement);
    else
        changeSchema([&] { applyDefinition(*objects, statement); });
}

StoredObject Interpreter::makeTable(const ast::CreateTable& statement) {
    const QString& name = statement.name.name;
    if (name.startsWith('#') && !std::exchange(hasTemporaryTables, true))
        for (const StoredObject& table : objects->temporaryTables(true))
            dropObject(*objects, table);
    if (!name.startsWith('#') || name.startsWith("##") || frame->depth == 0)
        return createTable(*objects, statement);

    Frame::TemporaryTable made{.name = name};
    const auto outer = objects->current(objects->keyOf(statement.name));
    if (outer && !std::ranges::count(frame->temporaryTables, outer->id, &Frame::TemporaryTable::id)) {
        made.hiddenAs = name + '~' + QString::number(frame->depth);
        renameObject(*objects, name, made.hiddenAs, {});
    }
    StoredObject table = createTable(*objects, statement);
    made.id = table.id;
    frame->temporaryTables.push_back(made);
    return table;
}

/// A DROP or a rollback may have removed any of them already.
void Interpreter::dropTemporaryTables(const Frame& ended) {
    if (ended.temporaryTables.empty())
        return;
    const auto stored = [this](const QString& name) { return objects->current(objects->keyOf({.name = name})); };
    objects->change([&] {
        for (auto made = ended.temporaryTables.rbegin(); made != ended.temporaryTables.rend(); ++made) {
            if (const auto table = stored(made->name); table && table->id == made->id)
                dropObject(*objects, *table);
            if (!made->hiddenAs.isEmpty() && stored(made->hiddenAs))
                renameObject(*objects, made->hiddenAs, made->name, {});
        }
    });
}

} // namespace kavrel::sql
