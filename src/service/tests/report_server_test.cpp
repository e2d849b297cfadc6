#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/report/report.h"
#include "service/tests/service_fixture.h"
#include "service/web/report_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <limits>

namespace kavrel::service {
namespace {

class ReportService : public ServiceTest {
protected:
    ReportService() {
        writeFile(folder + "sirketler.fr3", R"(<Report title="Şirketler">
  <Memo name="frxRaporSql">SELECT COMPANYNO, COMPANYNAME FROM COMPANY
ORDER BY COMPANYNO</Memo>
  <Page><Data dataset="QRapor"><Column caption="No">[COMPANYNO]</Column><Column caption="Ad">[COMPANYNAME]</Column></Data></Page>
</Report>)");
    }

    HttpReply ask(const QString& report, const QString& user, const QString& password) {
        HttpRequest request{.path = "/", .query = "report=" + report};
        if (!user.isEmpty())
            request.headers.append({"Authorization", "Basic " + (user + ":" + password).toUtf8().toBase64()});
        return server.answer(request);
    }

    QString folder = GetAppDir() + "FastServer/Reports/";
    ReportServer server{{.reportFolder = folder, .companyIds = "11", .periodIds = "12"}};
};

TEST_F(ReportService, AnActiveUserGetsTheReportOfTheCompanyAsPdf) {
    const HttpReply pdf = ask("sirketler.fr3", "AYSE", AdminPassword);
    ASSERT_EQ(pdf.status, 200) << pdf.body.toStdString();
    EXPECT_EQ(pdf.contentType, "application/pdf");
    EXPECT_TRUE(pdf.body.startsWith("%PDF"));

    report::Report prepared;
    server.ServGetReport("sirketler.fr3", prepared);
    const TupQuery* query = prepared.find<TupQuery>("QRapor");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->RecordCount(), 1) << "the period row of the company has COMPANYID 12 and stays out";

    const QString storedRow = db().scalar("SELECT PASS FROM AUTUSERS WHERE USERID = :ID", UserId).toString();
    for (const auto& [user, password] :
         {std::pair<QString, QString>("AYSE", "yanlış"), {"PASIF", AdminPassword}, {"", ""}, {"AYSE", storedRow}}) {
        SCOPED_TRACE(user + " " + password);
        EXPECT_EQ(ask("sirketler.fr3", user, password).status, 401);
    }
    EXPECT_EQ(ask("../../SYSTEM.INI", "AYSE", AdminPassword).status, 404);
    const HttpReply script = ask("%3Cscript%3Ealert(1)%3C%2Fscript%3E", "AYSE", AdminPassword);
    EXPECT_EQ(script.status, 404);
    EXPECT_EQ(script.contentType, "text/plain; charset=utf-8") << "a name that the client gave is no page of ours";
    EXPECT_THROW(ReportServer({.companyIds = "11; DROP TABLE COMPANY"}), Error);
}

TEST_F(ReportService, TheTimeOfARefusalTellsNoUserNameAndAnAddressThatKeepsGuessingWaits) {
    const auto took = [&](const QString& user, const QString& password, const QHostAddress& from) {
        HttpRequest request{.path = "/",
                            .headers = {{"Authorization", "Basic " + (user + ":" + password).toUtf8().toBase64()}},
                            .peer = from,
                            .query = "report=sirketler.fr3"};
        QElapsedTimer clock;
        clock.start();
        const int status = server.answer(request).status;
        return std::pair(status, clock.elapsed());
    };
    (void)took("YOK", "x", QHostAddress("127.0.0.9")); // the first derivation of the process makes its key
    // The least of three tries, each from an address of its own, so that a busy machine's pause is not taken for the
    // refusal's own time.
    const auto least = [&](const QString& user, int firstAddress) {
        std::pair<int, qint64> fastest{0, std::numeric_limits<qint64>::max()};
        for (int address = firstAddress; address < firstAddress + 3; ++address) {
            const auto tried = took(user, "yanlış", QHostAddress("127.0.1." + QString::number(address)));
            if (tried.second < fastest.second)
                fastest = tried;
        }
        return fastest;
    };
    const auto [knownStatus, known] = least("AYSE", 10);
    const auto [unknownStatus, unknown] = least("YOKBOYLE", 20);
    const auto [noPasswordStatus, noPassword] = least("PASIF", 30);
    EXPECT_EQ(knownStatus, 401);
    EXPECT_EQ(unknownStatus, 401);
    EXPECT_EQ(noPasswordStatus, 401);
    EXPECT_GT(unknown * 3, known) << unknown << " ms for an unknown user, " << known << " ms for a known one";
    EXPECT_GT(noPassword * 3, known) << noPassword << " ms for a disabled user";

    // Five failures in a row, and the address waits; another address and the right password elsewhere do not.
    const QHostAddress guesser("127.0.0.5");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(took("AYSE", "tahmin" + QString::number(i), guesser).first, 401);
    EXPECT_EQ(took("YOKBOYLE", "tahmin", guesser).first, 401);
    const auto [waitStatus, waited] = took("AYSE", AdminPassword, guesser);
    EXPECT_EQ(waitStatus, 429) << "even the right password waits";
    EXPECT_LT(waited, known / 2 + 5) << "nothing is derived for an address that waits";
    EXPECT_EQ(took("AYSE", AdminPassword, QHostAddress("127.0.0.6")).first, 200);
}

TEST_F(ReportService, AmountsInWordsAreTheServicesOwn) {
    insert("GLBCURR", {{"CURRCODE", "XTS"}, {"INTEGERDESC", "DOLAR"}});
    writeFile(folder + "yazi.fr3", "<Report><Page><Band><Text>[Rakam2YaziParaBirim(12.5, 'XTS')]</Text>"
                                   "<Text>[Rakam2Yazi(3)]</Text></Band></Page></Report>");
    report::Report prepared;
    server.ServGetReport("yazi.fr3", prepared);
    QStringList texts;
    for (const report::Box& box : prepared.PrepareReport()->pages.at(0).boxes)
        texts << box.text();
    EXPECT_EQ(texts, QStringList({"ONİKİDOLARELLİ YKR. ", "ÜÇ . "}));
}

TEST_F(ReportService, ReportsArePreparedOnThreadsWithConnectionsOfTheirOwn) {
    ReportServer listening({.port = 0, .reportFolder = folder, .companyIds = "11", .database = address()});
    listening.start();
    QNetworkAccessManager network;
    std::vector<QNetworkReply*> replies;
    for (const QByteArray& credentials :
         {QByteArray("AYSE:") + AdminPassword, QByteArray("AYSE:") + AdminPassword, QByteArray("MEHMET:yanlis")}) {
        QNetworkRequest request(
            QUrl("http://127.0.0.1:" + QString::number(listening.port()) + "/?report=sirketler.fr3"));
        request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
        replies.push_back(network.get(request));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(replies.begin(), replies.end(), [](auto* reply) { return reply->isFinished(); }); },
        30000));
    EXPECT_TRUE(replies[0]->readAll().startsWith("%PDF"));
    EXPECT_TRUE(replies[1]->readAll().startsWith("%PDF"));
    EXPECT_EQ(replies[2]->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    for (QNetworkReply* reply : replies)
        reply->deleteLater();
}

TEST_F(ReportService, ConditionsGoAfterWhereOrBeforeGroupAndOrder) {
    const QStringList tables{"COMPANY"};
    EXPECT_EQ(server.CompPeriodSec({"SELECT * FROM COMPANY", "WHERE", "A = 1"}, tables),
              "SELECT * FROM COMPANY\nWHERE\nCOMPANY.COMPANYID=11 AND \nA = 1");
    EXPECT_EQ(server.CompPeriodSec({"SELECT COUNT(*) FROM COMPANY", "GROUP BY STATUS", "ORDER BY STATUS"}, tables),
              "SELECT COUNT(*) FROM COMPANY\nWHERE COMPANY.COMPANYID=11\nGROUP BY STATUS\nORDER BY STATUS");
    EXPECT_EQ(server.CompPeriodSec({"SELECT * FROM ACT"}, {"ACT"}).count("CPERIODID"), 0);
    EXPECT_EQ(server.CompPeriodSec({"SELECT * FROM AUTUSERS"}, {"AUTUSERS"}), "SELECT * FROM AUTUSERS")
        << "a table without a company column gets no condition";
}

TEST(ReportFunctions, DurationsInDaysHoursMinutesAndSeconds) {
    EXPECT_EQ(GetTarihFormatli(3661, true), " 1 sa 1 dk 1 sn");
    EXPECT_EQ(GetTarihFormatli(3661, false), " 1 sa 1 dk");
    EXPECT_EQ(GetTarihFormatli(90061, true), "1 g 1 sa 1 dk 1 sn");
    EXPECT_EQ(GetTarihFormatli(0, true), "");
}

} // namespace
} // namespace kavrel::service
