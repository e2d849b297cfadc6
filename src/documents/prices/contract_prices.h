#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kavrel {

class DataSet;

struct ContractPrice {
    double price = 0; ///< after the contract's discounts
    QString currency;
    int priceType = 0;    ///< above 0 when the contract follows a price list,
    double typePrice = 0; ///< whose price
    QString typeCurrency; ///< and currency these are
};

/// The latest contract of the header's account for the line's stock and grade; nothing when it does not cover the
/// header's date. An account without any contract has one of price 0.
std::optional<ContractPrice> CariSozlesmeFiyatiBul(const DataSet& header, const DataSet& line);

/// Writes the price of each stock line into the account's contract for that stock and grade, from `start` on.
/// An existing contract changes only with `overwrite`, and only when it and the line are in the system currency.
void UpdateContractPrices(int accountId, DataSet& lines, bool overwrite, const QDateTime& start);

} // namespace kavrel
