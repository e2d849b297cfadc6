#pragma once

#include "restaurant/calls/caller_id.h"

#include <functional>

namespace kavrel {
class Form;
}

namespace kavrel::restaurant {

/// What the incoming-call panel asks of the main window: a delivery order for a known caller at the address chosen
/// (0 for none), or for a caller to be found in the customer search.
struct CallPanelActions {
    std::function<void(int actId, int addressId)> orderFor;
    std::function<void()> orderForUnknown;
};

/// The always-on-top panel of incoming calls, the newest open and ringing, the older ones listed above it. Made at the
/// first call, then shown again at each call until its calls are closed.
class IncomingCalls {
public:
    /// The panel's form belongs to `owner`, the main window.
    IncomingCalls(Form& owner, CallPanelActions actions);

    /// A call that the device announced, after it was logged: a panel of its own, which the form shows.
    void add(const TArayan& caller);

    /// The form while it exists, for the tests and the window that places it.
    Form* form() const;

private:
    Form& owner;
    Form* panel = nullptr;
    CallPanelActions actions;
};

/// The day's calls, as the device announced them.
void showCallLog();

} // namespace kavrel::restaurant
