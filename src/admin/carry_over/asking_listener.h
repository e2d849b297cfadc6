#pragma once

#include "admin/carry_over/carry_over.h"

namespace kavrel::carry_over {

/// What a carry-over screen answers for its user: the questions go to the user as messages.
class AskingListener : public Listener {
public:
    bool askStop(const QString& message) override;
    bool ask(const QString& question) override;
    void tell(const QString& text) override;
};

} // namespace kavrel::carry_over
