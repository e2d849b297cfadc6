#pragma once

#include <QFont>

#include <functional>
#include <optional>

namespace kavrel {

/// The font that the user picks, starting from `current`; nothing when he cancels.
std::optional<QFont> chooseFont(const QFont& current);

/// Answers in the user's place, for tests; an empty one restores the dialog.
using FontChoice = std::function<std::optional<QFont>(const QFont& current)>;
void setFontChoice(FontChoice replacement);

} // namespace kavrel
