#pragma once

#include "platform/sql/routines/routine_body.h"

/// The PostgreSQL scripts that create and drop functions and triggers.
namespace kavrel::sql {

struct RoutineScript {
    QString sql;
    QStringList uses;
    QString signature;                 ///< a function with another one must be dropped first
    std::vector<StoredColumn> columns; ///< of a table function
};

RoutineScript functionScript(Catalog& catalog, const StoredObject& function, const ast::CreateFunction& definition,
                             OnError onError);

RoutineScript triggerScript(Catalog& catalog, const StoredObject& trigger, const ast::CreateTrigger& definition,
                            OnError onError);

/// Brings a trigger in PostgreSQL into the state of `trigger.disabled`.
QString switchScript(const StoredObject& trigger, const StoredObject& table);

QString dropScript(const StoredObject& routine);

} // namespace kavrel::sql
