#pragma once

namespace kavrel::bench {

/// Adds `count` stock cards from `first` on, numbered "S" and their id, as copies of the small firm's pen with its
/// price, accounts and opening movement, and puts `onHand` of each on hand. On the test's current connection.
void addStocks(int first, int count, double onHand);

} // namespace kavrel::bench
