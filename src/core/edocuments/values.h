#pragma once
// Loose values from integrators, made fit for fields.

#include "platform/data/field.h"

namespace kavrel {

/// `fallback` for null and for an empty text.
Value VarOrDefault(const Value& value, const Value& fallback);
/// What a field of that type can take of the value: null for a date or a number that is none.
Value VarForFieldType(const Value& value, FieldType type);
/// A date stays; a text that is not shaped like one becomes today. Raises for a day that does not exist.
Value NormaliseDateVariant(const Value& value);

} // namespace kavrel
