#pragma once

#include "platform/data/query.h"

namespace kavrel {

/// The record being edited as it was before a save began. Keys and numbers that the save draws are not part of it:
/// a rollback gives those back to their counters.
class TypedRecord {
public:
    explicit TypedRecord(TupQuery& record);

    /// After a rollback: has the query edit these values again, whether or not it had posted them. A posted record
    /// is taken back in memory, so that a save that lost its connection leaves the typing on the screen.
    void putBack();

private:
    TupQuery& record;
    const Values values;
    const Values original; ///< what a changed record held when it was opened for change
    const Bookmark bookmark;
    const bool isNew;
};

} // namespace kavrel
