#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/server/rows.h"
#include "platform/sql/server/server_error.h"

#include <QHash>
#include <QSet>

#include <exception>
#include <functional>
#include <optional>
#include <unordered_map>

struct pg_conn;

namespace kavrel::sql {

/// The value of a `$n`.
struct Argument {
    Argument(Cell text, unsigned type) : text(std::move(text)), type(type) {}
    Argument(const QString& text) : text(text.toUtf8()) {}
    Argument(qint64 number) : text(QByteArray::number(number)) {}

    Cell text;
    unsigned type = 0; ///< its OID, or 0 to let the server infer it
};
using Arguments = std::vector<Argument>;

/// Whether a commit returns only once it is on the disk. A delayed one is lost if the server stops before it writes
/// it out, which it does at once with the next commit that waits, or within a fraction of a second.
enum class Durability { Immediate, Delayed };

/// One libpq connection, which takes PostgreSQL's own SQL.
///
/// A statement that fails leaves the transaction usable: it runs behind a savepoint, which is sent along with it;
/// but not while the transaction goes unguarded (`setUnguarded`). BEGIN travels with the first statement of its
/// transaction, so that a transaction in which nothing happens costs nothing. A statement that is repeated gets
/// prepared.
class Link {
public:
    explicit Link(const Address& address);
    ~Link();

    /// Has the open transaction's writes go without their guard while `on`, but for those whose failure is survived
    /// (`failureSurvived`), for work after whose failed statement nobody goes on; readings keep theirs. Such a failure
    /// leaves the transaction failed: what is sent after it, and the commit, is refused with that failure, until the
    /// transaction rolls back, or back to a savepoint set before it. A failure where no statement had changed anything
    /// since the guard, or in the first statement of the transaction, leaves it usable as ever.
    void setUnguarded(bool on) { unguarded = on; }
    bool isUnguarded() const { return unguarded; }
    /// Whether whoever sends statements now goes on after one of them fails: they keep their guard when the
    /// transaction goes unguarded. What `sendBefore` holds keeps what this says as it is handed over.
    bool failureSurvived = false;
    /// The failure that left the transaction failed, while it goes unguarded.
    const std::optional<SqlError>& failedUnguarded() const { return failure; }

    /// A statement that changes nothing and keeps no lock, so that the next one can share its savepoint.
    Rows read(const QByteArray& sql, const Arguments& arguments = {});
    Rows write(const QByteArray& sql, const Arguments& arguments = {});

    /// Has a statement whose answer nobody waits for, such as one that waits for a lock, go with the next one, in
    /// the same exchange and just before it, each behind its own guard as if it were sent alone; also with the
    /// COMMIT. Where no statement follows it goes alone: before a savepoint or a script. A rollback drops it. `tag`
    /// tells the caller which one failed.
    void sendBefore(const QByteArray& sql, Arguments arguments, qint64 tag = -1);
    /// As `sendBefore`, and inside a transaction sends it now, in a pipeline that stays open, so that the server
    /// runs it while the program goes on. The next exchange goes on in that pipeline and reads its answer first, as
    /// of one that went with it; so does the COMMIT. A rollback undoes it and drops its failure. Answers false, and
    /// holds nothing, outside a transaction or inside `atomically`.
    bool sendAtOnce(const QByteArray& sql, Arguments arguments, qint64 tag);
    bool isOnItsWay(qint64 tag) const; ///< whether it went at once and was not heard of yet
    /// What `sendBefore` holds still waits, or went at once and was not heard of yet.
    bool hasSentBefore() const { return !ahead.empty() || flowing != nullptr; }
    bool holdsTagged() const; ///< whether one with a tag is among them
    /// Hears of what went at once, in one exchange; then what `sendBefore` holds, now, one exchange each.
    void sendAheadAlone();
    qint64 lastSentBefore() const { return lastTagRun; } ///< the highest tag of those that ran
    /// Hears of the answer of each one with a tag that ran, in their order, before the statement they went with.
    std::function<void(qint64 tag, const Rows& answer)> aheadRan;
    void dropSentBefore() { ahead.clear(); } ///< those that wait; what went at once is on its way

    /// What is raised when a statement of `sendBefore` fails, with its tag. Those before it ran, and neither those
    /// after it nor the statement that it went with did.
    struct FailedBefore {
        ServerError error;
        qint64 tag = -1;
    };

    /// A text and its arguments, for `readTogether`.
    using Statement = std::pair<QByteArray, Arguments>;

    /// Reads that do not depend on each other's answers, each as `read` would send it, in one exchange. Answers the
    /// rows of each in their order, up to the first that failed: that one and those after it have none. Such a
    /// failure is undone as `read` would undo it, and not raised, so that whoever sends that statement on its own
    /// hears of it then. What went at once and what `sendBefore` holds go ahead of them, in the same exchange, each
    /// behind its guard, as ahead of a statement: a failure among them is raised as `FailedBefore`, with its tag, and
    /// no reads run. Nothing goes while `atomically` runs.
    std::vector<Rows> readTogether(const std::vector<Statement>& statements);

    /// Reads that go in the exchange of the open transaction's COMMIT, right behind it, each after a synchronisation
    /// point of its own: each runs in a transaction of its own once the commit has ended, and sees what it stored.
    /// When the commit succeeds, `readAfterCommitOf` answers them; when it fails, or nothing is committed, or the
    /// transaction rolls back, they are dropped unread. A commit that went with the first statement takes none.
    void readAfterCommit(std::vector<Statement> statements) { behindCommit = std::move(statements); }
    /// What the reading at `place` of `readAfterCommit` read at the last commit that took them, once: none for one
    /// that failed, which whoever sends it on its own hears of then, and none after it was taken. The commit reads
    /// only its own answer, so that the program goes on while the server runs the readings; their answers are read
    /// in their order as they are asked for, or all that are left before anything else goes to the server, or
    /// when the connection closes.
    std::optional<Rows> readAfterCommitOf(size_t place);
    /// Counts the commits that took readings along, so that an answer is asked for of the commit that read it.
    qint64 commitsWithReadings() const { return readingsRound; }

    /// Has a statement that needs nothing of a transaction, such as drawing a key, go in the exchange that begins the
    /// next transaction, ahead of its BEGIN, in a transaction of its own that commits there, without waiting for the
    /// disk, behind a synchronisation point of its own: it costs no exchange, and holds nothing of the transaction
    /// after it, which neither its failure nor a rollback reaches. Only an exchange of the pipeline takes it along
    /// (`read`, `write`, `readTogether`, `sendAtOnce`); the end of that transaction drops it unsent. Outside a
    /// transaction only; given again, it replaces the one that waits.
    void commitAhead(const QByteArray& sql, Arguments arguments);
    /// The rows that it answered once it went; null where it failed or has not gone, which drops it.
    std::optional<Rows> takeCommittedAhead();

    /// Has `work`, which needs nothing of this connection, done while the open transaction's COMMIT waits for the
    /// server's answer, so that the program goes on while the server makes the commit durable. The next `commit` does
    /// it once, whether it then succeeds or fails: once the COMMIT has gone, or, where it needs no exchange of its own,
    /// before it ends. A rollback drops it. What the work raises is dropped.
    void whileCommitting(std::function<void()> work) { meanwhile = std::move(work); }
    /// Whether `whileCommitting`'s work is being done, while nothing may go to the server.
    bool awaitsCommit() const { return awaiting; }

    /// Has `work`, which needs nothing of this connection, done while the answer of the next exchange is awaited: once
    /// that exchange has gone to the server, the COMMIT's too, and before its answer is read, so that the program goes
    /// on while the server runs it. An exchange that waits for its answer as it goes, a script's or a savepoint's,
    /// does it just before. Work given while some waits follows it. What the work raises is kept for
    /// `takeAwaitedFailure`, and the work given after it is dropped. A rollback drops the work and what it raised.
    void whileAwaitingNext(std::function<void()> work) { awaited.push_back(std::move(work)); }
    bool holdsAwaitedWork() const { return !awaited.empty(); }
    /// Does now what `whileAwaitingNext` holds and no exchange has done yet.
    void doAwaitedWork();
    /// What the work of `whileAwaitingNext` raised, once; null where it raised nothing.
    std::exception_ptr takeAwaitedFailure() { return std::exchange(awaitedFailure, nullptr); }
    /// Whether that work is being done, while nothing may go to the server.
    bool awaitsAnswer() const { return awaitingNext; }

    /// Any number of statements without arguments.
    void script(const QString& sql);

    /// Makes all that `work` sends one statement. It must not carry on after an error of the server.
    void atomically(const std::function<void()>& work);
    bool isAtomic() const { return atomic; }

    void begin();
    /// Has the COMMIT of the transaction just begun, with `durability`, go in the exchange of its first statement,
    /// right behind it, so that a transaction of one write costs one exchange. When that statement fails, nothing is
    /// committed and the transaction stands, as after any failure. A statement after it begins the transaction anew,
    /// and the commit of that one goes as ever, also with `durability`.
    void commitWithFirstStatement(Durability durability);
    void commit(Durability durability = Durability::Immediate);
    void rollBack();
    void save(const QString& savepoint);
    void rollBackTo(const QString& savepoint);
    bool inTransaction() const;

    /// Sets a parameter of the session, in a way that outlasts a rollback. An empty value resets it.
    void configure(const QString& name, const QString& value);

    /// What `configure` has set, and a way back to an earlier state of it.
    using Settings = QHash<QString, QString>;
    const Settings& settings() const { return configured; }
    void revertTo(const Settings& earlier);

    /// What other connections announced with NOTIFY on `channel` since the last call, and this one too with
    /// `ownToo`. With `poll`, the socket is read first. The server holds them back during a transaction.
    QStringList takeNotifications(QByteArrayView channel, bool poll, bool ownToo = false);

    void close();
    bool isOpen() const;
    int processId() const;
    int socket() const;                            ///< of the connection, to wait for what the server sends
    qint64 statementCount() const { return sent; } ///< exchanges with the server, each one round trip

private:
    /// The savepoint that a failed statement returns to.
    enum class Guard { Absent, Current, Outdated };
    struct Steps;

    struct Prepared {
        QByteArray name;
        std::vector<unsigned> types;
    };
    /// The statements prepared for one text, one for each list of argument types that it was sent with.
    using Signatures = std::vector<Prepared>;

    struct Flowing;

    Rows run(const QByteArray& sql, const Arguments& arguments);
    Rows exchange(const QByteArray& sql, const Arguments& arguments);
    bool openPipeline();
    void sendWaiting(const QByteArray& next);
    Rows finishFlow(Flowing& flow, int& succeeded, std::vector<Rows>* all = nullptr);
    void sendBehindCommit();
    void readBehindCommitOf(bool committed);
    void readBehindCommitTo(size_t place);
    void settleBehindCommit() { readBehindCommitTo(behindSent); }
    void dropReadBehindCommit();
    void sendCommittedAhead();
    std::function<void()> readerOfCommittedAhead();
    struct Preparation {
        QByteArray name;
        bool isNew = false;
    };
    /// A text and what is prepared for it.
    using Signature = std::pair<QByteArray, Prepared>;
    QByteArray knownName(const QByteArray& sql, const std::vector<unsigned>& types);
    bool isMetAgain(const QByteArray& sql);
    Preparation preparedName(const QByteArray& sql, const std::vector<unsigned>& types);
    Preparation preparedAhead(const QByteArray& sql, const std::vector<unsigned>& types,
                              const std::vector<std::pair<int, Signature>>& preparing);
    /// Sends a statement that goes ahead of another into the open pipeline, prepared as `preparedAhead` says; answers
    /// its step, and whether it runs a statement prepared before.
    std::pair<int, bool> sendAhead(int& steps, const QByteArray& sql, const Arguments& arguments,
                                   std::vector<std::pair<int, Signature>>& preparing);
    void forgetPrepared();
    Rows command(const QByteArray& sql);
    void requireOpen() const;
    Rows checked(Rows answer);
    bool needsGuard() const { return guards(failureSurvived); }
    bool guards(bool survived) const;
    void refuseWhileFailed() const;
    QByteArray guardCommands() const;
    void renewGuard();
    void keepChanges();
    void recover(const SqlError& error, bool ownGuard = false);
    void restoreSettings();
    void beginAgainAfterCommit();

    std::unique_ptr<pg_conn, void (*)(pg_conn*)> connection;
    bool beginning = false; ///< BEGIN waits to go with the first statement of the transaction
    /// The pipeline that failed last had begun the transaction and run nothing in it that a rollback would lose.
    bool restartsOnFailure = false;
    std::optional<Durability> commitsWithFirst; ///< of `commitWithFirstStatement`, until that statement goes
    std::optional<Durability> committing;       ///< how the transaction of `commitWithFirstStatement` commits
    bool committedAhead = false;                ///< its COMMIT went with its first statement, and nothing since
    Guard guard = Guard::Absent;
    bool unguarded = false;
    std::optional<SqlError> failure; ///< of `failedUnguarded`
    bool atomic = false;
    qint64 sent = 0;
    QSet<size_t> seenOnce;
    QHash<QByteArray, Signatures> prepared;
    /// What `prepared` holds for the texts looked up lately, by their address, so that a long text that is sent
    /// again is not hashed again. Each keeps its text alive, so that the same address is the same text. Emptied
    /// whenever `prepared` changes.
    std::unordered_map<const char*, std::pair<QByteArray, Signatures>> preparedAt;
    QHash<QByteArray, QList<std::pair<QString, bool>>> notifications; ///< payload and whether it is our own, by channel
    int preparedCount = 0;
    Settings configured;
    Settings settingsOfTransaction;
    struct Ahead {
        QByteArray sql;
        Arguments arguments;
        qint64 tag = -1;
        bool survived = true; ///< `failureSurvived` as it was handed over
    };
    std::vector<Ahead> ahead;         ///< of `sendBefore`
    std::unique_ptr<Flowing> flowing; ///< the pipeline of `sendAtOnce`, left open
    qint64 lastTagRun = -1;
    std::vector<Statement> behindCommit;                    ///< of `readAfterCommit`
    bool sendsBehindCommit = false;                         ///< the exchange on its way is the COMMIT that takes them
    std::vector<std::pair<int, Signature>> preparingBehind; ///< by the place of the reading that prepares it
    std::vector<std::optional<Rows>> readBehindCommit;      ///< the answers read, in their order
    size_t behindSent = 0; ///< the readings that went behind the last COMMIT; those not read leave the pipeline open
    qint64 readingsRound = 0;
    std::optional<Statement> aheadOfBegin; ///< of `commitAhead`, until it goes
    bool aheadOfBeginSent = false;         ///< it went in the pipeline that is open, whose answers are to be read
    QByteArray aheadOfBeginText;
    std::vector<std::pair<int, Signature>> preparingAheadOfBegin;
    std::optional<Rows> committedAheadRows;
    std::function<void()> meanwhile; ///< of `whileCommitting`
    bool awaiting = false;           ///< that work is being done
    bool meanwhileWithNext = false;  ///< the next pipeline read is the COMMIT's, which does that work
    void doMeanwhile();
    std::vector<std::function<void()>> awaited; ///< of `whileAwaitingNext`
    std::exception_ptr awaitedFailure;
    bool awaitingNext = false; ///< that work is being done
    /// What a pipeline does once it has gone: the work of `whileAwaitingNext`, and, where `commits`,
    /// `whileCommitting`'s.
    std::function<void()> workWhileAwaiting(bool commits);
};

/// A name in double quotes, exactly as it is given.
QString quotedIdentifier(const QString& name);

/// The text form of an array, for an `Argument`.
QByteArray arrayText(const std::vector<Cell>& elements);
QString arrayText(const QStringList& elements);
/// One element of `arrayText`, not null: in double quotes, with double quotes and backslashes escaped.
void appendArrayElement(QByteArray& array, QByteArrayView element);

} // namespace kavrel::sql
