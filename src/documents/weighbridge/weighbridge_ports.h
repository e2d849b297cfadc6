#pragma once

#include "platform/data/port.h"

#include <QString>

namespace kavrel {

class Component;

/// What the weighbridge asks of the e-document module for the dispatches that its tickets become.
class WeighbridgeDispatches {
public:
    virtual ~WeighbridgeDispatches() = default;
    /// Gives the stored dispatch the next e-dispatch number of the company's default provider, inside the caller's
    /// transaction, with the plate in its description. Answers the number; empty, after telling the user, when
    /// there is no provider.
    virtual QString numberDispatch(int dispatchId, const QString& plate) = 0;
    /// Sends the stored dispatch to its receiver, after its commit, and shows what came of it. Raises nothing.
    virtual void sendDispatch(int dispatchId, Component& window) = 0;
};
inline Port<WeighbridgeDispatches> weighbridgeDispatches{"e-İrsaliye gönderimi"};

} // namespace kavrel
