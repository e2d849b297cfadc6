#include "core/screens/rights.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/screens/user_properties.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "platform/os/files.h"

#include <set>

namespace kavrel {
namespace {

constexpr int defaultApprovalSteps = 4;

/// Pairs of a form code and a button code.
std::set<std::pair<int, int>> NotYetki;
/// False while the user's denials could not be read: they are not those of the user before him.
bool rightsRead = true;

bool hasRoles() {
    return TableHasRecord(
        "AUTUSERSROLES", "COMPANYID = :CI AND USERID = :UI AND ROLEID IN (SELECT USERID FROM AUTUSERS WHERE ROLES = 1)",
        {session().CompanyId, session().UserId});
}

void refuse() {
    MsgUyar(GetResourceString("MsgYetkiYok"));
    RollbackAndAbort();
}

void loadEmployee(TfrmFinansLib& state) {
    TupQuery employee(R"(
        SELECT E.EMPLOYEEID, E.SIGNLIMIT, E.CURRCODE, E.APPROVEITEM, D.APPROVESTEP FROM EMPLOYEE E
        LEFT JOIN DEPARTMAN D ON D.COMPANYID = E.COMPANYID AND D.DEPARTMANID = E.DEPARTMANID
        WHERE E.COMPANYID = :CI AND E.USERID = :UI ORDER BY E.EMPLOYEEID)",
                      state.CompanyId, state.UserId);
    state.EmployeeId = employee["EMPLOYEEID"].AsInteger();
    state.PerOnayLimiti = employee["SIGNLIMIT"].AsFloat();
    state.PerOnayDovizi = employee["CURRCODE"].AsString();
    state.PersonelOnaySirasi = employee["APPROVEITEM"].AsInteger();
    const int steps = employee["APPROVESTEP"].AsInteger();
    state.DepartmanOnaySayisi = steps != 0 ? steps : defaultApprovalSteps;
}

} // namespace

void reloadUserEmployee() { loadEmployee(session()); }

void YetkileriDoldur() {
    rightsRead = false;
    QString select = "SELECT A.FORMID, A.BUTTONID FROM AUTACCESS A WHERE A.COMPANYID = :CI AND A.USERID = :UI";
    if (hasRoles())
        select += R"( AND EXISTS (
            SELECT 1 FROM AUTACCESS R
            JOIN AUTUSERSROLES M ON M.COMPANYID = R.COMPANYID AND M.ROLEID = R.USERID
            WHERE M.COMPANYID = :CI AND M.USERID = :UI AND R.FORMID = A.FORMID AND R.BUTTONID = A.BUTTONID))";

    const sql::Result denied = db().select(select, session().CompanyId, session().UserId);
    NotYetki.clear();
    for (const Values& row : denied.rows)
        NotYetki.emplace(row[0].toInt(), row[1].toInt());
    rightsRead = true;
}

bool GetYetki(int FormTag, int ButonTag) {
    return session().AdminMode || (rightsRead && !NotYetki.contains({FormTag, ButonTag}));
}

bool YetkiKontrol(const Component& frm, const Component& Sender, bool IslemKes) {
    const bool allowed = GetYetki(frm.Tag, Sender.Tag);
    if (!allowed && IslemKes)
        refuse();
    return allowed;
}

void requireRight(int formCode, int buttonCode) {
    if (GetYetki(formCode, buttonCode))
        return;
    refuse();
    throw Abort();
}

bool LoadUserProperties(const QString& PUserName, const QString& PPassword) {
    // A code may stand on several rows; only an active person logs on, and by his own password.
    const int userId = db().scalar(R"(
        SELECT USERID FROM AUTUSERS WHERE USERCODE = :CODE AND ISNULL(ROLES, 0) = 0 AND ISNULL(STATUS, 0) <> 3
        ORDER BY USERID)",
                                   PUserName)
                           .toInt();
    if (userId == 0 || !checkUserPassword(userId, PPassword)) {
        MsgUyar(GetResourceString("MsgKullaniciYok"));
        return false;
    }
    loadIdentifiedUser(userId, PUserName, PPassword);
    return true;
}

void loadIdentifiedUser(int userId, const QString& userCode, const QString& password) {
    TupQuery user("SELECT USERID, USERNAME, EINVOICEAUTH FROM AUTUSERS WHERE USERID = :ID", userId);
    TfrmFinansLib& state = session();
    state.UserId = user["USERID"].AsInteger();
    state.UserName = user["USERNAME"].AsString();
    state.EInvoiceAuth = user["EINVOICEAUTH"].AsBoolean();
    state.UserCode = userCode;
    state.UserPass = password;
    loadEmployee(state);
    state.UserMenuPath = ensureFolder(state.RootPath + "Menu/Kullanici" + QString::number(state.UserId));
}

QString DocTypeAccessCond() {
    return QString(" DOCUMENTTYPEID NOT IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPEACCESS WHERE %1 AND USERID = %2) ")
        .arg(CompanyCond())
        .arg(session().UserId);
}

bool DBObjectExists(const QString& name) { return !db().scalar("SELECT OBJECT_ID(:NAME) OBJID", name).isNull(); }

} // namespace kavrel
