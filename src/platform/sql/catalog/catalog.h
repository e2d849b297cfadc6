#pragma once

#include "platform/sql/catalog/stored_object.h"
#include "platform/sql/server/link.h"

namespace kavrel::sql {

/// What a connection knows under one key. Whatever was compiled against it holds until it turns `stale`.
struct CatalogEntry {
    QString key;
    std::optional<StoredObject> object; ///< nothing when there is no such object
    QString revision;
    bool stale = false;

    // Made on first use.
    RelationPtr relation;
    UserFunctionPtr function;
    std::shared_ptr<const TableInfo> info;
    bool compiling = false;
};
using CatalogEntryPtr = std::shared_ptr<CatalogEntry>;

/// The objects of one database, read as they are needed and kept until any connection changes them.
class Catalog {
public:
    Catalog(Link& link, const QString& database);
    ~Catalog();

    Link& link() const { return server; }

    /// "STOCK", "tempdb.WORK", "tempdb.##ALL" or "tempdb.#MINE@<session>". Empty for another database or schema.
    QString keyOf(const ast::ObjectName& name) const;

    CatalogEntryPtr find(const QString& key);
    /// As `find`, of what was read already: null for a key that was never looked up.
    CatalogEntryPtr known(const QString& key) const { return entries.value(key); }

    /// Null unless the entry is a table or view, respectively a function.
    RelationPtr relationOf(CatalogEntry& entry);
    UserFunctionPtr functionOf(CatalogEntry& entry);

    /// sys.objects and its like, or null.
    RelationPtr systemView(const ast::ObjectName& name);

    /// Drops what other connections have announced as changed, and answers whether anything was dropped.
    bool followAnnouncements(bool poll);

    /// The same by asking the server, since announcements do not arrive during a transaction.
    bool revalidate();

    void committed() { touched.clear(); }
    void rolledBack();

    // Changing it

    /// Runs a change of the schema as one statement. All that follows belongs inside one.
    void change(const std::function<void()>& work);

    /// Read afresh and locked.
    std::optional<StoredObject> current(const QString& key);
    StoredObject current(int id);
    std::vector<StoredObject> membersOf(const StoredObject& table);

    /// The # and ## tables of this connection, or those that ended connections have left behind.
    std::vector<StoredObject> temporaryTables(bool abandoned);

    /// The keys of the views, functions and triggers whose sources name `key`.
    QStringList dependantsOf(const QString& key);

    void store(StoredObject& object);
    void remove(const StoredObject& object);

    /// Sends a definition to the server.
    void define(const QString& sql);

    std::function<void(const QString&)> observer;  ///< sees the PostgreSQL text of definitions and statements
    std::function<void(const QString&)> forgotten; ///< hears the key of each entry that is dropped

private:
    std::vector<StoredObject> selectLocked(const QByteArray& condition, const Arguments& arguments);
    void load(const QStringList& keys);
    RelationPtr compileStoredView(CatalogEntry& entry);
    void touch(const QString& key);
    bool forget(const QString& key);

    Link& server;
    QString database;
    QHash<QString, CatalogEntryPtr> entries;
    QHash<QString, QSet<QString>> viewsUsing; ///< and the functions whose text is set into their callers
    QHash<QString, RelationPtr> systemViews;
    QSet<QString> touched; ///< by the open transaction
};

} // namespace kavrel::sql
