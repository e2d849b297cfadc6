#pragma once

#include "platform/sql/value.h"

/// Whether other tables still refer to a key. Every column whose name contains `AlanAdi` counts, except in the tables
/// that `GonderenTablo` lists, separated by ";".
namespace kavrel {

/// Why the current company's rows keep the record from being deleted; empty when nothing does.
QString deleteRefusal(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger);
/// True when the current company's rows leave the record free to be deleted; false after a warning.
bool KayitVarmi(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger);

/// The same for changing the value, where the rows of all companies count.
bool KayitVarmiDegis(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger);

} // namespace kavrel
