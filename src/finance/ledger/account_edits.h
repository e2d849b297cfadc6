#pragma once

#include "core/lookups/lookup_fields.h"
#include "platform/ui/layout.h"

namespace kavrel {

/// The number and name of the ledger account in `key`, which the views show as `prefix` + "ACCNO" and "ACCNAME".
inline Item accountEdits(DataSet& data, const QString& key, const QString& prefix, const QString& caption) {
    const QString number = prefix + "ACCNO", name = prefix + "ACCNAME";
    declareLookup(data, key, {{number, "ACCNO"}, {name, "ACCNAME"}}, "ACCID");
    // Several datasets of a form may have these fields.
    const QString stem = "edt" + (data.Name == "qryMaster" ? QString() : data.Name.mid(3));
    return Inline{Lookup{number, caption}.named(stem + number).width(14), Lookup{name}.named(stem + name)}.on(data);
}

} // namespace kavrel
