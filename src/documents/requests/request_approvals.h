#pragma once

#include <QDateTime>

#include <array>

/// Who may tick which approval of a purchase request. A request has four staged approvals and a final one; level k
/// (1 to 4) is stored in APPROVE followed by k + 1, the final approval in APPROVE.
namespace kavrel {

class DataSet;
class Record;

/// The boxes of the five approvals: levels 1 to 4 at 0 to 3, the final approval at 4.
using ApprovalBoxes = std::array<bool, 5>;
inline constexpr int FinalApproval = 4;

/// What an employee may sign in a department.
struct Signer {
    double limit = 0; ///< in the system currency; 0 when none
    int order = 0;    ///< the employee's stage in the department; 0 when none
    int stages = 0;   ///< the department's number of stages
};

/// The approvals of a request as stored in its header.
struct RequestApprovals {
    ApprovalBoxes given{};
    std::array<int, 5> approver{};
    double total = 0;
    bool offBudget = false;
    bool emergency = false;

    static RequestApprovals of(const DataSet& header);
    static RequestApprovals of(const Record& header);
    bool any() const;
};

/// The approval column and the approver column of a box.
const char* approvalColumn(int box);
const char* approverColumn(int box);
const char* approvalDateColumn(int box);

/// The employee's limit, stage and the department's stages on the date: from the employee's row for the department,
/// else from his own row when that carries the department. The stages are the department's approval steps.
Signer dnPersonelImzaLimiti(int employeeId, int departmentId, const QDateTime& date);

/// Whether an approval later than the employee's own is given: a higher level, or the final one by somebody else.
bool OnayVarmiSonraki(const Signer& signer, const RequestApprovals& request, int employeeId);

/// The boxes that the employee may tick on the request.
ApprovalBoxes enabledApprovals(const Signer& signer, const RequestApprovals& request, int employeeId);

/// Why the employee may not save the request's approvals as `header` gives them, changed from those of the stored
/// request (`stored`, null for a new one): a level given while the one before it is not, or taken back while the one
/// after it stands, as the screen's boxes refuse them. While the approvals are on, the final approval is free of that
/// order for an employee whose screen does not let him tick the first level. Empty when he may.
QString approvalsRefusal(const Record* stored, const Record& header, int employeeId);

/// What of the request the employee may still change.
struct ScreenLock {
    bool editable = false;          ///< dates, currency and lines
    bool requesterEditable = false; ///< department and employee
};
ScreenLock YetkiyeGoreEkranDuzenle(const Signer& signer, const RequestApprovals& request, int employeeId);

/// The addresses of the employees of the company who could give the stage after `approvedStage`, the stage just
/// approved (0 for none, 5 for the final approval), and not the one after that too.
QStringList GetBudgetMailList(const DataSet& header, int approvedStage);

} // namespace kavrel
