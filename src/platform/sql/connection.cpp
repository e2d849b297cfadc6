#include "platform/sql/connection.h"

#include "platform/sql/interpreter/interpreter.h"
#include "platform/sql/server/link.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/lexer.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>

#include <array>
#include <ctime>

namespace kavrel::sql {
namespace {

qint64 threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

QString bracketed(QString name) { return name.startsWith('[') ? name : '[' + name.replace(']', "]]") + ']'; }

std::shared_ptr<const TableInfo> describeTable(const StoredObject& table) {
    auto info = std::make_shared<TableInfo>(TableInfo{.name = table.name});
    for (const StoredColumn& stored : table.columns) {
        Column& column = info->columns.emplace_back(describeColumn(stored));
        if (!stored.computed) {
            column.baseTable = table.name;
            column.baseColumn = stored.name;
        }
    }
    for (const ast::KeyColumn& column : table.keyColumns)
        info->primaryKey << column.name;
    return info;
}

} // namespace

/// What outlasts closing and opening again.
class Connection::Session {
public:
    Interpreter& opened() const {
        if (!interpreter)
            throw connectionLostError("the connection is closed.");
        if (interpreter->link().awaitsCommit()) {
            refusedMeanwhile = true;
            throw SqlError(SqlError::Kind::Other, 50000,
                           "Nothing goes to the server while a commit awaits its answer.");
        }
        if (interpreter->link().awaitsAnswer()) {
            refusedAwaiting = true;
            throw SqlError(SqlError::Kind::Other, 50000,
                           "Nothing goes to the server while an exchange awaits its answer.");
        }
        return *interpreter;
    }

    /// What `whileCommitting`'s work sent was refused.
    mutable bool refusedMeanwhile = false;
    /// What `whileAwaiting`'s work sent was refused.
    mutable bool refusedAwaiting = false;

    std::unique_ptr<Interpreter> interpreter;
    Address lastAddress;
    int timeoutSeconds = 0;
    qint64 earlierStatements = 0;

    /// The application locks that the open transaction holds already, and that transaction's serial.
    QSet<QString> heldLocks;
    qint64 locksOfTransaction = -1;

    /// The locks of the open transaction that an observer of `observeLockHolds` hears of when it ends.
    struct Hold {
        QString resource;
        QElapsedTimer since;
        qint64 threadSince = 0;
        qint64 exchangesSince = 0;
    };
    std::function<void(const LockHold&)> holdObserver;
    std::vector<Hold> holds;
    qint64 holdsIn = -1;

    void noteHeld(const QString& resource) {
        if (!holdObserver || !interpreter)
            return;
        tellEndedHolds();
        holdsIn = interpreter->transactionSerial();
        Hold& hold = holds.emplace_back(Hold{.resource = resource});
        hold.since.start();
        hold.threadSince = threadMicroseconds();
        hold.exchangesSince = interpreter->link().statementCount();
    }

    void tellEndedHolds() {
        if (holds.empty())
            return;
        if (interpreter && interpreter->transactionCount() > 0 && interpreter->transactionSerial() == holdsIn)
            return;
        const qint64 exchanges = interpreter ? interpreter->link().statementCount() : 0;
        for (const Hold& hold : std::exchange(holds, {}))
            holdObserver({.resource = hold.resource,
                          .microseconds = hold.since.nsecsElapsed() / 1000,
                          .threadMicroseconds = threadMicroseconds() - hold.threadSince,
                          .exchanges = exchanges - hold.exchangesSince});
    }

    /// The statement of `insertRows` for a table and its columns, which depends on them alone.
    QHash<std::pair<QString, QStringList>, QString> insertions;

    /// The last tables and columns asked for. Those of a save come again at the next, mostly in texts that the
    /// description of the table's columns shares: they are told the same by where their characters lie, or else by
    /// their characters, without hashing every column's name.
    struct LastInsertion {
        QString table;
        QStringList columns;
        QString text;
    };
    std::array<LastInsertion, 8> lastInsertions;
    size_t nextLastInsertion = 0;

    const QString& insertionInto(const QString& table, const QStringList& columns) {
        const auto same = [](const QString& kept, const QString& given) {
            return (kept.constData() == given.constData() && kept.size() == given.size()) || kept == given;
        };
        for (const LastInsertion& last : lastInsertions) {
            if (!last.text.isEmpty() && last.columns.size() == columns.size() && same(last.table, table) &&
                std::ranges::equal(last.columns, columns, same))
                return last.text;
        }
        LastInsertion& kept = lastInsertions[nextLastInsertion];
        nextLastInsertion = (nextLastInsertion + 1) % lastInsertions.size();
        kept = {table, columns, insertionByName(table, columns)};
        return kept.text;
    }

    const QString& insertionByName(const QString& table, const QStringList& columns) {
        const std::pair key(table, columns);
        if (const auto found = insertions.constFind(key); found != insertions.cend())
            return *found;
        QStringList names;
        for (const QString& column : columns)
            names << bracketed(column);
        constexpr qsizetype mostKept = 500;
        if (insertions.size() >= mostKept)
            insertions.clear();
        return insertions[key] = "INSERT INTO " + table + " (" + names.join(", ") + ") SELECT * FROM @rows";
    }

    /// The batches that `readAhead` read, with what each of them read.
    std::vector<std::pair<Batch, Interpreter::ReadAhead>> readsAhead;

    /// What was read ahead for a batch, if its rows still wait.
    auto readAheadFor(const QString& text, const Values& parameters) {
        // A number of another kind would be sent with another type.
        const auto same = [](const Values& left, const Values& right) {
            return std::ranges::equal(left, right, [](const Value& one, const Value& other) {
                return one.kind() == other.kind() && one == other;
            });
        };
        return std::ranges::find_if(readsAhead, [&](const auto& each) {
            return each.first.first == text && same(each.first.second, parameters);
        });
    }

    /// What was read ahead when the outermost transaction began, and the exchanges until then: a transaction that
    /// sends nothing to the server leaves it good.
    std::vector<std::pair<Batch, Interpreter::ReadAhead>> readsAheadOutside;
    qint64 readsAheadAt = -1;

    void keepReadsAheadThrough() {
        readsAheadOutside = std::exchange(readsAhead, {});
        readsAheadAt = interpreter->link().statementCount();
    }

    /// Once the outermost transaction has ended: what was read ahead before it, when nothing went to the server since.
    void takeBackReadsAhead() {
        auto kept = std::exchange(readsAheadOutside, {});
        if (!kept.empty() && interpreter && interpreter->transactionCount() == 0 && readsAhead.empty() &&
            interpreter->link().statementCount() == readsAheadAt)
            readsAhead = std::move(kept);
    }

    /// The batches of `readAfterCommit`, and the serial of their transaction.
    std::vector<Batch> behindCommit;
    qint64 behindCommitIn = -1;

    /// Keeps what the readings behind the commit that just ended read, as read ahead.
    void keepReadAfterCommit() {
        const std::vector<Batch> batches = std::exchange(behindCommit, {});
        if (!interpreter)
            return;
        std::vector<std::optional<Interpreter::ReadAhead>> read = interpreter->takeReadAfterCommit();
        for (size_t place = 0; place < read.size() && place < batches.size(); ++place)
            if (read[place])
                readsAhead.emplace_back(batches[place], std::move(*read[place]));
    }

    /// Takes what was read ahead for a batch; anything else that goes to the server makes the rest stale.
    bool takeReadAhead(Outcome& outcome, const QString& text, const Values& parameters) {
        const auto found = readAheadFor(text, parameters);
        if (found == readsAhead.end()) {
            readsAhead.clear();
            return false;
        }
        if (const std::optional<size_t> behind = found->second.behindCommit) {
            // Its rows are read now, after those of the readings before it; one that failed runs on its own.
            readsAhead.erase(found);
            std::optional<Interpreter::ReadAhead> read = opened().readAfterCommitOf(*behind);
            if (!read) {
                readsAhead.clear();
                return false;
            }
            outcome = std::move(read->outcome);
            opened().tookReadAhead(read->rows);
            return true;
        }
        outcome = std::move(found->second.outcome);
        opened().tookReadAhead(found->second.rows);
        readsAhead.erase(found);
        return true;
    }

    /// What `beforeNextStatement` and `writeBeforeNextStatement` hold back, and the serial of its transaction.
    struct Deferred {
        std::function<void()> work;
        std::function<HeldWrite()> provide; ///< called once, when the write is due
        std::optional<HeldWrite> write;
        qint64 tag = -1;  ///< while the write goes ahead of a statement
        WriteCheck check; ///< that of `checkWritesWith` when the write was handed over
    };

    /// Compiles and sends the held write under the check that it was handed over under; one that the check raises on
    /// is dropped.
    template <class Work>
    auto underItsCheck(const Deferred& waiting, Work work) {
        const QScopedValueRollback checked(opened().heldWriteCheck, std::optional<WriteCheck>(waiting.check));
        try {
            return work();
        } catch (const SqlError&) {
            throw;
        } catch (const Link::FailedBefore&) {
            throw;
        } catch (...) {
            std::erase_if(deferred, [&waiting](const Deferred& each) { return &each == &waiting; });
            throw;
        }
    }
    std::vector<Deferred> deferred;
    qint64 deferredIn = -1;
    qint64 lastTag = -1;

    bool deferredStand() const {
        return interpreter && interpreter->transactionCount() > 0 && interpreter->transactionSerial() == deferredIn;
    }

    /// What is held back in the open transaction; what an earlier one held is dropped.
    std::vector<Deferred>& deferredOfThisTransaction() {
        const qint64 serial = interpreter->transactionSerial();
        if (deferredIn != serial)
            deferred.clear();
        deferredIn = serial;
        return deferred;
    }

    /// Whether a write went to the server at once, and its answer is still to be read.
    bool onItsWay(const Deferred& waiting) const {
        return waiting.tag >= 0 && interpreter && interpreter->link().isOnItsWay(waiting.tag);
    }

    /// Sends the write held last at once, when each one held before it went so too and no lock waits to go before
    /// it; otherwise it waits as a held write does.
    void sendAtOnce() {
        if (!deferredStand() || locksAheadStand() ||
            !std::all_of(deferred.begin(), deferred.end() - 1, [this](const Deferred& each) { return onItsWay(each); }))
            return;
        sendOnItsWay(deferred.size() - 1);
    }

    /// Sends every write that waits at once, in their order, so that what goes to the server next goes behind them, in
    /// their exchange. False where one of them cannot go so, work waits among them, or a lock that waits would go
    /// after them: those from there on wait as they did.
    bool sendHeldAtOnce() {
        if (!deferredStand())
            return deferred.empty();
        if (allOnTheirWay())
            return true;
        if (locksAheadStand())
            return false;
        for (;;) {
            const auto waiting =
                std::ranges::find_if(deferred, [this](const Deferred& each) { return !onItsWay(each); });
            if (waiting == deferred.end())
                return true;
            if (waiting->work || !sendOnItsWay(waiting - deferred.begin()) || !deferredStand())
                return false;
        }
    }

    /// Sends the write held at `place` at once; false where it cannot go so, and where it or one on its way before it
    /// failed, which its sender has heard of.
    bool sendOnItsWay(size_t place) {
        const HeldWrite& write = due(deferred[place]);
        const qint64 tag = ++lastTag;
        // The tag marks it through the settling; one that did not go loses it there.
        deferred[place].tag = tag;
        std::optional<std::pair<HeldWrite, SqlError>> failure;
        bool sent = false;
        {
            // Those that ran while the write was looked up in the catalogue are done.
            const auto settle = qScopeGuard([this] { settleHeldWrites(); });
            try {
                sent = underItsCheck(deferred[place], [&] {
                    const auto survived = survivedIf(write.tolerated);
                    return write.table.isEmpty()
                               ? interpreter->sendWriteAtOnce(write.text, write.parameters, nullptr, tag)
                               : interpreter->sendWriteAtOnce(
                                     insertionInto(write.table, write.columns), {},
                                     relationOfValues(write.rows, static_cast<int>(write.columns.size()), true), tag);
                });
            } catch (const Link::FailedBefore& failed) {
                failure = takeHeldWrite(failed);
            }
        }
        if (!failure)
            return sent;
        failure->first.failed(failure->second);
        return false;
    }

    /// Reads the answers of the writes that went at once, in one exchange. The failure of one of them is answered,
    /// and those behind it, which did not run, wait on.
    std::optional<std::pair<HeldWrite, SqlError>> hearWritesOnTheirWay() {
        if (!std::ranges::any_of(deferred, [this](const Deferred& each) { return onItsWay(each); }))
            return {};
        const auto settle = qScopeGuard([this] { settleHeldWrites(); });
        try {
            interpreter->sendHeldAlone();
        } catch (const Link::FailedBefore& failed) {
            return takeHeldWrite(failed);
        }
        return {};
    }

    /// Before a statement that goes to the server outside a batch.
    void hearAtOnce() {
        if (auto failure = hearWritesOnTheirWay())
            failure->first.failed(failure->second);
    }

    /// A look into the catalogue, which takes the writes that went at once along when it reads the server. When one
    /// of them fails there, its sender hears of it, and the look is taken again.
    CatalogEntryPtr lookUp(const QString& name, ObjectType type) {
        // While an exchange's answer is awaited, what the catalogue holds already is answered, and nothing else.
        if (interpreter && interpreter->link().awaitsAnswer() && !interpreter->link().awaitsCommit())
            if (std::optional<CatalogEntryPtr> known = interpreter->knownObjectNamed(name, type))
                return *known;
        for (;;) {
            std::optional<std::pair<HeldWrite, SqlError>> failure;
            {
                const auto settle = qScopeGuard([this] { settleHeldWrites(); });
                try {
                    return opened().objectNamed(name, type);
                } catch (const Link::FailedBefore& failed) {
                    failure = takeHeldWrite(failed);
                }
            }
            failure->first.failed(failure->second);
        }
    }

    static HeldWrite& due(Deferred& waiting) {
        if (!waiting.write)
            waiting.write = waiting.provide();
        return *waiting.write;
    }

    /// Runs `statement`, a run of a batch of `text`, with the writes that wait in its exchange when they can go
    /// there, and else after what waits.
    /// A statement that `commits` the outermost transaction takes them along whatever it is.
    void runStatement(const QString& text, const std::function<void(Interpreter&)>& statement, bool commits = false) {
        const auto ended = qScopeGuard([this] { tellEndedHolds(); });
        // A failed transaction runs nothing more: what waits for its next statement goes with its rollback.
        if (interpreter && interpreter->link().failedUnguarded()) {
            deferred.clear();
            locksAhead.clear();
        }
        while (heldCanGoWith(text, commits)) {
            // The writes on their way went before the locks that wait were asked for, so these follow them in the
            // statement's exchange; a write handed over after a lock waits for it, which then goes first, alone.
            if (!allOnTheirWay())
                sendLocksAlone();
            const QStringList locks = locksAheadStand() ? locksAhead : QStringList();
            std::optional<std::pair<HeldWrite, SqlError>> failure;
            {
                const auto settle = qScopeGuard([this] { settleHeldWrites(); });
                try {
                    failure = holdWaitingWrites();
                    if (!failure) {
                        withLocksAhead([&] { statement(*interpreter); });
                        return;
                    }
                } catch (const Link::FailedBefore& failed) {
                    failure = takeHeldWrite(failed);
                }
            }
            // The statement did not run, nor the locks behind the write. Its sender hears of the failure first, as it
            // would have before the writes behind it, which then go with the statement.
            auto behind = std::exchange(deferred, {});
            waitAgainFor(locks);
            failure->first.failed(failure->second);
            if (!deferredStand())
                continue; // the transaction ended, and what waited with it
            behind.insert(behind.end(), std::make_move_iterator(deferred.begin()),
                          std::make_move_iterator(deferred.end()));
            deferred = std::move(behind);
        }
        sendDeferredAfterLocks();
        Interpreter& running = opened();
        withLocksAhead([&] { statement(running); });
    }

    bool allOnTheirWay() const {
        return std::ranges::all_of(deferred, [this](const Deferred& each) { return onItsWay(each); });
    }

    /// Locks that did not go, for a write ahead of them failed, wait again for the next statement.
    void waitAgainFor(const QStringList& locks) {
        if (locks.isEmpty() || !interpreter || interpreter->transactionCount() == 0)
            return;
        if (!locksAheadStand())
            locksAhead.clear();
        for (const QString& resource : locks)
            if (!locksAhead.contains(resource) && !heldLocks.contains(resource))
                locksAhead << resource;
        locksAheadIn = interpreter->transactionSerial();
    }

    bool heldCanGoWith(const QString& text, bool commits) {
        if (deferred.empty() || !deferredStand() ||
            std::ranges::any_of(deferred, [](const Deferred& waiting) { return bool(waiting.work); }))
            return false;
        if (commits)
            return true;
        try {
            return interpreter->canFollowHeldWrites(text);
        } catch (const SqlError&) {
            return false; // running it reports the fault, after what waits
        }
    }

    /// Hands the writes that wait to the link, to go with the next exchange. One that cannot wait runs now; the
    /// failure of one that ran is answered.
    std::optional<std::pair<HeldWrite, SqlError>> holdWaitingWrites() {
        for (auto waiting = deferred.begin(); waiting != deferred.end();) {
            if (onItsWay(*waiting)) {
                ++waiting;
                continue;
            }
            HeldWrite& write = due(*waiting);
            waiting->tag = ++lastTag;
            try {
                if (underItsCheck(*waiting, [&] { return holdWrite(write, waiting->tag); })) {
                    ++waiting;
                    continue;
                }
            } catch (const SqlError& error) {
                // It failed before it reached the server, so those held before it go now, as they would have gone
                // before it. When one of them fails, it is heard of first, and this one is tried again after it.
                interpreter->sendHeldAlone();
                std::pair failed(std::move(write), error);
                deferred.erase(waiting);
                return failed;
            }
            waiting = deferred.erase(waiting);
        }
        return {};
    }

    /// Has the statements that a held write sends keep their guard where its sender goes on after its failure; what
    /// it answers sets that back, on the link of then.
    QScopeGuard<std::function<void()>> survivedIf(bool tolerated) {
        const bool before = interpreter->link().failureSurvived;
        interpreter->link().failureSurvived = before || tolerated;
        return QScopeGuard<std::function<void()>>([this, before] {
            if (interpreter)
                interpreter->link().failureSurvived = before;
        });
    }

    bool holdWrite(const HeldWrite& write, qint64 tag) {
        const auto survived = survivedIf(write.tolerated);
        if (write.table.isEmpty())
            return interpreter->holdWrite(write.text, write.parameters, nullptr, tag);
        const QString text = insertionInto(write.table, write.columns);
        return interpreter->holdWrite(text, {},
                                      relationOfValues(write.rows, static_cast<int>(write.columns.size()), true), tag);
    }

    std::pair<HeldWrite, SqlError> takeHeldWrite(const Link::FailedBefore& failed) {
        const auto found = std::ranges::find(deferred, failed.tag, &Deferred::tag);
        if (found == deferred.end() || failed.tag < 0)
            throw SqlError(failed.error);
        std::pair taken(std::move(*found->write), SqlError(failed.error));
        deferred.erase(found);
        return taken;
    }

    /// Those that went ahead and ran are done; those that did not go wait on, and those that went at once are on
    /// their way.
    void settleHeldWrites() {
        if (!interpreter)
            return deferred.clear();
        Link& server = interpreter->link();
        if (server.hasSentBefore())
            server.dropSentBefore();
        const qint64 ran = server.lastSentBefore();
        std::erase_if(deferred, [&](const Deferred& waiting) { return waiting.tag >= 0 && waiting.tag <= ran; });
        for (Deferred& waiting : deferred)
            if (!onItsWay(waiting))
                waiting.tag = -1;
    }

    /// A write that cannot go with a statement runs as a batch of its own, as its sender would have run it.
    void writeAlone(HeldWrite& write) {
        // Locks asked for before it go first, so that its sender does not take their failure for its own.
        sendLocksAlone();
        Outcome ignored;
        try {
            opened();
            const auto survived = survivedIf(write.tolerated);
            if (write.table.isEmpty())
                return opened().run(ignored, write.text, write.parameters);
            const QString text = insertionInto(write.table, write.columns);
            opened().run(ignored, text, {}, relationOfValues(write.rows, static_cast<int>(write.columns.size()), true));
        } catch (const SqlError& error) {
            write.failed(error);
        }
    }

    /// Locks of `lockUntilCommit` that wait to go with the next statement, and the serial of their transaction.
    QStringList locksAhead;
    qint64 locksAheadIn = -1;

    bool locksAheadStand() const {
        return !locksAhead.empty() && interpreter && interpreter->transactionCount() > 0 &&
               interpreter->transactionSerial() == locksAheadIn;
    }

    /// Takes the locks that wait, one exchange each, as they were taken before they could go with a statement.
    /// What `beforeNextStatement` held back since then stays behind them.
    /// Writes that went at once before them go with the first; when one of them fails, its sender hears of it, and
    /// the lock is asked for again.
    void sendLocksAlone() {
        if (!locksAheadStand())
            return locksAhead.clear();
        for (const QString& resource : std::exchange(locksAhead, {})) {
            for (;;) {
                std::optional<std::pair<HeldWrite, SqlError>> failure;
                {
                    const auto settle = qScopeGuard([this] { settleHeldWrites(); });
                    try {
                        Outcome ignored;
                        interpreter->run(ignored, "EXEC sp_getapplock :RESOURCE, 'Exclusive'", {Value(resource)});
                        break;
                    } catch (const Link::FailedBefore& failed) {
                        failure = takeHeldWrite(failed);
                    }
                }
                failure->first.failed(failure->second);
                if (!interpreter || interpreter->transactionCount() == 0 ||
                    interpreter->transactionSerial() != locksAheadIn)
                    return;
            }
            if (locksOfTransaction == locksAheadIn && interpreter->transactionSerial() == locksAheadIn) {
                heldLocks.insert(resource);
                noteHeld(resource);
            }
        }
    }

    /// Runs `work` with the locks that wait given to the server's next statement. Those that it did not take wait on.
    void withLocksAhead(const std::function<void()>& work) {
        if (!locksAheadStand()) {
            locksAhead.clear();
            return work();
        }
        for (const QString& resource : locksAhead)
            interpreter->lockBeforeNextStatement(resource);
        bool done = false;
        const auto settle = qScopeGuard([&] {
            if (!interpreter)
                return locksAhead.clear();
            Link& server = interpreter->link();
            if (server.hasSentBefore())
                return server.dropSentBefore();
            const QStringList taken = std::exchange(locksAhead, {});
            // After a failure the locks may or may not be held; asking again is harmless.
            if (!done || interpreter->transactionCount() == 0 || interpreter->transactionSerial() != locksAheadIn)
                return;
            if (locksOfTransaction != locksAheadIn) {
                heldLocks.clear();
                locksOfTransaction = locksAheadIn;
            }
            for (const QString& resource : taken) {
                heldLocks.insert(resource);
                noteHeld(resource);
            }
        });
        work();
        done = true;
    }

    /// Locks asked for before the held back work was are taken first, alone: that work may tolerate failures of
    /// its own, and must not swallow a lock's.
    void sendDeferredAfterLocks() {
        if (!deferred.empty() && interpreter && interpreter->transactionCount() > 0 &&
            interpreter->transactionSerial() == deferredIn)
            sendLocksAlone();
        sendDeferred();
    }

    void sendDeferred() {
        if (deferred.empty())
            return;
        // Those that went at once are heard of first; a failure among them is heard of by its sender before those
        // behind it go, one by one, as they would have gone alone.
        auto failure = deferredStand() ? hearWritesOnTheirWay() : std::nullopt;
        auto work = std::exchange(deferred, {});
        if (!deferredStand())
            return;
        if (failure)
            failure->first.failed(failure->second);
        if (!deferredStand())
            return;
        for (Deferred& each : work) {
            if (each.work)
                each.work();
            else
                underItsCheck(each, [&] { writeAlone(due(each)); });
        }
    }
};

int Result::indexOf(QAnyStringView name) const {
    for (size_t index = 0; index < columns.size(); ++index)
        if (QAnyStringView::compare(columns[index].name, name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(index);
    throw numberedError(207, "Invalid column name '" + name.toString() + "'.");
}

QStringList parameterNames(const QString& text) {
    QStringList names;
    if (!text.contains(':'))
        return names;
    // The names are the text's alone, so what is kept can never be stale; a screen asks again for the same texts.
    constexpr qsizetype mostKept = 2000;
    thread_local QHash<QString, QStringList> known;
    if (const auto found = known.constFind(text); found != known.cend())
        return *found;
    if (known.size() >= mostKept)
        known.clear();
    try {
        QSet<QString> seen;
        for (const Token& token : tokenize(text)) {
            if (token.kind != TokenKind::Parameter || token.text.isEmpty() || seen.contains(foldName(token.text)))
                continue;
            seen << foldName(token.text);
            names << token.text;
        }
    } catch (const SqlError&) {
        // A text may be unfinished while it is edited. Running it reports the fault.
        return names;
    }
    return known[text] = names;
}

Connection::Connection() : session(std::make_unique<Session>()) {}

Connection::Connection(const Address& address) : Connection() { open(address); }

Connection::~Connection() = default;

void Connection::open(const Address& address) {
    const Address wanted = address; // it may be our own
    close();
    session->lastAddress = wanted;
    session->heldLocks.clear();
    session->holds.clear();
    session->readsAhead.clear();
    session->deferred.clear();
    session->locksAhead.clear();
    session->interpreter = std::make_unique<Interpreter>(wanted);
    if (session->timeoutSeconds != 0)
        session->interpreter->setCommandTimeout(session->timeoutSeconds);
}

void Connection::close() {
    session->readsAhead.clear();
    session->deferred.clear();
    session->locksAhead.clear();
    session->earlierStatements = statementCount();
    session->lastAddress = address();
    session->interpreter.reset();
}

bool Connection::isOpen() const { return session->interpreter && session->interpreter->link().isOpen(); }

const Address& Connection::address() const {
    return session->interpreter ? session->interpreter->address() : session->lastAddress;
}

Outcome Connection::run(const QString& text, const Values& parameters) {
    Outcome outcome;
    runInto(outcome, text, parameters);
    return outcome;
}

void Connection::runInto(Outcome& outcome, const QString& text, const Values& parameters) {
    session->opened();
    if (!session->readsAhead.empty() && session->takeReadAhead(outcome, text, parameters))
        return;
    Session& held = *session;
    if (held.behindCommit.empty())
        return held.runStatement(text, [&](Interpreter& interpreter) { interpreter.run(outcome, text, parameters); });
    // A batch that commits takes the readings behind its COMMIT along.
    try {
        held.runStatement(text, [&](Interpreter& interpreter) { interpreter.run(outcome, text, parameters); });
    } catch (...) {
        if (transactionCount() == 0)
            held.behindCommit.clear();
        throw;
    }
    if (transactionCount() == 0)
        held.keepReadAfterCommit();
}

Outcome Connection::runCommittedLazily(const QString& text, const Values& parameters) {
    if (transactionCount() > 0)
        return run(text, parameters);
    Transaction own(*this);
    session->opened().link().commitWithFirstStatement(Durability::Delayed);
    Outcome outcome = run(text, parameters);
    own.commit();
    return outcome;
}

bool Connection::commitAhead(const QString& text, const Values& parameters) {
    if (transactionCount() > 0)
        return false;
    return session->opened().commitAhead(text, parameters);
}

std::optional<Outcome> Connection::takeCommittedAhead() {
    if (!session->interpreter)
        return std::nullopt;
    std::optional<Interpreter::ReadAhead> read = session->interpreter->takeCommittedAhead();
    if (!read)
        return std::nullopt;
    return std::move(read->outcome);
}

void Connection::readAhead(const std::vector<Batch>& given) {
    // What was read ahead before stays good: readings change nothing. A batch whose rows wait already is not asked
    // again.
    Session& held = *session;
    std::vector<Batch> batches;
    for (const Batch& batch : given) {
        if (held.readAheadFor(batch.first, batch.second) == held.readsAhead.end())
            batches.push_back(batch);
    }
    if (batches.size() < 2)
        return;
    Interpreter& interpreter = held.opened();
    // Writes that wait go ahead of them, since they may change what these read: in their exchange, where they can all
    // go at once, else with a statement of their own. The locks that wait go ahead of the readings, as ahead of any
    // statement, and behind the writes, which went before they were asked for.
    const bool writesAhead = !held.deferred.empty();
    if (writesAhead ? !held.sendHeldAtOnce() : interpreter.link().hasSentBefore())
        return;
    std::vector<std::optional<Interpreter::ReadAhead>> read;
    std::optional<std::pair<HeldWrite, SqlError>> failure;
    const QStringList locks = held.locksAheadStand() ? held.locksAhead : QStringList();
    {
        const auto settle = qScopeGuard([&] {
            if (writesAhead)
                held.settleHeldWrites();
        });
        try {
            held.withLocksAhead([&] { read = interpreter.readTogether(batches); });
        } catch (const Link::FailedBefore& failed) {
            failure = held.takeHeldWrite(failed);
        }
    }
    // Nothing was read, nor were the locks taken: they go with the next statement.
    if (failure) {
        held.waitAgainFor(locks);
        return failure->first.failed(failure->second);
    }
    for (size_t place = 0; place < read.size(); ++place)
        if (read[place])
            held.readsAhead.emplace_back(batches[place], std::move(*read[place]));
}

void Connection::readAfterCommit(const std::vector<Batch>& batches) {
    Session& held = *session;
    held.behindCommit.clear();
    if (transactionCount() == 0)
        return;
    held.opened().readAfterCommit(batches);
    held.behindCommit = batches;
    held.behindCommitIn = held.interpreter->transactionSerial();
}

void Connection::forgetReadAhead() { session->readsAhead.clear(); }

void Connection::whileCommitting(std::function<void()> work) {
    session->refusedMeanwhile = false;
    if (transactionCount() > 0)
        return session->opened().link().whileCommitting(std::move(work));
    try {
        work();
    } catch (...) {
        // Dropped, as inside a transaction.
    }
}

bool Connection::refusedWhileCommitting() const { return session->refusedMeanwhile; }

void Connection::whileAwaiting(std::function<void()> work) {
    Link& link = session->opened().link();
    if (!link.holdsAwaitedWork())
        session->refusedAwaiting = false;
    link.whileAwaitingNext(std::move(work));
}

void Connection::awaitedWorkDone() {
    if (!session->interpreter)
        return;
    Link& link = session->interpreter->link();
    link.doAwaitedWork();
    if (const std::exception_ptr failure = link.takeAwaitedFailure())
        std::rethrow_exception(failure);
}

bool Connection::refusedWhileAwaiting() const { return session->refusedAwaiting; }

bool Connection::awaitsAnswer() const { return session->interpreter && session->interpreter->link().awaitsAnswer(); }

bool Connection::awaitsCommit() const { return session->interpreter && session->interpreter->link().awaitsCommit(); }

void Connection::insertRows(const QString& table, const QStringList& columns, const std::vector<Values>& rows) {
    session->readsAhead.clear();
    if (rows.empty())
        return;
    if (std::ranges::any_of(rows, [&](const Values& row) { return std::ssize(row) != columns.size(); }))
        throw numberedError(213, "The number of supplied values does not match the columns of '" + table + "'.");
    session->opened();
    Outcome outcome;
    const QString text = session->insertionInto(table, columns);
    const RelationPtr given = relationOfValues(rows, static_cast<int>(columns.size()), true);
    session->runStatement(text, [&](Interpreter& interpreter) { interpreter.run(outcome, text, {}, given); });
}

void Connection::beforeNextStatement(std::function<void()> work) {
    session->readsAhead.clear();
    if (transactionCount() == 0)
        return work();
    session->deferredOfThisTransaction().push_back({.work = std::move(work)});
}

void Connection::writeBeforeNextStatement(std::function<HeldWrite()> provide) {
    session->readsAhead.clear();
    if (transactionCount() == 0) {
        HeldWrite write = provide();
        return session->writeAlone(write);
    }
    session->deferredOfThisTransaction().push_back({.provide = std::move(provide), .check = writeCheckOfNow()});
}

void Connection::writeAtOnce(HeldWrite write) {
    session->readsAhead.clear();
    if (transactionCount() == 0)
        return session->writeAlone(write);
    session->deferredOfThisTransaction().push_back({.write = std::move(write), .check = writeCheckOfNow()});
    session->sendAtOnce();
}

void Connection::sendHeldWrites() {
    session->readsAhead.clear();
    if (session->interpreter)
        session->sendDeferredAfterLocks();
}

std::shared_ptr<const TableInfo> Connection::tableInfo(const QString& name) {
    // The catalogue may be read here, and a caller may have locked what it is about to look up; not while an answer
    // is awaited, when only what the catalogue holds is answered.
    if (!awaitsAnswer())
        session->sendLocksAlone();
    const CatalogEntryPtr entry = session->lookUp(name, ObjectType::Table);
    if (entry && !entry->info)
        entry->info = describeTable(*entry->object);
    return entry ? entry->info : nullptr;
}

std::optional<std::vector<Column>> Connection::columnsOfNothing(const QString& text, const Values& parameters) {
    // The catalogue may be read here, as for `tableInfo`.
    session->sendLocksAlone();
    return session->opened().columnsOfNothing(text, parameters);
}

QString Connection::procedureSource(const QString& name) {
    if (!awaitsAnswer())
        session->sendLocksAlone();
    const CatalogEntryPtr entry = session->lookUp(name, ObjectType::Procedure);
    return entry ? entry->object->source : QString();
}

void Connection::lockUntilCommit(const QString& resource) {
    // The server keeps a transaction's lock until the transaction ends, so it is asked for each lock once.
    const Interpreter& interpreter = session->opened();
    if (interpreter.transactionCount() == 0) {
        session->readsAhead.clear();
        execute("EXEC sp_getapplock :RESOURCE, 'Exclusive'", resource);
        return;
    }
    if (session->locksOfTransaction != interpreter.transactionSerial()) {
        session->heldLocks.clear();
        session->locksOfTransaction = interpreter.transactionSerial();
    }
    // A lock held already, or waiting to go, sends nothing: what was read ahead under it stays good.
    if (session->heldLocks.contains(resource) || (session->locksAheadStand() && session->locksAhead.contains(resource)))
        return;
    session->readsAhead.clear();
    // What was held back goes first, as it did before a lock of its own: at once, where it all can, and the lock
    // follows it in the exchange of the next statement; else alone.
    if (!session->sendHeldAtOnce())
        session->sendDeferred();
    if (interpreter.transactionCount() == 0)
        return;
    // Nothing is read here before the lock is taken: it goes with the next statement, or alone before the commit.
    if (!session->locksAheadStand())
        session->locksAhead.clear();
    session->locksAheadIn = interpreter.transactionSerial();
    session->locksAhead << resource;
}

void Connection::observeLockHolds(std::function<void(const LockHold&)> observer) {
    session->holds.clear();
    session->holdObserver = std::move(observer);
}

void Connection::doomTransaction(const QString& reason) {
    session->readsAhead.clear();
    if (session->interpreter)
        session->interpreter->doom(numberedError(3930, reason));
}

quint64 Connection::rowsChangeMark(const QStringList& tables) {
    return isOpen() ? session->interpreter->rowsChangeMark(tables) : 0;
}

int Connection::transactionCount() const { return session->interpreter ? session->interpreter->transactionCount() : 0; }

int Connection::processId() const { return session->interpreter ? session->interpreter->link().processId() : 0; }

qint64 Connection::statementCount() const {
    return session->earlierStatements + (session->interpreter ? session->interpreter->link().statementCount() : 0);
}

void Connection::setCommandTimeout(int seconds) {
    session->readsAhead.clear();
    if (std::exchange(session->timeoutSeconds, seconds) != seconds && isOpen()) {
        session->hearAtOnce();
        session->interpreter->setCommandTimeout(seconds);
    }
}

void Connection::observeEmittedSql(std::function<void(const QString&)> observer) {
    session->opened().catalog().observer = std::move(observer);
}

Result Connection::firstResult(Outcome&& outcome) {
    return outcome.results.empty() ? Result() : std::move(outcome.results.front());
}

Value Connection::firstValue(Outcome&& outcome) {
    if (outcome.results.empty() || outcome.results.front().rows.empty())
        return {};
    return std::move(outcome.results.front().rows.front().front());
}

UnguardedStatements::UnguardedStatements(Connection& connection) : connection(connection) {
    if (!connection.session->interpreter)
        return;
    Link& server = connection.session->interpreter->link();
    before = server.isUnguarded();
    server.setUnguarded(true);
}

UnguardedStatements::UnguardedStatements(Connection& connection, OwnTransaction) : UnguardedStatements(connection) {
    if (connection.session->interpreter)
        survivedBefore = std::exchange(connection.session->interpreter->link().failureSurvived, false);
}

UnguardedStatements::~UnguardedStatements() {
    if (!connection.session->interpreter)
        return;
    Link& server = connection.session->interpreter->link();
    server.setUnguarded(before);
    if (survivedBefore)
        server.failureSurvived = *survivedBefore;
}

GuardedStatements::GuardedStatements(Connection& connection) : connection(connection) {
    if (!connection.session->interpreter)
        return;
    Link& server = connection.session->interpreter->link();
    before = server.failureSurvived;
    server.failureSurvived = true;
}

GuardedStatements::~GuardedStatements() {
    if (connection.session->interpreter)
        connection.session->interpreter->link().failureSurvived = before;
}

Transaction::Transaction(Connection& connection) : connection(connection) {
    Interpreter& interpreter = connection.session->opened();
    if (interpreter.transactionCount() == 0)
        connection.session->keepReadsAheadThrough();
    connection.session->readsAhead.clear();
    interpreter.begin();
    serial = interpreter.transactionSerial();
}

/// After a rollback, a transaction that is open is somebody else's.
bool Transaction::isOpen() const {
    return connection.transactionCount() > 0 && connection.session->interpreter->transactionSerial() == serial;
}

Transaction::~Transaction() {
    try {
        if (!finished && isOpen()) {
            connection.session->readsAhead.clear();
            connection.session->deferred.clear();
            connection.session->locksAhead.clear();
            connection.session->interpreter->rollBack();
            connection.session->takeBackReadsAhead();
        }
        connection.session->tellEndedHolds();
    } catch (const SqlError&) {
        // The connection is lost, and the transaction with it.
    }
}

void Transaction::commit() {
    connection.session->readsAhead.clear();
    // The outermost commit takes the locks that no statement took along, one exchange each; when one fails, the
    // transaction is still this one's to roll back.
    if (connection.transactionCount() == 1 && isOpen())
        connection.session->sendLocksAlone();
    Connection::Session& held = *connection.session;
    if (connection.transactionCount() != 1 || !isOpen()) {
        finished = true;
        if (connection.isOpen() && !isOpen())
            throw numberedError(3902, "The transaction cannot be committed, because it was rolled back.");
        held.sendDeferred();
        held.opened().commit();
        return held.tellEndedHolds();
    }
    // The writes held back go with the COMMIT, in its exchange. When one is refused there and its sender raises, the
    // transaction is still this one's, and rolls back.
    const bool readsBehind = !held.behindCommit.empty() && held.behindCommitIn == serial;
    if (!readsBehind)
        held.behindCommit.clear();
    try {
        held.runStatement(
            {}, [](Interpreter& interpreter) { interpreter.commit(); }, true);
    } catch (...) {
        held.behindCommit.clear();
        throw;
    }
    finished = true;
    if (readsBehind)
        held.keepReadAfterCommit();
    held.takeBackReadsAhead();
}

} // namespace kavrel::sql
