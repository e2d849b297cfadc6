#include "platform/sql/server/link.h"

#include "platform/sql/server/opening.h"
#include "platform/sql/server/server_error.h"

#include <QScopeGuard>

#include <libpq-fe.h>

namespace kavrel::sql {
namespace {

constexpr int mostPrepared = 600;
constexpr int mostRemembered = 20000;
constexpr int secondsToConnect = 15;

const char* const beginTransaction = "BEGIN";
const char* const commitTransaction = "COMMIT";
const char* const commitLazily = "SET LOCAL synchronous_commit TO off";
/// The same for a transaction of a pipeline's statements up to its synchronisation point, which begins without BEGIN.
const char* const commitLazilyWithoutBlock = "SELECT set_config('synchronous_commit', 'off', true)";
const char* const setGuard = "SAVEPOINT guard";
const char* const releaseGuard = "RELEASE guard";

// The server asks every second whether a long statement's program is still there, and ends the statement when not.
const char* const sessionOptions = "-c DateStyle=ISO,YMD -c extra_float_digits=3 -c bytea_output=hex "
                                   "-c standard_conforming_strings=on -c client_min_messages=error "
                                   "-c check_function_bodies=off -c jit=off -c client_connection_check_interval=1000";

PGconn* connectTo(const Address& address) {
    const std::pair<const char*, QString> settings[] = {
        {"host", address.host},
        {"port", QString::number(address.port)},
        {"dbname", address.database},
        {"user", address.user},
        {"password", address.password},
        {"client_encoding", "UTF8"},
        {"connect_timeout", QString::number(secondsToConnect)},
        {"keepalives_idle", "60"},
        {"application_name", QCoreApplication::applicationName()},
        {"options", sessionOptions},
    };
    QByteArrayList texts;
    std::vector<const char*> names, values;
    for (const auto& [name, value] : settings) {
        names.push_back(name);
        values.push_back(texts.emplace_back(value.toUtf8()).constData());
    }
    names.push_back(nullptr);
    values.push_back(nullptr);
    return openConnection(names, values, secondsToConnect);
}

bool failed(const Rows& answer) { return PQresultStatus(answer.handle()) == PGRES_FATAL_ERROR; }

/// Reads a pipeline to its end, and answers its first error or else its last result. `kept` gets the results of
/// the steps that ran. `behind` sends what follows its synchronisation point, whose reader then leaves the pipeline.
/// `meanwhile` is done once all has gone, before the first answer is read. `ahead` reads the answers that come before
/// the pipeline's own, those of what went ahead of it behind a synchronisation point of its own.
Rows finishPipeline(PGconn* connection, int& succeeded, std::vector<Rows>* kept = nullptr,
                    const std::function<void()>& behind = {}, const std::function<void()>& meanwhile = {},
                    const std::function<void()>& ahead = {}) {
    Rows answer;
    PQpipelineSync(connection);
    if (behind)
        behind();
    if (meanwhile)
        meanwhile();
    if (ahead)
        ahead();
    while (PQstatus(connection) == CONNECTION_OK) {
        PGresult* next = PQgetResult(connection);
        if (!next)
            continue;
        Rows result(next);
        if (PQresultStatus(next) == PGRES_PIPELINE_SYNC)
            break;
        if (answer.handle() && failed(answer))
            continue;
        answer = std::move(result);
        succeeded += !failed(answer);
        if (kept && !failed(answer))
            kept->push_back(answer);
    }
    if (!behind)
        PQexitPipelineMode(connection);
    return answer;
}

/// The answers of a pipeline's steps up to its next synchronisation point.
struct Segment {
    std::optional<Rows> rows; ///< of the last step from `rowsFrom` on that returned rows
    bool good = true;         ///< every step ran
    bool prepared = false;    ///< the step `preparation`, a preparation, succeeded
};

Segment readSegment(PGconn* server, int preparation, int rowsFrom) {
    Segment read;
    for (int step = 0; PQstatus(server) == CONNECTION_OK;) {
        PGresult* next = PQgetResult(server);
        if (!next)
            continue;
        Rows result(next);
        const auto status = PQresultStatus(next);
        if (status == PGRES_PIPELINE_SYNC)
            break;
        const int at = step++;
        read.prepared = read.prepared || (at == preparation && status == PGRES_COMMAND_OK);
        if (status == PGRES_TUPLES_OK) {
            if (at >= rowsFrom)
                read.rows = std::move(result);
        } else if (status != PGRES_COMMAND_OK) {
            read.good = false;
        }
    }
    return read;
}

} // namespace

/// The steps of one pipeline, counted so that its first failure tells whose it is, and the guard at each of them.
struct Link::Steps {
    PGconn* server;
    int count = 0;
    Guard initial = Guard::Absent;            ///< the guard that stood before the pipeline
    Guard at = Guard::Absent;                 ///< once what was sent so far has run
    std::vector<std::pair<int, Guard>> turns; ///< each step that changed the guard, and what it left
    std::vector<int> guardStepsAt;
    std::vector<int> changesAt; ///< of what went ahead
    bool begins = false;        ///< the transaction begins in this pipeline

    void start(Guard standing) { initial = at = standing; }

    void send(const char* prepared) {
        PQsendQueryPrepared(server, prepared, 0, nullptr, nullptr, nullptr, 0);
        if (prepared == setGuard || prepared == releaseGuard) {
            guardStepsAt.push_back(count);
            turns.emplace_back(count, at = prepared == setGuard ? Guard::Current : Guard::Absent);
        }
        ++count;
    }

    /// BEGIN when the transaction waits for its first statement, and the guard's RELEASE and SAVEPOINT. The first
    /// statement of a transaction goes without a guard: what its failure leaves is the transaction begun anew.
    void guard(bool beginning, int guardSteps, bool guards) {
        begins = beginning && guards;
        if (beginning)
            send(beginTransaction);
        if (guardSteps == 2)
            send(releaseGuard);
        if (guardSteps > 0)
            send(setGuard);
    }

    /// A guard of its own before what follows, which keeps what ran before it when that fails.
    void keepWhatRan() {
        if (at != Guard::Absent)
            send(releaseGuard);
        send(setGuard);
    }

    /// What went ahead at `step` changed the transaction: the guard before it would take that back too.
    void changed(int step) {
        changesAt.push_back(step);
        if (at == Guard::Current)
            turns.emplace_back(step, at = Guard::Outdated);
    }

    /// Whether a failure once `succeeded` steps ran left nothing of the transaction but its BEGIN, so that it can be
    /// rolled back and begun again. Reads that ran before it changed nothing and took no lock.
    bool restartsAfter(int succeeded) const {
        return begins && std::ranges::none_of(changesAt, [&](int step) { return step < succeeded; });
    }

    /// The guard once `succeeded` steps ran: none where the failure was in a guard's own step.
    Guard after(int succeeded) const {
        if (std::ranges::count(guardStepsAt, succeeded) > 0)
            return Guard::Absent;
        Guard left = initial;
        for (const auto& [step, to] : turns)
            if (step < succeeded)
                left = to;
        return left;
    }
};

/// One pipeline, from its guards to what goes ahead of the statement that ends it: built by an exchange, or begun by
/// `sendAtOnce` and left open for the next one.
struct Link::Flowing {
    explicit Flowing(PGconn* server) : pipeline{server} {}

    Steps pipeline;
    bool guardsEach = false;
    bool begins = false; ///< it sends the BEGIN of its transaction
    /// The guard after the last that went ahead waits to go with what follows it: a COMMIT needs none.
    bool guardOwed = false;
    std::vector<Ahead> before; ///< in the pipeline, in their order
    std::vector<int> aheadAt;  ///< the step of each
    std::vector<bool> aheadWasPrepared;
    std::vector<std::pair<int, Signature>> preparing;
};

Link::~Link() = default;

Link::Link(const Address& address) : connection(connectTo(address), PQfinish) {
    if (!isOpen())
        throw refusalOf(connection.get());
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char*) {}, nullptr);
    forgetPrepared();
}

/// A reading keeps its guard while the transaction goes unguarded: its failure changes nothing, and a reading whose
/// rows changed their type since it was prepared is prepared anew and sent again.
Rows Link::read(const QByteArray& sql, const Arguments& arguments) {
    const QScopedValueRollback survived(failureSurvived, true);
    return run(sql, arguments);
}

Rows Link::write(const QByteArray& sql, const Arguments& arguments) {
    Rows answer = run(sql, arguments);
    keepChanges();
    return answer;
}

void Link::script(const QString& sql) {
    sendAheadAlone();
    renewGuard();
    command(sql.toUtf8());
    keepChanges();
}

Rows Link::run(const QByteArray& sql, const Arguments& arguments) {
    try {
        return exchange(sql, arguments);
    } catch (const ServerError& error) {
        // A prepared statement is refused once the types of its result have changed.
        if (error.sqlState != "0A000" || !prepared.remove(sql) || atomic)
            throw;
        preparedAt.clear();
        return exchange(sql, arguments);
    }
}

Rows Link::exchange(const QByteArray& sql, const Arguments& arguments) {
    std::vector<const char*> values;
    std::vector<unsigned> types;
    values.reserve(arguments.size());
    types.reserve(arguments.size());
    for (const Argument& argument : arguments) {
        values.push_back(argument.text ? argument.text->constData() : nullptr);
        types.push_back(argument.type);
    }
    const auto [name, isNew] = preparedName(sql, types);
    const int count = static_cast<int>(arguments.size());

    PGconn* server = connection.get();
    if (!flowing && (!isOpen() || !openPipeline()))
        return checked({});
    sendWaiting(sql);
    Flowing flow = std::move(*std::exchange(flowing, nullptr));
    const std::vector<Ahead>& before = flow.before;
    const std::vector<int>& aheadAt = flow.aheadAt;
    int& steps = flow.pipeline.count;
    const int stepsBefore = steps;
    // Behind the guard, because a statement that cannot be prepared ends the transaction too.
    if (isNew)
        PQsendPrepare(server, name, sql, count, types.data());
    const bool accepted = name.isEmpty()
                              ? PQsendQueryParams(server, sql, count, types.data(), values.data(), nullptr, nullptr, 0)
                              : PQsendQueryPrepared(server, name, count, values.data(), nullptr, nullptr, 0);
    // The commit of a transaction of one statement goes right behind it; when the statement fails, the server
    // skips the commit, and the transaction stands, in error, as after any failure.
    const std::optional<Durability> commits =
        flow.begins && before.empty() ? std::exchange(commitsWithFirst, {}) : std::nullopt;
    int commitSteps = 0;
    if (commits) {
        for (const char* step : {commits == Durability::Delayed ? commitLazily : nullptr, commitTransaction}) {
            if (step) {
                PQsendQueryPrepared(server, step, 0, nullptr, nullptr, nullptr, 0);
                ++commitSteps;
            }
        }
    }
    ++sent;
    int succeeded = 0;
    std::vector<Rows> results;
    Rows answer = finishFlow(flow, succeeded, commits ? &results : nullptr);
    if (commits && !failed(answer) && std::ssize(results) > commitSteps) {
        // Committed: the statement's answer is the one before the commit's.
        answer = std::move(results[results.size() - 1 - commitSteps]);
        committedAhead = true;
        guard = Guard::Absent;
        settingsOfTransaction.clear();
    } else if (commits && failed(answer) && PQtransactionStatus(server) == PQTRANS_IDLE) {
        // The commit itself failed, which ended the transaction.
        guard = Guard::Absent;
        committing.reset();
    }
    if (isNew && succeeded > stepsBefore)
        prepared[sql].push_back({name, types});
    if (isNew)
        preparedAt.clear();
    if (!aheadAt.empty() && succeeded <= aheadAt.back()) {
        // A step before a statement that failed is taken for that statement's, which did not run either.
        const auto failing = std::ranges::lower_bound(aheadAt, succeeded) - aheadAt.begin();
        try {
            checked(std::move(answer));
        } catch (const ServerError& error) {
            // As in `run`: a prepared statement whose rows changed their type is prepared anew, and what did not
            // run goes again.
            if (error.sqlState == "0A000" && flow.aheadWasPrepared[failing] && (guard == Guard::Current || beginning) &&
                prepared.remove(before[failing].sql)) {
                preparedAt.clear();
                ahead.insert(ahead.begin(), before.begin() + failing, before.end());
                return exchange(sql, arguments);
            }
            throw FailedBefore{error, before[failing].tag};
        }
    }
    return checked(accepted ? std::move(answer) : Rows());
}

/// Enters pipeline mode with what the next statement needs ahead of it: BEGIN when its transaction waits for it, and
/// the guard.
bool Link::openPipeline() {
    settleBehindCommit();
    beginAgainAfterCommit();
    refuseWhileFailed();
    PGconn* server = connection.get();
    const bool begins = beginning;
    const bool firstSurvived = ahead.empty() ? failureSurvived : ahead.front().survived;
    const int guardSteps = !guards(firstSurvived) || begins ? 0 : guard == Guard::Outdated ? 2 : 1;
    const bool guardsEach = !atomic && (begins || inTransaction());
    if (!PQenterPipelineMode(server))
        return false;
    if (begins)
        sendCommittedAhead();
    beginning = false;
    flowing = std::make_unique<Flowing>(server);
    flowing->guardsEach = guardsEach;
    flowing->begins = begins;
    flowing->pipeline.start(begins ? Guard::Absent : guard);
    flowing->pipeline.guard(begins, guardSteps, guardsEach);
    return true;
}

/// What `sendBefore` holds, into the open pipeline, each behind its guard, ahead of `next`.
void Link::sendWaiting(const QByteArray& next) {
    Flowing& flow = *flowing;
    // Each keeps what it took, as a statement of its own would, when the next one fails; but a COMMIT that fails
    // takes the whole transaction, so the last one before it needs no guard, nor does one whose failure nobody goes
    // on after while the transaction goes unguarded.
    const auto payGuard = [&](bool survived) {
        if ((!unguarded || survived) && std::exchange(flow.guardOwed, false))
            flow.pipeline.keepWhatRan();
    };
    for (Ahead& each : std::exchange(ahead, {})) {
        payGuard(each.survived);
        const auto [at, wasPrepared] = sendAhead(flow.pipeline.count, each.sql, each.arguments, flow.preparing);
        if (flow.guardsEach)
            flow.pipeline.changed(at);
        flow.aheadAt.push_back(at);
        flow.aheadWasPrepared.push_back(wasPrepared);
        flow.before.push_back(std::move(each));
        flow.guardOwed = flow.guardsEach;
    }
    if (next == commitTransaction)
        flow.guardOwed = false;
    else if (!next.isEmpty())
        payGuard(failureSurvived);
}

/// Reads the pipeline to its end, and tells what went ahead in it and ran, and what it prepared. `all` gets the
/// results of the steps that ran.
Rows Link::finishFlow(Flowing& flow, int& succeeded, std::vector<Rows>* all) {
    const std::vector<Ahead>& before = flow.before;
    const bool tells = aheadRan && std::ranges::any_of(before, [](const Ahead& each) { return each.tag >= 0; });
    std::vector<Rows> kept;
    std::vector<Rows>& results = all ? *all : kept;
    const bool readsBehind = std::exchange(sendsBehindCommit, false);
    const std::function<void()> behind = readsBehind ? std::function<void()>([this] { sendBehindCommit(); }) : nullptr;
    const std::function<void()> meanwhileDone = workWhileAwaiting(std::exchange(meanwhileWithNext, false));
    Rows answer = finishPipeline(connection.get(), succeeded, tells || all ? &results : nullptr, behind, meanwhileDone,
                                 readerOfCommittedAhead());
    if (readsBehind)
        readBehindCommitOf(!failed(answer) && isOpen());
    // Without a guard that stands, a failure takes the whole transaction, unless it had run nothing else.
    guard = flow.pipeline.after(succeeded);
    restartsOnFailure = failed(answer) && flow.pipeline.restartsAfter(succeeded);
    for (size_t each = 0; each < flow.aheadAt.size() && flow.aheadAt[each] < succeeded; ++each) {
        lastTagRun = std::max(lastTagRun, before[each].tag);
        if (tells && before[each].tag >= 0)
            aheadRan(before[each].tag, results.at(flow.aheadAt[each]));
    }
    for (const auto& [at, signature] : flow.preparing)
        if (at < succeeded)
            prepared[signature.first].push_back(signature.second);
    if (!flow.preparing.empty())
        preparedAt.clear();
    return answer;
}

std::vector<Rows> Link::readTogether(const std::vector<Statement>& statements) {
    std::vector<Rows> answers;
    if (statements.empty() || atomic || !isOpen() || failure)
        return answers;
    // The reads' failures are survived: they are undone, and heard of again when the statement goes alone.
    const QScopedValueRollback survived(failureSurvived, true);
    if (!flowing && !openPipeline())
        return answers;
    // What went at once and what goes ahead, the writes before the reads and the locks that the reads wait for, keeps
    // what it took behind a guard of its own.
    sendWaiting(statements.front().first);
    Flowing flow = std::move(*std::exchange(flowing, nullptr));
    int& steps = flow.pipeline.count;
    const int stepsBefore = steps;
    // Reads change nothing, so they all share the guard that stands before the first of them.
    std::vector<int> readsAt;
    for (const auto& [sql, arguments] : statements)
        readsAt.push_back(sendAhead(steps, sql, arguments, flow.preparing).first);
    ++sent;
    int succeeded = 0;
    std::vector<Rows> results;
    Rows answer = finishFlow(flow, succeeded, &results);
    for (const int at : readsAt)
        if (at < succeeded)
            answers.push_back(results.at(at));
    if (succeeded >= steps)
        return answers;
    // What went ahead or guards the reads failed: the transaction is not what it was, as after a failure of any
    // statement, and the reads did not run.
    if (succeeded < stepsBefore) {
        const auto failing = std::ranges::lower_bound(flow.aheadAt, succeeded) - flow.aheadAt.begin();
        try {
            checked(std::move(answer));
        } catch (const ServerError& error) {
            if (failing < std::ssize(flow.aheadAt))
                throw FailedBefore{error, flow.before[failing].tag};
            throw;
        }
    }
    if (!isOpen() || !failed(answer)) {
        checked(std::move(answer)); // the connection was lost on the way
        return answers;
    }
    if (const ServerError error(answer.handle()); error.kind == SqlError::Kind::ConnectionLost)
        connection.reset();
    else
        recover(error);
    return answers;
}

/// The readings of `readAfterCommit`, each behind a synchronisation point of its own, into the pipeline of the COMMIT
/// once its own point is sent.
void Link::sendBehindCommit() {
    preparingBehind.clear();
    for (size_t place = 0; place < behindCommit.size(); ++place) {
        const auto& [sql, arguments] = behindCommit[place];
        // A preparation that the reading sends first is noted by the reading's place.
        int step = static_cast<int>(place);
        sendAhead(step, sql, arguments, preparingBehind);
        PQpipelineSync(connection.get());
    }
}

/// Once the COMMIT's own answer is read: the readings behind it are to be read as they are asked for; when it did
/// not commit, they are read now and dropped.
void Link::readBehindCommitOf(bool committed) {
    behindSent = behindCommit.size();
    behindCommit.clear();
    readBehindCommit.clear();
    ++readingsRound;
    if (behindSent == 0)
        PQexitPipelineMode(connection.get());
    if (!committed)
        dropReadBehindCommit();
}

/// What was read behind a COMMIT that failed, or the commit itself lost, is never taken.
void Link::dropReadBehindCommit() {
    settleBehindCommit();
    readBehindCommit.clear();
}

/// Reads the answers of the readings behind the last COMMIT, in their order, up to that at `place`; once the last is
/// read, the pipeline ends.
void Link::readBehindCommitTo(size_t place) {
    PGconn* server = connection.get();
    while (readBehindCommit.size() < behindSent && readBehindCommit.size() <= place) {
        const size_t at = readBehindCommit.size();
        if (PQstatus(server) != CONNECTION_OK) {
            readBehindCommit.resize(behindSent);
            break;
        }
        // Its preparation, where it has one, comes first.
        Segment answered = readSegment(server, 0, 0);
        if (answered.prepared)
            for (const auto& [step, signature] : preparingBehind)
                if (step == static_cast<int>(at))
                    prepared[signature.first].push_back(signature.second);
        readBehindCommit.push_back(answered.good ? std::move(answered.rows) : std::nullopt);
    }
    if (behindSent == 0 || readBehindCommit.size() < behindSent)
        return;
    behindSent = 0;
    PQexitPipelineMode(server);
    if (!preparingBehind.empty())
        preparedAt.clear();
    preparingBehind.clear();
}

std::optional<Rows> Link::readAfterCommitOf(size_t place) {
    readBehindCommitTo(place);
    if (place >= readBehindCommit.size())
        return std::nullopt;
    return std::exchange(readBehindCommit[place], std::nullopt);
}

void Link::commitAhead(const QByteArray& sql, Arguments arguments) {
    committedAheadRows.reset();
    aheadOfBegin.reset();
    if (!inTransaction() && isOpen())
        aheadOfBegin.emplace(sql, std::move(arguments));
}

std::optional<Rows> Link::takeCommittedAhead() {
    aheadOfBegin.reset();
    return std::exchange(committedAheadRows, {});
}

/// Into the pipeline just entered, ahead of the BEGIN of its transaction: the statement of `commitAhead`, in a
/// transaction that its synchronisation point commits.
void Link::sendCommittedAhead() {
    if (!aheadOfBegin)
        return;
    const auto [sql, arguments] = *std::exchange(aheadOfBegin, {});
    aheadOfBeginText = sql;
    PQsendQueryPrepared(connection.get(), commitLazilyWithoutBlock, 0, nullptr, nullptr, nullptr, 0);
    int step = 1;
    preparingAheadOfBegin.clear();
    sendAhead(step, sql, arguments, preparingAheadOfBegin);
    PQpipelineSync(connection.get());
    aheadOfBeginSent = true;
}

/// What reads the answers of the statement of `commitAhead` that went in the open pipeline, up to its
/// synchronisation point, and keeps its rows where it committed; none when nothing went.
std::function<void()> Link::readerOfCommittedAhead() {
    if (!std::exchange(aheadOfBeginSent, false))
        return {};
    return [this] {
        // Its preparation, where it has one, follows the setting of the commit.
        Segment answered = readSegment(connection.get(), 1, 1);
        if (answered.prepared)
            for (const auto& [at, signature] : preparingAheadOfBegin)
                prepared[signature.first].push_back(signature.second);
        const bool good = answered.good;
        // A statement whose preparation no longer serves, such as one whose table changed, is prepared anew the next
        // time.
        if (!good && prepared.remove(aheadOfBeginText) > 0)
            preparedAt.clear();
        if (!preparingAheadOfBegin.empty())
            preparedAt.clear();
        preparingAheadOfBegin.clear();
        if (good && answered.rows)
            committedAheadRows = std::move(answered.rows);
    };
}

void Link::sendBefore(const QByteArray& sql, Arguments arguments, qint64 tag) {
    ahead.push_back({sql, std::move(arguments), tag, failureSurvived});
}

bool Link::sendAtOnce(const QByteArray& sql, Arguments arguments, qint64 tag) {
    if (atomic || !isOpen() || !inTransaction() || failure)
        return false;
    sendBefore(sql, std::move(arguments), tag);
    if (!flowing && !openPipeline()) {
        ahead.pop_back();
        return false;
    }
    sendWaiting({});
    // libpq keeps what is sent in a pipeline until it is full or synchronised; the server is to run it now.
    PQflush(connection.get());
    return true;
}

bool Link::isOnItsWay(qint64 tag) const {
    return flowing && std::ranges::any_of(flowing->before, [&](const Ahead& each) { return each.tag == tag; });
}

bool Link::holdsTagged() const {
    const auto tagged = [](const Ahead& each) { return each.tag >= 0; };
    return std::ranges::any_of(ahead, tagged) || (flowing && std::ranges::any_of(flowing->before, tagged));
}

/// What went at once is heard of in one exchange; a failure among it is raised as the next statement would raise
/// it, and what was behind it did not run. Those that wait go the old way, one exchange each, since no statement
/// follows that they could go with.
void Link::sendAheadAlone() {
    if (flowing) {
        Flowing flow = std::move(*std::exchange(flowing, nullptr));
        ++sent;
        int succeeded = 0;
        Rows answer = finishFlow(flow, succeeded);
        // The last of them changed what the guard stands before.
        if (flow.guardOwed && guard == Guard::Current && succeeded >= flow.pipeline.count)
            guard = Guard::Outdated;
        if (!flow.aheadAt.empty() && succeeded <= flow.aheadAt.back()) {
            ahead.clear();
            const auto failing = std::ranges::lower_bound(flow.aheadAt, succeeded) - flow.aheadAt.begin();
            try {
                checked(std::move(answer));
            } catch (const ServerError& error) {
                throw FailedBefore{error, flow.before[failing].tag};
            }
        }
        if (succeeded < flow.pipeline.count)
            checked(std::move(answer)); // a guard that failed, or the connection lost on the way
    }
    for (auto& [sql, arguments, tag, survived] : std::exchange(ahead, {})) {
        Rows answer;
        try {
            const QScopedValueRollback asHandedOver(failureSurvived, survived);
            answer = write(sql, arguments);
        } catch (const ServerError& error) {
            throw FailedBefore{error, tag};
        }
        lastTagRun = std::max(lastTagRun, tag);
        if (aheadRan && tag >= 0)
            aheadRan(tag, answer);
    }
}

/// The name of the statement prepared for a text and the types of its arguments; empty when there is none.
QByteArray Link::knownName(const QByteArray& sql, const std::vector<unsigned>& types) {
    const auto ofTypes = [&](const Signatures& signatures) -> const Prepared* {
        const auto found = std::ranges::find(signatures, types, &Prepared::types);
        return found == signatures.end() ? nullptr : &*found;
    };
    if (const auto seen = preparedAt.find(sql.constData());
        seen != preparedAt.end() && seen->second.first.size() == sql.size())
        if (const Prepared* known = ofTypes(seen->second.second))
            return known->name;
    if (const auto known = prepared.constFind(sql); known != prepared.cend())
        if (const Prepared* signature = ofTypes(*known)) {
            constexpr size_t mostAddresses = 2 * mostPrepared;
            if (preparedAt.size() >= mostAddresses)
                preparedAt.clear();
            preparedAt.insert_or_assign(sql.constData(), std::pair(sql, *known));
            return signature->name;
        }
    return {};
}

/// Whether a text that is not prepared is met for the second time, and remembers it as met.
bool Link::isMetAgain(const QByteArray& sql) {
    const size_t hash = qHash(sql);
    if (seenOnce.contains(hash))
        return true;
    if (seenOnce.size() >= mostRemembered)
        seenOnce.clear();
    seenOnce.insert(hash);
    return false;
}

/// Empty when the statement is met for the first time; new when it is to be prepared now. A text that comes with
/// arguments of other types is prepared once more, and each of its preparations is kept.
Link::Preparation Link::preparedName(const QByteArray& sql, const std::vector<unsigned>& types) {
    if (QByteArray known = knownName(sql, types); !known.isEmpty())
        return {known};
    if (!isMetAgain(sql))
        return {};
    if (preparedCount >= mostPrepared) {
        sendAheadAlone();
        renewGuard();
        command("DEALLOCATE ALL");
        forgetPrepared();
    }
    return {"s" + QByteArray::number(++preparedCount), true};
}

/// As `preparedName`, for a statement that goes ahead of another. When no name is left it goes unprepared, for
/// making room would drop what the pipeline holds already. `preparing` are those prepared ahead of it.
Link::Preparation Link::preparedAhead(const QByteArray& sql, const std::vector<unsigned>& types,
                                      const std::vector<std::pair<int, Signature>>& preparing) {
    if (QByteArray known = knownName(sql, types); !known.isEmpty())
        return {known};
    for (const auto& [at, signature] : preparing)
        if (signature.first == sql && signature.second.types == types)
            return {signature.second.name};
    if (!isMetAgain(sql) || preparedCount >= mostPrepared)
        return {};
    return {"s" + QByteArray::number(++preparedCount), true};
}

std::pair<int, bool> Link::sendAhead(int& steps, const QByteArray& sql, const Arguments& arguments,
                                     std::vector<std::pair<int, Signature>>& preparing) {
    PGconn* server = connection.get();
    std::vector<const char*> values;
    std::vector<unsigned> types;
    for (const Argument& argument : arguments) {
        values.push_back(argument.text ? argument.text->constData() : nullptr);
        types.push_back(argument.type);
    }
    const int count = static_cast<int>(arguments.size());
    const Preparation preparation = preparedAhead(sql, types, preparing);
    if (preparation.isNew) {
        PQsendPrepare(server, preparation.name, sql, count, types.data());
        preparing.push_back({steps++, {sql, {preparation.name, types}}});
    }
    preparation.name.isEmpty()
        ? PQsendQueryParams(server, sql, count, types.data(), values.data(), nullptr, nullptr, 0)
        : PQsendQueryPrepared(server, preparation.name, count, values.data(), nullptr, nullptr, 0);
    return {steps++, !preparation.name.isEmpty() && !preparation.isNew};
}

void Link::forgetPrepared() {
    prepared.clear();
    preparedAt.clear();
    preparedCount = 0;
    // What the link sends of its own accord, prepared once under its own text, so that the server does not parse it
    // each time; the commits are also known by it when they go as statements.
    for (const char* sql :
         {beginTransaction, setGuard, releaseGuard, commitLazily, commitLazilyWithoutBlock, commitTransaction}) {
        ++sent;
        checked(Rows(PQprepare(connection.get(), sql, sql, 0, nullptr)));
    }
    for (const char* sql : {commitLazily, commitTransaction})
        prepared[sql].push_back({sql, {}});
}

Rows Link::command(const QByteArray& sql) {
    settleBehindCommit();
    refuseWhileFailed();
    if (flowing)
        sendAheadAlone();
    beginAgainAfterCommit();
    doAwaitedWork(); // its answer is awaited as it goes
    ++sent;
    const QByteArray commands = std::exchange(beginning, false) ? QByteArray(beginTransaction) + ';' + sql : sql;
    return checked(Rows(PQexec(connection.get(), commands)));
}

void Link::requireOpen() const {
    if (!isOpen())
        throw connectionLostError(QString::fromUtf8(PQerrorMessage(connection.get())));
}

Rows Link::checked(Rows answer) {
    requireOpen();
    if (!answer.handle())
        throw SqlError(SqlError::Kind::Other, 50000, QString::fromUtf8(PQerrorMessage(connection.get())).trimmed());
    if (!failed(answer))
        return answer;

    const ServerError error(answer.handle());
    if (error.kind == SqlError::Kind::ConnectionLost)
        connection.reset();
    else if (!atomic)
        recover(error);
    throw error;
}

/// Whether a statement sent now needs a guard of its own, by whether its failure is `survived`.
bool Link::guards(bool survived) const {
    return !atomic && guard != Guard::Current && inTransaction() && (!unguarded || survived);
}

void Link::refuseWhileFailed() const {
    if (failure)
        throw *failure;
}

void Link::renewGuard() {
    if (!needsGuard())
        return;
    const QByteArray commands = guardCommands() + setGuard;
    guard = Guard::Absent;
    command(commands);
    guard = Guard::Current;
}

/// What lets go of the present guard, to be followed by another command.
QByteArray Link::guardCommands() const { return guard == Guard::Absent ? "" : QByteArray(releaseGuard) + ';'; }

void Link::keepChanges() {
    if (guard == Guard::Current)
        guard = Guard::Outdated;
}

/// Undoes the statement that failed. While the transaction goes unguarded, a guard that statements changed the
/// transaction behind since it was set would undo them too: the transaction is left failed instead, unless the guard
/// was set for the work that failed (`ownGuard`).
void Link::recover(const SqlError& error, bool ownGuard) {
    const bool restarts = std::exchange(restartsOnFailure, false);
    if (!inTransaction())
        return;
    const bool returns = guard == Guard::Current || (guard == Guard::Outdated && (!unguarded || ownGuard));
    if (!returns && unguarded && !restarts) {
        failure = error;
        return;
    }
    ++sent;
    if (returns) {
        if (!failed(Rows(PQexec(connection.get(), "ROLLBACK TO guard")))) {
            guard = Guard::Current;
            return;
        }
        ++sent;
    }
    PQclear(PQexec(connection.get(), "ROLLBACK"));
    guard = Guard::Absent;
    // The transaction had done nothing else: begun again, it is as it was before the statement.
    beginning = restarts && isOpen();
}

void Link::atomically(const std::function<void()>& work) {
    if (atomic)
        return work();
    sendAheadAlone();

    const bool ownTransaction = !inTransaction();
    ownTransaction ? begin() : renewGuard();
    const bool guarded = guard == Guard::Current; // right before the work, which its writes outdate
    try {
        const QScopedValueRollback inside(atomic, true);
        work();
    } catch (const SqlError& error) {
        recover(error, guarded);
        throw;
    } catch (...) {
        recover(SqlError(SqlError::Kind::Other, 50000, "The statement was not completed."), guarded);
        throw;
    }
    ownTransaction ? commit() : keepChanges();
}

void Link::begin() {
    requireOpen();
    guard = Guard::Absent;
    beginning = true;
    restartsOnFailure = false;
}

void Link::commitWithFirstStatement(Durability durability) {
    if (beginning && !flowing && ahead.empty())
        commitsWithFirst = committing = durability;
}

/// A statement after one that took the commit along begins the transaction again, which nothing was sent in yet.
void Link::beginAgainAfterCommit() {
    if (std::exchange(committedAhead, false)) {
        beginning = true;
        guard = Guard::Absent;
    }
}

void Link::commit(Durability durability) {
    commitsWithFirst.reset();
    aheadOfBegin.reset();
    if (const auto own = std::exchange(committing, {}))
        durability = *own;
    // Readings behind a COMMIT that is not sent, or that went already, are read as ever by whoever runs them.
    const auto unread = qScopeGuard([this] { behindCommit.clear(); });
    // The work of `whileCommitting` goes on while the answer is awaited; without an exchange, before the end.
    const auto doneMeanwhile = qScopeGuard([this] {
        meanwhileWithNext = false;
        doAwaitedWork();
        doMeanwhile();
    });
    refuseWhileFailed();
    // It went with the first statement already, and nothing was sent since; what waits to go begins anew.
    if (committedAhead && !hasSentBefore()) {
        committedAhead = false;
        guard = Guard::Absent;
        settingsOfTransaction.clear();
        return;
    }
    beginAgainAfterCommit();
    const bool delayed = durability == Durability::Delayed;
    if (delayed && hasSentBefore())
        sendBefore(commitLazily, {});
    // What goes ahead travels with the COMMIT, each behind its guard: when one fails, nothing after it ran and the
    // transaction stands, as after a statement of its own.
    if (hasSentBefore()) {
        try {
            sendsBehindCommit = !behindCommit.empty();
            meanwhileWithNext = true;
            exchange(commitTransaction, {});
        } catch (...) {
            sendsBehindCommit = false;
            dropReadBehindCommit();
            if (!inTransaction())
                guard = Guard::Absent;
            throw;
        }
    } else if (std::exchange(beginning, false)) {
        requireOpen();
    } else if ((!behindCommit.empty() || meanwhile || !awaited.empty()) && isOpen() &&
               PQenterPipelineMode(connection.get())) {
        PGconn* server = connection.get();
        for (const char* step : {delayed ? commitLazily : nullptr, commitTransaction})
            if (step)
                PQsendQueryPrepared(server, step, 0, nullptr, nullptr, nullptr, 0);
        ++sent;
        int succeeded = 0;
        Rows answer = finishPipeline(
            server, succeeded, nullptr, [this] { sendBehindCommit(); }, workWhileAwaiting(true));
        readBehindCommitOf(!failed(answer) && isOpen());
        try {
            checked(std::move(answer));
        } catch (...) {
            dropReadBehindCommit();
            guard = Guard::Absent;
            throw;
        }
    } else {
        command(delayed ? QByteArray(commitLazily) + ';' + commitTransaction : QByteArray(commitTransaction));
    }
    guard = Guard::Absent;
    settingsOfTransaction.clear();
}

void Link::doMeanwhile() {
    const std::function<void()> work = std::exchange(meanwhile, {});
    if (!work)
        return;
    const QScopedValueRollback waiting(awaiting, true);
    try {
        work();
    } catch (...) {
        // The commit's answer is still to be read, whatever became of the work.
    }
}

std::function<void()> Link::workWhileAwaiting(bool commits) {
    if (awaited.empty() && !commits)
        return nullptr;
    return [this, commits] {
        doAwaitedWork();
        if (commits)
            doMeanwhile();
    };
}

void Link::doAwaitedWork() {
    if (awaited.empty())
        return;
    const QScopedValueRollback waiting(awaitingNext, true);
    for (std::function<void()>& work : std::exchange(awaited, {})) {
        try {
            work();
        } catch (...) {
            // Whoever needs what the work makes hears of its failure; what was to follow it would build on it.
            awaitedFailure = std::current_exception();
            return;
        }
    }
}

void Link::rollBack() {
    failure.reset();
    meanwhile = {};
    awaited.clear();
    awaitedFailure = nullptr;
    aheadOfBegin.reset();
    ahead.clear();
    behindCommit.clear();
    commitsWithFirst.reset();
    committing.reset();
    // What the commit that went with the first statement stored stays; nothing was sent since.
    if (std::exchange(committedAhead, false))
        beginning = true;
    // What went at once is undone with the rest; its answers are read, and its failures dropped.
    if (flowing) {
        flowing.reset();
        int ignored = 0;
        finishPipeline(connection.get(), ignored, nullptr, {}, {}, readerOfCommittedAhead());
    }
    guard = Guard::Absent;
    if (!std::exchange(beginning, false))
        command("ROLLBACK");
    restoreSettings();
}

void Link::save(const QString& savepoint) {
    sendAheadAlone();
    const QByteArray commands = guardCommands() + "SAVEPOINT " + quotedIdentifier(savepoint).toUtf8();
    guard = Guard::Absent;
    command(commands);
}

void Link::rollBackTo(const QString& savepoint) {
    // Back to a savepoint set before the failure, the transaction is usable again; what waited to go never ran.
    if (std::exchange(failure, std::nullopt)) {
        ahead.clear();
        guard = Guard::Absent;
    } else {
        sendAheadAlone();
        renewGuard();
    }
    command("ROLLBACK TO " + quotedIdentifier(savepoint).toUtf8());
    guard = Guard::Absent;
    restoreSettings();
}

bool Link::inTransaction() const {
    // A pipeline is left open only inside a transaction, which its answers, not yet read, cannot have ended.
    if (beginning || flowing || committedAhead)
        return isOpen();
    const auto status = PQtransactionStatus(connection.get());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void Link::configure(const QString& name, const QString& value) {
    write("SELECT set_config($1, nullif($2, ''), false)", {name, value});
    configured.insert(name, value);
    if (inTransaction())
        settingsOfTransaction.insert(name, value);
}

void Link::revertTo(const Settings& earlier) {
    for (const QString& name : configured.keys()) {
        if (configured.value(name) == earlier.value(name))
            continue;
        configure(name, earlier.value(name));
        write("DISCARD PLANS"); // they may hold values that were computed under the setting
    }
}

void Link::restoreSettings() {
    const auto settings = std::exchange(settingsOfTransaction, {});
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        configure(setting.key(), setting.value());
}

QStringList Link::takeNotifications(QByteArrayView channel, bool poll, bool ownToo) {
    // Those that come with the answers behind a COMMIT are heard of once these are read.
    if (poll && !inTransaction() && behindSent == 0)
        PQconsumeInput(connection.get());
    while (PGnotify* notification = PQnotifies(connection.get())) {
        notifications[notification->relname]
            << std::pair(QString::fromUtf8(notification->extra), notification->be_pid == processId());
        PQfreemem(notification);
    }
    QStringList payloads;
    if (notifications.isEmpty())
        return payloads;
    for (const auto& [payload, isOwn] : notifications.take(channel.toByteArray()))
        if (ownToo || !isOwn)
            payloads << payload;
    return payloads;
}

void Link::close() {
    settleBehindCommit();
    flowing.reset();
    awaited.clear();
    aheadOfBeginSent = false;
    connection.reset();
}

bool Link::isOpen() const { return PQstatus(connection.get()) == CONNECTION_OK; }

int Link::processId() const { return PQbackendPID(connection.get()); }

int Link::socket() const { return PQsocket(connection.get()); }

QString quotedIdentifier(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

/// Written in one go, because the rows of a long document are many thousand elements.
QByteArray arrayText(const std::vector<Cell>& elements) {
    qsizetype size = 2;
    for (const Cell& element : elements)
        size += element ? element->size() + 3 : 5;
    QByteArray text;
    text.reserve(size);
    text += '{';
    for (const Cell& element : elements) {
        if (text.size() > 1)
            text += ',';
        if (!element) {
            text += "NULL";
            continue;
        }
        appendArrayElement(text, *element);
    }
    return text += '}';
}

void appendArrayElement(QByteArray& array, QByteArrayView element) {
    array += '"';
    const auto isSpecial = [](char c) { return c == '\\' || c == '"'; };
    for (auto next = element.begin(), end = element.end(); next != end;) {
        const auto special = std::find_if(next, end, isSpecial);
        array.append(next, special - next);
        if (special == end)
            break;
        array += '\\';
        array += *special;
        next = special + 1;
    }
    array += '"';
}

QString arrayText(const QStringList& elements) {
    std::vector<Cell> cells;
    for (const QString& element : elements)
        cells.emplace_back(element.toUtf8());
    return QString::fromUtf8(arrayText(cells));
}

} // namespace kavrel::sql
