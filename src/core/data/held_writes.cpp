#include "core/data/held_writes.h"

#include "core/data/transactions.h"
#include "platform/data/database.h"

namespace kavrel {

void writeWithNextStatement(const QString& text, const Values& parameters) {
    if (!InTransaction())
        return void(db().run(text, parameters));
    db().writeBeforeNextStatement([text, parameters] {
        return sql::HeldWrite{.text = text, .parameters = parameters, .failed = [](const sql::SqlError& error) {
                                  db().doomTransaction(error.message());
                                  throw error;
                              }};
    });
}

} // namespace kavrel
