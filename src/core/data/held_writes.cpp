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
    db().writeBeforeNextStatement(
        [text, parameters] { return sql::HeldWrite{.text = text, .parameters = parameters, .failed = dooming}; });
}

void insertWithNextStatement(const QString& table, const QStringList& columns, std::vector<Values> rows) {
    if (!InTransaction())
        return db().insertRows(table, columns, rows);
    db().writeBeforeNextStatement([table, columns, rows = std::move(rows)] {
        return sql::HeldWrite{.table = table, .columns = columns, .rows = rows, .failed = dooming};
    });
}

} // namespace kavrel
