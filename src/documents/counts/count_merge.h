#pragma once

#include <vector>

namespace kavrel {

class Component;

/// Joins the open counts into the one with the lowest key: their lines, summed by stock, warehouse, grade and lot,
/// become its lines, and the others go. Answers that key. All or nothing.
int mergeCounts(const std::vector<int>& countIds);

/// Offers the open counts to be ticked, and merges the ticked ones.
void chooseAndMergeCounts(Component& opener);

} // namespace kavrel
