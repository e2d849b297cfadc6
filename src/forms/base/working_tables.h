#pragma once

#include "platform/data/memory_data.h"

#include <vector>

namespace kavrel {

class TfrmupDBForm;

/// The rows of a form's memory tables as they were when a save began. A save fills some of them itself (a payment
/// plan, numbers, costs); when it fails, they are put back, so that the next save starts from what the user typed.
class WorkingTables {
public:
    explicit WorkingTables(TfrmupDBForm& form);
    ~WorkingTables();

    void putBack();

private:
    struct Kept {
        Watched<TupMemoryData> table;
        std::vector<Values> rows;
        int row;
    };
    TfrmupDBForm& form;
    std::vector<Kept> kept;
};

} // namespace kavrel
