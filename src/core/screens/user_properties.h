#pragma once

#include <QString>

namespace kavrel {

/// LoadUserProperties for the user of that id, who has been identified already, by a password or by the domain.
void loadIdentifiedUser(int userId, const QString& userCode, const QString& password);

/// Reads the user's employee record and its approval limits into the session again.
void reloadUserEmployee();

} // namespace kavrel
