#include "service/server/service_log.h"

#include "core/log/log.h"

namespace kavrel::service {

void logKind(const QString& kind, const QString& text) { WriteLog("[" + kind + "] " + text); }

} // namespace kavrel::service
