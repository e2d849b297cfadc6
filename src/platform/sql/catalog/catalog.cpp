#include "platform/sql/catalog/catalog.h"

#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/catalog/installation.h"
#include "platform/sql/catalog/system_views.h"
#include "platform/sql/routines/inline_call.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

const QByteArray selectObjects = "SELECT id, key, name, type, parent, session, source, array_to_string(uses, chr(1)), "
                                 "details, xmin FROM kavrel.objects WHERE ";
constexpr int revisionColumn = 9;

StoredObject objectFrom(const Rows& rows, int row) {
    StoredObject object{.id = rows.integer(row, 0),
                        .key = rows.text(row, 1),
                        .name = rows.text(row, 2),
                        .type = typeOfCode(rows.text(row, 3)),
                        .parent = rows.integer(row, 4),
                        .session = rows.integer(row, 5),
                        .source = rows.text(row, 6),
                        .uses = rows.text(row, 7).split(QChar(1), Qt::SkipEmptyParts)};
    object.readDetails(*rows.cell(row, 8));
    return object;
}

} // namespace

Catalog::Catalog(Link& link, const QString& database) : server(link), database(foldName(database)) {
    installSupport(link);
    link.script("LISTEN catalog");
}

Catalog::~Catalog() {
    for (const CatalogEntryPtr& entry : std::as_const(entries))
        entry->stale = true;
}

QString Catalog::keyOf(const ast::ObjectName& name) const {
    const QString folded = foldName(name.name);
    if (folded.startsWith("##"))
        return "tempdb." + folded;
    if (folded.startsWith('#'))
        return "tempdb." + folded + '@' + QString::number(server.processId());
    if (!name.schema.isEmpty() && foldName(name.schema) != u"DBO")
        return {};
    if (name.database.isEmpty() || foldName(name.database) == database)
        return folded;
    return foldName(name.database) == u"TEMPDB" ? "tempdb." + folded : QString();
}

CatalogEntryPtr Catalog::find(const QString& key) {
    if (!entries.contains(key))
        load({key});
    return entries.value(key);
}

void Catalog::load(const QStringList& keys) {
    if (keys.isEmpty())
        return;
    // A list is planned afresh at every call, which the single key need not pay for.
    const Rows rows = keys.size() == 1 ? server.read(selectObjects + "key = $1", {keys.first()})
                                       : server.read(selectObjects + "key = ANY($1)", {arrayText(keys)});
    for (const QString& key : keys)
        entries.insert(key, std::make_shared<CatalogEntry>(CatalogEntry{.key = key}));
    for (int row = 0; row < rows.count(); ++row) {
        CatalogEntry& entry = *entries.value(rows.text(row, 1));
        entry.object = objectFrom(rows, row);
        entry.revision = rows.text(row, revisionColumn);
    }
}

RelationPtr Catalog::relationOf(CatalogEntry& entry) {
    if (entry.relation || !entry.object)
        return entry.relation;
    if (entry.object->type == ObjectType::Table)
        entry.relation = std::make_shared<Relation>(entry.object->relation());
    else if (entry.object->type == ObjectType::View)
        entry.relation = compileStoredView(entry);
    return entry.relation;
}

/// A view exists only as its source, so it binds to whatever bears the names now.
RelationPtr Catalog::compileStoredView(CatalogEntry& entry) {
    const StoredObject& view = *entry.object;
    if (entry.compiling)
        throw numberedError(4429, "View '" + view.name + "' contains a self-reference.");
    const QScopedValueRollback compiling(entry.compiling, true);

    QStringList unknown = view.uses;
    unknown.removeIf([this](const QString& key) { return entries.contains(key); });
    load(unknown);

    const ast::Batch batch = parseBatch(view.source);
    const auto& definition = *batch.statements.front()->as<ast::CreateView>();
    CatalogEnvironment environment(*this);
    auto relation =
        std::make_shared<Relation>(compileView(view.name, definition.query, definition.columns, environment, true));
    for (const QString& key : environment.usedKeys())
        viewsUsing[key] << entry.key;
    return relation;
}

UserFunctionPtr Catalog::functionOf(CatalogEntry& entry) {
    if (!entry.function && entry.object && entry.object->isFunction()) {
        const ast::Batch batch = parseBatch(entry.object->source);
        const auto& definition = *batch.statements.front()->as<ast::CreateFunction>();
        UserFunction function{.sql = entry.object->sql(),
                              .parameters = definition.parameters,
                              .returns = definition.returns,
                              .columns = {entry.object->columns.begin(), entry.object->columns.end()}};
        // A function that calls itself meets this one, which it calls.
        entry.function = std::make_shared<UserFunction>(function);
        if (const auto inlined = inlineCall(*this, *entry.object, definition)) {
            function.inlined = inlined->sql;
            entry.function = std::make_shared<UserFunction>(std::move(function));
            // Its text holds what it reads, so it goes when they change.
            for (const QString& key : inlined->uses)
                viewsUsing[key] << entry.key;
        }
    }
    return entry.function;
}

RelationPtr Catalog::systemView(const ast::ObjectName& name) {
    const QString owner = foldName(name.database);
    if (!owner.isEmpty() && owner != database && owner != u"MASTER" && owner != u"TEMPDB")
        return nullptr;
    const QString key = owner + '.' + foldName(name.schema) + '.' + foldName(name.name);
    if (!systemViews.contains(key))
        systemViews.insert(key, describeSystemView(server, name, owner == u"TEMPDB"));
    return systemViews.value(key);
}

bool Catalog::followAnnouncements(bool poll) {
    bool dropped = false;
    for (const QString& key : server.takeNotifications("catalog", poll))
        dropped |= forget(key);
    return dropped;
}

bool Catalog::revalidate() {
    const QStringList keys = entries.keys();
    const Rows rows = server.read("SELECT key, xmin FROM kavrel.objects WHERE key = ANY($1)", {arrayText(keys)});
    QHash<QString, QString> revisions;
    for (int row = 0; row < rows.count(); ++row)
        revisions.insert(rows.text(row, 0), rows.text(row, 1));

    bool dropped = false;
    for (const QString& key : keys)
        if (const auto entry = entries.value(key); entry && entry->revision != revisions.value(key))
            dropped |= forget(key);
    return dropped;
}

bool Catalog::forget(const QString& key) {
    const CatalogEntryPtr entry = entries.take(key);
    if (entry)
        entry->stale = true;
    if (forgotten)
        forgotten(key);
    for (const QString& view : viewsUsing.take(key))
        forget(view);
    return entry != nullptr;
}

void Catalog::touch(const QString& key) {
    touched << key;
    forget(key);
}

void Catalog::rolledBack() {
    for (const QString& key : std::as_const(touched))
        forget(key);
    if (!server.inTransaction())
        touched.clear();
}

void Catalog::change(const std::function<void()>& work) {
    try {
        server.atomically(work);
    } catch (...) {
        rolledBack();
        throw;
    }
    if (!server.inTransaction())
        committed();
}

std::vector<StoredObject> Catalog::selectLocked(const QByteArray& condition, const Arguments& arguments) {
    const Rows rows = server.write(selectObjects + condition, arguments);
    std::vector<StoredObject> objects;
    for (int row = 0; row < rows.count(); ++row)
        objects.push_back(objectFrom(rows, row));
    std::ranges::sort(objects, {}, &StoredObject::id);
    return objects;
}

std::optional<StoredObject> Catalog::current(const QString& key) {
    auto found = selectLocked("key = $1 FOR UPDATE", {key});
    return found.empty() ? std::nullopt : std::optional(std::move(found.front()));
}

StoredObject Catalog::current(int id) { return selectLocked("id = $1 FOR UPDATE", {id}).at(0); }

std::vector<StoredObject> Catalog::membersOf(const StoredObject& table) {
    return selectLocked("parent = $1 FOR UPDATE", {table.id});
}

std::vector<StoredObject> Catalog::temporaryTables(bool abandoned) {
    if (!abandoned)
        return selectLocked("session = pg_backend_pid() AND type = 'U' FOR UPDATE", {});
    // A later process may have the same id, but it started after the table was made.
    return selectLocked("session IS NOT NULL AND type = 'U' AND NOT EXISTS (SELECT FROM sys.activity() WHERE pid = "
                        "session AND coalesce(backend_start - interval '1 ms' <= created, true)) "
                        "FOR UPDATE SKIP LOCKED",
                        {});
}

QStringList Catalog::dependantsOf(const QString& key) {
    const Rows rows = server.read("SELECT * FROM kavrel.dependants($1)", {key});
    QStringList keys;
    for (int row = 0; row < rows.count(); ++row)
        keys << rows.text(row);
    return keys;
}

void Catalog::store(StoredObject& object) {
    static const QByteArray columns = "(key, name, type, parent, in_tempdb, session, source, uses, details, modified) ";
    static const QByteArray values =
        "($1, $2, $3, nullif($4, 0), $5, nullif($6, 0), nullif($7, ''), $8, $9, clock_timestamp()) ";
    Arguments arguments = {object.key,           object.name,    typeCode(object.type), object.parent,
                           object.inTempdb(),    object.session, object.source,         arrayText(object.uses),
                           {object.details(), 0}};
    if (object.id == 0) {
        object.id =
            server.write("INSERT INTO kavrel.objects " + columns + "VALUES " + values + "RETURNING id", arguments)
                .integer(0);
    } else {
        arguments.emplace_back(object.id);
        const Rows before = server.write("UPDATE kavrel.objects SET " + columns + "= " + values +
                                             "WHERE id = $10 RETURNING (SELECT key FROM kavrel.objects WHERE id = $10)",
                                         arguments);
        touch(before.text(0));
    }
    touch(object.key);
}

void Catalog::remove(const StoredObject& object) {
    server.write("DELETE FROM kavrel.objects WHERE id = $1", {object.id});
    touch(object.key);
}

void Catalog::define(const QString& sql) {
    if (observer)
        observer(sql);
    server.script(sql);
}

} // namespace kavrel::sql
