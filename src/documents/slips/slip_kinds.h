#pragma once

#include "core/documents/document_kinds.h"

namespace kavrel::kind {

/// Issues goods with their lots and serial numbers, as a stock exit slip does.
inline constexpr int OtherStockExit = 333;

} // namespace kavrel::kind
