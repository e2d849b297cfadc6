#pragma once

#include "platform/sql/connection.h"

#include <QStringList>

#include <map>
#include <optional>

namespace kavrel {

class VoucherBuilder;

/// What the chart of accounts says of the accounts on a voucher.
struct AccountFacts {
    QString number, name, currency;
    int balanceType = 0;
    double debit = 0, credit = 0;
    bool needsCostCentre = false;
};
using VoucherAccounts = std::map<int, AccountFacts>;

/// An account that does not exist is left out.
VoucherAccounts accountsOn(const VoucherBuilder& voucher);
/// What `accountsOn` reads, for `readAhead`.
sql::Connection::Batch accountsQuestion(const VoucherBuilder& voucher);

// Each of these answers with its warning, which is empty when all is well.

QString missingDateOrType(const VoucherBuilder& voucher);
/// The rows that would turn the balance of their account to the side on which it should not be.
QString reversedBalances(const VoucherBuilder& voucher, const VoucherAccounts& accounts);
/// The first row that cannot be saved, and a difference of the totals.
QStringList KayitKontrol(const VoucherBuilder& voucher, const VoucherAccounts& accounts);
/// What `KayitKontrol` asks of the chart about the voucher's accounts, once their rows are found; none when it asks
/// nothing.
std::optional<sql::Connection::Batch> subAccountQuestion(const VoucherBuilder& voucher,
                                                         const VoucherAccounts& accounts);
QString unbalancedGroup(const VoucherBuilder& voucher);

inline constexpr auto CostCentreIsRequired = "Masraf Merkezi Yazmanız Zorunlu";

} // namespace kavrel
