#pragma once

#include <QString>

namespace kavrel {

/// Where a kind of document keeps its header, from its row of TRANSROOT; both empty when it has none.
struct DocumentTable {
    QString table;
    QString idField;
};

/// Kept until the rows of TRANSROOT change, as each voucher of a document asks for it.
DocumentTable documentTableOf(int root);

} // namespace kavrel
