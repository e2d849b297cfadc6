#pragma once

#include "platform/data/field.h"
#include "platform/sql/connection.h"

namespace kavrel {

/// The type of the field that holds a column.
FieldType fieldTypeOf(const sql::Column& column);

} // namespace kavrel
