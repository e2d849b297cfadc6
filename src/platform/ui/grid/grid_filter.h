#pragma once

#include "platform/ui/grid/grid_view.h"

#include <optional>

namespace kavrel {

/// The condition that a text in the filter row stands for; nothing while it is empty or half typed.
std::optional<GridCondition> parseFilterText(GridColumn& column, const QString& text);

/// A test of a cell's value, prepared once for many records.
std::function<bool(const Value&)> compileCondition(const GridCondition& condition);

QString describeCondition(const GridCondition& condition);

} // namespace kavrel
