#include "core/settings/ini_file.h"
#include "service/server/calculation_thread.h"
#include "service/tests/service_fixture.h"

namespace kavrel::service {
namespace {

class ServiceTimers : public ServiceTest {};

TEST_F(ServiceTimers, TheCalculationRunsItsStatementEachIntervalOnItsOwnConnection) {
    IniWriteString("OEE", "KVAMOEETEEP_CALC", "1");
    IniWriteString("OEE", "KVAMOEETEEP_CALC_Timer", "1");
    IniWriteString("Database", "CompanyID", QString::number(CompanyId));
    const QString statement =
        "UPDATE COMPANY SET COMPANYNAME = 'Hesap$$PERIODID$$' + CAST($$COMPANYID$$ AS VARCHAR) WHERE COMPANYID = "
        "$$COMPANYID$$";
    IniWriteString("OEE", "KVAMOEETEEP_CALC_Proc", statement.toUtf8().toBase64());
    // A minute of 100 ms, read every 10 ms.
    const CalculationThread calculation(address(), SettingsFilePath(), 10, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calculation.runs() >= 2; }, 10000));
    EXPECT_EQ(rows("SELECT COMPANYNAME FROM COMPANY WHERE COMPANYID = 11"), QStringList{"Hesap11"});

    IniWriteString("OEE", "KVAMOEETEEP_CALC", "0");
    // Switched off, it runs no more once it has read the setting, which a loaded machine may take a while to do.
    bool stopped = false;
    for (int tries = 0; tries < 30 && !stopped; ++tries) {
        const int runs = calculation.runs();
        QTest::qWait(300);
        stopped = calculation.runs() == runs;
    }
    EXPECT_TRUE(stopped) << "switched off";
}

TEST_F(ServiceTimers, AnIntervalBelowAPassNeverRuns) {
    IniWriteString("OEE", "KVAMOEETEEP_CALC", "1");
    IniWriteString("OEE", "KVAMOEETEEP_CALC_Timer", "0");
    IniWriteString("OEE", "KVAMOEETEEP_CALC_Proc", QByteArray("UPDATE COMPANY SET STATUS = 2").toBase64());
    const CalculationThread calculation(address(), SettingsFilePath(), 10, 100);
    QTest::qWait(300);
    EXPECT_EQ(calculation.runs(), 0);
}

TEST_F(ServiceTimers, TheCompanysTimeOffsetFollowsItsZoneEarlyInTheMorning) {
    IniWriteString("Database", "CompanyID", QString::number(CompanyId));
    db().execute("UPDATE COMPANY SET ZONENAME = 'Europe/Istanbul', TIMEOFFSET = 0 WHERE COMPANYID = 11");
    start();
    db().execute("UPDATE COMPANY SET TIMEOFFSET = 0 WHERE COMPANYID = 11");
    service->setTimeZonefromRestService(false, QTime(4, 5, 1));
    EXPECT_EQ(rows("SELECT TIMEOFFSET FROM COMPANY WHERE COMPANYID = 11"), QStringList{"0"});
    service->setTimeZonefromRestService(false, QTime(4, 0));
    EXPECT_EQ(rows("SELECT TIMEOFFSET FROM COMPANY WHERE COMPANYID = 11"), QStringList{"3"});
}

TEST(Placeholders, AreFilledAndThePeriodIsEmpty) {
    const QString filled = ReplaceSqlPlaceholders("EXEC P $$COMPANYID$$, '$$PERIODID$$', $$THREADID$$", 7);
    EXPECT_EQ(filled, "EXEC P 7, '', " + QString::number(QCoreApplication::applicationPid()));
}

} // namespace
} // namespace kavrel::service
