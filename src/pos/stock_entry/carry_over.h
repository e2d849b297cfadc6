#pragma once

/// The carry-over quantities that the fast stock entry puts on its carry-over stock receipt.
namespace kavrel {

/// The form code of the fast stock entry, under which its changes of the carry-over receipt are saved: the rules of
/// those saves serve its drafts alone.
inline constexpr int FastStockEntryForm = 355;

} // namespace kavrel
