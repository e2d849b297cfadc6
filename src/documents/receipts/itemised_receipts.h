#pragma once

namespace kavrel {

class Record;

/// The mark (TRANSCODE) that the income and expense receipts' screen gives a receipt whose lines give quantities: the
/// money of such a receipt is posted from its header, whoever saves it.
inline constexpr auto ItemisedReceiptCode = "MIKTARLIGG";

/// What refuses a cash box's or a bank's income or expense receipt whose header names no cash box or bank, as its
/// screen and its kind's check say it; null of any other receipt.
const char* missingHeaderCard(int kind, const Record& header);

} // namespace kavrel
