#pragma once

#include <QString>

#include <optional>

namespace kavrel {

/// What the visual query builder hands back to a report: its SQL and the clauses on their own.
struct ReportQuery {
    QString sql, where, groupBy, orderBy, having;
};

/// Lets the user build a report's query, starting from `sql`. A new report's tables may be taken out of the
/// diagram, an existing one's not. Nothing when the user leaves without confirming.
std::optional<ReportQuery> buildReportQuery(const QString& sql, bool newReport);

} // namespace kavrel
