#pragma once

#include "platform/sql/value.h"

#include <utility>
#include <vector>

namespace kavrel {

class TfrmCardClass;

/// What code may ask of the screen of a master-data card (a stock's, an account's, a bank's): a new card, entered as
/// the user types it.
struct CardEntry {
    Value number, name;
    /// Its other columns, in their order; a column that the card lacks is left out.
    std::vector<std::pair<QString, Value>> columns = {};
};

/// Starts a new card on the screen and enters the request into it, over the defaults of a new card; the screen is
/// left editing it, unsaved.
void enterCard(TfrmCardClass& screen, const CardEntry& card);

} // namespace kavrel
