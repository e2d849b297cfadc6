#pragma once

#include "platform/sql/value.h"

/// Whether other tables still refer to a key. Every column whose name contains `AlanAdi` counts, except in the tables
/// whose names occur in `GonderenTablo`.
namespace kavrel {

/// True when the current company's rows leave the record free to be deleted; false after a warning.
bool KayitVarmi(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger);

/// The same, where only the table of exactly this name is left out.
bool isKeyUnused(const QString& ownTable, const QString& column, const Value& value);

/// The same for changing the value, where the rows of all companies count.
bool KayitVarmiDegis(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger);

} // namespace kavrel
