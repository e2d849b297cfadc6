#include "platform/sql/interpreter/interpreter.h"

#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

/// SET ROWCOUNT, as the TOP of a statement that has none.
ast::Statement limitedTo(ast::Statement statement, int rows) {
    const ast::ExprPtr count = parseExpression(QString::number(rows));
    std::visit(
        [&]<class Node>(Node& node) {
            if constexpr (std::derived_from<Node, ast::Modification>) {
                if (!node.top.count)
                    node.top.count = count;
            } else if constexpr (std::same_as<Node, ast::SelectStatement>) {
                auto query = std::make_shared<ast::Query>(*node.query);
                if (auto* select = std::get_if<ast::Select>(&query->body);
                    select && !select->top.count && !query->offset)
                    select->top.count = count;
                node.query = query;
            }
        },
        statement.node);
    return statement;
}

ast::TableDefinition definitionOf(const std::vector<RelationColumn>& columns, const ast::Position& position) {
    ast::TableDefinition definition;
    for (const RelationColumn& column : columns) {
        if (column.name.isEmpty())
            failAt(position, 1038,
                   "An object or column name is missing or empty. Each column of SELECT INTO needs one.");
        ast::ColumnDefinition& made = definition.columns.emplace_back(
            ast::ColumnDefinition{.name = column.name,
                                  .type = column.type.isNull() ? Type{TypeKind::Int} : column.type,
                                  .nullable = column.nullable,
                                  .position = position});
        if (column.identity && !column.nullable && std::ranges::count(columns, true, &RelationColumn::identity) == 1)
            made.identity = ast::Identity();
    }
    return definition;
}

/// The server gathers no statistics on a temporary table by itself, and would join a large one as if it were tiny.
void analyseWhenTemporary(Link& link, const Relation& table, int insertedRows) {
    constexpr int manyRows = 1000;
    if (insertedRows >= manyRows && !table.sql.startsWith("dbo."))
        link.script("ANALYZE (SKIP_LOCKED) " + table.sql);
}

/// The statement of a batch of one INSERT of rows, UPDATE or DELETE, once its frame has taken the parameters; null
/// for any other batch.
const ast::Statement* singleWriteOf(Frame& batch, const Values& parameters) {
    const Program& program = *batch.program;
    if (program.isLong() || program.statementCount() != 1 || !program.variables.empty() ||
        std::ssize(parameters) < program.valueCount)
        return nullptr;
    const ast::Statement& statement = *program.batch.statements.front();
    const auto* insert = statement.as<ast::Insert>();
    if (!(insert && !insert->execute) && !statement.as<ast::Update>() && !statement.as<ast::Delete>())
        return nullptr;
    for (const Value& value : parameters)
        batch.parameters.push_back(Datum::of(value));
    return &statement;
}

} // namespace

int Interpreter::perform(const ast::SelectStatement& select) {
    return select.into ? selectInto(*select.into) : runData(*frame->statement);
}

int Interpreter::perform(const ast::Insert& insert) {
    return insert.execute ? insertResults(insert) : runData(*frame->statement);
}

/// A statement that is not `isRepeatable` is not part of the program, which therefore cannot keep its plan.
int Interpreter::runData(const ast::Statement& statement, bool isRepeatable) {
    if (options.rowLimit > 0 && isRepeatable)
        return runData(limitedTo(statement, options.rowLimit), false);

    const Compilation compile = [&statement](Environment& environment) {
        return compileStatement(statement, environment, {.returnIdentity = true});
    };
    const auto [plan, rows] =
        query([&]() -> PlanPtr { return isRepeatable ? planFor(&statement, compile) : makePlan(compile); });
    const CompiledStatement& compiled = plan->compiled;
    if (compiled.target)
        wroteRows(compiled.target->name);

    if (!compiled.assignedVariables.isEmpty())
        assignRows(compiled, rows);
    else if (!compiled.columns.empty())
        outcome->results.push_back(readResult(rows, plan->layout));
    if (!compiled.target)
        return rows.count();
    if (statement.as<ast::Insert>() && rows.affected() > 0)
        afterInsert(compiled, rows);
    return outcome->rowsAffected = rows.affected();
}

/// The plan of a statement that `readTogether` can send with others: one that runs as it is compiled, reads and
/// returns rows, and sets nothing here but the count.
PlanPtr Interpreter::readablePlan(const ast::Statement& statement) {
    const auto* select = statement.as<ast::SelectStatement>();
    if (!select || select->into || options.rowLimit > 0)
        return nullptr;
    const Compilation compile = [&statement](Environment& environment) {
        return compileStatement(statement, environment, {.returnIdentity = true});
    };
    PlanPtr plan = planFor(&statement, compile);
    const CompiledStatement& compiled = plan->compiled;
    const bool readsOnly = plan->isReadOnly && !compiled.target && compiled.assignedVariables.isEmpty() &&
                           compiled.rowSteps.empty() && compiled.tableLocks.isEmpty() && !compiled.writesIdentity &&
                           !compiled.joinsByHashing;
    if (!readsOnly || compiled.columns.empty() || !plan->shownBindings.empty() || answersNothing(*plan) ||
        readsWhatWritesSet(*plan))
        return nullptr;
    return plan;
}

std::optional<std::vector<Column>> Interpreter::columnsOfNothing(const QString& text, const Values& parameters) {
    if (frame)
        return std::nullopt;
    try {
        Frame batch{.program = programs.programOf(text)};
        const Program& program = *batch.program;
        if (program.isLong() || program.statementCount() != 1 || !program.variables.empty() ||
            std::ssize(parameters) < program.valueCount)
            return std::nullopt;
        const ast::Statement& statement = *program.batch.statements.front();
        if (!statement.as<ast::SelectStatement>())
            return std::nullopt;
        for (const Value& value : parameters)
            batch.parameters.push_back(Datum::of(value));
        objects->followAnnouncements(true);
        followRowAnnouncements(false);
        const QScopedValueRollback inside(frame, &batch);
        frame->statement = &statement;
        const Compilation compile = [&statement](Environment& environment) {
            return compileStatement(statement, environment, {.returnIdentity = true});
        };
        const PlanPtr plan = planFor(&statement, compile);
        if (!answersNothing(*plan))
            return std::nullopt;
        return readResult({}, plan->layout).columns;
    } catch (const SqlError&) {
        return std::nullopt; // running it reports the fault
    } catch (const Link::FailedBefore& failure) {
        // Looking the statement up in the catalogue heard of a write that went at once before it.
        settleFailureBefore(failure.error);
        throw;
    }
}

bool Interpreter::sendWriteAtOnce(const QString& text, const Values& parameters, const RelationPtr& rows, qint64 tag) {
    if (frame || options.rowLimit > 0 || server->isAtomic() || !server->isOpen() || transactionCount() == 0)
        return false;
    try {
        Frame batch{.program = programs.programOf(text)};
        const ast::Statement* const write = singleWriteOf(batch, parameters);
        if (!write)
            return false;
        const ast::Statement& statement = *write;
        if (rows)
            batch.relations.insert("@ROWS", rows);
        objects->followAnnouncements(true);
        followRowAnnouncements(false);
        const QScopedValueRollback inside(frame, &batch);
        frame->statement = &statement;
        const Compilation compile = [&statement](Environment& environment) {
            return compileStatement(statement, environment, {.returnIdentity = true});
        };
        const PlanPtr plan = planFor(&statement, compile);
        if (!plan->shownBindings.empty() || plan->answersNothing || !isHoldable(*plan))
            return false;
        checkWrite(*plan);
        if (objects->observer)
            objects->observer(plan->compiled.sql);
        if (!server->sendAtOnce(plan->sql, argumentsOf(*plan), tag))
            return false;
        if (plan->compiled.returnsIdentity)
            heldIdentities.insert(tag);
        wroteRows(plan->compiled.target->name);
        return true;
    } catch (const SqlError&) {
        return false; // running it reports the fault
    } catch (const Link::FailedBefore& failure) {
        // Looking the statement up in the catalogue heard of a write that went at once before it.
        settleFailureBefore(failure.error);
        throw;
    }
}

bool Interpreter::commitAhead(const QString& text, const Values& parameters) {
    aheadOfBegin.reset();
    server->takeCommittedAhead();
    if (frame || options.rowLimit > 0 || server->isAtomic() || !server->isOpen() || transactionCount() > 0)
        return false;
    try {
        auto batch = std::make_unique<Frame>(Frame{.program = programs.programOf(text)});
        const ast::Statement* const write = singleWriteOf(*batch, parameters);
        if (!write)
            return false;
        const ast::Statement& statement = *write;
        objects->followAnnouncements(true);
        followRowAnnouncements(false);
        const QScopedValueRollback inside(frame, batch.get());
        frame->statement = &statement;
        const Compilation compile = [&statement](Environment& environment) {
            return compileStatement(statement, environment, {.returnIdentity = true});
        };
        PlanPtr plan = planFor(&statement, compile);
        const CompiledStatement& compiled = plan->compiled;
        if (!plan->shownBindings.empty() || plan->answersNothing || !compiled.target || compiled.columns.empty() ||
            !compiled.assignedVariables.isEmpty() || !compiled.rowSteps.empty() || !compiled.tableLocks.isEmpty() ||
            compiled.writesIdentity || compiled.joinsByHashing || readsWhatWritesSet(*plan))
            return false;
        checkWrite(*plan);
        if (objects->observer)
            objects->observer(compiled.sql);
        server->commitAhead(plan->sql, argumentsOf(*plan));
        aheadOfBegin = ReadingSent{.frame = std::move(batch), .plan = std::move(plan)};
        return true;
    } catch (const SqlError&) {
        return false; // running it reports the fault
    }
}

std::optional<Interpreter::ReadAhead> Interpreter::takeCommittedAhead() {
    std::optional<ReadingSent> sent = std::exchange(aheadOfBegin, std::nullopt);
    std::optional<Rows> rows = server->takeCommittedAhead();
    if (!sent || !rows)
        return std::nullopt;
    rowsChanged(sent->plan->compiled.target->name);
    return readingRead(*sent, *rows, false);
}

/// Those of the batches that can go with others, compiled, with the statements that send them.
std::vector<Interpreter::ReadingSent> Interpreter::readingsToSend(std::span<const std::pair<QString, Values>> batches,
                                                                  std::vector<Link::Statement>& statements) {
    std::vector<ReadingSent> sending;
    for (size_t place = 0; place < batches.size(); ++place) {
        const auto& [text, parameters] = batches[place];
        try {
            auto batch = std::make_unique<Frame>(Frame{.program = programs.programOf(text)});
            const Program& program = *batch->program;
            if (program.isLong() || program.statementCount() != 1 || !program.variables.empty() ||
                std::ssize(parameters) < program.valueCount)
                continue;
            for (const Value& value : parameters)
                batch->parameters.push_back(Datum::of(value));
            const QScopedValueRollback inside(frame, batch.get());
            frame->statement = program.batch.statements.front().get();
            PlanPtr plan = readablePlan(*frame->statement);
            if (!plan)
                continue;
            statements.emplace_back(plan->sql, argumentsOf(*plan));
            sending.push_back({place, std::move(batch), std::move(plan)});
        } catch (const SqlError&) {
            // Running it reports the fault.
        }
    }
    return sending;
}

/// What a reading sent with others read; nothing when the catalogue changed what it was compiled against.
std::optional<Interpreter::ReadAhead> Interpreter::readingRead(const ReadingSent& reading, const Rows& rows,
                                                               bool catalogueChanged) {
    const QScopedValueRollback inside(frame, reading.frame.get());
    frame->statement = reading.frame->program->batch.statements.front().get();
    if (catalogueChanged && !holds(*reading.plan))
        return std::nullopt;
    ReadAhead ahead;
    ahead.outcome.results.push_back(readResult(rows, reading.plan->layout));
    ahead.rows = rows.count();
    return ahead;
}

std::vector<std::optional<Interpreter::ReadAhead>>
Interpreter::readTogether(std::span<const std::pair<QString, Values>> batches) {
    std::vector<std::optional<ReadAhead>> read(batches.size());
    if (server->isAtomic() || !server->isOpen() || frame)
        return read;
    objects->followAnnouncements(true);
    followRowAnnouncements(false);
    std::vector<Link::Statement> statements;
    const std::vector<ReadingSent> sending = readingsToSend(batches, statements);
    if (statements.size() < 2)
        return read;
    for (const ReadingSent& each : sending)
        if (objects->observer)
            objects->observer(each.plan->compiled.sql);
    std::vector<Rows> answers;
    try {
        answers = server->readTogether(statements);
    } catch (const Link::FailedBefore& failure) {
        if (failure.tag < 0)
            failBefore(failure.error); // a lock that the readings waited for
        // A held write that went ahead of them: its sender hears of it, and they did not run.
        settleFailureBefore(failure.error);
        throw;
    }
    // The news of another connection's change may arrive together with the rows, as `query` knows.
    const bool catalogueChanged = objects->followAnnouncements(false);
    for (size_t place = 0; place < answers.size(); ++place)
        read[sending[place].batch] = readingRead(sending[place], answers[place], catalogueChanged);
    return read;
}

void Interpreter::readAfterCommit(std::span<const std::pair<QString, Values>> batches) {
    behindCommit.clear();
    readBehindCommit.clear();
    if (transactionCount() == 0 || server->isAtomic() || !server->isOpen() || frame)
        return;
    std::vector<Link::Statement> statements;
    behindCommit = readingsToSend(batches, statements);
    batchesBehindCommit = batches.size();
    server->readAfterCommit(std::move(statements));
}

std::vector<std::optional<Interpreter::ReadAhead>> Interpreter::takeReadAfterCommit() {
    return std::exchange(readBehindCommit, {});
}

std::optional<Interpreter::ReadAhead> Interpreter::readAfterCommitOf(size_t place) {
    if (sentBehindCommitIn != server->commitsWithReadings())
        return std::nullopt;
    const auto sent = std::ranges::find(sentBehindCommit, place, &ReadingSent::batch);
    if (sent == sentBehindCommit.end() || !sent->frame)
        return std::nullopt;
    std::optional<Rows> rows = server->readAfterCommitOf(static_cast<size_t>(sent - sentBehindCommit.begin()));
    // The news of another connection's change may arrive together with the rows.
    catalogueChangedBehind |= objects->followAnnouncements(false);
    std::optional<ReadAhead> read = rows ? readingRead(*sent, *rows, catalogueChangedBehind) : std::nullopt;
    sent->frame.reset();
    return read;
}

void Interpreter::tookReadAhead(int rows) {
    rowCount = rows;
    lastError = 0;
}

void Interpreter::afterInsert(const CompiledStatement& compiled, const Rows& rows) {
    const Relation& table = *compiled.target;
    if (compiled.returnsIdentity)
        lastIdentity = scopeIdentity = rows.cell(rows.count() - 1, rows.width() - 1);
    else if (!compiled.writesIdentity && std::ranges::any_of(table.columns, &RelationColumn::identity))
        lastIdentity = scopeIdentity =
            server->read("SELECT tsql.own_identity(currval(counter)) FROM kavrel.identity_of($1)", {table.sql})
                .cell(0, 0);
    analyseWhenTemporary(*server, table, rows.affected());
}

void Interpreter::assignRows(const CompiledStatement& compiled, const Rows& rows) {
    const int firstRow = compiled.rowSteps.empty() ? std::max(rows.count() - 1, 0) : 0;
    for (int row = firstRow; row < rows.count(); ++row) {
        for (int column = 0; column < compiled.assignedVariables.size(); ++column) {
            const QString& name = compiled.assignedVariables[column];
            if (compiled.rowSteps.empty())
                variable(name).cell = rows.cell(row, column);
            else
                frame->variables[name] = {compiled.columns[column].type, rows.cell(row, column)};
        }
        for (const ast::SetVariable& rowStep : compiled.rowSteps)
            perform(rowStep);
    }
}

int Interpreter::selectInto(const ast::ObjectName& name) {
    const ast::Statement& statement = *frame->statement;
    changeSchema([&] {
        const auto plan = makePlan([&](Environment& environment) { return compileStatement(statement, environment); });
        const StoredObject table = makeTable({name, definitionOf(plan->compiled.columns, name.position)});
        plan->compiled.sql.prepend("INSERT INTO " + table.sql() + ' ');
        plan->compiled.target = std::make_shared<Relation>(table.relation());
        plan->compiled.writesIdentity = std::ranges::any_of(table.columns, &StoredColumn::identity);
        plan->sql = plan->compiled.sql.toUtf8();
        plan->isReadOnly = false;
        outcome->rowsAffected = send(*plan, argumentsOf(*plan)).affected();
        analyseWhenTemporary(*server, *plan->compiled.target, outcome->rowsAffected);
    });
    return outcome->rowsAffected;
}

/// INSERT ... EXEC
namespace {

constexpr auto insertSavepoint = "insert exec";

} // namespace

int Interpreter::insertResults(const ast::Insert& insert) {
    static const ast::QueryPtr selectRows =
        parseBatch("SELECT * FROM @#rows").statements.front()->as<ast::SelectStatement>()->query;
    ast::Statement insertion = *frame->statement;
    std::get<ast::Insert>(insertion.node).execute = nullptr;
    std::get<ast::Insert>(insertion.node).source = selectRows;

    // The procedure's writes belong to the statement, which a failure undoes whole: outside a transaction it runs
    // in one of its own, which its procedure sees in @@TRANCOUNT, as SQL Server's.
    const bool ownsTransaction = transactionCount() == 0;
    if (ownsTransaction)
        begin();
    else
        server->save(insertSavepoint);
    const qint64 serial = transactionsBegun;
    const int level = transactionCount();
    Outcome produced;
    int inserted = 0;
    try {
        {
            const QScopedValueRollback capturing(outcome, &produced);
            const QScopedValueRollback guarding(insertExecTransactions, std::optional(level));
            step(*insert.execute);
        }
        outcome->messages << produced.messages;
        for (const Result& result : produced.results) {
            frame->relations.insert("@#ROWS",
                                    relationOfValues(result.rows, static_cast<int>(result.columns.size()), true));
            inserted += runData(insertion, false);
        }
    } catch (...) {
        if (transactionCount() > 0 && transactionsBegun == serial) {
            if (ownsTransaction) {
                rollBack();
            } else {
                undo([this] { server->rollBackTo(insertSavepoint); });
                transaction.count = level;
            }
        }
        throw;
    }
    if (ownsTransaction && transactionCount() == level && transactionsBegun == serial)
        commit();
    return outcome->rowsAffected = inserted;
}

} // namespace kavrel::sql
