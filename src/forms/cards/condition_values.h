#pragma once

#include "platform/data/field.h"

namespace kavrel {

/// Compares for the conditional messages: 0 equal, 1 less, 2 greater, 3 at most, 4 at least, 5 different.
bool CompareConditionValues(FieldType type, const Value& first, const Value& second, int comparison);

} // namespace kavrel
