#pragma once

namespace kavrel::service {

/// The console from its start to its end: the database, the log-on of an administrator, then the window.
int runConsole();

} // namespace kavrel::service
