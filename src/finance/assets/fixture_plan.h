#pragma once

#include "finance/assets/depreciation_plan.h"

namespace kavrel {

/// Replaces the stored plan of the company's card with the one that its method, purchase and useful life give, and
/// marks the card as planned. Belongs inside the caller's transaction.
void writeFixturePlan(int fixtureId);

} // namespace kavrel
