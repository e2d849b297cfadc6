#pragma once

/// The `TRANSTYPE`s that the engine or a slip gives by itself; all others come from the posting rules.
namespace kavrel::movement {

enum : int {
    Consumption = 3540,
    Waste = 3541,
    Expense = 3542,
    Income = 3543,
    CarryOver = 3544,
    Note = 3545,
    Production = 3546,
    CardSale = 3551,
    Subcontracting = 3552,
    GeneralSlip = 3562,
};

} // namespace kavrel::movement
