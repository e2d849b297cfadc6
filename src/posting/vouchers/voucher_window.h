#pragma once

namespace kavrel {

class DataSet;
class VoucherBuilder;

/// Shows the prepared voucher for the user to correct and save; true when it was saved.
bool reviewVoucher(VoucherBuilder& voucher);

/// Lets the user type further rows for a stored voucher, given its header; true when they were saved.
bool addRowsToVoucher(DataSet& voucherHeader);

} // namespace kavrel
