#pragma once

#include "platform/data/dataset.h"

namespace kavrel {

/// Turns a condition into a test of the dataset's current record. It knows = <> < <= > >=, LIKE, IN, IS NULL,
/// AND, OR, NOT and brackets, over fields, numbers and 'texts'. Raises for anything else.
std::function<bool()> compileFilter(DataSet& data, const QString& condition);

} // namespace kavrel
