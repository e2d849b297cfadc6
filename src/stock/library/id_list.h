#pragma once

#include <QStringList>

#include <set>

namespace kavrel {

/// "(3, 5, 8)", for IN; one that matches nothing when there are no ids.
inline QString idList(const std::set<int>& ids) {
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return ids.empty() ? "(NULL)" : '(' + texts.join(", ") + ')';
}

} // namespace kavrel
