#pragma once

#include "platform/data/dataset.h"

#include <memory>
#include <vector>

namespace kavrel {

/// For each field of `from`, the place among the fields of `to` of the field of its name, or -1. Kept by the thread for
/// the names of both (`DataSet::namesStamp`), which the datasets that code makes anew from the same texts share, so
/// that records taken from one into the other again and again pair their fields once. Held by the caller while it
/// copies, since a handler that it runs may ask for other pairs meanwhile.
std::shared_ptr<const std::vector<int>> placesByName(const DataSet& from, const DataSet& to);

} // namespace kavrel
