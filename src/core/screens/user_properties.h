#pragma once

#include <QString>

namespace kavrel {

/// LoadUserProperties for a user who has been identified already, by a password or by the domain.
void loadIdentifiedUser(const QString& userCode, const QString& password);

/// Reads the user's employee record and its approval limits into the session again.
void reloadUserEmployee();

} // namespace kavrel
