#pragma once

#include "platform/data/memory_data.h"
#include "platform/os/mail.h"

#include <QString>
#include <QTime>

class QIODevice;

/// The settings of the reporting service: the section AlertService and its neighbours of the settings file, and the
/// one-row record of them that the console shows and changes.
namespace kavrel::service {

/// Flips the top bit of each byte of the ANSI text, so that one call scrambles and the next unscrambles. At most 20
/// bytes stay; the result is trimmed. `mode` "E" scrambles, any other unscrambles; both do the same.
QString SifreSifrele(const QString& text, const QString& mode);

/// "Z e l v o | Rapor Servisi", and the instance's name after a blank when it has one.
QString displayNameOf(const QString& alertServerName);

/// The values that every reading of the settings takes first.
struct ConnectionValues {
    QString serverName, databaseName, serverPrgPath, sqlUserName;
    bool sqlConnectWindows = false;
    QString backupMachine = "-"; ///< "-": the database server
    int companyId = 0;
    int watchdogSeconds = 3;
    int port = 8938;
    QString alertServerName;
    /// Where the message server listens: the loopback address unless the settings name another.
    QString listenAddress = "127.0.0.1";
    QString certificate, key; ///< PEM files of its TLS; required for any address but the loopback one
    int idleMinutes = 30;     ///< a logged-on connection that says nothing for this long is ended
};

/// The fields of the settings record that hold a secret. They never travel in the clear.
const QStringList& secretFields();

/// The settings record: one row of a memory table, read and written by field name.
class TDMModule {
public:
    TDMModule();

    /// The table with the record's fields, in their order.
    static std::vector<FieldDef> fieldDefinitions();

    void SetMemData(TupMemoryData* table) { fData = table; }
    TupMemoryData* data() const { return fData; }
    void Open();
    void Close();
    void ClearData();
    bool GetActive() const;
    void SetActive(bool active);
    /// Null without a table or a record; the integer 1 for a name that is no field.
    Value GetFieldData(const QString& fieldName) const;
    /// Nothing for a name that is no field.
    void SetFieldData(const QString& fieldName, const Value& value);
    /// The whole table as an XML rowset, without carriage-return-line-feed pairs.
    QString GetDataAsXml() const;
    /// Replaces the record by the first one of the XML; raises when it cannot be read.
    void takeXml(const QString& xml);

private:
    TupMemoryData* fData = nullptr;
    TupMemoryData fTempData;
};

/// Reads the settings file into `values` and the record (ParametreAyarlari). The record is emptied and filled anew.
void ParametreAyarlari(const QString& iniPath, ConnectionValues& values, TDMModule& record);
/// Writes the record back into the settings file (SettingToINI); then read it again with ParametreAyarlari.
void SettingToINI(const QString& iniPath, const TDMModule& record);

/// The record as XML for one console. Its secrets are enciphered with the key that both sides derived from the
/// log-on; the database password is left out, since the console never changes it through the service.
QString settingsXmlFor(const TDMModule& record, const QString& sessionKey);
/// Takes a record that came from the other side, deciphering its secrets. A secret that does not decipher is
/// refused, so that a damaged message cannot blank a password.
void takeSettingsXml(TDMModule& record, const QString& xml, const QString& sessionKey);

/// The time of day of a settings text "hh:mm" or "hh:mm:ss"; invalid for anything else.
QTime timeOfText(const QString& text);

/// The mail server of the record: address, log-on, encryption by "TLS Biçim", the HELO switch and the firewall.
MailServer mailServerOf(const TDMModule& record);

} // namespace kavrel::service
