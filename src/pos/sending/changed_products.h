#pragma once

#include "pos/inter/inter_files.h"

#include <vector>

namespace kavrel::pos {

/// Shows the products that a send of changed products found, until the user closes the window.
void showChangedProducts(const std::vector<ChangedProduct>& products);

} // namespace kavrel::pos
