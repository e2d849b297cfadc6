#pragma once

#include <QString>

namespace kavrel {

/// The number of one of the user's visible companies; empty when he cancels.
QString chooseCompany(int userId);

} // namespace kavrel
