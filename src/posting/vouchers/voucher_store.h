#pragma once

#include "posting/vouchers/voucher_checks.h"

#include <functional>

namespace kavrel {

/// Asked under the lock of the books before anything is written, with what the store reads of the stored vouchers
/// there without one reading depending on another's answer: whether the document has a voucher already, as
/// `MuhasebeFisiVar` asks, the voucher that the rows join, whether the number wanted is free and the day's highest
/// number. It sends them with its own readings in one exchange, and says whether the voucher may be written.
using Allowance = std::function<bool(std::vector<sql::Connection::Batch> readings)>;

/// Writes each group of a checked voucher as a new voucher or into a stored one, and marks the document as posted:
/// all of it or, raising, nothing. Answers the id of the last voucher. Under the lock of the books, so that no other
/// workstation's voucher or closing can come between, `allowed` is asked first; when it says no, nothing is written
/// and the answer is 0.
int storeVoucher(const VoucherBuilder& voucher, const VoucherAccounts& accounts, const Allowance& allowed);

/// For as long as it lives, what its caller reads first once the voucher that it asks for is stored goes behind that
/// voucher's COMMIT, in its exchange (`sql::Connection::readAfterCommit`); a voucher that is not stored drops it.
class ReadingsAfterVoucher {
public:
    explicit ReadingsAfterVoucher(std::vector<sql::Connection::Batch> readings);
    ~ReadingsAfterVoucher();
    ReadingsAfterVoucher(const ReadingsAfterVoucher&) = delete;
    ReadingsAfterVoucher& operator=(const ReadingsAfterVoucher&) = delete;

    /// Those of the innermost one that lives; none outside.
    static const std::vector<sql::Connection::Batch>& current();

private:
    const std::vector<sql::Connection::Batch> readings;
    const ReadingsAfterVoucher* const outer;
};

/// For as long as it lives, `work`, which needs nothing of the server, is done while the server makes the COMMIT of
/// the voucher that its caller asks for durable (`sql::Connection::whileCommitting`), so that the program goes on
/// meanwhile; it is given the key of the voucher that marks the document. Where that commit fails, `putBack` undoes
/// what the work did, before the failure is told. A voucher that is not stored, or one stored inside its caller's
/// transaction, leaves both undone. Those that live are done outermost first and put back innermost first, each
/// whatever became of another.
class WhileVoucherCommits {
public:
    explicit WhileVoucherCommits(std::function<void(int voucherId)> work, std::function<void()> putBack = {});
    ~WhileVoucherCommits();
    WhileVoucherCommits(const WhileVoucherCommits&) = delete;
    WhileVoucherCommits& operator=(const WhileVoucherCommits&) = delete;

    /// All that live, outermost first.
    static std::vector<const WhileVoucherCommits*> living();

    const std::function<void(int voucherId)> work;
    const std::function<void()> putBack;

private:
    const WhileVoucherCommits* const outer;
};

inline constexpr auto DocumentHasVoucher = "Bu Evrağın Muhasebe Fişi Oluşmuş!";

} // namespace kavrel
