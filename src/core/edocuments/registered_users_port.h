#pragma once

#include "platform/data/port.h"

namespace kavrel {

class Control;
class DataSet;

/// Asks the lists of registered e-invoice and e-dispatch users about a current account.
class RegisteredUserLookup {
public:
    virtual ~RegisteredUserLookup() = default;

    /// `number` is the tax or identity number in the edit `sender`. The answer goes into `account`, a row of ACT.
    virtual void getGIBkayit(DataSet& account, const QString& number, Control& sender) = 0;
};
inline Port<RegisteredUserLookup> registeredUserLookup{"e-Belge mükellef sorgulama"};

} // namespace kavrel
