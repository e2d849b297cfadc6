#include "shell/general/approvals.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/session/session.h"
#include "forms/base/record_names.h"

namespace kavrel {
namespace {

QString approvedBy(const Approver& step) {
    return QString("EXISTS (SELECT 1 FROM APPROVELIST A WHERE A.COMPANYID = D.COMPANYID AND A.ROOTID = D.RECEIPTID "
                   "AND A.ROOT = %1 AND A.EMPLOYEEID = %2 AND A.LVL = %3)")
        .arg(QString::number(step.kind), QString::number(step.employeeId), QuoteStr(step.level));
}

} // namespace

std::vector<Approver> readApprovers() {
    std::vector<Approver> approvers;
    for (DataSet& row :
         TupQuery("SELECT * FROM GLBAPPROVE WHERE " + CompanyCond() + " ORDER BY ROOT, ITEMNO, EMPITEMNO"))
        approvers.push_back(
            {row["ROOT"].AsInteger(), row["ITEMNO"].AsInteger(), row["LVL"].AsString(), row["EMPLOYEEID"].AsInteger()});
    return approvers;
}

void storeApprovers(const std::vector<Approver>& approvers) {
    std::vector<Values> rows;
    for (const Approver& each : approvers)
        rows.push_back({session().CompanyId, each.kind, each.levelNumber, each.level, each.employeeId, rows.size()});
    inTransaction([&] {
        db().execute("DELETE FROM GLBAPPROVE WHERE " + CompanyCond());
        db().insertRows("GLBAPPROVE", {"COMPANYID", "ROOT", "ITEMNO", "LVL", "EMPLOYEEID", "EMPITEMNO"}, rows);
        db().execute(R"(
            UPDATE A SET EMPITEMNO = N.POSITION FROM GLBAPPROVE A
            JOIN (SELECT *, ROW_NUMBER() OVER (ORDER BY COMPANYID, ROOT, ITEMNO, EMPITEMNO) POSITION FROM GLBAPPROVE) N
              ON N.COMPANYID = A.COMPANYID AND N.ROOT = A.ROOT AND N.ITEMNO = A.ITEMNO AND N.LVL = A.LVL
             AND N.EMPLOYEEID = A.EMPLOYEEID)");
    });
}

QString documentsToApprove(int kind, const QString& level, bool approved) {
    std::vector<Approver> chain = readApprovers();
    std::erase_if(chain, [&](const Approver& step) { return step.kind != kind; });
    const auto isOwn = [](const Approver& step) { return step.employeeId == session().EmployeeId; };
    const auto own = std::ranges::find_if(
        chain, [&](const Approver& step) { return isOwn(step) && compareText(step.level, level) == 0; });
    if (own == chain.end())
        throw Error("Bu seviyede onay yetkiniz yok.");

    const QString table = SqlLookupField("ISLEMLER", "BASLIKTABLO", "KAYNAK", {kind}).toString();
    QString select =
        QString("SELECT * FROM %1 D WHERE %2 AND TRANSTYPE = %3 AND STATUS = %4 AND ")
            .arg(checkedName(table), CompanyPeriodCond(), QString::number(kind), QString::number(StatusOpen));
    if (const auto previous = std::find_if_not(std::reverse_iterator(own), chain.rend(), isOwn);
        previous != chain.rend())
        select += approvedBy(*previous) + " AND ";
    return select + (approved ? "" : "NOT ") + approvedBy(*own);
}

int approveDocuments(int kind, const QString& level, const std::vector<int>& documentIds) {
    int count = 0;
    inTransaction([&] {
        TupQuery waiting(documentsToApprove(kind, level, false));
        TupQuery approvals("SELECT * FROM APPROVELIST WHERE 0 = 1");
        approvals.BeforePost += DNTableBeforePostEvent;
        for (const int id : documentIds) {
            if (!waiting.Locate("RECEIPTID", id))
                continue;
            approvals.append({{"ROOT", kind}, {"ROOTID", id}, {"LVL", level}, {"EMPLOYEEID", session().EmployeeId}});
            ++count;
        }
    });
    return count;
}

} // namespace kavrel
