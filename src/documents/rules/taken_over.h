#pragma once

#include "documents/saving/kind_rules.h"

#include <QString>

namespace kavrel {

/// Why a stored document of the kind may not take the action now that others have taken it over: a dispatch that
/// an invoice took lines of can neither change nor go, an invoice that a return took lines of can no longer go, and
/// a closed order that others took lines of can no longer change. Empty when it may.
QString takenOverRefusal(int kind, int id, Withdrawal action);

} // namespace kavrel
