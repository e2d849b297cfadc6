#include "service/server/statistics.h"
#include "service/tests/service_fixture.h"

#include <QHttpServer>
#include <QHttpServerRequest>

namespace kavrel::service {
namespace {

class Statistics : public ServiceTest {};

TEST_F(Statistics, TheDaysFiguresGoToTheEndpointWithinTwentySecondsOfTheirTime) {
    // A stand-in for the database's own diagnostic, with a decimal, an empty value and a quoted text.
    db().execute("DROP PROCEDURE PROC_KVAMSYSTEM_INFO");
    db().execute(R"(CREATE PROCEDURE PROC_KVAMSYSTEM_INFO @COMPANYID INT, @NUMBER BIGINT, @NAME NVARCHAR(100) AS
                    SELECT CAST(1.5 AS DECIMAL(9, 2)) A, CAST(NULL AS INT) B, @NAME AD, CAST(120 AS DECIMAL(9, 2)) C,
                           CAST('2026-12-31' AS DATE) G, CAST('2026-12-31 23:30' AS DATETIME) T
                    UNION ALL SELECT 2, 3, 'ikinci', -0.25, NULL, NULL)");
    QHttpServer endpoint;
    QByteArray received, path;
    endpoint.route("/api/statistics/<arg>", QHttpServerRequest::Method::Put,
                   [&](const QString& digest, const QHttpServerRequest& request) {
                       path = digest.toLatin1();
                       received = request.body();
                       return QString("OK");
                   });
    const int port = endpoint.listen(QHostAddress::LocalHost, 0);
    const StatisticsSettings settings{.address = "http://127.0.0.1:" + QString::number(port),
                                      .identification = "KAVRELIST",
                                      .installationNumber = "123456789012",
                                      .installationName = "Deneme \"A\""};
    QNetworkAccessManager network;
    EXPECT_FALSE(sendStatistics(QTime(10, 0), settings, network, QTime(10, 0, 21)));
    ASSERT_TRUE(sendStatistics(QTime(10, 0), settings, network, QTime(9, 59, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 10000));
    EXPECT_EQ(received, R"x({"A":"1.5","AD":"Deneme \"A\"","C":"120","G":"CONVERT(DATETIME,'31.12.2026',104)",)x"
                        R"x("T":"CONVERT(DATETIME,'31.12.2026 23:30:00',104)"},)x"
                        R"x({"A":"2","B":"3","AD":"ikinci","C":"-0.25"})x");
    EXPECT_EQ(path, installationDigest(settings).toLatin1());
    EXPECT_EQ(installationDigest(settings),
              QCryptographicHash::hash("KAVRELIST1234567890", QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace
} // namespace kavrel::service
