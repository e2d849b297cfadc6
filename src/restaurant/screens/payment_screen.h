#pragma once

/// The payment of one open restaurant order.
namespace kavrel::restaurant {

class CustomerDisplay;

struct PaymentSettings {
    bool fiscalRegister = false; ///< the bill goes to the fiscal register when it becomes an invoice
    bool usePrintServer = false; ///< prints are queued for the print worker
    bool prepaidCards = false;   ///< guests pay from the credit of their account card
};

/// Opens the payment screen on the order; true when the bill became an invoice. Payments taken stay stored either
/// way. With the fiscal register in use, its program must be running: else "Yazarkasa Servis Exe Çalışmıyor!".
bool takePayment(int receiptId, const PaymentSettings& settings);

} // namespace kavrel::restaurant
