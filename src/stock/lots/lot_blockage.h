#pragma once

namespace kavrel {

class Component;

/// The form code of the lot blockage slips.
inline constexpr int LotBlockageCode = 349;

/// Sets the lot's LOTBLOCKED to whether it has an active blockage slip.
void RefreshLotBlockedFlag(int lotId);

/// "Lot Blokaj" on a lot of the stock status window: a lot without a slip gets a new one in the slip window, a lot
/// whose slips were all cancelled has them made active again, and a blocked lot is only shown why.
void blockLot(Component& owner, int lotId);

} // namespace kavrel
