#pragma once

#include <QString>

namespace kavrel {

/// LoadUserProperties for a user who has been identified already, by a password or by the domain.
void loadIdentifiedUser(const QString& userCode, const QString& password);

} // namespace kavrel
