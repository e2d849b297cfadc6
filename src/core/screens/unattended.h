#pragma once

namespace kavrel {

/// On while a program writes documents through the entry forms without a user at them: the forms then skip their
/// questions and the dialogs that they open by themselves. Set it for the run with `Override`.
extern bool OtomatikAktarim;

} // namespace kavrel
