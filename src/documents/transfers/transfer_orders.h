#pragma once

#include <set>
#include <utility>

namespace kavrel {

class TfrmFISCLASS;

/// An order line, by its order's id and its line number.
using OrderLine = std::pair<int, int>;

/// "Sipariş Seç": the approved lines of the account's sales orders become lines of the transfer, each linked to its
/// order line and leaving from the order's lot; an order line taken before is changed in place.
void takeOrderLines(TfrmFISCLASS& transfer);

/// The order lines that the stored lines of a transfer are linked to.
std::set<OrderLine> orderLinesOfTransfer(int receiptId);

/// Each order line learns again how much all transfers carry of it, but for the transfer `leaving`, which goes.
void countTransferredQuantities(const std::set<OrderLine>& lines, int leaving = 0);

} // namespace kavrel
