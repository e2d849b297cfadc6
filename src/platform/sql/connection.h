#pragma once

#include "platform/os/owned_part.h"
#include "platform/sql/error.h"
#include "platform/sql/value.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kavrel::sql {

/// A T-SQL data type, without its size.
enum class DataType {
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Decimal,
    Money,
    Real,
    Float,
    Char,
    VarChar,
    NChar,
    NVarChar,
    Text,
    NText,
    Date,
    Time,
    SmallDateTime,
    DateTime,
    Binary,
    VarBinary,
    Image,
    UniqueIdentifier,
};

/// A column of a result, as it was declared.
struct Column {
    QString name; ///< empty for an expression without an alias; may repeat
    DataType type = DataType::Int;
    int size = 0; ///< characters, bytes or precision; 0 for MAX and for types without a size
    int scale = 0;
    bool nullable = true;
    bool identity = false;
    QString baseTable; ///< where the value is stored, also through views; empty for a computed column
    QString baseColumn;
};

/// The rows of one SELECT.
struct Result {
    std::vector<Column> columns;
    std::vector<Values> rows;

    /// The position of a column, in any letter case; raises when there is none.
    int indexOf(QAnyStringView name) const;
};

/// All that a batch produced.
struct Outcome {
    std::vector<Result> results;
    int rowsAffected = -1; ///< by its last INSERT, UPDATE or DELETE; -1 without one
    QStringList messages;  ///< of PRINT
};

/// A stored table, for those who write rows back into it.
struct TableInfo {
    QString name;
    std::vector<Column> columns;
    QStringList primaryKey;
};

/// A write whose sender needs to hear of it only when it fails: a batch of one INSERT, UPDATE or DELETE, or rows
/// to insert into a table as `Connection::insertRows` does.
struct HeldWrite {
    QString text;
    Values parameters;
    QString table; ///< when it inserts `rows`, in place of a text
    QStringList columns;
    std::vector<Values> rows;
    /// Hears of the failure, once the write was undone, and before the statement that it went ahead of runs.
    std::function<void(const SqlError&)> failed;
    /// Whether `failed` lets the transaction go on: then the write keeps its guard inside `UnguardedStatements`.
    bool tolerated = false;
};

/// What a write of a stored table must pass before it goes to the server: it raises to keep the write from going.
using WriteCheck = std::function<void(const QString& table)>;

/// Has every connection of the program ask `current` for the check of each write that it is handed: a statement that
/// it runs asks when it runs, a held write (`writeAtOnce`, `writeBeforeNextStatement`) when it is handed over, and
/// the check given then is made of the write's table once the write is due. A null check lets everything through; so
/// does a null `current`, as before the first call. A write that its check raises on does not go, and a held one is
/// dropped. Writes that the server's triggers and procedures make are not seen.
void checkWritesWith(std::function<WriteCheck()> current);

/// Where a database is.
struct Address {
    QString host; ///< a server's name, or the folder of a socket
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

/// How long a transaction held a lock of `Connection::lockUntilCommit`: from the answer that brought the lock to the
/// end of the transaction, its commit or rollback included.
struct LockHold {
    QString resource;
    qint64 microseconds = 0;
    qint64 threadMicroseconds = 0; ///< the processor time of the connection's thread meanwhile
    qint64 exchanges = 0;          ///< with the server, the one that ended the transaction included
};

/// The distinct `:NAME` parameters of a text, in the order of their first appearance, ignoring letter case.
QStringList parameterNames(const QString& text);

/// One session of one thread with the database. It takes T-SQL and raises `SqlError`.
///
/// Values go to the parameters in the order of `parameterNames`, so a name that is repeated takes one value.
class Connection {
public:
    Connection(); ///< closed
    explicit Connection(const Address& address);
    ~Connection();

    void open(const Address& address);
    void close();
    bool isOpen() const; ///< false as well once the connection was found lost
    const Address& address() const;

    /// Runs a batch.
    Outcome run(const QString& text, const Values& parameters = {});

    /// Runs a batch. When it raises, `outcome` keeps what the batch produced nevertheless.
    void runInto(Outcome& outcome, const QString& text, const Values& parameters = {});

    /// Runs a batch in a transaction of its own, as BEGIN TRANSACTION and a COMMIT that does not wait for the disk
    /// around it would, with the commit in the exchange of the batch's first statement that reaches the server: a
    /// batch that writes once, such as drawing a key, costs one exchange. When that statement fails, nothing is
    /// committed. A statement after it begins the transaction anew, so the batch's later statements must need
    /// nothing that the first one's transaction holds. Inside a transaction it runs in that one, as `run` does.
    Outcome runCommittedLazily(const QString& text, const Values& parameters = {});

    /// Outside a transaction, has a batch of one INSERT, UPDATE or DELETE that returns its rows by OUTPUT, such as
    /// drawing a key, run in the exchange that begins the next transaction, ahead of its BEGIN, in a transaction of
    /// its own that commits there without waiting for the disk: it costs no exchange of its own, and holds nothing of
    /// the transaction after it, which neither its failure nor a rollback undoes. Answers false, and holds nothing,
    /// inside a transaction and for any other batch. That transaction's end drops it where it did not go, as an
    /// exchange that is no statement's (a savepoint's, a script's) leaves it.
    bool commitAhead(const QString& text, const Values& parameters = {});
    /// What the batch of `commitAhead` returned once it went; null where it failed or has not gone, which drops it.
    std::optional<Outcome> takeCommittedAhead();

    /// Runs a batch and answers the rows that it affected.
    template <class... Parameters>
    int execute(const QString& text, const Parameters&... parameters) {
        return run(text, {Value(parameters)...}).rowsAffected;
    }

    /// Runs a batch and answers its first result.
    template <class... Parameters>
    Result select(const QString& text, const Parameters&... parameters) {
        return firstResult(run(text, {Value(parameters)...}));
    }

    /// The first column of the first row; null without a row.
    template <class... Parameters>
    Value scalar(const QString& text, const Parameters&... parameters) {
        return firstValue(run(text, {Value(parameters)...}));
    }

    /// A batch and its parameters, for `readAhead`.
    using Batch = std::pair<QString, Values>;

    /// Sends those of the batches that are one SELECT which reads and assigns nothing to the server together, in one
    /// exchange, for readings that do not depend on each other's answers. The next `run` or `runInto` of one of them,
    /// with the same values, then takes the rows read, as long as nothing else went to the server or was held back
    /// for it meanwhile; otherwise, and for the other batches and one that failed, it asks as ever.
    void readAhead(const std::vector<Batch>& batches);
    /// Has those of the batches that `readAhead` would send go in the exchange of the open transaction's outermost
    /// commit, right behind its COMMIT, each in a transaction of its own, so that they read what it stored. Once it
    /// has committed, the next `run` or `runInto` of each, with the same values, takes its rows as after `readAhead`.
    /// A commit that fails, or a rollback, drops them unread; a reading that fails is asked again by its run, which
    /// hears of the failure. Given again, the later batches replace the earlier. Outside a transaction it does
    /// nothing.
    void readAfterCommit(const std::vector<Batch>& batches);
    /// Drops what `readAhead` read and was not taken yet, so that those batches ask again: for a caller that lets time
    /// pass, such as waiting for the user's answer.
    void forgetReadAhead();

    /// Has `work`, which needs nothing of the server, done while the open transaction's outermost commit waits for the
    /// server's answer, so that the program goes on while the server makes the commit durable. The commit does it
    /// once, whether it then succeeds or fails; a rollback drops it. What the work would have this connection do
    /// meanwhile is refused with an error, which `refusedWhileCommitting` tells of afterwards, and what the work
    /// raises is dropped: its caller does again, once the commit has ended, what needed the server. Outside a
    /// transaction it is done at once.
    void whileCommitting(std::function<void()> work);
    bool refusedWhileCommitting() const; ///< by the work of the last `whileCommitting`
    /// Whether the work of `whileCommitting` is being done, while the commit awaits the server's answer.
    bool awaitsCommit() const;

    /// Has `work`, which needs nothing of the server, done while the answer of this connection's next exchange with
    /// the server is awaited, the COMMIT's too, so that the program goes on while the server runs what went: work that
    /// follows a statement and needs nothing of its answer. Where no exchange comes first, `awaitedWorkDone` does it.
    /// What the work would have this connection do meanwhile is refused with an error, which `refusedWhileAwaiting`
    /// tells of afterwards. What the work raises, that refusal too, is not dropped: `awaitedWorkDone` raises it, and
    /// the work given after it is not done. A rollback drops the work that no exchange has done yet, and what it
    /// raised.
    void whileAwaiting(std::function<void()> work);
    /// Does the work of `whileAwaiting` now where no exchange has done it, and raises what it raised: its caller calls
    /// it before it uses what the work makes.
    void awaitedWorkDone();
    bool refusedWhileAwaiting() const; ///< by the work of `whileAwaiting` since it was last given none to wait
    /// Whether the work of `whileAwaiting` is being done. Meanwhile `tableInfo` and `procedureSource` answer what the
    /// catalogue holds already, and are refused where they would read it.
    bool awaitsAnswer() const;

    /// Inserts many rows into one table, with few statements.
    void insertRows(const QString& table, const QStringList& columns, const std::vector<Values>& rows);

    /// Has `work` done just before the next statement that this connection sends or commits, inside the transaction
    /// that is open now, so that writes which follow one another can go together. When that transaction ends first,
    /// the work is dropped. Outside a transaction it is done at once.
    void beforeNextStatement(std::function<void()> work);

    /// As `beforeNextStatement`, for the write that `provide` makes when it is due. When nothing but such writes
    /// waits, they go to the server in the first exchange of the next batch, or of the outermost commit, just before
    /// its statement; when one fails, that batch or commit runs after its `failed`, with those that were behind it, as
    /// if it had not begun.
    void writeBeforeNextStatement(std::function<HeldWrite()> provide);

    /// As `writeBeforeNextStatement`, for a write that is known now. Where it can go with a statement and nothing held
    /// waits ahead of it but such writes, it goes to the server at once, and the server runs it while the program
    /// goes on; its answer, and its failure, are read in the next exchange, before that exchange's statement runs,
    /// just as if it had gone with it.
    void writeAtOnce(HeldWrite write);

    /// Sends now what `beforeNextStatement` and `writeBeforeNextStatement` hold, one exchange each; nothing when they
    /// went with a statement already.
    void sendHeldWrites();

    /// The definition of a table, from the cached catalogue; null when there is no such table.
    std::shared_ptr<const TableInfo> tableInfo(const QString& name);

    /// The columns of a SELECT whose condition is never true, such as `SELECT * FROM T WHERE 0 = 1`, or never true for
    /// these values of its parameters, such as `WHERE ID = :ID` for a null one, as running it would give them, from the
    /// cached catalogue: nothing goes to the server, and the observer of `observeEmittedSql` hears of nothing. Nothing
    /// for another text, which it leaves unrun.
    std::optional<std::vector<Column>> columnsOfNothing(const QString& text, const Values& parameters = {});

    /// The CREATE PROCEDURE text of a stored procedure, from the cached catalogue, which drops it as soon as this
    /// or another connection is known to have changed it; empty when there is no such procedure.
    QString procedureSource(const QString& name);

    /// Waits until no other transaction holds the lock of that name, and holds it until this one ends. Readings sent
    /// ahead are read again after a lock that the transaction did not hold or wait for yet.
    void lockUntilCommit(const QString& resource);

    /// Shows `observer` each lock that a transaction held, once the transaction has ended; an empty one stops.
    void observeLockHolds(std::function<void(const LockHold&)> observer);

    /// Makes the open transaction's outermost commit roll back and raise `reason`. Does nothing outside one.
    void doomTransaction(const QString& reason);

    /// A number that changes whenever this connection learns of a change of the rows of one of these tables: from
    /// the server's announcement that a transaction committed one, or from a write of its own. What was read from
    /// the tables can be kept while it stays; interpreter/row_changes.cpp says when it changes. 0 when closed.
    quint64 rowsChangeMark(const QStringList& tables);

    int transactionCount() const;  ///< @@TRANCOUNT, without a round trip
    int processId() const;         ///< @@SPID
    qint64 statementCount() const; ///< statements sent to the server so far

    /// The longest that a statement may run; 0 for no limit.
    void setCommandTimeout(int seconds);

    /// Shows `observer` the PostgreSQL text of each statement and definition from now on.
    void observeEmittedSql(std::function<void(const QString&)> observer);

private:
    static Result firstResult(Outcome&& outcome);
    static Value firstValue(Outcome&& outcome);

    friend class Transaction;
    friend class UnguardedStatements;
    friend class GuardedStatements;
    class Session;
    OwnedPart<Session> session;
};

/// While it lasts, the writes of the connection's transaction go without the savepoint that keeps a transaction
/// usable after one of them fails, for work in which nobody goes on after a failed statement: the failure leaves the
/// transaction failed, and what is sent after it, and the commit, is refused with that failure until it rolls back.
/// Readings keep their savepoint, and so do the batches' statements after which the batch goes on, or whose failure a
/// CATCH hears of, held writes that are `tolerated`, and whatever runs inside `GuardedStatements`.
class UnguardedStatements {
public:
    explicit UnguardedStatements(Connection& connection);
    /// For a transaction that the work began for itself, and that its failure rolls back whole: a caller who goes on
    /// after the work's failure (`GuardedStatements`) goes on after that rollback, not inside the transaction, so the
    /// work's writes go without their savepoint there too.
    struct OwnTransaction {};
    UnguardedStatements(Connection& connection, OwnTransaction);
    UnguardedStatements(const UnguardedStatements&) = delete;
    UnguardedStatements& operator=(const UnguardedStatements&) = delete;
    ~UnguardedStatements();

private:
    Connection& connection;
    bool before = false;
    std::optional<bool> survivedBefore;
};

/// Inside `UnguardedStatements`, for work that catches the failure of a statement and goes on: its statements keep
/// their savepoint, so that a failure leaves the transaction usable.
class GuardedStatements {
public:
    explicit GuardedStatements(Connection& connection);
    GuardedStatements(const GuardedStatements&) = delete;
    GuardedStatements& operator=(const GuardedStatements&) = delete;
    ~GuardedStatements();

private:
    Connection& connection;
    bool before = false;
};

/// Rolls back unless committed. Inside another transaction it nests as BEGIN TRAN does:
/// only the outermost commit counts, and any rollback undoes everything.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    /// Raises when the commit fails, or when the transaction was rolled back meanwhile.
    void commit();

private:
    bool isOpen() const;

    Connection& connection;
    qint64 serial = 0;
    bool finished = false;
};

} // namespace kavrel::sql
