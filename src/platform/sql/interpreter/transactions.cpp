#include "platform/sql/interpreter/interpreter.h"

#include "platform/sql/server/server_error.h"

namespace kavrel::sql {

void Interpreter::perform(const ast::TransactionControl& control) {
    const QString name = control.name.startsWith('@') ? variable(control.name).text() : control.name;
    const bool isToSavepoint = transaction.savepoints.contains(name) && !name.isEmpty();
    switch (control.action) {
    case ast::TransactionControl::Action::Begin:
        return begin(name);
    case ast::TransactionControl::Action::Commit:
        if (insertExecTransactions && transactionCount() <= *insertExecTransactions)
            throw numberedError(
                3916,
                "Cannot use the COMMIT statement within an INSERT-EXEC statement unless BEGIN TRANSACTION is used first.");
        return commit(control.delayedDurability ? Durability::Delayed : Durability::Immediate);
    case ast::TransactionControl::Action::Rollback:
        if (insertExecTransactions && !isToSavepoint)
            throw numberedError(3915, "Cannot use the ROLLBACK statement within an INSERT-EXEC statement.");
        return rollBack(name);
    case ast::TransactionControl::Action::Save:
        if (transactionCount() == 0)
            throw numberedError(628, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
        server->save("user " + name);
        transaction.savepoints << name;
    }
}

void Interpreter::begin(const QString& name) {
    if (transactionCount() == 0) {
        server->begin();
        transaction = {.name = name};
        ++transactionsBegun;
    }
    ++transaction.count;
}

void Interpreter::commit(Durability durability) {
    if (transactionCount() == 0)
        throw server->isOpen()
            ? numberedError(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")
            : connectionLostError("the transaction was not committed.");
    if (transaction.count > 1) {
        --transaction.count;
        return;
    }
    if (const auto reason = transaction.doomedBy) {
        rollBack();
        throw *reason;
    }
    std::vector<ReadingSent> readings = std::exchange(behindCommit, {});
    readBehindCommit.clear();
    if (!readings.empty()) {
        objects->followAnnouncements(true);
        followRowAnnouncements(false);
        for (const ReadingSent& each : readings)
            if (objects->observer)
                objects->observer(each.plan->compiled.sql);
    }
    try {
        server->commit(durability);
    } catch (const SqlError&) {
        objects->rolledBack();
        throw;
    }
    objects->committed();
    if (readings.empty())
        return;
    // The news of another connection's change may arrive together with the rows, as with `readTogether`.
    catalogueChangedBehind = objects->followAnnouncements(false);
    readBehindCommit.resize(batchesBehindCommit);
    for (const ReadingSent& each : readings)
        readBehindCommit[each.batch] = ReadAhead{.behindCommit = each.batch};
    sentBehindCommit = std::move(readings);
    sentBehindCommitIn = server->commitsWithReadings();
}

void Interpreter::rollBack(const QString& name) {
    if (transactionCount() == 0)
        throw numberedError(3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    if (const qsizetype savepoint = transaction.savepoints.lastIndexOf(name); savepoint >= 0) {
        undo([&] { server->rollBackTo("user " + name); });
        transaction.savepoints.resize(savepoint + 1);
    } else if (name.isEmpty() || name == transaction.name) {
        // Held writes would be dropped unheard of; their senders hear of a failure as they did before the batch.
        if (frame && server->holdsTagged() && !server->failedUnguarded())
            server->sendAheadAlone();
        behindCommit.clear();
        undo([&] { server->rollBack(); });
    } else {
        throw numberedError(6401, "Cannot roll back " + name + ". No transaction or savepoint of that name was found.");
    }
}

/// Table variables keep their rows through a rollback.
void Interpreter::undo(const std::function<void()>& rollback) {
    std::vector<std::pair<const TableVariable*, Cell>> kept;
    // A failed transaction reads nothing more: its table variables go back with it.
    for (const Frame* owner = server->failedUnguarded() ? nullptr : frame; owner; owner = owner->caller)
        for (const TableVariable& table : owner->tableVariables)
            kept.emplace_back(&table, server->read("SELECT " + table.rowsCall().toUtf8()).cell(0, 0));
    rollback();
    objects->rolledBack();
    for (const QString& table : std::as_const(rowsWritten))
        rowsChanged(table);
    for (const auto& [table, rows] : kept)
        server->write("SELECT " + table->resetCall("$1").toUtf8(), {{rows, 0}});
}

void Interpreter::doom(const SqlError& reason) {
    if (transactionCount() > 0 && !transaction.doomedBy)
        transaction.doomedBy = reason;
}

} // namespace kavrel::sql
