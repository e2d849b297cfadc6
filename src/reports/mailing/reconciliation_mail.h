#pragma once

#include <QString>
#include <optional>

namespace kavrel {

namespace report {
class Report;
}

/// What tells the reports that are mailed per account apart: their columns, records and texts.
struct ReconciliationKind {
    QString keyColumn, tag, titleColumn, taxColumn, idColumn;
    QString record;           ///< its lines are `record` + "ITEM", keyed by `record` + "ID"
    QString contactCondition; ///< the flag of the contacts that take the letters
    QString statusColumn;     ///< set to 3 once a line was mailed
    QString linkTitle, heading, text;
};

/// Of a report's file name: the Ba/Bs reconciliation and the currency statement reconciliation; nothing for others.
std::optional<ReconciliationKind> reconciliationKind(const QString& reportName);

/// The report's query narrowed to one account's rows, with the parameters RECONCILETITLE, RECONCILETAXNO and
/// RECONCILEIDNO; empty when the query lacks an "order by" or the account's title as "d." + its column.
QString restrictedToRow(const ReconciliationKind& kind, const QString& sql);

/// Mails each account of the report's rows its own PDF, and marks the line sent once the server took the mail.
/// Stops at the first failure, leaving the lines after it unmarked. Answers the number of mails sent.
int mailReconciliations(report::Report& report, const ReconciliationKind& kind);

} // namespace kavrel
