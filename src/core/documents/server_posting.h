#pragma once

/// Posting in one statement, for documents that a program makes in bulk. Both raise on failure, with nothing written.
namespace kavrel {

/// The types of the movements that a retail sale makes; by default those of a cash sale.
struct RetailMovementTypes {
    int ActTransType = 3553;
    int ActTransTypeNakit = 3519; ///< Of the account's movement for what was paid at once.
    int CashTransType = 3519;
    int BankTransType = 3551;
    int StockTransType = 3553;
};

/// Writes the account, cash, bank and stock movements of a saved retail invoice of the current period.
void SqlEvrakEntegrasyonu(int ReceiptId, const RetailMovementTypes& types = {}, bool Irsaliyeden = false);

/// Writes a stock exit for each line of a saved sales dispatch of the current period.
void SqlSatisIrsEnt(int ReceiptId);

} // namespace kavrel
