#pragma once

namespace kavrel {

/// The mark (TRANSCODE) that the income and expense receipts' screen gives a receipt whose lines give quantities: the
/// money of such a receipt is posted from its header, whoever saves it.
inline constexpr auto ItemisedReceiptCode = "MIKTARLIGG";

} // namespace kavrel
