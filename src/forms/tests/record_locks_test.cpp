#include "forms/locks/record_locks.h"
#include "tests/support/company/company_test.h"

#include <future>
#include <thread>

namespace kavrel {
namespace {

class RecordLocks : public CompanyTest {
protected:
    static bool claim(const QString& window, int id = 7) {
        return zuqKayitAcikMi(window, "311", QString::number(id), true);
    }
};

TEST_F(RecordLocks, AWindowReleasesOnlyItsOwnClaims) {
    EXPECT_FALSE(claim("first"));
    EXPECT_FALSE(claim("second", 8));
    expectMessage("KAVREL Programı,\rAYSE Kullanıcısı");
    EXPECT_TRUE(claim("second"));

    zuqKayitAcikMi("second", "311", "7", false);
    zuqKayitAcikEkrandakileriSil("second", "311");
    EXPECT_EQ(rows("SELECT ROOTID, FORMNAME FROM USERSTCONN"), QStringList{"7|first"});
}

TEST_F(RecordLocks, ARowOfAnEarlierConnectionWithTheSameProcessIdIsStale) {
    insert("USERSTCONN", {{"SPID", db().processId()}, {"ROOT", 311}, {"ROOTID", 7}, {"EDITDATE", QDate(2020, 1, 1)}});
    EXPECT_FALSE(claim("window"));
    EXPECT_EQ(rows("SELECT FORMNAME FROM USERSTCONN"), QStringList{"window"});
}

TEST_F(RecordLocks, APermanentLockRefusesAndSurvivesARelease) {
    insert("USERSTCONN", {{"SPID", 0}, {"ROOT", 311}, {"ROOTID", 7}, {"LOCKED", true}});
    zuqKayitAcikMi("window", "311", "7", false);
    expectMessage("Bu Kayıt kilitlidir");
    EXPECT_TRUE(claim("window"));
}

TEST_F(RecordLocks, AWorkstationsClaimBindsOthersUntilItIsRemoved) {
    QString program, user, station;
    insert("USERSTCONN", {{"SPID", 1}, {"ROOT", 5}, {"ROOTID", 1}, {"HID", "elsewhere"}, {"INSERTUSERID", UserId}});
    EXPECT_TRUE(KayitAcikMi("5", "1", true, program, user, station));
    EXPECT_EQ(user + "@" + station, "AYSE@elsewhere");
    EXPECT_FALSE(KayitAcikMi("5", "2", true, program, user, station));
    EXPECT_FALSE(KayitAcikMi("5", "2", true, program, user, station));
    KayitAcikSil("5");
    EXPECT_EQ(rows("SELECT ROOTID FROM USERSTCONN"), QStringList{"1"});
}

TEST_F(RecordLocks, AClaimWaitsForOneThatIsUnderWay) {
    // The other workstation has tested and written its claim, and commits a moment later.
    std::promise<void> claimed, done;
    std::jthread other([&, address = address()] {
        db().open(address);
        Transaction slow(db());
        claim("theirs");
        claimed.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        slow.commit();
        done.get_future().wait();
    });
    claimed.get_future().wait();
    expectMessage("Bu Kayıtla İlgili işlem Yapamazsınız");
    EXPECT_TRUE(claim("ours"));
    done.set_value();
}

} // namespace
} // namespace kavrel
