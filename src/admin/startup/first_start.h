#pragma once

#include <functional>

/// The way from an empty database to the first log-on to Kavrel.
namespace kavrel {

/// Vovudiv's log-on. While ADMIN has no password, the one in KAVREL_ADMIN_PASSWORD is stored; without that setting
/// the user chooses one, and is then logged on as ADMIN.
bool logOnToAdministration();

/// Opens the company screen and leads through a company and its period. `done` runs once both are stored.
void guideToFirstCompany(const std::function<void()>& done);

} // namespace kavrel
