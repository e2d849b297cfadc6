#include "core/data/transactions.h"

#include "core/log/log.h"
#include "core/session/session.h"
#include "platform/data/change_log.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

/// Between StartTrans and its end: the server may end the transaction sooner, and the commit must then know.
thread_local bool awaitingCommit = false;

void IncTransactionId() {
    TfrmFinansLib& state = session();
    ++state.TransactionId;
    if (upUtils())
        upUtils()->VTransactionInfo = state.SessionSpid + u'-' + QString::number(state.TransactionId);
}

/// Keeps the rest of a save that has failed unnoticed from being committed, together or statement by statement.
void spoilTransaction(const QString& reason) {
    if (!db().isOpen())
        return;
    if (!InTransaction())
        db().execute("BEGIN TRAN");
    db().doomTransaction(reason);
}

} // namespace

void inTransaction(const std::function<void()>& work) {
    if (!InTransaction()) {
        Transaction transaction{db()};
        IncTransactionId();
        work();
        return transaction.commit();
    }
    try {
        work();
    } catch (const std::exception& error) {
        if (InTransaction())
            db().doomTransaction(QString::fromUtf8(error.what()));
        throw;
    }
}

void lockUntilCommit(const QString& resource) {
    if (InTransaction())
        db().lockUntilCommit(session().CompanyIdText() + u'/' + resource.toUpper());
}

bool InTransaction() { return InTransactionCount() > 0; }

int InTransactionCount() { return db().isOpen() ? db().transactionCount() : 0; }

bool StartTrans() {
    if (session().NoTransaction)
        return true;
    if (InTransaction())
        return false;
    db().execute("BEGIN TRAN");
    awaitingCommit = true;
    IncTransactionId();
    return true;
}

void CommitTrans() {
    const bool expected = std::exchange(awaitingCommit, false);
    SetUpCompOnDelete(false);
    if (!InTransaction()) {
        if (expected)
            throw Error("İşlem tamamlanmadan geri alındı; hiçbir değişiklik kaydedilmedi.");
        return;
    }
    try {
        db().execute("COMMIT TRAN");
    } catch (const Error&) {
        RollBackTrans();
        throw;
    }
}

void RollBackTrans() {
    awaitingCommit = false;
    SetUpCompOnDelete(false);
    try {
        if (InTransaction())
            db().execute("ROLLBACK TRAN");
    } catch (const Error& error) {
        // Only a lost connection refuses a rollback, and then the server has made it already.
        WriteLog("RollBackTrans : " + error.message());
    }
}

bool isSaveRunning() { return awaitingCommit; }

void runWithoutRaising(Access access, const std::function<void()>& work,
                       const std::function<void(const Error&)>& failed) {
    const bool saving = InTransaction();
    const sql::GuardedStatements goingOn(db());
    try {
        work();
    } catch (const Error& error) {
        if (saving && (access == Access::Write || !InTransaction()))
            spoilTransaction(error.message());
        failed(error);
    }
}

void SetUpCompOnDelete(bool VDeger) {
    if (upUtils())
        upUtils()->VInDelete = VDeger;
}

} // namespace kavrel
