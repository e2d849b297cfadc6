#pragma once

#include "reports/filters/filter.h"
#include "reports/screen/run_query.h"

namespace kavrel {

/// The columns of the tables that a filter offers: those chosen in REPORTSFLTFIELD, or else the usual ones.
FilterFields FiltreAlanlarOlustur(const std::vector<QueryTable>& tables);

/// Lets the user choose them, and their captions.
void editFilterFields(const std::vector<QueryTable>& tables);

} // namespace kavrel
