#include "core/data/transactions.h"

#include "core/session/connection.h"
#include "core/session/session.h"
#include "platform/data/change_log.h"
#include "tests/support/company/company_test.h"

#include <thread>

namespace kavrel {
namespace {

class Saving : public CompanyTest {
protected:
    Saving() { db().execute("CREATE TABLE SAVED (ID INT NOT NULL PRIMARY KEY)"); }

    static int write(int id) { return ExecuteTempSQL("INSERT INTO SAVED VALUES (:ID)", {id}); }
};

TEST_F(Saving, OnlyTheFirstCallerOwnsTheTransaction) {
    EXPECT_TRUE(StartTrans());
    EXPECT_FALSE(StartTrans());
    EXPECT_EQ(write(1), 1);
    CommitTrans();
    CommitTrans();
    RollBackTrans();
    EXPECT_EQ(count("SAVED"), 1);

    session().NoTransaction = true;
    EXPECT_TRUE(StartTrans());
    EXPECT_FALSE(InTransaction());
}

TEST_F(Saving, EveryTransactionBegunHasAnIdOfItsOwn) {
    upUtils().emplace();
    const int before = session().TransactionId;
    const auto idNow = [] { return upUtils()->VTransactionInfo; };
    StartTrans();
    const QString first = idNow();
    inTransaction([&] { EXPECT_EQ(idNow(), first); });
    CommitTrans();
    QStringList later;
    inTransaction([&] { later << idNow(); });
    inTransaction([&] { later << idNow(); });
    EXPECT_EQ(later, QStringList({session().SessionSpid + "-" + QString::number(before + 2),
                                  session().SessionSpid + "-" + QString::number(before + 3)}));
    EXPECT_EQ(first, session().SessionSpid + "-" + QString::number(before + 1));
}

TEST_F(Saving, AWriteThatFailedUnnoticedStopsTheCommit) {
    expectLogged("ExTemp");
    StartTrans();
    write(1);
    EXPECT_EQ(write(1), TempSqlFailed);
    EXPECT_THROW(CommitTrans(), Error);
    EXPECT_EQ(count("SAVED"), 0);

    StartTrans();
    write(2);
    EXPECT_EQ(ExecuteTempSQL("SELECT YOK FROM SAVED"), TempSqlFailed);
    CommitTrans();
    EXPECT_EQ(ExecuteTempSQL("  select ID from SAVED"), TempSqlOpened);
    EXPECT_EQ(qryTemp()["ID"].AsInteger(), 2);
}

TEST_F(Saving, ALostConnectionIsNoSuccess) {
    expectLogged("ExTemp");
    StartTrans();
    write(1);
    sql::Connection(address()).execute("KILL " + session().SessionSpid);
    write(2);
    EXPECT_THROW(CommitTrans(), Error);

    timCheckConnectionTimer();
    EXPECT_EQ(count("SAVED"), 0);
    EXPECT_EQ(count("USERSCONN", "SPID = @@SPID AND SPID = " + session().SessionSpid), 1);
}

TEST_F(Saving, TheVictimOfADeadlockStoresNeitherHalf) {
    std::atomic<int> holding = 0;
    std::atomic<int> failed = 0;
    // As careless as a save can be: it goes on after the failure.
    const auto save = [&](int id, const QString& first, const QString& second) {
        db().open(address());
        Transaction transaction{db()};
        write(id);
        // A lock is taken with the statement that follows it.
        lockUntilCommit(first);
        db().scalar("SELECT 1");
        for (++holding; holding < 2;)
            std::this_thread::yield();
        runWithoutRaising(
            Access::Read,
            [&] {
                lockUntilCommit(second);
                db().scalar("SELECT 1");
            },
            [](const Error&) {});
        write(id + 1);
        try {
            transaction.commit();
        } catch (const Error&) {
            ++failed;
        }
    };
    std::thread one(save, 10, "a", "b");
    std::thread other(save, 20, "b", "a");
    one.join();
    other.join();
    EXPECT_EQ(failed, 1);
    EXPECT_THAT(rows("SELECT ID FROM SAVED ORDER BY ID").join(u' '), testing::AnyOf("10 11", "20 21"));
}

} // namespace
} // namespace kavrel
