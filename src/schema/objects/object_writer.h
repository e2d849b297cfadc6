#pragma once

#include "platform/sql/connection.h"
#include "schema/objects/database_object.h"

#include <QHash>
#include <QSet>

namespace kavrel::schema {

/// Brings functions, procedures, views and triggers to this program's text. What an object names is written before
/// it, and an object that is already as wanted is left alone.
class ObjectWriter {
public:
    explicit ObjectWriter(sql::Connection& db) : db(db) {}

    void write(const DatabaseObject& object);

    /// From now on an unchanged text is written too, once, so that the database compiles it anew.
    void rewriteUnchanged() { rewriting = true; }

    /// To be called after a rollback, or after objects were dropped.
    void forgetStoredTexts();

    int writtenCount() const { return written; }

private:
    void writeDependencies(const DatabaseObject& object);
    QHash<QString, QString>& storedTexts();

    sql::Connection& db;
    std::optional<QHash<QString, QString>> stored; ///< by upper-case name
    QSet<QString> current;
    bool rewriting = false;
    int written = 0;
};

} // namespace kavrel::schema
