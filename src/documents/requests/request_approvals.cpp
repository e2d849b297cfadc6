#include "documents/requests/request_approvals.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/currency.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/approvals.h"

namespace kavrel {
namespace {

constexpr std::array<const char*, 5> approvals{"APPROVE2", "APPROVE3", "APPROVE4", "APPROVE5", "APPROVE"};
constexpr std::array<const char*, 5> approvers{"APPROVEEMPLOYEE2", "APPROVEEMPLOYEE3", "APPROVEEMPLOYEE4",
                                               "APPROVEEMPLOYEE5", "APPROVEEMPLOYEE"};
constexpr std::array<const char*, 5> dates{"APPROVEDATE2", "APPROVEDATE3", "APPROVEDATE4", "APPROVEDATE5",
                                           "APPROVEDATE"};

bool givenBy(const RequestApprovals& request, int box, int employeeId) {
    return request.given[box] && request.approver[box] == employeeId;
}

bool finalByAnother(const RequestApprovals& request, int employeeId) {
    return request.given[FinalApproval] && request.approver[FinalApproval] != employeeId;
}

/// One whose limit covers a request that is neither off budget nor urgent, or the department's last stage.
bool givesFinalApproval(const Signer& signer, const RequestApprovals& request) {
    return (request.total < signer.limit && !request.offBudget && !request.emergency) ||
           (signer.order > 0 && signer.order == signer.stages);
}

double inSystemCurrency(double limit, const QString& currency, const QDateTime& date) {
    if (limit <= 0)
        return 0;
    if (currency.trimmed().isEmpty() || isLocalCurrency(currency))
        return limit;
    return limit * DovizKur(date, currency);
}

} // namespace

const char* approvalColumn(int box) { return approvals.at(box); }
const char* approverColumn(int box) { return approvers.at(box); }
const char* approvalDateColumn(int box) { return dates.at(box); }

RequestApprovals RequestApprovals::of(const DataSet& header) { return of(Record::of(header)); }

RequestApprovals RequestApprovals::of(const Record& header) {
    RequestApprovals request;
    for (int box = 0; box < 5; ++box) {
        request.given[box] = header[approvals[box]].toBool();
        request.approver[box] = header[approvers[box]].toInt();
    }
    request.total = header["TOTAL"].toDouble();
    request.offBudget = header["OFFBUDGET"].toBool();
    request.emergency = header["EMERGENCY"].toBool();
    return request;
}

bool RequestApprovals::any() const {
    return std::ranges::any_of(given, [](bool set) { return set; });
}

Signer dnPersonelImzaLimiti(int employeeId, int departmentId, const QDateTime& date) {
    Signer signer;
    // The department's definition keeps its number of stages as its approval steps.
    signer.stages =
        SqlLookupInt("DEPARTMAN", "APPROVESTEP", "COMPANYID;DEPARTMANID", {session().CompanyId, departmentId});
    const auto limitIn = [&](const QString& table) {
        return TupQuery("SELECT APPROVEITEM, SIGNLIMIT, CURRCODE FROM " + table + " WHERE " + CompanyCond() +
                            " AND EMPLOYEEID = :EMPLOYEEID AND DEPARTMANID = :DEPARTMANID",
                        employeeId, departmentId);
    };
    const auto take = [&](TupQuery&& limit) {
        if (limit.IsEmpty())
            return false;
        signer.order = limit["APPROVEITEM"].AsInteger();
        signer.limit = inSystemCurrency(limit["SIGNLIMIT"].AsFloat(), limit["CURRCODE"].AsString(), date);
        return signer.limit > 0;
    };
    if (!take(limitIn("EMPLOYEEDEPT"))) {
        signer = {.stages = signer.stages};
        take(limitIn("EMPLOYEE"));
    }
    return signer;
}

bool OnayVarmiSonraki(const Signer& signer, const RequestApprovals& request, int employeeId) {
    const int k = signer.order;
    if (signer.stages != 0 && k != signer.stages && k < 5) {
        for (int box = k; box < FinalApproval; ++box)
            if (request.given[box])
                return true;
    }
    return finalByAnother(request, employeeId);
}

ApprovalBoxes enabledApprovals(const Signer& signer, const RequestApprovals& request, int employeeId) {
    ApprovalBoxes boxes{};
    if (givesFinalApproval(signer, request)) {
        if (finalByAnother(request, employeeId))
            return boxes;
        boxes[FinalApproval] = true;
        for (int box = 0; box < FinalApproval; ++box)
            boxes[box] = givenBy(request, box, employeeId); // so that he can take his own back
        return boxes;
    }
    const bool later = OnayVarmiSonraki(signer, request, employeeId);
    for (int box = 0; box < std::min(signer.order, FinalApproval + 1); ++box) {
        boxes[box] = !later;
        // His own approvals of the first three levels stay his to take back.
        if (box < 3 && givenBy(request, box, employeeId))
            boxes[box] = true;
    }
    return boxes;
}

QString approvalsRefusal(const Record* stored, const Record& header, int employeeId) {
    const RequestApprovals changed = RequestApprovals::of(header);
    RequestApprovals before = stored ? RequestApprovals::of(*stored) : RequestApprovals{};
    if (before.given == changed.given)
        return {};
    const Signer signer =
        dnPersonelImzaLimiti(employeeId, header["DEPARTMANID"].toInt(), header["TRANSDATE"].toDateTime());
    // The boxes as the screen enables them when the change begins: the stored approvals, of the request's total.
    before.total = changed.total;
    before.offBudget = changed.offBudget;
    before.emergency = changed.emergency;
    const bool firstLevelEnabled =
        signer.order != 0 && !finalByAnother(before, employeeId) && enabledApprovals(signer, before, employeeId)[0];
    const bool finalIsFree = isSwitchOn("YESNO_BUTCEONAYKONTROL") && !firstLevelEnabled;
    for (int box = 0; box < 5; ++box) {
        if (changed.given[box] == before.given[box] || (box == FinalApproval && finalIsFree))
            continue;
        if (const QString objection = approvalOrderObjection(changed.given, box, signer.stages); !objection.isEmpty())
            return objection;
    }
    return {};
}

ScreenLock YetkiyeGoreEkranDuzenle(const Signer& signer, const RequestApprovals& request, int employeeId) {
    const bool open = (signer.order != 0 || !request.any()) && !OnayVarmiSonraki(signer, request, employeeId);
    return {.editable = open && !request.given[FinalApproval], .requesterEditable = !request.any()};
}

QStringList GetBudgetMailList(const DataSet& header, int approvedStage) {
    const RequestApprovals request = RequestApprovals::of(header);
    const int next = approvedStage; // the box of the stage that comes next: box k + 1 counts from 1
    QStringList addresses;
    if (next > FinalApproval)
        return addresses;
    for (DataSet& employee :
         TupQuery("SELECT EMPLOYEEID, EMAIL FROM EMPLOYEE WHERE " + CompanyCond() + " AND EMPLOYEEID <> 0")) {
        const int id = employee["EMPLOYEEID"].AsInteger();
        const Signer signer =
            dnPersonelImzaLimiti(id, header["DEPARTMANID"].AsInteger(), header["TRANSDATE"].AsDateTime());
        if (signer.order == 0 && !givesFinalApproval(signer, request))
            continue;
        const ApprovalBoxes boxes = enabledApprovals(signer, request, id);
        // Those who could also tick the stage after it are not the next ones.
        const bool notifies = boxes[next] && (next >= 3 || !boxes[next + 1]);
        const QString address = employee["EMAIL"].AsString().trimmed();
        if (notifies && !address.isEmpty() && !addresses.contains(address))
            addresses << address;
    }
    return addresses;
}

} // namespace kavrel
