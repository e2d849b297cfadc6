#pragma once

#include <QDateTime>
#include <QString>

/// Pieces of SQL text. Conditions begin with a blank. A value from a user or a file travels as a parameter instead,
/// wherever the statement can have one.
namespace kavrel {

// The log-on's company and period. "In" also takes the other periods that the user may see.
QString CompanyCond();
QString PeriodCond();
QString PeriodInCond();
QString CompanyPeriodCond();
QString CompanyPeriodInCond();
QString AliasCompanyCond(const QString& alias);
QString AliasPeriodCond(const QString& alias);
QString AliasPeriodInCond(const QString& alias);
QString AliasCompanyPeriodCond(const QString& alias);
QString AliasCompanyPeriodInCond(const QString& alias);
/// " IN (5,3,7)", the current period first.
QString AccessiblePeriodList();
/// Adds CPERIODID to a "SELECT" or "GROUP BY" clause for a user with several periods; others get a constant column.
QString AddPeriodColumn(const QString& clause, const QString& alias = {});

// Literals
QString QuoteStr(const QString& text);
QString SqlQuote(const QString& text);
/// '2026-12-31'
QString DateToSqlStr(QDate date);
QString EncodeSqlDate(int year, int month, int day);
/// '2026-12'
QString EncodeSqlMonth(int year, int month);
/// '2026-12-31 23:59'
QString DateTimeToSqlStr(const QDateTime& moment);
/// CONVERT(DATETIME, '31.12.2026 23:59:59', 104)
QString DateTimeToSqlConvert(const QDateTime& moment);
/// CONVERT(DATETIME,'31.12.2026',104)
QString DateToSqlConvert(QDate date);

/// The LIKE pattern, for a parameter, of all that begins with exactly this text.
QString likePrefix(const QString& text);

/// A table or column name that is about to become part of a statement. Raises for anything but a plain name.
QString checkedName(const QString& name);

/// Whether the token, in capitals, is a reserved word or a comparison, or a part of one.
bool IsSqlKeyword(const QString& token);
/// Joins the condition of a card's master query to its list query with "AND" or "WHERE", without the comparisons
/// that the list query makes itself.
QString BuildConditionSql(const QString& select, const QString& condition, const QString& connector);

} // namespace kavrel
