#pragma once

#include "platform/sql/value.h"

#include <QStringList>

#include <set>

namespace kavrel {

/// The ids of a list for IN as one parameter, `"... IN " + idsFrom(":IDS")` with `idsValue(ids)`: the statement keeps
/// one text whatever ids it is given, so that the server plans it once, not again at each new list of a save.
inline QString idsFrom(const QString& parameter) {
    return "(SELECT CAST(value AS INT) FROM STRING_SPLIT(" + parameter + ", ','))";
}

/// "3,5,8"; null, which matches nothing, for none.
inline Value idsValue(const std::set<int>& ids) {
    if (ids.empty())
        return Null;
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

} // namespace kavrel
