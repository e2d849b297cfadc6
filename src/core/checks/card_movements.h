#pragma once

#include <QString>

namespace kavrel {

/// Whether the card has rows in `TableName` + "TRANS", or, for a stock or an account, in the lines of any document.
/// With `DisPlayMsg` a finding is shown as a refusal to delete.
bool TransVarmiF(const QString& TableName, int Id, bool DisPlayMsg);

/// The same; a finding warns, rolls back and aborts.
void TransVarmi(const QString& TableName, int Id);

} // namespace kavrel
