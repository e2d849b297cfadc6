#pragma once

namespace kavrel {

/// Tells the user that the server cannot be reached. True to try again, which it answers itself after ten seconds;
/// false to end the program.
bool askToReconnect();

} // namespace kavrel
