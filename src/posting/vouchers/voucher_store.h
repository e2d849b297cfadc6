#pragma once

#include "posting/vouchers/voucher_checks.h"

#include <functional>

namespace kavrel {

/// Writes each group of a checked voucher as a new voucher or into a stored one, and marks the document as posted:
/// all of it or, raising, nothing. Answers the id of the last voucher. Under the lock of the books, so that no other
/// workstation's voucher or closing can come between, `allowed` is asked first; when it says no, nothing is written
/// and the answer is 0.
int storeVoucher(const VoucherBuilder& voucher, const VoucherAccounts& accounts, const std::function<bool()>& allowed);

/// What is read of the stored vouchers under the lock of the books, without one depending on another's answer:
/// whether the document has a voucher already, as `MuhasebeFisiVar` asks, and the day's highest number, which the
/// first group of a new voucher without a number takes unless its kind gives it one.
std::vector<sql::Connection::Batch> questionsOfStore(const VoucherBuilder& voucher, const VoucherAccounts& accounts);

inline constexpr auto DocumentHasVoucher = "Bu Evrağın Muhasebe Fişi Oluşmuş!";

} // namespace kavrel
