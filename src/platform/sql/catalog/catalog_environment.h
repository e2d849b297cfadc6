#pragma once

#include "platform/sql/catalog/catalog.h"

namespace kavrel::sql {

/// The names that mean the same everywhere: those of the catalogue, and what the server knows of the session.
/// It notes which entries were asked for.
class CatalogEnvironment : public Environment {
public:
    explicit CatalogEnvironment(Catalog& catalog) : catalog(catalog) {}

    RelationPtr relation(const ast::ObjectName& name) override;
    UserFunctionPtr function(const ast::ObjectName& name) override;
    std::optional<TypedSql> variable(const QString& name) override;
    std::optional<TypedSql> systemFunction(const QString& name, const std::vector<TypedSql>& arguments) override;
    /// Whether `systemFunction` knows the name, in capitals, with some number of arguments.
    static bool isSystemFunction(const QString& name);

    QStringList usedKeys() const { return used.keys(); }
    QList<CatalogEntryPtr> usedEntries() const { return used.values(); }

protected:
    CatalogEntryPtr use(const QString& key);

    Catalog& catalog;

private:
    QMap<QString, CatalogEntryPtr> used;
};

} // namespace kavrel::sql
