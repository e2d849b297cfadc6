#pragma once

#include <QString>

namespace kavrel {

/// As MsgSor, under a title of its own in place of the one of its kind.
bool MsgSorTitled(const QString& question, const QString& title, bool ASaveLog = true);

} // namespace kavrel
