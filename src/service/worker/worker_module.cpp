#include "service/worker/worker_module.h"

#include "core/log/log.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/data/change_log.h"
#include "platform/data/database.h"

#include <QFileInfo>

namespace kavrel::service {

WorkerModule::WorkerModule() : configTable(TDMModule::fieldDefinitions()) { Module.SetMemData(&configTable); }

WorkerModule& workerModule() {
    static WorkerModule module;
    return module;
}

void WriteTaggedLog(const QString& kind, const QString& text) { WriteLog("[" + kind + "] " + text); }

void WriteRunLog(const QString& text) {
    WriteTaggedLog("WRITELOG", text);
    if (!db().isOpen()) {
        WriteTaggedLog("WRITELOG", "(Assigned(frmFinanslib)) and (frmFinansLib.dbglobal.Connected) = FALSE");
        return;
    }
    db().execute("INSERT INTO LOGS (TAG, TRANSDATE, USERID, TABLENAME, PC, ACTION, ID, COMPANYID, RECEIPTID, ITEMNO, "
                 "TRANS) VALUES (8564, GETDATE(), :USERID, '', :PC, 'ZELVOPRINT', NULL, :COMPANYID, 1, 1, :TRANS)",
                 session().UserId, GetComputerName().left(50), session().CompanyId, text);
}

void WriteDebugLog(const QString& text) {
    if (workerModule().detailedPrintLog)
        WriteLog(text);
}

void readWorkerSettings() {
    WorkerModule& module = workerModule();
    try {
        const QString path = SettingsFilePath();
        const IniFile ini = LoadIniFile(path);
        module.detailedPrintLog = ini.ReadString("ZELVOPRINT", "NoPrintLog", "0") != "1";
        ParametreAyarlari(path, module.values, module.Module);
        // The worker takes the service's facts from the file the service wrote, with defaults of its own where the
        // service has not written them yet.
        for (const auto& [field, key, fallback] : {std::tuple{"Server_ComputerName", "Server_HostName", "?"},
                                                   {"Server_MacAddress", "Server_MacAddress", "0:0:0:0"},
                                                   {"Server_IPV4", "Server_IPV4", "127.0.0.1"},
                                                   {"Server_BuildInfo", "Server_BuildInfo", "0.0.0.0"}})
            module.Module.SetFieldData(field, ini.ReadString("AlertService", key, fallback));
        module.Module.SetFieldData("MAIL_DontUseEhlo", ini.ReadBool("AlertService", "DontUseEhlo", true));
        // The worker's own default; the service names its folder in the same key.
        module.varReport_Output_Path = ini.ReadString("AlertService", "Report_Output_Path", "Export").trimmed();
        if (module.varReport_Output_Path.isEmpty())
            module.varReport_Output_Path = "Export";
        session().LangId = ini.ReadInteger("GORUNUM", "Dil", LangTurkish);
        SystemIniOku();
        module.RootPath = GetAppDir();
    } catch (const std::exception& error) {
        WriteTaggedLog("HATA", "Parametre Okunamadı " + QString::fromUtf8(error.what()));
    }
}

namespace {

QString connectionFailure(const std::exception& error) {
    const TfrmFinansLib& state = session();
    return "SQL Server a bağlanılamadı...(ConnectToSQL) - " + QString::fromUtf8(error.what()) + " - " +
           state.ServerName + " DataBase : " + state.DataBaseName;
}

} // namespace

bool ConnectToSQL() {
    readWorkerSettings();
    try {
        connectTo(configuredAddress());
        db().setCommandTimeout(0);
        return db().isOpen();
    } catch (const std::exception& error) {
        WriteTaggedLog("HATA", connectionFailure(error));
        return false;
    }
}

void ReconnectToSQL() {
    try {
        WriteTaggedLog("BILGI", "SQL Server a bağlanıyor");
        connectTo(configuredAddress());
        db().setCommandTimeout(0);
        WriteTaggedLog("BILGI", "SQL Server a bağlandı");
    } catch (const std::exception& error) {
        WriteTaggedLog("HATA", connectionFailure(error));
    }
}

void setRunCompany(int companyId) {
    session().CompanyId = companyId;
    session().CPeriodId =
        db().scalar("SELECT TOP 1 COMPANYID FROM COMPANY WHERE PARENTID = :COMPANYID", companyId).toInt();
}

QString GetReportsFolder() { return session().ReportPath; }

qint64 GetFileSize(const QString& fileName) {
    const QFileInfo file(fileName);
    return file.exists() ? file.size() : -1;
}

} // namespace kavrel::service
