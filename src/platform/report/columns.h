#pragma once

#include "platform/report/xml_node.h"

namespace kavrel::report {

/// A `Data` element with its `Column`s written out as the header, row and footers that they stand for.
Node withColumnsAsBands(Node data);

/// The styles of those bands, which a template may define otherwise.
std::vector<Node> columnStyles();

} // namespace kavrel::report
