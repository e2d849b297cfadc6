#pragma once

#include "posting/vouchers/voucher_checks.h"

namespace kavrel {

/// Writes each group of a checked voucher as a new voucher or into a stored one, and marks the document as posted:
/// all of it or, raising, nothing. Answers the id of the last voucher.
int storeVoucher(const VoucherBuilder& voucher, const VoucherAccounts& accounts);

inline constexpr auto DocumentHasVoucher = "Bu Evrağın Muhasebe Fişi Oluşmuş!";

} // namespace kavrel
