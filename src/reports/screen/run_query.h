#pragma once
// From a template's own query to the one that a run opens.

#include <QStringList>
#include <vector>

namespace kavrel {

struct QueryTable {
    QString name;
    QString qualifier; ///< its alias, or else its name
};

/// The existing tables and views of the outermost FROM clause, in their order.
std::vector<QueryTable> DNGetTableList(const QString& sql);

/// Whose rows a run shows. Without a filter that is all that the user may see.
struct RunScope {
    bool companyFilter = true;
    bool periodFilter = true;
};

/// Adds the company and period conditions and the user's, each in a way that the others cannot undo.
QString runQuery(const QString& sql, const RunScope& scope, const QString& filterCondition);

/// The query that lists the values of a column of the session's company, with its name or number beside it.
QString valueListQuery(const QString& table, const QString& column);

} // namespace kavrel
