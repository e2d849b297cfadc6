#pragma once

#include <QString>
#include <vector>

namespace kavrel::schema {

/// A function, procedure, view or trigger as this program wants it.
struct DatabaseObject {
    QString kind; ///< "FUNCTION", "PROCEDURE", "VIEW" or "TRIGGER"
    QString name;
    QString script; ///< begins with CREATE
};

/// The objects of the files under schema/routines, and the lookup functions that the tables declare.
const std::vector<DatabaseObject>& allRoutines();

/// The routine of that name, in any letter case; null when there is none.
const DatabaseObject* findRoutine(const QString& name);

/// The text of a data file that is compiled in, by its path under src/schema.
QString schemaFile(const QString& path);

} // namespace kavrel::schema
