#pragma once

#include "platform/ui/layout.h"

/// The statements and columns that the stock list's summary and the status window share. The statements take the
/// stock as :STOCKID, and read the current company's movements as T.
namespace kavrel {

inline constexpr auto quantityFormat = "#,##0.####";
inline constexpr auto priceFormat = "#,##0.00###";
inline constexpr auto amountFormat = "#,##0.00";

enum StockMovementType {
    PurchaseMovement = 3500,
    PurchaseReturnMovement = 3502,
    SalesMovement = 3521,
    SalesReturnMovement = 3523,
    OpeningMovement = 3544,
};

/// QENTRY, QEXIT and QREMINDER, and the same in the second and third unit: QENTRY2, QEXIT2, QREM2 and so on.
QString quantitySums();
std::vector<Column> withQuantityColumns(std::vector<Column> first, const QString& entry = "Giriş Miktar",
                                        const QString& exit = "Çıkış Miktar");

/// The stock's sums by `groups`, and by period for a user who sees several. Graded movements count only with the
/// switch YESNO_NITELIKHAR.
QString balancesSql(const QString& groups, const QString& condition = {});
QString depotBalancesSql();
std::vector<Column> depotColumns();

/// In the order of their dates, with the prices per second or third unit as CALCPRICE and CALCCURRPRICE.
QString movementsSql(const QString& condition = {});
std::vector<Column> movementColumns();

} // namespace kavrel
