#pragma once

#include <functional>

namespace kavrel {

class DataSet;

/// Lists the period's deleted vouchers. With `restore`, the user can choose one, and it gets its header and lines.
void showDeletedVouchers(const std::function<void(DataSet& header, DataSet& lines)>& restore);

} // namespace kavrel
