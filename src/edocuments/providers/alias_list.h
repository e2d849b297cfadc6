#pragma once

#include "platform/data/memory_data.h"

namespace kavrel {

/// Mailboxes of taxpayers, from the register of e-document users. It starts open.
/// Choosing an invoice alias (`Sec`) replaces the other chosen invoice aliases; a dispatch alias replaces all.
class AliasList : public TupMemoryData {
public:
    AliasList();

private:
    void keepOneChosen();

    bool wasEdited = false;
};

} // namespace kavrel
