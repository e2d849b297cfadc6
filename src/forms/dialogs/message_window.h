#pragma once

namespace kavrel {

/// Makes the hidden message window of the logged-on user, which shows itself when a message arrives for him. Called
/// after each log-on.
void startMessageWindow();

} // namespace kavrel
