#pragma once

namespace kavrel {

class DataSet;
class Field;

/// The arithmetic of a voucher line that is being edited.

/// After the user has changed a cell: a line has one side, and its amount is its foreign amount at its rate.
void followTypedAmount(DataSet& line, Field& typed);

/// Gives the line what the voucher lacks to balance, and nets its two sides. `excess` is the voucher's debit total less
/// its credit total.
void closeDifference(DataSet& line, double excess);

/// Gives the line the amount that closes an account's balance (debit less credit).
void closeAccountBalance(DataSet& line, double balance);

} // namespace kavrel
