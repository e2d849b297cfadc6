#include "core/data/held_writes.h"

#include "core/data/transactions.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

[[noreturn]] void dooming(const sql::SqlError& error) {
    db().doomTransaction(error.message());
    throw error;
}

} // namespace

void writeWithNextStatement(const QString& text, const Values& parameters) {
    if (!InTransaction())
        return void(db().run(text, parameters));
    db().writeAtOnce({.text = text, .parameters = parameters, .failed = dooming});
}

void insertWithNextStatement(const QString& table, const QStringList& columns, std::vector<Values> rows) {
    if (!InTransaction())
        return db().insertRows(table, columns, rows);
    db().writeAtOnce({.table = table, .columns = columns, .rows = std::move(rows), .failed = dooming});
}

} // namespace kavrel
