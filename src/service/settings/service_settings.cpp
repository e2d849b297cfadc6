#include "service/settings/service_settings.h"

#include "core/session/workstation.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"

#include <QCoreApplication>

#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QUuid>

namespace kavrel::service {
namespace {

enum class Kind { Boolean, Integer, Text, Time, Other };

/// A field of the record and the key of the settings file behind it.
struct Setting {
    const char* field;
    Kind kind;
    int size;
    const char* section;
    const char* key;
    const char* fallback;
};

// In the order of the record. Fields without a key are filled from the process's values, or not at all.
const Setting Settings[] = {
    {"Param_Rest_server", Kind::Boolean, 0, "RestServis", "MobilRestServer", "0"},
    {"Param_Rest_Port", Kind::Integer, 0, "RestServis", "MobilRestServerPort", "8080"},
    {"Param_Print_server", Kind::Boolean, 0, "AlertService", "PrintServer", "0"},
    {"Print_Temp_Save", Kind::Boolean, 0, "AlertService", "SaveTemp", "0"},
    {"Param_KVAM_LogChecked", Kind::Boolean, 0, "AlertService", "SendKvamStatistic", "0"},
    {"Param_KVAM_LogSendTime", Kind::Time, 0, "AlertService", "SendKvamStatisticTime", nullptr},
    {"Backup_Path", Kind::Text, 512, "Backup", "BackupPath", nullptr},
    {"Backup_Copy_Path", Kind::Text, 512, "Backup", "BackupCopyPath", ""},
    {"Backup_time", Kind::Time, 0, "Backup", "BackupTime", "00:00"},
    {"OEE_workStyle", Kind::Integer, 0, "OEE", "CalismaSekli", "0"},
    {"OEE_WorkTime", Kind::Time, 0, "OEE", "Zaman1", "12:00:00"},
    {"OEE_WorkDay", Kind::Integer, 0, "OEE", "Zaman2", "1"},
    {"Bakim_WorkTime", Kind::Time, 0, "BakimServis", "Zaman", "12:00:00"},
    {"Bakim_WorkDay", Kind::Integer, 0, "BakimServis", "GunSayisi", "1"},
    {"Bakim_Isemri_Olustur", Kind::Boolean, 0, "BakimServis", "Bakim_Isemri_Olustur", "0"},
    {"EkDosya_Format", Kind::Integer, 0, "AlertService", "AttFileType", "0"},
    {"MAIL_Server", Kind::Text, 64, "AlertService", "SmtpServerName", ""},
    {"MAIL_port", Kind::Integer, 0, "AlertService", "SmtpServerPort", "465"},
    {"MAIL_user", Kind::Text, 64, "AlertService", "SmtpServerUser", ""},
    {"MAIL_password", Kind::Text, 64, "AlertService", "SmtpServerPassword", ""},
    {"MAIL_use_ssl", Kind::Boolean, 0, "AlertService", "SmtpUseTLSSSL", "1"},
    {"MAIL_use_tls", Kind::Text, 24, "AlertService", "AuthenticationType", "ctAutomatic"},
    {"MAIL_uyarilog", Kind::Boolean, 0, nullptr, nullptr, nullptr},
    {"MAIL_sender", Kind::Text, 64, "AlertService", "AlertSenderAddr", ""},
    {"MAIL_subject", Kind::Text, 256, "AlertService", "AlertMailSubject", ""},
    {"MAIL_receiver", Kind::Text, 256, "AlertService", "AlertReceiverAddr", ""},
    {"MAIL_cc", Kind::Text, 256, "AlertService", "SmtpCC", ""},
    {"MAIL_bcc", Kind::Text, 256, "AlertService", "SmtpBCC", ""},
    {"MAIL_confidential", Kind::Boolean, 0, "AlertService", "SmtpConfidential", "0"},
    {"MAIL_charset", Kind::Text, 10, "AlertService", "SmtpCharset", "utf-8"},
    {"DB_Provider", Kind::Text, 32, nullptr, nullptr, nullptr},
    {"DB_ServerName", Kind::Text, 64, nullptr, nullptr, nullptr},
    {"DB_DatabaseName", Kind::Text, 48, nullptr, nullptr, nullptr},
    {"DB_ServerPrgPath", Kind::Text, 512, nullptr, nullptr, nullptr},
    {"DB_SQLUserName", Kind::Text, 32, nullptr, nullptr, nullptr},
    {"DB_SQLUserPsw", Kind::Text, 64, nullptr, nullptr, nullptr},
    {"DB_AlertServerName", Kind::Text, 48, nullptr, nullptr, nullptr},
    {"DB_CompanyID", Kind::Integer, 0, nullptr, nullptr, nullptr},
    {"Server_ComputerName", Kind::Text, 64, nullptr, nullptr, nullptr},
    {"Server_MacAddress", Kind::Text, 48, nullptr, nullptr, nullptr},
    {"Server_IPV4", Kind::Text, 24, "AlertService", "Server_IPV4", nullptr},
    {"Server_ExecPath", Kind::Text, 512, nullptr, nullptr, nullptr},
    {"Server_BuildInfo", Kind::Text, 12, nullptr, nullptr, nullptr},
    {"FW_UseFireWall", Kind::Boolean, 0, "FireWall", "FWUseFireWall", "0"},
    {"FW_Address", Kind::Text, 24, "FireWall", "FWAddress", ""},
    {"FW_Port", Kind::Integer, 0, "FireWall", "FWPort", "0"},
    {"FW_SockType", Kind::Integer, 0, "FireWall", "FWSockType", "0"},
    {"FW_User", Kind::Text, 32, "FireWall", "FWUser", ""},
    {"FW_Password", Kind::Text, 64, "FireWall", "FWPassword", ""},
    {"MAIL_DontUseEhlo", Kind::Boolean, 0, "AlertService", "DontUseEhlo", "0"},
    {"EkDosya_Kalite", Kind::Integer, 0, "AlertService", "EkDosya_Kalite", "100"},
    {"EkDosya_PDFCompressed", Kind::Boolean, 0, "AlertService", "EkDosya_PDFCompressed", "0"},
    {"EkDosya_PDFOptimized", Kind::Boolean, 0, "AlertService", "EkDosya_PDFOptimized", "0"},
    {"local_account_name", Kind::Text, 48, "localaccount", "user", ""},
    {"local_account_password", Kind::Text, 48, "localaccount", "password", ""},
    {"local_account_domain", Kind::Text, 48, "localaccount", "domain", ""},
    {"Mail_AsLink", Kind::Boolean, 0, "AlertService", "MailAsLink", "0"},
    {"Report_Output_Path", Kind::Text, 1024, "AlertService", "Report_Output_Path", "ExportPath"},
    {"KVAMOEETEEP_CALC", Kind::Boolean, 0, "OEE", "KVAMOEETEEP_CALC", "0"},
    {"KVAMOEETEEP_CALC_Timer", Kind::Integer, 0, "OEE", "KVAMOEETEEP_CALC_Timer", "5"},
    {"KVAMOEETEEP_CALC_Proc", Kind::Text, 8192, "OEE", "KVAMOEETEEP_CALC_Proc", ""},
    {"Backup_Zip", Kind::Boolean, 0, "Backup", "Backup_Zip", "0"},
};

/// Secrets stored enciphered in the settings file, as every program of the suite reads them.
const QStringList StoredEnciphered{"MAIL_password", "FW_Password", "local_account_password"};

FieldType typeOf(Kind kind) {
    switch (kind) {
    case Kind::Boolean:
        return ftBoolean;
    case Kind::Integer:
        return ftInteger;
    case Kind::Time:
        return ftTime;
    default:
        return ftString;
    }
}

QString defaultBackupFolder(const QString& programFolder) {
    QString folder = programFolder;
    folder.replace("/Program", "/Yedek").replace("\\Program", "\\Yedek");
    return folder.endsWith('/') || folder.endsWith('\\') ? folder : folder + "/";
}

QString macAddress() {
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces())
        if (!(adapter.flags() & QNetworkInterface::IsLoopBack) && !adapter.hardwareAddress().isEmpty())
            return adapter.hardwareAddress().toUpper();
    return "1:2:3:4:5:6";
}

QString firstLocalAddress() {
    QStringList addresses;
    for (const QHostAddress& address : QHostInfo::fromName(QHostInfo::localHostName()).addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.prepend(address.toString());
    return addresses.isEmpty() ? QString() : addresses.first();
}

Value valueOf(const Setting& setting, const IniFile& ini, const QString& programFolder) {
    const QString fallback = setting.fallback ? QString(setting.fallback) : QString();
    switch (setting.kind) {
    case Kind::Boolean:
        return ini.ReadBool(setting.section, setting.key, fallback == "1");
    case Kind::Integer:
        return ini.ReadInteger(setting.section, setting.key, fallback.toInt());
    case Kind::Time: {
        const QString text = ini.ReadString(setting.section, setting.key, fallback);
        const QTime time = timeOfText(text);
        if (time.isValid())
            return time;
        return setting.fallback ? Value(timeOfText(fallback)) : Value(QTime::currentTime());
    }
    default:
        break;
    }
    if (QString(setting.field) == "Backup_Path")
        return ini.ReadString(setting.section, setting.key, defaultBackupFolder(programFolder));
    if (QString(setting.field) == "Server_IPV4")
        return ini.ReadString(setting.section, setting.key, firstLocalAddress());
    QString text = ini.ReadString(setting.section, setting.key, fallback);
    if (StoredEnciphered.contains(setting.field) && !text.isEmpty()) {
        try {
            text = LibDecryptString(text, passwordKey());
        } catch (const Error&) {
            // A value written by hand in the clear is taken as it stands.
        }
    }
    return text;
}

QString textOf(const Setting& setting, const Value& value) {
    switch (setting.kind) {
    case Kind::Boolean:
        return value.toBool() ? "1" : "0";
    case Kind::Integer:
        return QString::number(value.toInt());
    case Kind::Time:
        return value.isNull() ? QString() : value.toDateTime().time().toString("hh:mm:ss");
    default:
        break;
    }
    const QString text = value.toString();
    return StoredEnciphered.contains(setting.field) && !text.isEmpty() ? LibEncryptString(text, passwordKey()) : text;
}

// What the console may change; the connection values, the port, the name and the server's own facts it may not.
bool writtenBack(const Setting& setting) { return setting.section && QString(setting.field) != "Server_IPV4"; }

} // namespace

QString SifreSifrele(const QString& text, const QString& mode) {
    Q_UNUSED(mode); // both directions flip the same bit
    QByteArray bytes = toCodePage(text).left(20);
    for (char& byte : bytes)
        byte = char(uchar(byte) ^ 0x80);
    return fromCodePage(bytes).trimmed();
}

QString displayNameOf(const QString& alertServerName) {
    const QString name = "Z e l v o | Rapor Servisi";
    return alertServerName.isEmpty() ? name : name + " " + alertServerName;
}

const QStringList& secretFields() {
    static const QStringList fields{"DB_SQLUserPsw", "MAIL_password", "FW_Password", "local_account_password"};
    return fields;
}

QTime timeOfText(const QString& text) {
    for (const char* format : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return {};
}

TDMModule::TDMModule() { fTempData.with(fieldDefinitions()); }

std::vector<FieldDef> TDMModule::fieldDefinitions() {
    std::vector<FieldDef> definitions;
    for (const Setting& setting : Settings)
        definitions.push_back({setting.field, typeOf(setting.kind), setting.size});
    return definitions;
}

void TDMModule::Open() {
    if (!fData)
        return;
    fData->Open();
    fTempData.Open();
    fTempData.LoadFromDataSet(*fData);
}

void TDMModule::Close() {
    if (fData)
        fData->Close();
    fTempData.Close();
}

void TDMModule::ClearData() {
    if (fData && fData->Active())
        fData->EmptyTable();
}

bool TDMModule::GetActive() const { return fData && fData->Active(); }

void TDMModule::SetActive(bool active) {
    if (fData)
        active ? fData->Open() : fData->Close();
}

Value TDMModule::GetFieldData(const QString& fieldName) const {
    if (!fData)
        return {};
    if (!fData->FindField(fieldName))
        return 1;
    return fData->FieldByName(fieldName).value();
}

void TDMModule::SetFieldData(const QString& fieldName, const Value& value) {
    if (!fData || !fData->FindField(fieldName))
        return;
    if (fData->IsEmpty())
        fData->Append();
    else if (fData->State() == dsBrowse)
        fData->Edit();
    fData->FieldByName(fieldName) = value;
    fData->Post();
}

QString TDMModule::GetDataAsXml() const {
    if (!fData)
        return {};
    return QString::fromUtf8(saveRowset(*fData)).remove("\r\n");
}

void TDMModule::takeXml(const QString& xml) {
    if (!fData)
        return;
    fTempData.Open();
    loadRowset(fTempData, xml.toUtf8());
    if (fTempData.IsEmpty())
        throw Error("Ayar kaydı boş geldi.");
    fData->Open();
    fData->EmptyTable();
    fData->Append();
    fTempData.First();
    for (const Setting& setting : Settings)
        if (fTempData.FindField(setting.field))
            fData->FieldByName(setting.field) = fTempData.FieldByName(setting.field).value();
    fData->Post();
}

void ParametreAyarlari(const QString& iniPath, ConnectionValues& values, TDMModule& record) {
    const IniFile ini = LoadIniFile(iniPath);
    values.serverName = ini.ReadString("DataBase", "ServerName", "-");
    values.databaseName = ini.ReadString("DataBase", "DatabaseName", "-");
    values.serverPrgPath = ini.ReadString("DataBase", "ServerPrgPath", "-");
    values.sqlUserName = ini.ReadString("DataBase", "SQLUserName", "sa");
    values.sqlConnectWindows = ini.ReadBool("DataBase", "SqlConnectWindows");
    values.backupMachine = ini.ReadString("DataBase", "AlertServerName", "-");
    values.companyId = ini.ReadInteger("Database", "CompanyID", 0);
    values.watchdogSeconds = ini.ReadInteger("AlertService", "Interval", 3);
    values.port = ini.ReadInteger("AlertService", "AlertServerPortNo", 8938);
    values.alertServerName = ini.ReadString("AlertService", "AlertServerName");
    values.listenAddress = ini.ReadString("AlertService", "ListenAddress", "127.0.0.1");
    values.certificate = ini.ReadString("AlertService", "CertificateFile");
    values.key = ini.ReadString("AlertService", "KeyFile");
    values.idleMinutes = std::max(ini.ReadInteger("AlertService", "ClientIdleMinutes", 30), 1);

    TupMemoryData* table = record.data();
    if (!table)
        return;
    const QString programFolder = folderOf(iniPath);
    table->Open();
    table->EmptyTable();
    table->Append();
    for (const Setting& setting : Settings)
        if (setting.section)
            (*table)[setting.field] = valueOf(setting, ini, programFolder);
    (*table)["DB_ServerName"] = values.serverName;
    (*table)["DB_DatabaseName"] = values.databaseName;
    (*table)["DB_ServerPrgPath"] = values.serverPrgPath;
    (*table)["DB_SQLUserName"] = values.sqlUserName;
    (*table)["DB_AlertServerName"] = displayNameOf(values.alertServerName);
    (*table)["DB_CompanyID"] = values.companyId;
    (*table)["Server_ComputerName"] = QHostInfo::localHostName().left(64);
    (*table)["Server_MacAddress"] = macAddress();
    (*table)["Server_ExecPath"] = programFolder;
    (*table)["Server_BuildInfo"] = FileVersionString().left(12);
    table->Post();
}

void SettingToINI(const QString& iniPath, const TDMModule& record) {
    IniFile ini = LoadIniFile(iniPath);
    for (const Setting& setting : Settings) {
        const Value value = record.GetFieldData(setting.field);
        // A backup time that the console left empty keeps the one the file has.
        if (QString(setting.field) == "Backup_time" && value.isNull())
            continue;
        if (writtenBack(setting))
            ini.WriteString(setting.section, setting.key, textOf(setting, value));
    }
    ini.WriteString("AlertService", "Server_HostName", record.GetFieldData("Server_ComputerName").toString());
    ini.WriteString("AlertService", "Server_MacAddress", record.GetFieldData("Server_MacAddress").toString());
    ini.WriteString("AlertService", "Server_IPV4", record.GetFieldData("Server_IPV4").toString());
    ini.WriteString("AlertService", "Server_BuildInfo", record.GetFieldData("Server_BuildInfo").toString());
    SaveIniFile(ini, iniPath);
}

QString settingsXmlFor(const TDMModule& record, const QString& sessionKey) {
    TupMemoryData copy(TDMModule::fieldDefinitions());
    if (TupMemoryData* table = record.data())
        copy.LoadFromDataSet(*table);
    if (copy.IsEmpty())
        return {};
    copy.First();
    copy.Edit();
    copy["DB_SQLUserPsw"] = QString();
    for (const QString& field : secretFields().mid(1)) {
        const QString secret = copy[field].AsString();
        copy[field] = secret.isEmpty() ? QString() : AesEncryptString(secret, sessionKey);
    }
    copy.Post();
    return QString::fromUtf8(saveRowset(copy)).remove("\r\n");
}

void takeSettingsXml(TDMModule& record, const QString& xml, const QString& sessionKey) {
    TDMModule incoming;
    TupMemoryData table(TDMModule::fieldDefinitions());
    incoming.SetMemData(&table);
    incoming.takeXml(xml);
    table.Edit();
    for (const QString& field : secretFields().mid(1)) {
        const QString secret = table[field].AsString();
        table[field] = secret.isEmpty() ? QString() : AesDecryptString(secret, sessionKey);
    }
    table.Post();
    if (!record.data())
        return;
    record.data()->Open();
    const Value databasePassword = record.GetFieldData("DB_SQLUserPsw");
    record.data()->LoadFromDataSet(table);
    record.SetFieldData("DB_SQLUserPsw", databasePassword);
}

MailServer mailServerOf(const TDMModule& record) {
    const auto field = [&](const char* name) { return record.GetFieldData(name); };
    MailServer server{.host = field("MAIL_Server").toString(),
                      .port = field("MAIL_port").toInt(),
                      .user = field("MAIL_user").toString(),
                      .password = field("MAIL_password").toString(),
                      .helo = field("MAIL_DontUseEhlo").toBool()};
    const QString mode = field("MAIL_use_tls").toString();
    if (!field("MAIL_use_ssl").toBool() || mode == "ctNone")
        server.security = MailServer::Security::None;
    else if (mode == "ctImplicit" || (mode != "ctExplicit" && server.port == 465))
        server.security = MailServer::Security::Tls;
    if (field("FW_UseFireWall").toBool())
        server.proxy = {field("FW_SockType").toInt() == 1 ? MailProxy::Kind::Socks5 : MailProxy::Kind::Socks4,
                        field("FW_Address").toString(), field("FW_Port").toInt(), field("FW_User").toString(),
                        field("FW_Password").toString()};
    return server;
}

} // namespace kavrel::service
