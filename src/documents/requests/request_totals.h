#pragma once

namespace kavrel {

class DataSet;

/// The amounts of a purchase request: its lines carry no taxes, so the calculator gives their net amounts after the
/// header's discounts, and the header's sums. Writes only what differs; the lines keep their place. The header is
/// being edited.
void sumPurchaseRequest(DataSet& header, DataSet& lines);

} // namespace kavrel
