#pragma once

#include <vector>

namespace kavrel {

/// A line that another screen asks a new stock document to have.
struct ItemLineRequest {
    int stockId = 0;
    double quantity = 0;
    double price = 0; ///< in the system currency
};

/// Opens a new document of the kind (a purchase invoice 201 or a stock entry 302, say) with these lines, priced as
/// given, for the user to complete and save.
void startItemDocument(int kind, const std::vector<ItemLineRequest>& lines);

} // namespace kavrel
