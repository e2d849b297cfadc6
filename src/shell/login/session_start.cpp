#include "shell/login/session_start.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/edocuments/setup_check.h"
#include "core/messages/dialogs.h"
#include "core/screens/user_properties.h"
#include "core/screens/window_services.h"
#include "core/session/books.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/sql/server/link.h"
#include "platform/ui/forms/kept_forms.h"
#include "shell/language/language_tables.h"
#include "shell/login/choice_dialogs.h"

#include <QScopeGuard>
#include <QStorageInfo>

namespace kavrel {
namespace {

constexpr int NoBranch = 0;
constexpr int DefaultGridFontSize = 7;

/// No branch when the user declines to choose; the log-on goes on all the same.
int chooseBranch(const CheckedUser& user, int companyId) {
    if (user.admin)
        return NoBranch;
    const auto dialog = makeForm<TfrmSubeSec>();
    dialog->offerBranchesOf(companyId, user.id);
    if (dialog->qrySube.RecordCount() > 1 && dialog->ShowModal() != mrOk)
        return NoBranch;
    return dialog->cb.EditValue().toInt();
}

void enterUser(TfrmFinansLib& state, const CheckedUser& user) {
    loadIdentifiedUser(user.id, user.code, user.password);
    state.AdminMode = user.admin;
    state.glbCSAccess = user.CSACCESS;
    state.glbReportDesign = user.REPORTDESIGN;
    state.glbSpecialUser = user.SPECIALUSER;
    state.glbFastReportEdit = user.FASTREPORTEDIT;
    state.CUserCode = user.code;
    state.CPasswd = user.password;
    state.defaultGridHeaderFontSize = ReadGridFontSize({}, DefaultGridFontSize, user.code);
}

void enterWorkplace(TfrmFinansLib& state, int branchId) {
    TupQuery branch("SELECT COMPMINID, COMPMAXID FROM SUBE WHERE COMPANYID = :CI AND SUBEID = :ID AND :ID <> 0",
                    state.CompanyId, branchId);
    state.SUBEID = branchId;
    state.CompanyStartId = branch["COMPMINID"].AsInteger();
    state.CompanyStopId = branch["COMPMAXID"].AsInteger();
    state.CompShopId = db().scalar("SELECT COMPSHOPID FROM COMPSHOPEMP WHERE COMPANYID = :CI AND EMPLOYEEID = :ID "
                                   "AND :ID <> 0",
                                   state.CompanyId, state.EmployeeId)
                           .toInt();

    state.otherPeriods.clear();
    for (DataSet& row :
         TupQuery("SELECT CPERIODID FROM COMPERACCESS WHERE COMPANYID = :CI AND USERID = :UI AND CPERIODID <> :CPI",
                  state.CompanyId, state.UserId, state.CPeriodId))
        state.otherPeriods << row["CPERIODID"].AsInteger();
}

void SaveLoginToIni(const TfrmFinansLib& state) {
    if (state.UserCode != AdministratorCode)
        IniWriteString("UserInfo", "UserCode", state.UserCode);
    IniWriteString("Database", "CompanyID", state.CompanyIdText());
}

void saveUserLanguage(const TfrmFinansLib& state) {
    db().execute(R"(
        UPDATE USERLANG SET LANGID = :LANGID WHERE USERID = :USERID
        IF @@ROWCOUNT = 0 INSERT INTO USERLANG (LANGID, USERID) VALUES (:LANGID, :USERID))",
                 state.LangId, state.UserId);
    recordLanguage();
}

bool isOnThisMachine(const sql::Address& server) {
    return server.host.startsWith(u'/') ||
           QStringList{"localhost", "127.0.0.1", "::1", QSysInfo::machineHostName()}.contains(server.host,
                                                                                              Qt::CaseInsensitive);
}

/// Empty when it is out of reach.
QString dataFolderOf(const sql::Address& server) {
    if (!isOnThisMachine(server))
        return {};
    const sql::Rows setting = sql::Link(server).read("SELECT setting FROM pg_settings WHERE name = 'data_directory'");
    const QString folder = setting.count() > 0 ? setting.text(0) : QString();
    // A private cluster knows its folder by a descriptor of its own; its socket lies there too.
    return folder.startsWith("/proc/") ? server.host : folder;
}

} // namespace

void startSession(const CheckedUser& user, int companyId, int periodId) {
    const int branch = chooseBranch(user, companyId);

    // What was kept was made for the user and company before.
    dropKeptForms();
    TfrmFinansLib& state = session();
    auto goBack = qScopeGuard([former = state] { session() = former; });
    RegisterMessageTexts();
    enterCompany(state, companyId);
    enterPeriod(state, periodId);
    enterUser(state, user);
    enterWorkplace(state, branch);
    SaveLoginToIni(state);
    saveUserLanguage(state);
    if (const QString warning = CheckEDocSetupConsistency(0); !warning.isEmpty())
        ShowCustomMessageDlg(warning, mtWarning);
    CheckDataDiskSpace();
    goBack.dismiss();
}

void startSessionWithoutCompany(const CheckedUser& user) {
    // Kaydex logs on before it has upgraded the tables, so nothing more is read.
    TfrmFinansLib& state = session();
    state.UserId = user.id;
    state.UserCode = user.code;
    state.AdminMode = user.admin;
}

void CheckDataDiskSpace(qint64 criticalMegabytes) {
    constexpr int ShownFor = 20'000;
    const QStorageInfo disk(dataFolderOf(db().address()));
    const qint64 free = disk.bytesAvailable() / (1024 * 1024);
    if (disk.isValid() && disk.isReady() && free < criticalMegabytes)
        TopluMsgUyarGoster(QString("Bilgisayardaki veri yazma alanı KRİTİK seviyeye inmiştir!\rBoş Alan : %1 MB\r"
                                   "ACİL olarak önlem alınız")
                               .arg(free),
                           false, ShownFor);
}

} // namespace kavrel
