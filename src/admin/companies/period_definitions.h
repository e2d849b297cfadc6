#pragma once

#include "admin/companies/companies.h"

/// What the first period of a company needs before anybody can work in it. Each routine does all or nothing.
namespace kavrel {

/// The uniform chart of accounts, the parameters, and the starting cards.
void giveStandardDefinitions(PeriodKey period);

struct DefinitionSource {
    PeriodKey period;
    bool accounts = true; ///< otherwise the standard chart
    bool specialCodes = true;
    bool staff = true;
};

/// Copies the definitions, rights and company-defined tables of another period, and adds the starting cards.
void TanimlariAl(const DefinitionSource& source, PeriodKey target);

} // namespace kavrel
