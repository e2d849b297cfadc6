#pragma once

#include "platform/data/field.h"

namespace kavrel::useranalysis {

/// What a formula query of an analysis gets for a column of the row being computed: an empty number counts as 0.
Value parameterValue(const Value& value, FieldType type);

} // namespace kavrel::useranalysis
