#pragma once

#include "core/data/conditions.h"
#include "core/lookups/value_lists.h"

namespace kavrel {

/// All of the company's grades; a grade's own lookup offers only those that the stock has already.
inline ChoiceItems gradeChoices() {
    return readComboValues(nullptr,
                           "SELECT GRADEID, GRADENAME FROM STOCKGRADEDEF WHERE " + CompanyCond() + " ORDER BY 2");
}

} // namespace kavrel
