#pragma once

#include "admin/companies/companies.h"

namespace kavrel {

/// Adds what the first invoice needs, where the company has none of its kind: a warehouse, a sales and a purchase
/// price type, a default type for each kind of document, and the ledger accounts of the VAT rates.
void addStartingCards(PeriodKey period);

} // namespace kavrel
