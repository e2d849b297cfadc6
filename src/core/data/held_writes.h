#pragma once

#include "platform/sql/error.h"
#include "platform/sql/value.h"

#include <QStringList>
#include <functional>

namespace kavrel {

/// Sends a write of one INSERT, UPDATE or DELETE to the server at once, and reads its answer with the next statement
/// of the open transaction, or with its commit, so that it costs no exchange of its own and the server runs it while
/// the program goes on. When it fails, the statement that it went ahead of raises its error, and the transaction can
/// no longer commit, even for a caller who tolerates that error. Outside a transaction it runs at once.
void writeWithNextStatement(const QString& text, const Values& parameters);
/// The same for rows to insert into one table.
void insertWithNextStatement(const QString& table, const QStringList& columns, std::vector<Values> rows);

/// While it lasts, the refusal of a write that `writeWithNextStatement` or `insertWithNextStatement` is handed
/// meanwhile raises what `raise` raises of the server's error, wherever the refusal is heard of, after the scope too:
/// for work that raises the failures of its writes as its own, and may leave them to the statements after it (a
/// document's posting, whose refusal is the posting's whatever statement follows it).
class HeldWriteRefusals {
public:
    explicit HeldWriteRefusals(std::function<void(const sql::SqlError&)> raise);
    HeldWriteRefusals(const HeldWriteRefusals&) = delete;
    HeldWriteRefusals& operator=(const HeldWriteRefusals&) = delete;
    ~HeldWriteRefusals();

    /// Whether one is open: whoever hands writes over then need not send them before its work ends.
    static bool open();

private:
    std::function<void(const sql::SqlError&)> before;
};

} // namespace kavrel
