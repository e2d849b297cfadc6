#pragma once

#include <QStringList>

namespace kavrel::service {

/// The whole life of the service process, from its arguments to its exit code: install or remove the systemd unit,
/// or run until a stop. Exit code 75 asks systemd to start it again.
int runService(const QStringList& arguments);

inline constexpr int ExitRestart = 75;

} // namespace kavrel::service
