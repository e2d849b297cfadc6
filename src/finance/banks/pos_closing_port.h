#pragma once

#include "platform/data/port.h"

namespace kavrel {

class Form;

/// The window that transfers the collections of a POS account to its bank account.
class PosClosingWindow {
public:
    static constexpr int FormCode = 604001;

    virtual ~PosClosingWindow() = default;
    /// Modal, under `FormCode`.
    virtual void transferCollections(Form& owner, int BankId) = 0;
};
inline Port<PosClosingWindow> posClosingWindow{"POS hesabından virman"};

} // namespace kavrel
