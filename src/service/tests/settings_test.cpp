#include "core/settings/ini_file.h"
#include "service/settings/service_settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavrel::service {
namespace {

class ServiceSettings : public testing::Test {
protected:
    ServiceSettings() { record.SetMemData(&table); }

    QTemporaryDir folder;
    QString ini = folder.filePath("SYSTEM.INI");
    TupMemoryData table{TDMModule::fieldDefinitions()};
    TDMModule record;
    ConnectionValues values;
};

TEST_F(ServiceSettings, ScramblingTwiceGivesThePasswordBackAndKeepsTwentyBytes) {
    EXPECT_EQ(SifreSifrele(SifreSifrele("Gizli1", "E"), "C"), "Gizli1");
    EXPECT_EQ(SifreSifrele(SifreSifrele(QString(25, 'a'), "E"), "C"), QString(20, 'a'));
    EXPECT_EQ(SifreSifrele("", "E"), "");
}

TEST_F(ServiceSettings, AMissingFileGivesTheDefaults) {
    ParametreAyarlari(ini, values, record);
    EXPECT_EQ(values.port, 8938);
    EXPECT_EQ(values.listenAddress, "127.0.0.1");
    EXPECT_EQ(values.sqlUserName, "sa");
    EXPECT_EQ(record.GetFieldData("MAIL_port").toInt(), 465);
    EXPECT_EQ(record.GetFieldData("MAIL_use_tls").toString(), "ctAutomatic");
    EXPECT_TRUE(record.GetFieldData("MAIL_use_ssl").toBool());
    EXPECT_EQ(record.GetFieldData("EkDosya_Kalite").toInt(), 100);
    EXPECT_EQ(record.GetFieldData("Report_Output_Path").toString(), "ExportPath");
    EXPECT_EQ(record.GetFieldData("DB_AlertServerName").toString(), "Z e l v o | Rapor Servisi");
    EXPECT_EQ(record.GetFieldData("NoSuchField").toInt(), 1);
}

TEST_F(ServiceSettings, WritingKeepsSecretsEncipheredAndReadsThemBack) {
    ParametreAyarlari(ini, values, record);
    record.SetFieldData("MAIL_Server", "posta.example");
    record.SetFieldData("MAIL_password", "çok gizli");
    record.SetFieldData("Backup_time", QTime(2, 30));
    SettingToINI(ini, record);

    const IniFile written = LoadIniFile(ini);
    EXPECT_EQ(written.ReadString("AlertService", "SmtpServerName"), "posta.example");
    EXPECT_NE(written.ReadString("AlertService", "SmtpServerPassword"), "çok gizli");
    EXPECT_EQ(written.ReadString("Backup", "BackupTime"), "02:30:00");

    ParametreAyarlari(ini, values, record);
    EXPECT_EQ(record.GetFieldData("MAIL_password").toString(), "çok gizli");
    EXPECT_EQ(record.GetFieldData("Backup_time").toDateTime().time(), QTime(2, 30));
    record.SetFieldData("Backup_time", Value());
    SettingToINI(ini, record);
    EXPECT_EQ(LoadIniFile(ini).ReadString("Backup", "BackupTime"), "02:30:00") << "an empty time is not written";
}

TEST_F(ServiceSettings, TheRecordTravelsWithoutASecretInTheClear) {
    ParametreAyarlari(ini, values, record);
    record.SetFieldData("MAIL_password", "posta-şifresi");
    record.SetFieldData("DB_SQLUserPsw", "veritabanı-şifresi");
    record.SetFieldData("MAIL_subject", "Uyarı\nikinci satır");
    const QString xml = settingsXmlFor(record, "oturum-anahtari");
    EXPECT_FALSE(xml.contains("posta-şifresi"));
    EXPECT_FALSE(xml.contains("veritabanı-şifresi"));
    EXPECT_FALSE(xml.contains("\r\n"));

    TupMemoryData otherTable{TDMModule::fieldDefinitions()};
    TDMModule other;
    other.SetMemData(&otherTable);
    takeSettingsXml(other, xml, "oturum-anahtari");
    EXPECT_EQ(other.GetFieldData("MAIL_password").toString(), "posta-şifresi");
    EXPECT_EQ(other.GetFieldData("MAIL_subject").toString(), "Uyarı\nikinci satır");
    EXPECT_THROW(takeSettingsXml(other, xml, "baska-anahtar"), Error);
    EXPECT_EQ(other.GetFieldData("MAIL_password").toString(), "posta-şifresi") << "a refused record changes nothing";
}

} // namespace
} // namespace kavrel::service
