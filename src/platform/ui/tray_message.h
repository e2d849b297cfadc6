#pragma once

#include <QString>

#include <functional>

namespace kavrel {

/// Shows a message from the program's icon in the notification area, for a user who works in another program.
/// `clicked` runs when he clicks it. The icon shows from the first message on.
void showTrayMessage(const QString& title, const QString& text, std::function<void()> clicked);

/// Whether the user works in this program now: one of its windows is the active one.
bool programIsActive();

/// Where the messages go instead, for tests; an empty one restores the icon.
using TrayMessages = std::function<void(const QString& title, const QString& text)>;
void setTrayMessages(TrayMessages replacement);

} // namespace kavrel
