#include "core/session/connection.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/database_key.h"
#include "core/session/reconnect_dialog.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/sql/server/cluster.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/opening.h"
#include "platform/ui/application.h"
#include "platform/ui/forms/forms.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr auto SettingsDialog = "TfrmDatabaseAyarlari";
constexpr auto DefaultDatabase = "KAVREL";

/// The socket folder of the private cluster, once this program has started it.
QString privateHost;
/// From the first connection until the program gives it up: a closed connection is then a lost one.
bool keptConnected = false;
bool reconnecting = false;

bool isUnset(const QString& setting) { return setting.isEmpty() || setting == "-"; }

sql::Address privateAddress(const QString& database) {
    const sql::Address address = sql::Cluster(GetAppDir() + "Database").start(database);
    privateHost = address.host;
    if (!sql::databaseExists(address))
        sql::createDatabase(address);
    return address;
}

/// "muhasebe", "muhasebe:5433" or "muhasebe,5433"; a socket's folder stands for a server too.
sql::Address serverAddress(const TfrmFinansLib& state) {
    static const QRegularExpression withPort(R"(^([^:,]+)[:,](\d+)$)");
    sql::Address address{.host = state.ServerName,
                         .database = state.DataBaseName,
                         .user = state.SqlConnectWindows ? GetWindowsUserName() : state.SQlUserName,
                         .password = state.SqlConnectWindows ? QString() : state.SQLUserPsw};
    if (const auto match = withPort.match(state.ServerName); match.hasMatch()) {
        address.host = match.captured(1);
        address.port = match.captured(2).toInt();
    }
    return address;
}

QString quoted(const QString& name) { return u'"' + name + u'"'; }

bool tryToReconnect() {
    const sql::Address address = db().address();
    try {
        connectTo(address.host == privateHost ? privateAddress(address.database) : address);
        recordLanguage();
    } catch (const Error& error) {
        WriteLog("DB bağlantı hatası, Mesaj:" + error.message());
        return false;
    }
    reconnectedEvent()();
    return true;
}

bool retryInSight() {
    ShowBusyStatus(" Sunucuya yeniden bağlanma deneniyor.. Lütfen bekleyiniz!");
    ProcessMessages();
    const bool connected = tryToReconnect();
    HideBusyStatus();
    return connected;
}

} // namespace

sql::Address configuredAddress() {
    TfrmFinansLib& state = session();
    if (!isUnset(state.ServerName) && state.ServerName.toUpper() != "(LOCAL)") {
        if (isUnset(state.DataBaseName))
            throw Error("Veritabanı adı girilmemiş.");
        return serverAddress(state);
    }
    if (isUnset(state.DataBaseName))
        state.DataBaseName = DefaultDatabase;
    return privateAddress(state.DataBaseName);
}

QString refusalText(const Error& error) {
    const auto* refusal = dynamic_cast<const sql::SqlError*>(&error);
    const TfrmFinansLib& state = session();
    switch (refusal && refusal->kind == sql::SqlError::Kind::ConnectionLost ? refusal->number : 0) {
    case sql::ServerNotFound:
        return "Veritabanı sunucusuna bağlanılamadı: " + quoted(state.ServerName) +
               ".\nSunucunun adını ve açık olduğunu denetleyiniz.";
    case sql::LoginFailed:
        return "Sunucu " + quoted(state.SqlConnectWindows ? GetWindowsUserName() : state.SQlUserName) +
               " kullanıcısı ile oturum açılmasını reddetti.\nKullanıcı kodunu ve şifreyi denetleyiniz.";
    case sql::DatabaseNotOpened:
        return quoted(state.DataBaseName) + " veritabanı açılamadı: sunucuda yok ya da bu kullanıcı ona "
                                            "bağlanamıyor.\nVeritabanını Kaydex kurar.";
    default:
        // The server's own words go to the log; the user learns that the work was not done.
        if (refusal && refusal->kind == sql::SqlError::Kind::ConnectionLost)
            return "Veritabanı sunucu bağlantısı kayboldu; işleminiz kaydedilmedi.";
        return error.message();
    }
}

bool editDatabaseSettings() {
    if (!isFormRegistered(SettingsDialog) || makeForm(SettingsDialog)->ShowModal() != mrOk)
        return false;
    SystemIniOku();
    return true;
}

void connectTo(const sql::Address& address) {
    session().SessionSpid = "0";
    db().close();
    db().open(address);
    keptConnected = true;
    session().SessionSpid = QString::number(db().processId());
    readDatabaseKey();
    tmrServerSnFarkiTimer();
    WriteLog("Baglan TRUE");
}

void disconnectDatabase() {
    keptConnected = false;
    db().close();
}

bool Baglan() {
    forgetCaptions();
    do {
        try {
            connectTo(configuredAddress());
            return true;
        } catch (const Error& error) {
            WriteLog("DB bağlantı hatası, Mesaj:" + error.message());
            dialogs().message({.text = refusalText(error), .type = mtError});
        }
    } while (editDatabaseSettings());
    return false;
}

bool DatabaseAyar() { return editDatabaseSettings() && Baglan(); }

void SetLang() {
    session().LangId = IniReadInteger("GORUNUM", "Dil", LangTurkish);
    session().RunLang = IniReadString("UserInfo", "RunLanguage") == "1";
    recordLanguage();
}

void recordLanguage() {
    // The schema manager connects before there are tables.
    if (db().tableInfo("USERSCONN"))
        db().execute("DELETE USERSCONN WHERE SPID = :SPID INSERT INTO USERSCONN (SPID, LANGID) VALUES (:SPID, :LANGID)",
                     db().processId(), session().LangId);
}

bool isCheckNoConnection() {
    try {
        if (db().isOpen())
            db().scalar("SELECT GETDATE()");
    } catch (const Error& error) {
        WriteLog("DB bağlantı hatası, Mesaj:" + error.message());
    }
    return !db().isOpen();
}

void timCheckConnectionTimer() {
    if (reconnecting || !keptConnected || !isCheckNoConnection() || tryToReconnect())
        return;
    const Override shown(reconnecting, true);
    do {
        if (!askToReconnect())
            return QCoreApplication::exit();
    } while (!retryInSight());
}

void checkConnectionLater() {
    if (keptConnected)
        later([] {
            // On a new connection the second half of a save would be stored without the first.
            if (!isSaveRunning() && !db().isOpen())
                timCheckConnectionTimer();
        });
}

bool isReconnectDialogShown() { return reconnecting; }

Event<>& reconnectedEvent() {
    static Event<> event;
    return event;
}

void AppEventsException(const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    if (!keptConnected || db().isOpen()) {
        WriteLog(text);
        return ShowOneError(text);
    }
    WriteLog("DB bağlantı hatası, Mesaj:" + text);
    RollBackTrans();
    timCheckConnectionTimer();
    // A reconnection can be over in a moment, and what the user had asked for has not been done.
    if (db().isOpen())
        TopluMsgUyarGoster("Veritabanı bağlantısı kesildi ve yeniden kuruldu. Son işleminiz tamamlanmadı, "
                           "lütfen tekrar deneyiniz.");
}

} // namespace kavrel
