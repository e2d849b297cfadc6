#pragma once

#include <vector>

namespace kavrel {

class Component;

/// Whether the session's employee may use the warehouse in the way that `right` names in DEPOTTRANSAUTH: "QUIT" send
/// out of it, "ENTRY" send into it, "ENTRYAPP" approve what arrives there. A missing row allows nothing.
bool mayUseDepot(int depotId, const char* right);

/// Shows the transfers that wait for this employee's approval, and those that this employee sent and others have not
/// approved yet; answers the ticked ones of the first, in list order, or none when the list was cancelled.
std::vector<int> chooseTransfersToApprove(Component& opener);

} // namespace kavrel
