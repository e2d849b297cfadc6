#pragma once

#include "platform/sql/compiler/compiler.h"

namespace kavrel::sql {

class Link;

/// One of the views of system_views.sql as the compiler sees it, or null.
RelationPtr describeSystemView(Link& link, const ast::ObjectName& name, bool ofTempdb);

} // namespace kavrel::sql
