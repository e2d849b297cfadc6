#pragma once

/// The amounts of a freelance receipt: VAT is due on the gross fee, and the stoppage is withheld from it. Each is
/// rounded to the kuruş, and what is paid is the fee less the stoppage plus the VAT, so that its voucher balances.
namespace kavrel::freelance {

struct Amounts {
    double tribute = 0; ///< the stoppage withheld
    double net = 0;     ///< the fee less the stoppage
    double vat = 0;
    double payable = 0;
};

Amounts amountsOf(double fee, double stoppageRate, double vatRate);

/// Whether the company issued the receipt (a sale), or received it.
enum class Side { Sale, Purchase };

/// The document kinds that the one form serves.
inline constexpr int PurchaseKind = 809, SaleKind = 811;

} // namespace kavrel::freelance
