#pragma once

#include "platform/sql/value.h"

#include <QStringList>

namespace kavrel {

/// Sends a write of one INSERT, UPDATE or DELETE to the server at once, and reads its answer with the next statement
/// of the open transaction, or with its commit, so that it costs no exchange of its own and the server runs it while
/// the program goes on. When it fails, the statement that it went ahead of raises its error, and the transaction can
/// no longer commit, even for a caller who tolerates that error. Outside a transaction it runs at once.
void writeWithNextStatement(const QString& text, const Values& parameters);
/// The same for rows to insert into one table.
void insertWithNextStatement(const QString& table, const QStringList& columns, std::vector<Values> rows);

} // namespace kavrel
