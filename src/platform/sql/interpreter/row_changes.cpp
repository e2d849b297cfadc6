#include "platform/sql/interpreter/interpreter.h"

#include <atomic>

// What a program keeps of the rows of a table stays right as long as the table's mark is the same. A mark changes
// - when the server announces on the channel `rows` that a transaction has committed a change of the table's rows
//   (a trigger of the table does that with EXEC sp_announce_change), this connection's own included;
// - when this connection writes to the table, at once, in a transaction or not; again when that transaction ends,
//   so that what was read after the write and then rolled back is not kept, and after a rollback to a savepoint;
// - when the catalogue hears of a change of the table itself; INFORMATION_SCHEMA.TABLES and .COLUMNS, when it hears
//   of a change of any table, view or routine, one made or dropped as well;
// - for every table, when the connection is made again, because announcements are lost while it is away.
// The server delivers announcements only between this connection's transactions, so inside one a mark stands for
// the rows as of its start, but for the connection's own writes. TRUNCATE TABLE fires no trigger: another
// connection's is not announced.

namespace kavrel::sql {
namespace {

std::function<WriteCheck()>& currentWriteCheck() {
    static std::function<WriteCheck()> current;
    return current;
}

/// One for all connections, so that no two of them, nor two runs of one, hand out the same mark.
quint64 nextMark() {
    static std::atomic<quint64> last = 0;
    return ++last;
}

} // namespace

void checkWritesWith(std::function<WriteCheck()> current) { currentWriteCheck() = std::move(current); }

WriteCheck writeCheckOfNow() { return currentWriteCheck() ? currentWriteCheck()() : nullptr; }

void Interpreter::checkWrite(const Plan& plan) const {
    const RelationPtr& target = plan.compiled.target;
    if (!target || target->name.startsWith('#') || target->name.startsWith('@'))
        return;
    if (const WriteCheck check = heldWriteCheck ? *heldWriteCheck : writeCheckOfNow())
        check(target->name);
}

quint64 Interpreter::rowsChangeMark(const QStringList& tables) {
    objects->followAnnouncements(true);
    followRowAnnouncements(false);
    settleWrittenRows();
    quint64 mark = allRowsChanged;
    for (const QString& table : tables)
        mark = std::max(mark, rowChanges.value(foldName(table)));
    return mark;
}

void Interpreter::catalogueForgot(const QString& key) {
    rowsChanged(key);
    // A temporary table is the session's own, and no part of what the views list.
    if (key.startsWith(u"tempdb."))
        return;
    for (const char* view : {"INFORMATION_SCHEMA.TABLES", "INFORMATION_SCHEMA.COLUMNS"})
        rowsChanged(view);
}

void Interpreter::followRowAnnouncements(bool poll) {
    if (!server->isOpen())
        return;
    for (const QString& table : server->takeNotifications("rows", poll, true))
        rowsChanged(table);
}

void Interpreter::rowsChanged(const QString& table) { rowChanges.insert(foldName(table), nextMark()); }

void Interpreter::wroteRows(const QString& table) {
    if (table.isEmpty() || table.startsWith('#') || table.startsWith('@'))
        return;
    rowsChanged(table);
    if (transactionCount() == 0)
        return;
    settleWrittenRows();
    rowsWritten << foldName(table);
    rowsWrittenIn = transactionSerial();
}

void Interpreter::forgetRowChanges() {
    rowChanges.clear();
    rowsWritten.clear();
    allRowsChanged = nextMark();
}

/// Once the transaction that wrote has ended, however it ended.
void Interpreter::settleWrittenRows() {
    if (rowsWritten.isEmpty() || (transactionCount() > 0 && transactionSerial() == rowsWrittenIn))
        return;
    for (const QString& table : std::exchange(rowsWritten, {}))
        rowsChanged(table);
}

} // namespace kavrel::sql
