#pragma once

/// A return that gives back part of an invoice gives back the same part of its fixed header discounts.
namespace kavrel {

class DataSet;

/// DISCOUNTTOTAL1 and DISCOUNTTOTAL2 of a return.
struct FixedDiscounts {
    double first = 0, second = 0;
};

/// The invoice's fixed discounts that go with the lines `chosen` (RECEIPTID, ITEMNO and SQUANTITY) given back by the
/// return `returnId` of the kind `root`. The invoice spread them over its lines by their amounts after their own
/// discounts, and so they come back. What other returns gave back counts first and keeps its rounding, so that
/// returns of everything give back exactly the whole amounts, and a return of everything at once takes them as they
/// stand.
FixedDiscounts returnedFixedDiscounts(int invoiceId, const DataSet& chosen, int root, int returnId);

} // namespace kavrel
