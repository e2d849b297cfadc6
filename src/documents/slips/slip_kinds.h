#pragma once

#include "core/documents/document_kinds.h"

/// The families of document kinds that the slips treat alike.
namespace kavrel::kind {

/// Issues goods with their lots and serial numbers, as a stock exit slip does.
inline constexpr int OtherStockExit = 333;

inline bool isSalesKind(int root) {
    return among(root, {SalesInvoice, SalesDispatch, SalesOrder, SalesReturn, SalesOffer, SalesReturnDispatch});
}
inline bool isReturnDispatch(int root) { return among(root, {SalesReturnDispatch, PurchaseReturnDispatch}); }
inline bool isDispatch(int root) { return among(root, {SalesDispatch, PurchaseDispatch}) || isReturnDispatch(root); }

inline bool isPurchaseEntry(int root) { return among(root, {PurchaseInvoice, PurchaseDispatch, StockEntry}); }
inline bool entersSerials(int root) { return isPurchaseEntry(root) || among(root, {SalesReturn, SalesReturnDispatch}); }
inline bool entersLots(int root) { return entersSerials(root) || root == ProducerReceipt; }

/// Posting a line asks for its lots.
inline bool asksForExitLots(int root) {
    return among(root, {SalesInvoice, SalesDispatch, StockExit, Production, OtherStockExit});
}
inline bool issuesSerials(int root) {
    return asksForExitLots(root) || among(root, {PurchaseReturn, PurchaseReturnDispatch, StockTransfer});
}
inline bool issuesLots(int root) { return issuesSerials(root) || root == SalesOrder; }

inline bool fillsShelves(int root) {
    return among(root, {PurchaseDispatch, StockTransfer, StockEntry, SalesReturnDispatch, SalesReturn});
}
inline bool takesBankInstructions(int root) { return among(root, {OutgoingTransfer, BankTransfer, CashWithdrawal}); }

} // namespace kavrel::kind
