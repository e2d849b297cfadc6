#include "platform/sql/interpreter/interpreter.h"

#include "platform/sql/ddl/definitions.h"
#include "platform/sql/routines/routine_body.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

using Kind = SqlError::Kind;

constexpr int userError = 50000;
constexpr int highestInformationSeverity = 10;

/// After these errors SQL Server goes on with the next statement; any other ends the batch.
bool endsOnlyItsStatement(const SqlError& error) {
    static constexpr int numbers[] = {201,  266,  512,  530,  544,   545,   2812, 3701,
                                      3902, 3903, 6401, 8144, 16905, 16916, 16917};
    return error.kind == Kind::DuplicateKey || error.kind == Kind::Constraint || error.kind == Kind::Truncation ||
           error.kind == Kind::Arithmetic || std::ranges::count(numbers, error.number);
}

int severityOf(const SqlError& error) {
    return error.kind == Kind::DuplicateKey ? 14
           : error.kind == Kind::Deadlock   ? 13
           : error.kind == Kind::Syntax     ? 15
                                            : 16;
}

template <class Node>
concept IsModule = std::same_as<Node, ast::CreateView> || std::same_as<Node, ast::CreateProcedure> ||
                   std::same_as<Node, ast::CreateFunction> || std::same_as<Node, ast::CreateTrigger>;

} // namespace

Interpreter::Interpreter(const Address& address) { connect(address); }

Interpreter::~Interpreter() {
    if (!hasTemporaryTables || !server->isOpen())
        return;
    try {
        if (server->inTransaction())
            server->rollBack();
        objects->change([this] {
            for (const StoredObject& table : objects->temporaryTables(false))
                dropObject(*objects, table);
        });
    } catch (const Error&) {
        // The next connection that makes a temporary table sweeps them up.
    }
}

void Interpreter::connect(const Address& address) {
    auto opened = std::make_unique<Link>(address);
    opened->aheadRan = [this](qint64 tag, const Rows& rows) { heldWriteRan(tag, rows); };
    heldIdentities.clear();
    auto known = std::make_unique<Catalog>(*opened, address.database);
    if (objects)
        known->observer = objects->observer;
    objects = std::move(known);
    objects->forgotten = [this](const QString& key) { catalogueForgot(key); };
    server = std::move(opened);
    server->script("LISTEN rows");
    forgetRowChanges();
    location = address;
    hasTemporaryTables = false;
    if (timeoutSeconds != 0)
        setCommandTimeout(timeoutSeconds);
}

void Interpreter::setCommandTimeout(int seconds) {
    server->configure("statement_timeout", QString::number(seconds) + 's');
    timeoutSeconds = seconds;
}

std::optional<CatalogEntryPtr> Interpreter::knownObjectNamed(const QString& name, ObjectType type) {
    const auto parsed = parseObjectName(name);
    if (!parsed)
        return nullptr;
    objects->followAnnouncements(false);
    const CatalogEntryPtr entry = objects->known(objects->keyOf(*parsed));
    if (!entry)
        return std::nullopt;
    return entry->object && entry->object->type == type ? entry : nullptr;
}

CatalogEntryPtr Interpreter::objectNamed(const QString& name, ObjectType type) {
    const auto parsed = parseObjectName(name);
    if (!parsed)
        return nullptr;
    objects->followAnnouncements(true);
    CatalogEntryPtr entry;
    try {
        entry = objects->find(objects->keyOf(*parsed));
    } catch (const Link::FailedBefore& failure) {
        // Reading the catalogue heard of a write that went at once, and failed; the reading did not run.
        settleFailureBefore(failure.error);
        throw;
    }
    return entry->object && entry->object->type == type ? entry : nullptr;
}

void Interpreter::run(Outcome& produced, const QString& text, const Values& parameters, const RelationPtr& rows) {
    Frame batch{.program = programs.programOf(text)};
    if (std::ssize(parameters) < batch.program->valueCount)
        throw numberedError(8178, QString("The statement expects %1 parameter values, but %2 were supplied.")
                                      .arg(batch.program->valueCount)
                                      .arg(parameters.size()));
    batch.parameters.reserve(parameters.size());
    for (const Value& value : parameters)
        batch.parameters.push_back(Datum::of(value));
    if (rows)
        batch.relations.insert("@ROWS", rows);

    outcome = &produced;
    deadline = timeoutSeconds > 0 ? QDeadlineTimer(timeoutSeconds * 1000LL) : QDeadlineTimer(QDeadlineTimer::Forever);
    firstError.reset();
    const Options optionsBefore = options;
    std::optional<SessionState> before;
    if (server->holdsTagged())
        before = sessionState();
    try {
        // Reading the news of the catalogue is an exchange, which takes along what waits to go first.
        objects->followAnnouncements(true);
        followRowAnnouncements(false);
        requireFunctions(*batch.program);
        runFrame(batch);
    } catch (const Failure&) {
        // It is `firstError`, or came after it.
    } catch (const Link::FailedBefore& failure) {
        options = optionsBefore;
        produced = Outcome();
        if (failure.tag < 0)
            failBefore(failure.error);
        // It runs again once the write's sender has heard of it, as if it had not begun.
        if (before)
            restore(*before);
        // A held write's sender hears of its failure, and this batch did not run.
        settleFailureBefore(failure.error);
        throw;
    }
    if (firstError)
        throw *firstError;
}

bool Interpreter::holdWrite(const QString& text, const Values& parameters, const RelationPtr& rows, qint64 tag) {
    holdingAs = tag;
    held = false;
    const auto stopHolding = qScopeGuard([this] { holdingAs.reset(); });
    Outcome ignored;
    run(ignored, text, parameters, rows);
    return held;
}

void Interpreter::sendHeldAlone() {
    try {
        server->sendAheadAlone();
    } catch (const Link::FailedBefore& failure) {
        settleFailureBefore(failure.error);
        throw;
    }
}

bool Interpreter::canFollowHeldWrites(const QString& text) {
    programs.programOf(text);
    return true;
}

Interpreter::SessionState Interpreter::sessionState() const {
    return {.transaction = transaction,
            .transactionsBegun = transactionsBegun,
            .globalCursors = copyOf(globalCursors),
            .rowCount = rowCount,
            .lastError = lastError,
            .fetchStatus = fetchStatus,
            .cursorRows = cursorRows,
            .lastIdentity = lastIdentity,
            .scopeIdentity = scopeIdentity};
}

void Interpreter::restore(const SessionState& state) {
    transaction = state.transaction;
    transactionsBegun = state.transactionsBegun;
    globalCursors = copyOf(state.globalCursors);
    rowCount = state.rowCount;
    lastError = state.lastError;
    fetchStatus = state.fetchStatus;
    cursorRows = state.cursorRows;
    lastIdentity = state.lastIdentity;
    scopeIdentity = state.scopeIdentity;
}

void Interpreter::sendHeldBeforeReading(QStringView folded) const {
    static constexpr QStringView set[] = {u"@@IDENTITY", u"SCOPE_IDENTITY", u"@@ROWCOUNT", u"ROWCOUNT_BIG", u"@@ERROR"};
    if (server->holdsTagged() && std::ranges::count(set, folded))
        server->sendAheadAlone();
}

void Interpreter::runFrame(Frame& called, const ast::Statements* body) {
    const QScopedValueRollback inside(frame, &called);
    const Program& program = *called.program;
    if (body)
        forEachStatement(*body, [this](const ast::Statement& statement) {
            if (const auto* declaration = statement.as<ast::Declare>())
                for (const ast::VariableDefinition& definition : declaration->variables)
                    declare({definition.name, definition.type, bool(definition.table), statement.position});
        });
    else
        std::ranges::for_each(program.variables, [this](const DeclaredVariable& variable) { declare(variable); });
    // Nor does a batch run when it names a variable that it does not declare.
    if (!body)
        for (const ast::NameInUse& used : program.undeclaredVariables)
            if (!called.variables.contains(foldName(used.name)))
                failAt(used.position, mistake::undeclaredVariable,
                       "Must declare the scalar variable \"" + used.name + "\".");

    const Flow ending = body ? runAll(*body) : program.isLong() ? runLong() : runAll(program.batch.statements);
    if (ending == Flow::Break || ending == Flow::Continue)
        throw numberedError(135, "Cannot use BREAK or CONTINUE outside the scope of a WHILE statement.");
    if (ending == Flow::Goto)
        throw numberedError(133, "A GOTO statement references the label '" + wantedLabel +
                                     "', which is not declared in its block or around it.");
}

/// A batch is compiled before any of it runs, so that a function that neither T-SQL nor the catalogue knows stops
/// all of it.
void Interpreter::requireFunctions(const Program& program) {
    for (const ast::NameInUse& call : program.unknownCalls) {
        const QString key = objects->keyOf({.name = call.name});
        const CatalogEntryPtr entry = key.isEmpty() ? nullptr : objects->find(key);
        using enum ObjectType;
        if (!entry || !entry->object ||
            !std::ranges::count(std::array{ScalarFunction, InlineFunction, TableFunction}, entry->object->type))
            failAt(call.position, mistake::unknownFunction,
                   QString("'%1' is not a recognized built-in function name.").arg(call.name));
    }
}

/// A variable belongs to the whole batch, even if its DECLARE is skipped or repeated.
void Interpreter::declare(const DeclaredVariable& variable) {
    if (frame->variables.contains(foldName(variable.name)))
        failAt(variable.position, 134, "The variable name '" + variable.name + "' has already been declared.");
    if (!variable.isTable)
        frame->variables.insert(foldName(variable.name), {variable.type});
}

Interpreter::Flow Interpreter::runAll(const ast::Statements& statements) {
    for (auto next = statements.begin(); next != statements.end(); ++next) {
        const Flow result = step(**next);
        if (result == Flow::Next)
            continue;
        if (result != Flow::Goto)
            return result;
        next = std::ranges::find_if(statements, [this](const ast::StatementPtr& statement) {
            const auto* label = statement->as<ast::Label>();
            return label && foldName(label->name) == foldName(wantedLabel);
        });
        if (next == statements.end())
            return result;
    }
    return Flow::Next;
}

/// Reads each statement of a long batch again as it comes to run, and lets go of its tree and plans once it ran.
Interpreter::Flow Interpreter::runLong() {
    Program& program = *frame->program;
    for (size_t next = 0; next < program.starts.size(); ++next) {
        const Flow result = step(*program.statement(next));
        frame->statement = nullptr;
        program.plans.clear();
        if (result == Flow::Next)
            continue;
        const auto label = program.labels.constFind(foldName(wantedLabel));
        if (result != Flow::Goto || label == program.labels.cend())
            return result;
        next = *label;
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::step(const ast::Statement& statement) {
    frame->statement = &statement;
    // A statement such as USE connects anew: what is set back is the link of now.
    const bool survivedBefore = server->failureSurvived;
    server->failureSurvived = survivedBefore || goesOnAfterFailureOf(statement);
    const auto setBack = qScopeGuard([&] { server->failureSurvived = survivedBefore; });
    const auto dispatch = [&]<class Node>(const Node& node) {
        if constexpr (requires { this->flow(node); }) {
            return flow(node);
        } else {
            int rows = 0;
            if constexpr (IsModule<Node>) {
                const bool isAlone = frame->program->batch.statements.size() == 1 && frame->procedure.isEmpty() &&
                                     frame->program->batch.statements.front().get() == &statement;
                const QString& text = frame->program->text;
                const QString source = isAlone ? text : text.mid(statement.position.offset, statement.length);
                changeSchema([&] { defineModule(*objects, statement, source); });
            } else if constexpr (requires { rows = this->perform(node); }) {
                rows = perform(node);
            } else if constexpr (requires { this->perform(node); }) {
                perform(node);
            } else {
                if constexpr (std::same_as<Node, ast::Truncate>)
                    wroteRows(objects->keyOf(node.table));
                changeSchema([&] { applyDefinition(*objects, node); });
            }
            rowCount = rows;
            lastError = 0;
            return Flow::Next;
        }
    };
    try {
        return std::visit(dispatch, statement.node);
    } catch (const SqlError& error) {
        frame->statement = &statement;
        reportStatementError(error);
        return Flow::Next;
    }
}

/// Whether the batch goes on after the statement fails, or a CATCH hears of it; otherwise its failure ends the batch
/// and goes to whoever ran the batch, as the last statement of a batch that no procedure called.
bool Interpreter::goesOnAfterFailureOf(const ast::Statement& statement) const {
    const Program& program = *frame->program;
    return tryDepth > 0 || frame->caller || program.isLong() || program.batch.statements.empty() ||
           program.batch.statements.back().get() != &statement;
}

/// What a lock that was asked for in a batch of its own would have done on failing, before this batch began.
void Interpreter::failBefore(const ServerError& error) {
    settleFailureBefore(error);
    throw SqlError(error);
}

void Interpreter::settleFailureBefore(const ServerError& error) {
    if (error.endsTransaction && transactionCount() > 0)
        rollBack();
    if (!server->inTransaction())
        objects->rolledBack();
    lastError = error.number;
    rowCount = 0;
    if (options.abortOnError && transactionCount() > 0)
        rollBack();
}

void Interpreter::reportStatementError(const SqlError& error) {
    const auto* refusal = dynamic_cast<const ServerError*>(&error);
    if (refusal && refusal->endsTransaction && transactionCount() > 0)
        rollBack();
    if (!server->inTransaction())
        objects->rolledBack();
    report({.error = error, .severity = severityOf(error)}, false, !endsOnlyItsStatement(error));
}

/// Throws the failure when it goes to a CATCH or ends the batch. RAISERROR's own message ignores XACT_ABORT.
void Interpreter::report(Failure failure, bool isOwnMessage, bool endsBatch) {
    failure.line = frame->statement->position.line;
    failure.procedure = frame->procedure;
    lastError = failure.error.number;
    rowCount = 0;

    // A value that does not convert ends the batch, and with it the transaction, whatever XACT_ABORT says.
    const bool abortsTransaction =
        !isOwnMessage && transactionCount() > 0 && (options.abortOnError || failure.error.kind == Kind::Conversion);
    const bool isFatal = failure.error.kind == Kind::ConnectionLost || failure.error.number == -2;
    if (tryDepth > 0 && !isFatal) {
        if (abortsTransaction)
            doom(numberedError(3930, "The current transaction cannot be committed: " + failure.error.message()));
        throw failure;
    }
    if (!firstError || isFatal)
        firstError = failure.error;
    if (abortsTransaction)
        rollBack();
    if (endsBatch || (options.abortOnError && !isOwnMessage))
        throw failure;
}

void Interpreter::checkDeadline() const {
    if (deadline.hasExpired())
        throw numberedError(-2, "Query timeout expired.");
}

Interpreter::Flow Interpreter::flow(const ast::Block& block) { return runAll(block.body); }

Interpreter::Flow Interpreter::flow(const ast::If& branch) {
    const ast::StatementPtr& chosen = isTrue(branch.condition) ? branch.then : branch.otherwise;
    return chosen ? step(*chosen) : Flow::Next;
}

Interpreter::Flow Interpreter::flow(const ast::While& loop) {
    while (isTrue(loop.condition)) {
        checkDeadline();
        const Flow result = step(*loop.body);
        if (result == Flow::Break)
            break;
        if (result == Flow::Return || result == Flow::Goto)
            return result;
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::flow(const ast::Return& exit) {
    if (exit.value)
        frame->returnValue = integerOf(exit.value);
    return Flow::Return;
}

Interpreter::Flow Interpreter::flow(const ast::Goto& jump) {
    checkDeadline();
    wantedLabel = jump.label;
    return Flow::Goto;
}

Interpreter::Flow Interpreter::flow(const ast::TryCatch& attempt) {
    try {
        const QScopedValueRollback inside(tryDepth, tryDepth + 1);
        return runAll(attempt.body);
    } catch (const Failure& failure) {
        if (failure.error.kind == Kind::ConnectionLost || failure.error.number == -2)
            throw;
        const QScopedValueRollback handling(caught, std::optional(failure));
        return runAll(attempt.handler);
    }
}

Interpreter::Flow Interpreter::flow(const ast::RaiseError& error) {
    const int severity = integerOf(error.severity), state = integerOf(error.state);
    const QString text = query([&] {
                             return planFor(&error, [&](Environment& environment) {
                                 return CompiledStatement{"SELECT " + raisedMessage(error, environment)};
                             });
                         }).second.text(0);
    if (severity <= highestInformationSeverity) {
        outcome->messages << text;
        rowCount = 0;
        lastError = error.setsError ? userError : 0;
    } else {
        report({.error = {Kind::Raised, userError, text}, .severity = severity, .state = state}, true, false);
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::flow(const ast::Throw& error) {
    if (error.number)
        report(
            {.error = {Kind::Raised, integerOf(error.number), textOf(error.message)}, .state = integerOf(error.state)},
            false, true);
    else if (caught)
        report(*caught, false, true);
    throw numberedError(10704, "To rethrow an error, a THROW statement must be used inside a CATCH block.");
}

Interpreter::Flow Interpreter::flow(const ast::Declare& declaration) {
    for (const ast::VariableDefinition& definition : declaration.variables) {
        if (definition.value) {
            rowCount = perform(ast::SetVariable{definition.name, definition.value});
        } else if (definition.table && !frame->relations.contains(foldName(definition.name))) {
            CatalogEnvironment environment(*objects);
            const TableVariable table("level " + QString::number(frame->depth), definition, environment);
            server->write("SELECT " + table.resetCall().toUtf8());
            frame->relations.insert(foldName(definition.name), table.relation);
            frame->tableVariables.push_back(table);
        }
    }
    return Flow::Next;
}

int Interpreter::perform(const ast::SetVariable& assignment) {
    // One cursor variable set to another names the same cursor.
    if (const ast::Expr& value = *assignment.value; !frame->variables.contains(foldName(assignment.variable)) &&
                                                    value.kind == ast::ExprKind::Variable && findCursor(value.text)) {
        perform(ast::SetCursor{assignment.variable, value.text});
        return 1;
    }
    Datum value = evaluate(assignment.value, variable(assignment.variable).type);
    variable(assignment.variable) = std::move(value);
    return 1;
}

void Interpreter::perform(const ast::Print& print) { outcome->messages << textOf(print.value); }

void Interpreter::perform(const ast::WaitFor& wait) {
    server->read("SELECT pg_sleep_for($1::time::interval)",
                 {evaluate(wait.delay, Type::fractional(TypeKind::Time)).text()});
}

} // namespace kavrel::sql
