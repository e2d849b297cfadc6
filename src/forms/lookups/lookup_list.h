#pragma once

#include "core/screens/dispatcher.h"

namespace kavrel {

/// The form parameter that lists variant-matrix stocks too, and fills the list at once.
inline constexpr auto ShowMatrixStocks = "MATRIXGOSTER";

/// Set by a document screen to have the next lookup list answer nothing, without showing.
inline bool skipNextLookupList = false;

/// Shows the records of the lookup definition that has the request's form and result field. Answers the chosen value,
/// "|id:quantity" for each of several stocks or packages, or an empty text. The lookups reach it through their port.
QString ShowComboList(const PickRequest& request);

} // namespace kavrel
