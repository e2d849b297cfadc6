#include "core/data/held_writes.h"

#include "core/data/transactions.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

thread_local std::function<void(const sql::SqlError&)> refusalRaiser;

/// What a write handed over now does with its refusal: the transaction can no longer commit, and the refusal is
/// raised as the scope of `HeldWriteRefusals` that was open then raises it, else as the server's error.
std::function<void(const sql::SqlError&)> dooming() {
    return [raise = refusalRaiser](const sql::SqlError& error) {
        db().doomTransaction(error.message());
        if (raise)
            raise(error);
        throw error;
    };
}

} // namespace

HeldWriteRefusals::HeldWriteRefusals(std::function<void(const sql::SqlError&)> raise)
    : before(std::exchange(refusalRaiser, std::move(raise))) {}

HeldWriteRefusals::~HeldWriteRefusals() { refusalRaiser = std::move(before); }

bool HeldWriteRefusals::open() { return bool(refusalRaiser); }

void writeWithNextStatement(const QString& text, const Values& parameters) {
    if (!InTransaction())
        return void(db().run(text, parameters));
    db().writeAtOnce({.text = text, .parameters = parameters, .failed = dooming()});
}

void insertWithNextStatement(const QString& table, const QStringList& columns, std::vector<Values> rows) {
    if (!InTransaction())
        return db().insertRows(table, columns, rows);
    db().writeAtOnce({.table = table, .columns = columns, .rows = std::move(rows), .failed = dooming()});
}

} // namespace kavrel
