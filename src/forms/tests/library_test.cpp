#include "core/data/sql_library.h"
#include "core/log/log.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "forms/library/calculations.h"
#include "forms/library/card_facts.h"
#include "forms/library/change_rows.h"
#include "forms/library/dispatch_type_picker.h"
#include "forms/library/event_alerts.h"
#include "forms/library/ftp_download.h"
#include "forms/library/office_mail.h"
#include "forms/library/pictures.h"
#include "forms/library/source_links.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/announcements.h"
#include "tests/support/mail/smtp_server.h"

#include <QTest>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace kavrel {
namespace {

using testing::ElementsAre;
using Library = CompanyTest;

TEST(Calculations, NumbersAndDates) {
    EXPECT_EQ(GetTamSayi(2.9996), 3);
    EXPECT_EQ(GetTamSayi(-7.5), -7);
    EXPECT_EQ(GetSayiEki(40) + GetSayiEki(3) + GetSayiEki(19) + GetSayiEki(100), " LI LÜ LU");
    const QDateTime start(QDate(2024, 1, 31), {23, 0});
    EXPECT_EQ(DateAdd(TimeUnit::Months, start, 1), QDateTime(QDate(2024, 2, 29), {23, 0}));
    EXPECT_EQ(DateAdd(TimeUnit::Hours, start, 1.5), QDateTime(QDate(2024, 2, 1), {0, 30}));
}

TEST(Pictures, TurnBlackAndWhiteAtMiddleGrey) {
    TupMemoryData card({{"PICTURE", ftBlob}});
    card.Append();
    ConvertMonochorome(card["PICTURE"]);
    EXPECT_TRUE(card["PICTURE"].IsNull());
    for (const auto& [red, grey] : {std::pair{127, 0}, {128, 255}}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(qRgb(red, 127, 127));
        QBuffer file;
        picture.save(&file, "PNG");
        card["PICTURE"] = file.data();
        ConvertMonochorome(card["PICTURE"]);
        EXPECT_EQ(qGray(QImage::fromData(card["PICTURE"].AsBytes()).pixel(3, 3)), grey);
    }
}

TEST_F(Library, FactsAboutCards) {
    insert("STOCK", {{"STOCKID", 1}, {"UNITID", 1}});
    insert("STOCKUNITS", {{"STOCKID", 1}, {"UNITID", 2}, {"ITEMNO", 1}});
    EXPECT_EQ(GetStokUnitName(1, 0) + GetStokUnitName(1, 1) + GetStokUnitName(1, 2), "ADETKG");
    insert("EMPLOYEE", {{"EMPLOYEEID", 3}, {"DEPARTMANID", 2}});
    insert("DEPARTMAN", {{"DEPARTMANID", 2}, {"DEPARTMANNAME", "Satış"}, {"EMPLOYEEID", 9}});
    EXPECT_EQ(GetPerBilgi(3)["DEPTEMPLOYEEID"].AsInteger(), 9);
    insert("BANK", {{"BANKID", 4}, {"PARENTBILLID", 6}});
    EXPECT_EQ(GetBankParentBillId(4), 6);
    EXPECT_FALSE(AccCostCenterReq(-1));
    EXPECT_EQ(DateDiff("MINUTE", {QDate(2024, 3, 15), {9, 0, 59}}, {QDate(2024, 3, 15), {9, 2}}), 2);

    EXPECT_EQ(GetKartLastNoTarih("STOCK", "STOCKNO", {2024, 3, 15}), "2403150001");
    insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "2403150009"}});
    EXPECT_EQ(GetKartLastNoTarih("STOCK", "STOCKNO", {2024, 3, 15}), "2403150010");

    EXPECT_EQ(GetInformationPanel(), "Günlük Kur Bilgileri Girilmemiş.");
    insert("GLBCURRTRANS",
           {{"CURRCODE", "USD"}, {"CURRDATE", QDate::currentDate()}, {"CURRBUY", 40.1234}, {"CURRSELL", 40.2}});
    EXPECT_EQ(GetInformationPanel(), "Günlük Kur Bilgileri: [USD] Alış : 40,1234 Satış : 40,20 ");
}

TEST_F(Library, AnEventSchedulesTheAlertsThatHaveAPattern) {
    for (const int id : {1, 2})
        insert("GLBALERTS", {{"GLBALERTID", id}, {"TRANSROOT", 401}, {"EVENTTYPE", 1}, {"TRIGTYPE", 1}});
    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 1}, {"GLBALERTID", 1}, {"REMINDERMINUTES", 15}});
    EventToAlert(401, RecordAdded, 77);
    EventToAlert(401, RecordAdded, 78);
    EventToAlert(401, RecordDeleted, 77);
    EXPECT_THAT(rows("SELECT GLBALERTID, ROOTID, REMINDERMINUTES FROM JELTSCHEDULER WHERE ROOT = 401 ORDER BY ROOTID"),
                ElementsAre("1|77|0", "1|78|0"));
}

TEST_F(Library, AnEventWithoutAlertsAsksNothingAgainUntilAnAlertIsAddedOnAnotherWorkstation) {
    EventToAlert(401, RecordAdded, 76);
    const qint64 before = db().statementCount();
    EventToAlert(401, RecordAdded, 76);
    EXPECT_EQ(db().statementCount(), before);

    insert("JELTSCHEDULER", {{"JELTSCHEDULERID", 1}, {"GLBALERTID", 1}, {"REMINDERMINUTES", 15}});
    sql::Connection other(db().address());
    const quint64 mark = db().rowsChangeMark({"GLBALERTS"});
    other.execute(
        "INSERT INTO GLBALERTS (COMPANYID, GLBALERTID, TRANSROOT, EVENTTYPE, TRIGTYPE) VALUES (:CI, 1, 401, 1, 1)",
        session().CompanyId);
    changedMark(db(), {"GLBALERTS"}, mark);
    EventToAlert(401, RecordAdded, 77);
    EXPECT_THAT(rows("SELECT GLBALERTID, ROOTID FROM JELTSCHEDULER WHERE ROOT = 401"), ElementsAre("1|77"));
}

TEST_F(Library, ChangedLinesAreLoggedWithoutSecrets) {
    const std::vector<FieldDef> columns{
        {"ITEMNO", ftInteger}, {"PRICE", ftFloat, 0, "Fiyat"}, {"PASSWORD", ftString, 9}};
    TupMemoryData before(columns), now(columns);
    for (const int itemNo : {1, 2}) {
        before.append({{"ITEMNO", itemNo}, {"PRICE", 5}, {"PASSWORD", "eski"}});
        now.append({{"ITEMNO", itemNo}, {"PRICE", itemNo == 2 ? 7.5 : 5}, {"PASSWORD", "yeni"}});
    }
    AddLog(9, now, before);
    EXPECT_THAT(rows("SELECT RECEIPTID, ITEMNO, TRANS FROM LOGS"),
                ElementsAre("9|2|" + QString("Fiyat[PRICE]").leftJustified(40) + "='5'>'7,5'\r"));
}

/// A record that is not looked up, or not found, carries only the caller's text, and the item number of the record
/// of the target that was found last; only the suite's own query names its table.
TEST_F(Library, AChangeLogRowOfARecordNotFound) {
    const std::vector<FieldDef> columns{{"ITEMNO", ftInteger}, {"PRICE", ftFloat}};
    TupMemoryData before(columns), now(columns);
    before.append({{"ITEMNO", Null}, {"PRICE", 1}});
    before.append({{"ITEMNO", 2}, {"PRICE", 5}});
    for (const Value& itemNo : {Value(2), Null, Value(3)})
        now.append({{"ITEMNO", itemNo}, {"PRICE", 7}});
    AddLog(9, now, before, "Fiyat");
    EXPECT_THAT(rows("SELECT ITEMNO, TRANS FROM LOGS ORDER BY IDY"),
                ElementsAre("2|Fiyat" + QString("PRICE").leftJustified(40) + "='5'>'7'", "2|Fiyat", "2|Fiyat"));
    EXPECT_EQ(before.RecNo(), 2);
    EXPECT_TRUE(now.Eof());

    db().execute("DELETE FROM LOGS");
    TupQuery query("SELECT ITEMNO FROM STOCKUNITS");
    query.Open();
    TdataClass oneOff("SELECT ITEMNO FROM STOCKUNITS");
    AddLog(9, now, query, "Fiyat");
    AddLog(9, now, oneOff, "Fiyat");
    EXPECT_THAT(rows("SELECT DISTINCT TABLENAME FROM LOGS ORDER BY 1"), ElementsAre("", "STOCKUNITS"));
}

TEST_F(Library, ASelectionCarriesItsSourcesLinksAndUserFields) {
    insert("ORDERSTRANS", {{"RECEIPTID", 1},
                           {"ITEMNO", 1},
                           {"ROOT", 103},
                           {"ROOTID", 5},
                           {"ROOTRECEIPTITEMNO", 2},
                           {"TOPROOT", 206},
                           {"TOPROOTID", 8},
                           {"TOPROOTITEMNO", 3}});
    TupMemoryData link({{"TOPROOT", ftInteger}, {"TOPROOTID", ftInteger}, {"TOPROOTITEMNO", ftInteger}});
    link.Append();
    TopRootAd(link, "ORDERSTRANS", 103, 5, 2);
    TopRootAd(link, "ORDERSTRANS", 103, 5, 9);
    EXPECT_EQ(link.snapshot(), (Values{206, 8, 3}));

    db().execute("CREATE TABLE USRVE_ORDERSITEM (COMPANYID INT, RECEIPTID INT, ITEMNO INT, RENK NVARCHAR(20))");
    insert("KULLANICIALANLAR", {{"TABLOADI", "VE_ORDERSITEM"}, {"ALANADI", "RENK"}, {"ETIKET", "Renk"}});
    const auto form = makeForm<Form>();
    auto& list = form->add<TupMemoryData>("tmpList").with({{"STOCKID", ftInteger}});
    form->layout({Grid{list, {{"STOCKID"}}}.view("view")});
    auto& view = form->Component::get<GridView>("view");
    for (int i = 0; i < 2; ++i)
        KaynakKullaniciTanimliAlanOlustur(view, list, "RECEIPTID", "VE_ORDERSITEM");
    EXPECT_EQ(view.columns().size(), 2);
    EXPECT_EQ(list["USR_RENK"].DisplayLabel, "Renk");
}

TEST_F(Library, TheUserPicksATypeThatIsNeverInvoiced) {
    for (const auto& [id, name] : {std::pair{1, "Numune"}, {2, "Hatalı irsaliye"}, {3, "Satış"}})
        insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", id},
                                {"ROOT", 102},
                                {"DOCUMENTTYPE", "İ0" + QString::number(id)},
                                {"DESCRIPTION", name},
                                {"NOTINVOICE", id < 3}});
    whenShown("TfrmFaturalasmayanEvrakTuruSecim", [](Screen picker) {
        picker.screenshot("dispatch_type_picker");
        picker.press("Down").click("btnOk");
    });
    EXPECT_EQ(FaturalasmayanEvrakSec(), 1);
    whenShown("TfrmFaturalasmayanEvrakTuruSecim", [](Screen picker) { picker.press("Esc"); });
    EXPECT_EQ(FaturalasmayanEvrakSec(), -1);
}

TEST(OfficeMail, GoesThroughTheServerOfTheSettings) {
    const SmtpServer server(MailServer::Security::None);
    for (const auto& [key, value] : {std::pair<QString, QString>{"SmtpServerName", server.address().host},
                                     {"SmtpServerPort", QString::number(server.address().port)},
                                     {"SmtpServerUser", "ofis@example.com"},
                                     {"SmtpServerPassword", LibEncryptString(SmtpServer::password)}})
        WriteSystemIni("AlertService", key, value);
    EXPECT_THROW(SendMail("<b>Zam</b>", "a@example.com", "Fiyatlar"), Error) << "Not without encryption, unless asked.";
    WriteSystemIni("AlertService", "SmtpUseTLSSSL", "0");
    SendMail("<b>Zam</b>", "a@example.com; b@example.com", "Fiyatlar");
    ASSERT_EQ(server.deliveries().size(), 1);
    EXPECT_THAT(server.deliveries()[0].to, ElementsAre("a@example.com", "b@example.com"));
    EXPECT_TRUE(server.deliveries()[0].text.contains("text/html"));
    QFile::remove(SettingsFilePath());
}

/// The alert mails of the settings' server: who logs on, how many mails go, and what becomes of a failure.
TEST(OfficeMail, AlertsGoInTheBackgroundAndTheirFailuresAreLogged) {
    const SmtpServer server; // STARTTLS, as on any port but 465
    const auto restore = qScopeGuard([] { QFile::remove(SettingsFilePath()); });
    const auto settle = [&](size_t mails) {
        return QTest::qWaitFor([&] { return server.deliveries().size() >= mails; }, 10000);
    };
    QStringList logged;
    const auto watch = failureLoggedEvent() += [&](const QString& text) { logged << text; };
    const auto unwatch = qScopeGuard([&] { failureLoggedEvent() -= watch; });
    const auto configure = [&](const QString& authentication, const QString& switchKey, const QString& port) {
        QFile::remove(SettingsFilePath());
        for (const auto& [key, value] : {std::pair<QString, QString>{"SmtpServerName", server.address().host},
                                         {"SmtpServerPort", port},
                                         {"SmtpServerUser", "ofis@example.com"},
                                         {"SmtpServerPassword", LibEncryptString(SmtpServer::password)},
                                         {"AlertServerEmailAddr", "uyari@example.com"},
                                         {"AuthenticationType", authentication},
                                         {"SmtpAuthentication", switchKey}})
            WriteSystemIni("AlertService", key, value);
        IniWriteString("Mail", "TrustedCertificates", server.address().trustedCertificates);
    };
    const QString port = QString::number(server.address().port);

    // The service's kind of encryption in AuthenticationType no longer turns the log-on off.
    configure("ctAutomatic", "", port);
    SendMailAsync("sef@example.com", "gizli@example.com", {}, 0, "Stok eksi", "Uyarı", "a@example.com");
    ASSERT_TRUE(settle(1)) << logged.join(u'\n').toStdString();
    auto mail = server.deliveries()[0];
    EXPECT_EQ(mail.user, "ofis@example.com");
    EXPECT_EQ(mail.from, "uyari@example.com");
    EXPECT_THAT(mail.to, ElementsAre("a@example.com", "sef@example.com", "gizli@example.com"));
    EXPECT_TRUE(mail.text.contains("Cc: sef@example.com"));
    EXPECT_FALSE(mail.text.contains("gizli"));
    EXPECT_TRUE(mail.text.contains("Importance: high"));

    // One mail a recipient, without log-on when the switch says so.
    configure("E", "H", port);
    SendMailAsync({}, {}, {}, 1, "Stok eksi", "Uyarı", "a@example.com; b@example.com;");
    ASSERT_TRUE(settle(3));
    for (const size_t sent : {1, 2}) {
        EXPECT_TRUE(server.deliveries()[sent].user.isEmpty());
        EXPECT_EQ(server.deliveries()[sent].to.size(), 1);
    }
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();

    // Refused by the server, or no port: nothing is sent, and the log says why.
    configure("", "", port);
    WriteSystemIni("AlertService", "SmtpServerPassword", LibEncryptString("yanlış"));
    SendMailAsync({}, {}, {}, 0, "Stok eksi", "Uyarı", "a@example.com");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logged.isEmpty(); }, 10000));
    EXPECT_TRUE(logged.back().contains("535")) << logged.back().toStdString();
    configure("", "", "");
    SendMailAsync({}, {}, {}, 0, "Stok eksi", "Uyarı", "a@example.com");
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged.back().contains("SmtpServerPort"));
    EXPECT_EQ(server.deliveries().size(), 3);
}

/// Has the folder "kasa". Of its files of 2500 bytes, "yarim" breaks off.
class FtpServer : public QTcpServer {
public:
    FtpServer() { listen(QHostAddress::LocalHost); }

private:
    void incomingConnection(qintptr descriptor) override {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        client->write("220 hello\r\n");
        connect(client, &QTcpSocket::readyRead,
                [=, this] { client->write(answer(client->readLine().trimmed()) + "\r\n"); });
    }

    QByteArray answer(const QByteArray& command) {
        if (command.endsWith(" yok"))
            return "550 missing";
        if (command.startsWith("EPRT"))
            dataPort = command.split('|').at(3).toUShort();
        if (command.startsWith("RETR")) {
            QTcpSocket data;
            data.connectToHost(QHostAddress::LocalHost, dataPort);
            data.write(QByteArray(command.endsWith("yarim") ? 1000 : 2500, 'x'));
            data.waitForBytesWritten();
            return "150 sending\r\n226 sent";
        }
        const QHash<QByteArray, QByteArray> answers{{"USER", "230 in"}, {"PWD", "257 \"/\""}, {"SIZE", "213 2500"}};
        return answers.value(command.left(4), "200 ok");
    }

    quint16 dataPort = 0;
};

using Ftp = ScreenTest;

TEST_F(Ftp, OnlyAWholeFileReplacesTheTarget) {
    QThread serving;
    auto* server = new FtpServer;
    const quint16 port = server->serverPort();
    server->moveToThread(&serving);
    QObject::connect(&serving, &QThread::finished, server, &QObject::deleteLater);
    serving.start();
    const auto stop = qScopeGuard([&] {
        serving.quit();
        serving.wait();
    });
    QString shown;
    const auto fetch = [&](const QString& folder, const QString& name) {
        return FtpDownloadFile({"127.0.0.1", "kasa", "gizli", port, folder, name}, "indirilen",
                               [&](int, const QString& text) { shown = text; });
    };
    EXPECT_TRUE(fetch("kasa", "tam"));
    EXPECT_EQ(shown, "tam [2,50 Kb of 2,50 Kb]");
    EXPECT_FALSE(fetch("kasa", "yarim"));
    EXPECT_EQ(readFile("indirilen").size(), 2500);
    expectMessage("Cannot set directory to yok.");
    EXPECT_FALSE(fetch("yok", "tam"));
    expectMessage("Cannot find file yok");
    EXPECT_FALSE(fetch("kasa", "yok"));
}

} // namespace
} // namespace kavrel
