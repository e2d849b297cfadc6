#pragma once

#include "core/startup/startup.h"

/// The doors of the programs. Each fills the session, and leaves it as it was when the user gives up.
namespace kavrel {

/// Asks for the user, the company, the period and the branch. On a database without a company it offers to start
/// Vovudiv instead, and answers false.
bool showLogin();
/// The same without the window, into the user's default company. False when there is none, or after a refusal.
bool logOnAutomatically(const AutomaticLogOn& who);

/// Asks for the user only. Vovudiv and Kaydex admit administrators and users with DMACCESS.
bool showAdministrationLogin();

/// Whether the built-in administrator has no password yet. Until Vovudiv has set one, every door refuses that user.
bool administratorLacksPassword();

} // namespace kavrel
