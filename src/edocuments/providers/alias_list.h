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

/// Sorts by taxpayer, and marks each of a taxpayer's mailboxes of a kind but the first (`subeli`).
void SetBranchFlags(DataSet& list);

} // namespace kavrel
