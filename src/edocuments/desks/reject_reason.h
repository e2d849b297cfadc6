#pragma once

#include <QString>

#include <optional>

namespace kavrel {

struct RejectReason {
    QString text; ///< as typed
    QString kind; ///< "SATIS" to reject, "IADE" to return
};

/// Asks why a document is refused. Nothing when the user cancels or gives no reason.
std::optional<RejectReason> RedSebebiSor();

} // namespace kavrel
