#pragma once

#include "platform/data/memory_data.h"

namespace kavrel {

/// The fields of a tree of the database's reporting objects: NODEID, PARENTID, NAME (what the node shows),
/// OBJECTNAME and OWNER (empty on the nodes that group others) and IMAGE.
std::vector<FieldDef> tableTreeFields();

/// Fills the tree with each module group's card, document and movement views, and the user's own views and tables.
/// The system group is left out unless asked for.
void FillTableTree(TupMemoryData& tree, bool showSystemGroup);

} // namespace kavrel
