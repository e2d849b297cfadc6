#include "reports/screen/run_query.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/data/sql_text.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The column of that name, or the reporting view's one that ends in `suffix`; empty when there is neither.
QString columnOf(const DataSet& table, const QString& name, const QString& suffix) {
    for (const Field* field : table.Fields()) {
        if (sameName(field->FieldName(), name) || field->FieldName().endsWith(suffix, Qt::CaseInsensitive))
            return field->FieldName();
    }
    return {};
}

/// The companies or the periods that the user has been given, and the log-on's.
QString openToUser(const QString& column, int current) {
    return QString("IN (SELECT %1 FROM AUTUSERSPERIOD WHERE USERID = %2 OR USERID IN "
                   "(SELECT ROLEID FROM AUTUSERSROLES WHERE USERID = %2) UNION SELECT %3 UNION SELECT 0)")
        .arg(column)
        .arg(session().UserId)
        .arg(current);
}

QStringList scopeConditions(const std::vector<QueryTable>& tables, const RunScope& scope) {
    const TfrmFinansLib& user = session();
    QString company, period;
    for (auto table = tables.begin(); table != tables.end() && company.isEmpty(); ++table) {
        const TupQuery columns("SELECT * FROM " + table->name + " WHERE 0 = 1");
        const auto qualified = [&](const QString& column) {
            return column.isEmpty() ? "" : table->qualifier + '.' + column;
        };
        company = qualified(columnOf(columns, "COMPANYID", "_SIRKETID"));
        if (period.isEmpty())
            period = qualified(columnOf(columns, "CPERIODID", "_DONEMID"));
    }

    QStringList conditions;
    if (company.isEmpty())
        return conditions;
    if (scope.companyFilter)
        conditions << company + " = " + user.CompanyIdText();
    else if (!user.AdminMode)
        conditions << "ISNULL(" + company + ", 0) " + openToUser("COMPANYID", user.CompanyId);
    if (!period.isEmpty() && scope.periodFilter)
        conditions << period + " = " + user.PeriodIdText();
    else if (!period.isEmpty() && !user.AdminMode)
        conditions << period + ' ' + openToUser("ACCCOMPANYID", user.CPeriodId);
    return conditions;
}

} // namespace

std::vector<QueryTable> DNGetTableList(const QString& sql) {
    static const QRegularExpression bracketed(R"(\((?:[^()]++|(?R))*\))");
    static const QRegularExpression table(
        R"((?:\bFROM|\bJOIN|,)\s*(?:dbo\.)?(\w+)(?:\s+(?:AS\s+)?(?!(?:ON|WITH|JOIN|INNER|LEFT|RIGHT|FULL|CROSS|OUTER)\b)(\w+))?)",
        QRegularExpression::CaseInsensitiveOption);
    const QString head = SelectText(sql).head;
    const qsizetype from = findKeyword(head, u"FROM");
    const QString clause = from < 0 ? "" : head.mid(from).replace(bracketed, "()");

    std::vector<QueryTable> tables;
    for (const auto& match : table.globalMatch(clause)) {
        if (DBObjectExists(match.captured(1)))
            tables.push_back({match.captured(1), match.captured(match.hasCaptured(2) ? 2 : 1)});
    }
    return tables;
}

QString runQuery(const QString& sql, const RunScope& scope, const QString& filterCondition) {
    // Conditions added to one branch would leave the others open to every company.
    if (const qsizetype branchEnd = findKeyword(sql, u"UNION"); branchEnd >= 0) {
        const qsizetype next = findKeyword(sql, u"SELECT", branchEnd);
        if (next < 0)
            throw Error("Rapor sorgusunda UNION'dan sonra SELECT bekleniyor.");
        return runQuery(sql.left(branchEnd), scope, filterCondition) + '\n' + sql.mid(branchEnd, next - branchEnd) +
               runQuery(sql.mid(next), scope, filterCondition);
    }
    SelectText select(sql);
    select.where = allOf(scopeConditions(DNGetTableList(sql), scope) << filterCondition << select.where);
    return select.text();
}

QString valueListQuery(const QString& table, const QString& column) {
    const TupQuery columns("SELECT * FROM " + checkedName(table) + " WHERE 0 = 1");
    QString listed = checkedName(column);
    // A reporting view names a number's name "...ADI"; a table names it "...NAME".
    const bool view = table.startsWith("VT_", Qt::CaseInsensitive);
    for (const auto& [ending, other] : {std::pair("NO", "ADI"), {"NO", "NAME"}, {"NAME", "NO"}, {"ADI", "NO"}}) {
        const QString companion = column.chopped(column.endsWith(ending) ? qstrlen(ending) : 0) + other;
        if (!view && QString(other) == "ADI")
            continue;
        if (column.endsWith(ending) && columns.has(companion)) {
            listed += ", " + companion;
            break;
        }
    }
    return runQuery("SELECT " + listed + " FROM " + table, {}, {});
}

} // namespace kavrel
