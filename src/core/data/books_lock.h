#pragma once

#include "core/data/transactions.h"

namespace kavrel {

/// Makes every other workstation's posting, undoing, voucher and stock check wait until the open transaction ends. It
/// is the only lock of the books, so postings cannot deadlock over the order of their cards. Take it before any other
/// write.
inline void lockBooks() { lockUntilCommit("BOOKS"); }

} // namespace kavrel
