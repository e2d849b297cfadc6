#pragma once

#include <QString>

namespace kavrel {

/// Lets the user tick who may use a record. `table` has a row for each user who may not, with the record's id in
/// `keyColumn`.
void editBarredUsers(const QString& table, const QString& keyColumn, int id);

} // namespace kavrel
