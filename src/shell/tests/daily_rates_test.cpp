#include "shell/general/daily_rates.h"

#include "core/numbers/currency.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "shell/main_window/start_actions.h"
#include "tests/support/company/company_test.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace kavrel {
namespace {

using namespace testing;

QString rateLine(const QString& code, const QString& buy, const QString& sell, const QString& noteBuy,
                 const QString& noteSell) {
    return QString("%1%2%3   %4%5\r\n")
        .arg(code + " 1 BIRIM", -35)
        .arg(buy, 13)
        .arg(sell, 13)
        .arg(noteBuy, 13)
        .arg(noteSell, 13);
}

class DailyRates : public CompanyTest {
protected:
    const QDate Friday{2024, 3, 8}, Saturday{2024, 3, 9};
    QString file = "Gosterge Niteligindeki Kurlar\r\n" + rateLine("USD", "30", "31", "29", "32") +
                   rateLine("EUR", "", "34.1", "33", "35");
    QStringList requested;
    QTcpServer service;

    DailyRates() {
        service.listen(QHostAddress::LocalHost);
        QObject::connect(&service, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = service.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                requested << QString::fromLatin1(client->readAll()).section(u' ', 1, 1);
                client->write("HTTP/1.0 200 OK\r\n\r\n" + file.toUtf8());
                client->disconnectFromHost();
            });
        });
        setParameter("CURRWEBADDR", QString("http://127.0.0.1:%1/kur/?today").arg(service.serverPort()));
        // The screen has a warning for the late afternoon.
        session().ServerTimeOffset += ServerNow().time().secsTo(QTime(10, 0));
    }

    static QStringList ratesOf(QDate day) {
        return rows("SELECT CURRCODE, CURRBUY, CURRSELL FROM GLBCURRTRANS WHERE CURRDATE = :D AND CURRSELL <> 0",
                    {day});
    }
};

TEST_F(DailyRates, AWeekendTakesTheRatesOfFriday) {
    db().execute("UPDATE GLBCURR SET UNITMULT = 100 WHERE CURRCODE = 'GBP'");
    file += rateLine("GBP", "1.25", "1.5", "", "");
    Screen screen = open("TfrmKur");
    answer(Yes).to("hafta sonu");
    screen.fill("EDTCURR_DATE", "09.03.2024").click("btninternet").screenshot("rates");

    // Qt's client asks once more when the server's close overtakes its reading of the answer, as it may under load.
    EXPECT_THAT(requested, AllOf(Not(IsEmpty()), Each(Eq("/kur/?202403/08032024"))));
    EXPECT_THAT(ratesOf(Saturday), ElementsAre("EUR|33|34.1", "GBP|125|150", "TL|1|1", "USD|30|31"));
    EXPECT_EQ(count("GLBCURRTRANSITEM", "DESCRIPTION = N'İnternet : Cuma Günü'"), 4);
}

TEST_F(DailyRates, TheProgramFetchesTodaysMissingRatesAsItStartsWhenItIsToldTo) {
    const auto start = [this] {
        requested.clear();
        downloadMissingRates();
        return requested;
    };
    EXPECT_THAT(start(), IsEmpty());

    setSwitch("YESNO_AUTOCURR");
    const QDate thursday(2026, 12, 31);
    session().ServerTimeOffset += ServerNow().secsTo(QDateTime(thursday, QTime(10, 0)));
    EXPECT_THAT(start(), AllOf(Not(IsEmpty()), Each(Eq("/kur/?today"))));
    EXPECT_THAT(ratesOf(thursday), ElementsAre("EUR|33|34.1", "TL|1|1", "USD|30|31"));
}

TEST_F(DailyRates, OnlyFetchedRatesAreConvertedToAForeignSystemCurrency) {
    session().SystemDoviz = "USD";
    insert("GLBCURRTRANS", {{"CURRCODE", "CHF"}, {"CURRDATE", Friday}, {"CURRBUY", 1.2}, {"CURRSELL", 1.3}});
    ensureRateRows(Friday);
    EXPECT_FALSE(storeRateFile(rateLine("EUR", "33", "34", "", ""), Friday, ""));
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(storeRateFile(file, Friday, ""));
    EXPECT_THAT(ratesOf(Friday), ElementsAre("CHF|1.2|1.3", "EUR|1.1|1.1", "TL|0.03333|0.03226", "USD|1|1"));
}

TEST_F(DailyRates, AnAnswerWithoutRatesOffersTheLastCompleteDay) {
    ensureRateRows(Friday);
    storeRateFile(file, Friday, "");
    file = "<html>\nUSD kurları şu anda yayınlanmıyor, lütfen daha sonra tekrar deneyiniz.\n</html>";
    answer(Yes).to("12.03.2024 Tarihli Kurlara Ulaşılamadı.");
    answer(Yes).to("08.03.2024 Tarihli kur bilgileri");
    open("TfrmKur").fill("EDTCURR_DATE", "12.03.2024").click("btninternet");
    EXPECT_EQ(ratesOf({2024, 3, 12}), ratesOf(Friday));
}

TEST_F(DailyRates, AMissingRateIsAskedOfWhoeverMayEnterIt) {
    whenShown("TfrmKur", [](Screen screen) {
        screen.clickCell("grdKur", screen.rows("grdKur", {"CURRCODE"}).indexOf("USD"), "CURRSELL")
            .type("32,5")
            .click("BTNSec");
    });
    EXPECT_EQ(DovizKur(Friday, "USD"), 32.5);

    deny(21, RightEdit);
    Screen screen = open("TfrmKur");
    EXPECT_FALSE(screen.control("btninternet").Enabled || screen.grid().canEdit());
    expectMessage("Sonraki Güne Kur Kaydı Giremezsiniz");
    screen.click("btnOncekiGun").click("btnSonrakiHafta");
    EXPECT_EQ(screen.edit("EDTCURR_DATE").EditValue().toDate(), ServerDate());
}

} // namespace
} // namespace kavrel
