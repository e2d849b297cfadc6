#include "core/startup/startup.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/shortcuts.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "core/startup/daily_backup.h"
#include "core/startup/self_update.h"
#include "core/startup/version_gate.h"
#include "platform/data/change_log.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int ExitFailed = 1;
constexpr int ClockInterval = 60'000;

QString programFileName() { return QFileInfo(GetModulePath()).completeBaseName(); }

std::optional<AutomaticLogOn> logOnFromCommandLine() {
    static const QString Switch = "/LOGON:";
    const int position = FindParamIndex(Switch);
    if (position < 0)
        return std::nullopt;
    const QString next = ParamStr(position + 1);
    return AutomaticLogOn{.userCode = ParamStr(position).remove(Switch, Qt::CaseInsensitive),
                          .password = next.startsWith(u'/') ? QString() : next};
}

std::optional<AutomaticLogOn> logOnFromDomain(const DesktopProgram& program) {
    if (FindParamIndex("/DOMAIN") < 0 || GetWindowsUserName().isEmpty() || !program.IsDomainUser ||
        !program.IsDomainUser())
        return std::nullopt;
    const QString userCode =
        GetDataAsString("SELECT USERCODE FROM AUTUSERS WHERE DOMAINUSER = :NAME", {GetWindowsUserName()});
    if (userCode.trimmed().isEmpty())
        return std::nullopt;
    return AutomaticLogOn{.userCode = userCode, .vouchedByDomain = true};
}

bool logOn(const DesktopProgram& program) {
    if (program.logOnAutomatically) {
        auto automatic = logOnFromCommandLine();
        if (!automatic)
            automatic = logOnFromDomain(program);
        if (automatic && program.logOnAutomatically(*automatic))
            return true;
    }
    return program.logOn();
}

void resetMenuWhenAsked() {
    const TfrmFinansLib& state = session();
    if (state.ProgramName.contains("VOVUDIV") ||
        !TableHasRecord("AUTUSERS", "USERID = :ID AND RESETMENU = 1", {state.UserId}))
        return;
    const QString language = state.LangId == LangTurkish ? QString() : u'_' + QString::number(state.LangId) + u'_';
    QFile::remove(nativePath(state.UserMenuPath + programFileName() + language + state.CompanyIdText() + ".ini"));
    db().execute("UPDATE AUTUSERS SET RESETMENU = 0 WHERE USERID = :ID", state.UserId);
}

int runUntilClosed(Form& mainWindow) {
    Timer clock;
    clock.OnTimer += [] {
        tmrServerSnFarkiTimer();
        checkConnectionLater();
    };
    clock.start(ClockInterval);
    mainWindow.OnClosed += [] { QCoreApplication::exit(); };
    mainWindow.Show();
    return QApplication::exec();
}

int LoadAfterLogon(const DesktopProgram& program) {
    resetMenuWhenAsked();
    SetApplicationTitle();
    loadSession();
    DropStrayDetailTables();
    session().NoTransaction = ReadSystemIni("DataBase", "NoTransaction") == "1";
    if (startupNotices)
        startupNotices->tell();
    const Owned<> mainWindow = program.makeMainWindow();
    LoadUserMenuLayout();
    return runUntilClosed(*mainWindow);
}

int run(const DesktopProgram& program) {
    WriteLog("Initialized");
    session().ProgramName = programFileName().toUpper();
    SystemIniOku();
    if (!UpdateVersiyon(session().ServerPrgPath + fileNameOf(GetModulePath())) || !Baglan())
        return 0;
    if (program.prepareDatabase && !program.prepareDatabase())
        return 0;
    SetLang();
    WriteLog("Set Language");
    SetApplicationTitle();
    if (!CheckSchemaVersion())
        return ExitDatabaseOutdated;
    SetLanguage();
    // Before the first company there is nothing to lose, and a question about backups would only puzzle.
    if (TableHasRecord("COMPANY", "1 = 1"))
        DailyBackupCheck();
    return logOn(program) ? LoadAfterLogon(program) : 0;
}

} // namespace

int ApplicatioRun(const DesktopProgram& program) {
    QApplication::setQuitOnLastWindowClosed(false);
    const ErrorHandler formerHandler = setErrorHandler(AppEventsException);
    const auto watch = connectionLostEvent() += checkConnectionLater;
    const auto CloseAndTerminate = qScopeGuard([&] {
        connectionLostEvent() -= watch;
        setErrorHandler(formerHandler);
        disconnectDatabase();
    });
    try {
        return run(program);
    } catch (const Abort&) {
        return 0;
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()));
        dialogs().message({.text = QString::fromUtf8(error.what()), .type = mtError});
        return ExitFailed;
    }
}

void loadSession() {
    LoadCombo();
    KisaYollariYukle();
    YetkileriDoldur();
    LoadSysParams();
    upUtils() = TupUtils{.VUserId = session().UserId, .VCompanyId = session().CompanyId};
}

void SetApplicationTitle() {
    const TfrmFinansLib& state = session();
    QString title = "k a v r e l  [" + state.CompanyName + u']';
    if (state.ProgramName == "KAVRELPRO")
        title = " k a v r e l  ERP II [" + state.CompanyName + u']';
    else if (state.ProgramName == "VOVUDIV")
        title = " k a v r e l  Sistem Yönetimi";
    QGuiApplication::setApplicationDisplayName(title);
}

void DropStrayDetailTables() {
    const auto dropAll = [] {
        const sql::Result strays = db().select(R"(
            SELECT NAME FROM SYSOBJECTS
            WHERE XTYPE = 'U' AND NAME LIKE 'USRUSR%' AND NAME LIKE '%DTL%'
              AND NAME NOT IN (SELECT 'USR' + TABLOADI FROM KULLANICIALANLAR))");
        for (const Values& row : strays.rows) {
            QString name = row[0].toString();
            WriteLog("* KULLANICILANLAR da tanımlı olmayan Tablo bulundu : \"" + name + u'"');
            db().execute("DROP TABLE [" + name.replace("]", "]]") + u']');
        }
    };
    runWithoutRaising(Access::Write, dropAll, [](const Error& error) { logFailure("ExClrDrpTbl001 : ", error); });
}

} // namespace kavrel
