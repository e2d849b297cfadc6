#pragma once

#include "platform/sql/interpreter/frame.h"

#include <QDeadlineTimer>

namespace kavrel::sql {

/// The check that `checkWritesWith` gives for a write handed over now; null when none is to be made.
WriteCheck writeCheckOfNow();

/// Runs batches and procedures for one connection. Control flow and variables live here, on the client, because
/// EXEC of a text needs the compiler; every query and expression is evaluated by the server.
class Interpreter {
public:
    explicit Interpreter(const Address& address);
    ~Interpreter();

    /// Raises the first error that no CATCH took. `rows` can be read in the batch as the table variable @rows.
    void run(Outcome& outcome, const QString& text, const Values& parameters, const RelationPtr& rows = nullptr);

    /// Has a batch of one INSERT, UPDATE or DELETE that returns nothing go to the server with its next statement,
    /// through `Link::sendBefore` under `tag`, and answers true; any other batch runs now, and false. Its
    /// failure is then raised as `Link::FailedBefore` with that tag, after what the failure of the batch on its own
    /// would have done to the transaction.
    bool holdWrite(const QString& text, const Values& parameters, const RelationPtr& rows, qint64 tag);

    /// As `holdWrite`, for a batch of one INSERT, UPDATE or DELETE that it can hold, inside a transaction: sends it
    /// to the server now, through `Link::sendAtOnce`, and answers true. Any other batch it leaves alone, unrun, and
    /// answers false.
    bool sendWriteAtOnce(const QString& text, const Values& parameters, const RelationPtr& rows, qint64 tag);

    /// The columns of a batch of one SELECT whose rows are known to be none without the server, by its text or by the
    /// parameters' values (`answersNothing`), as running it would give them, from the catalogue: nothing is sent, and
    /// no observer hears of it. Nothing for any other batch, which it leaves unrun.
    std::optional<std::vector<Column>> columnsOfNothing(const QString& text, const Values& parameters = {});

    /// Sends what `holdWrite` holds now, one exchange each; a failure is raised as a held write's is.
    void sendHeldAlone();

    /// Whether a batch can take held writes along in its first exchange: one that parses. What it does on this side
    /// before that exchange is undone when one of them fails there, so that it can run again; what it reads of the
    /// counts and the identity that they set, and a rollback, take them alone first.
    bool canFollowHeldWrites(const QString& text);

    /// What `readTogether` read of a batch, and its count of rows.
    struct ReadAhead {
        Outcome outcome;
        int rows = 0;
        /// Its rows wait behind the last commit, unread: `readAfterCommitOf` this batch's place reads them.
        std::optional<size_t> behindCommit;
    };
    /// Sends those of the batches that are one SELECT which reads and assigns nothing, each as running it would
    /// send it, to the server in one exchange (`Link::readTogether`), and answers what each of them read. The others,
    /// and one that failed, get nothing: they run, and report, when they are run. The held writes that went at once,
    /// and those that wait to go, go ahead of them; a failure among them is raised as `Link::FailedBefore`, as before
    /// a statement, with nothing read.
    std::vector<std::optional<ReadAhead>> readTogether(std::span<const std::pair<QString, Values>> batches);
    /// As `readTogether`, for readings that go behind the outermost COMMIT of the open transaction, in its exchange
    /// (`Link::readAfterCommit`), and so read what it stored; `takeReadAfterCommit` answers them once it committed.
    void readAfterCommit(std::span<const std::pair<QString, Values>> batches);
    /// The readings of `readAfterCommit` that went with the last commit, by the place of their batch, each with its
    /// rows still to be read (`ReadAhead::behindCommit`); nothing for one that was not sent, and for all when the
    /// commit failed.
    std::vector<std::optional<ReadAhead>> takeReadAfterCommit();
    /// What the reading of the batch at `place` read behind the last commit, once; nothing when it failed, or was
    /// not sent, or the rows of another commit are all that are left.
    std::optional<ReadAhead> readAfterCommitOf(size_t place);
    /// Outside a transaction, has a batch of one INSERT, UPDATE or DELETE that returns rows by its OUTPUT and sets
    /// nothing here, such as drawing a key, go in the exchange that begins the next transaction, ahead of it and
    /// committed on its own (`Link::commitAhead`), and answers true. Any other batch it leaves alone, unrun, and
    /// answers false.
    bool commitAhead(const QString& text, const Values& parameters);
    /// What that batch returned once it went; nothing where it failed or has not gone, which drops it.
    std::optional<ReadAhead> takeCommittedAhead();

    /// What a batch that read `rows` sets, when its rows were read ahead.
    void tookReadAhead(int rows);

    /// Null unless it is a stored object of that type. Reading the catalogue hears of the writes that went at once,
    /// and raises a failure among them as `Link::FailedBefore`.
    CatalogEntryPtr objectNamed(const QString& name, ObjectType type);
    /// As `objectNamed`, from what the catalogue holds already, without a word with the server: none where it would
    /// have to read.
    std::optional<CatalogEntryPtr> knownObjectNamed(const QString& name, ObjectType type);

    /// A number that is new after each change of these tables' rows that this connection knows of (row_changes.cpp).
    quint64 rowsChangeMark(const QStringList& tables);

    const Address& address() const { return location; }
    Link& link() const { return *server; }
    /// The check of `checkWritesWith` that a held write was handed over under, while it is compiled and sent: its
    /// statements are checked by it instead of the check of now.
    std::optional<WriteCheck> heldWriteCheck;
    Catalog& catalog() const { return *objects; }
    void setCommandTimeout(int seconds);

    // transactions.cpp
    int transactionCount() const { return server->inTransaction() ? transaction.count : 0; }
    qint64 transactionSerial() const { return transactionsBegun; }
    void begin(const QString& name = {});

    /// Has the transaction's exclusive lock of `resource` taken just before the next statement that goes to the
    /// server. When taking it fails, that statement's batch stops before it runs, as if the lock had been asked for
    /// in a batch of its own.
    void lockBeforeNextStatement(const QString& resource);
    void commit(Durability durability = Durability::Immediate);
    void rollBack(const QString& name = {});
    void doom(const SqlError& reason);

private:
    enum class Flow { Next, Break, Continue, Return, Goto };

    struct Failure {
        SqlError error;
        int severity = 16;
        int state = 1;
        int line = 0;
        QString procedure;
    };

    /// Those of SET, which a procedure changes only for itself.
    struct Options {
        bool abortOnError = false;
        int rowLimit = 0;
        QString identityInsert; ///< the table, as `Relation::sql`
    };

    struct TransactionState {
        int count = 0;
        QString name;
        QStringList savepoints;
        std::optional<SqlError> doomedBy;
    };

    class PlanEnvironment;
    using Compilation = std::function<CompiledStatement(Environment&)>;

    // interpreter.cpp: control flow and errors
    void connect(const Address& address);
    /// Runs `body`, or without it the whole of the frame's program.
    void runFrame(Frame& called, const ast::Statements* body = nullptr);
    void declare(const DeclaredVariable& variable);
    void requireFunctions(const Program& program);
    Flow runAll(const ast::Statements& statements);
    Flow runLong();
    Flow step(const ast::Statement& statement);
    bool goesOnAfterFailureOf(const ast::Statement& statement) const;
    void report(Failure failure, bool isOwnMessage, bool endsBatch);
    void reportStatementError(const SqlError& error);
    [[noreturn]] void failBefore(const ServerError& error);
    void settleFailureBefore(const ServerError& error);
    bool isHoldable(const Plan& plan) const;
    void heldWriteRan(qint64 tag, const Rows& rows);
    static bool readsWhatWritesSet(const Plan& plan);
    Flow flow(const ast::Block& block);
    Flow flow(const ast::If& branch);
    Flow flow(const ast::While& loop);
    Flow flow(const ast::Break&) { return Flow::Break; }
    Flow flow(const ast::Continue&) { return Flow::Continue; }
    Flow flow(const ast::Return& exit);
    Flow flow(const ast::Label&) { return Flow::Next; }
    Flow flow(const ast::Goto& jump);
    Flow flow(const ast::TryCatch& attempt);
    Flow flow(const ast::RaiseError& error);
    Flow flow(const ast::Throw& error);
    Flow flow(const ast::Declare& declaration);
    int perform(const ast::SetVariable& assignment);
    void perform(const ast::Print& print);
    void perform(const ast::WaitFor& wait);
    void checkDeadline() const;

    // plans.cpp: compiling and evaluating
    PlanPtr planFor(const void* part, const Compilation& compile, const Type& target = {}, ast::ExprPtr kept = {});
    std::shared_ptr<Plan> makePlan(const Compilation& compile, const Plan* earlier = nullptr,
                                   const ast::Statement* statement = nullptr);
    std::vector<int> shownBindingsOf(const Plan& plan, const std::vector<const ast::Expr*>& values) const;
    bool holds(const Plan& plan) const;
    /// Whether the plan's rows are known to be none, by its text or, of the frame's values, a null parameter.
    bool answersNothing(const Plan& plan) const;
    Arguments argumentsOf(const Plan& plan) const;
    Rows send(const Plan& plan, const Arguments& arguments);
    void checkWrite(const Plan& plan) const;
    std::pair<PlanPtr, Rows> query(const std::function<PlanPtr()>& provide);
    void withCurrentSchema(const std::function<void()>& work);
    Datum evaluate(const ast::ExprPtr& value, const Type& type = {});
    QString textOf(const ast::ExprPtr& value);
    int integerOf(const ast::ExprPtr& value);
    bool isTrue(const ast::ExprPtr& condition);
    std::optional<bool> knownComparison(const ast::Expr& condition) const;
    Datum convert(const Datum& value, const Type& type);
    Datum& variable(const QString& name);
    std::optional<Datum> valueNamed(const QString& folded) const;
    std::optional<Datum> cursorStatus(const QString& scope, const QString& name) const;
    std::optional<Datum> givenValue(const ast::Expr& value) const;
    std::optional<Datum> joinedText(const ast::Expr& value) const;
    std::optional<Datum> errorDetail(const QString& function) const;

    // data_statements.cpp; each answers its @@ROWCOUNT
    int perform(const ast::SelectStatement& select);
    int perform(const ast::Insert& insert);
    int perform(const ast::Update&) { return runData(*frame->statement); }
    int perform(const ast::Delete&) { return runData(*frame->statement); }
    int runData(const ast::Statement& statement, bool isRepeatable = true);
    PlanPtr readablePlan(const ast::Statement& statement);
    void afterInsert(const CompiledStatement& compiled, const Rows& rows);
    void assignRows(const CompiledStatement& compiled, const Rows& rows);
    int selectInto(const ast::ObjectName& table);
    int insertResults(const ast::Insert& insert);

    // cursors.cpp
    void perform(const ast::DeclareCursor& declaration);
    void perform(const ast::SetCursor& assignment);
    void perform(const ast::CursorControl& control);
    int perform(const ast::Fetch& fetch);
    Cursors& cursorsHolding(const QString& name);
    Cursors& cursorsOwning(const QString& name);
    const OpenCursor* findCursor(const QString& name) const; ///< or null

    // calls.cpp
    Flow flow(const ast::Execute& call);
    Flow flow(const ast::ExecuteText& call);
    int callProcedure(const QString& source, std::span<const ast::Argument> arguments);
    int call(Frame& called, const std::vector<ast::VariableDefinition>& parameters,
             std::span<const ast::Argument> arguments, const std::function<void()>& body);
    void runNested(Frame& called, const ast::Statements* body = nullptr);

    // system_procedures.cpp
    std::optional<int> callSystemProcedure(const QString& name, std::span<const ast::Argument> arguments);
    int executeSql(std::span<const ast::Argument> arguments);
    int rename(const Frame& given);
    int renameDatabase(const Frame& given);
    int getApplicationLock(const Frame& given);
    int releaseApplicationLock(const Frame& given);
    int listDrives(const Frame& given);
    int updateStatistics(const Frame& given);

    // schema_statements.cpp
    void changeSchema(const std::function<void()>& work);
    void perform(const ast::CreateTable& statement);
    void perform(const ast::Drop& statement);
    StoredObject makeTable(const ast::CreateTable& statement);
    void dropTemporaryTables(const Frame& ended);

    // row_changes.cpp
    void followRowAnnouncements(bool poll);
    /// What a batch changes on this side before its first exchange.
    struct SessionState {
        TransactionState transaction;
        qint64 transactionsBegun = 0;
        Cursors globalCursors;
        int rowCount = 0;
        int lastError = 0;
        int fetchStatus = -1;
        int cursorRows = 0;
        Cell lastIdentity;
        Cell scopeIdentity;
    };
    SessionState sessionState() const;
    void restore(const SessionState& state);
    /// Held writes set these, so one that waits goes first, alone.
    void sendHeldBeforeReading(QStringView folded) const;

    void rowsChanged(const QString& table);
    /// What the catalogue forgot of an object: the object's rows and the catalogue's views may differ now.
    void catalogueForgot(const QString& key);
    void wroteRows(const QString& table);
    void settleWrittenRows();
    void forgetRowChanges();

    // administration.cpp
    void perform(const ast::SetOption& setting);
    void perform(const ast::CreateDatabase& statement);
    void perform(const ast::AlterDatabase& statement);
    void perform(const ast::Backup& statement);
    void perform(const ast::Use& statement);
    void perform(const ast::Dbcc& statement);
    void perform(const ast::Kill& statement);
    void setOption(const QString& option, const ast::SetOption& setting);
    void checkIdentity(const QStringList& arguments);
    void dropDatabases(const ast::Drop& statement);
    std::optional<Address> findDatabase(const QString& name) const;
    Address requireDatabase(const QString& name) const;
    void whileAwayFrom(const Address& database, const std::function<Address()>& work);
    void refuseInTransaction(const QString& what) const;

    // transactions.cpp
    void perform(const ast::TransactionControl& control);
    void undo(const std::function<void()>& rollback);

    Address location;
    std::unique_ptr<Link> server;
    std::unique_ptr<Catalog> objects;
    ProgramCache programs;
    int timeoutSeconds = 0;
    bool hasTemporaryTables = false;

    // Of the session
    QHash<QString, quint64> rowChanges; ///< by table, in capitals
    quint64 allRowsChanged = 0;
    QSet<QString> rowsWritten; ///< by the transaction `rowsWrittenIn`
    qint64 rowsWrittenIn = 0;
    Options options;
    TransactionState transaction;
    qint64 transactionsBegun = 0;
    Cursors globalCursors;
    int rowCount = 0;
    int lastError = 0;
    int fetchStatus = -1;
    int cursorRows = 0;
    Cell lastIdentity;
    Cell scopeIdentity;

    // Of the running batch
    std::optional<qint64> holdingAs; ///< the tag of `holdWrite`, until its batch's first statement goes
    bool held = false;               ///< whether that statement was held
    QSet<qint64> heldIdentities;     ///< the tags of held INSERTs that draw an identity
    /// A reading that goes with others, with its frame and plan, by the place of its batch.
    struct ReadingSent {
        size_t batch = 0;
        std::unique_ptr<Frame> frame;
        PlanPtr plan;
    };
    std::vector<ReadingSent> readingsToSend(std::span<const std::pair<QString, Values>> batches,
                                            std::vector<Link::Statement>& statements);
    std::optional<ReadAhead> readingRead(const ReadingSent& reading, const Rows& rows, bool catalogueChanged);
    std::vector<ReadingSent> behindCommit;   ///< of `readAfterCommit`
    std::optional<ReadingSent> aheadOfBegin; ///< of `commitAhead`
    size_t batchesBehindCommit = 0;
    std::vector<std::optional<ReadAhead>> readBehindCommit;
    std::vector<ReadingSent> sentBehindCommit; ///< of the last commit that took readings, whose rows are not taken
    qint64 sentBehindCommitIn = -1;            ///< `Link::commitsWithReadings` of that commit
    bool catalogueChangedBehind = false;       ///< since that commit
    /// Inside INSERT ... EXEC: the transactions open when it began, which its procedure may not end.
    std::optional<int> insertExecTransactions;
    Frame* frame = nullptr;
    Outcome* outcome = nullptr;
    QDeadlineTimer deadline;
    QString wantedLabel;
    int tryDepth = 0;
    std::optional<Failure> caught;
    std::optional<SqlError> firstError;
};

} // namespace kavrel::sql
