#pragma once

/// Removing a company or a period with all that other tables hold for it. Parameters, rights and the links of users
/// other than ADMIN stay.
namespace kavrel {

/// Whether deleting the company or period of this id would take more than its own row.
bool holdsData(int id);

/// Deletes all of it or nothing. Raises for a company that still has a period.
void deleteWithAllData(int id);

void unlinkAdministrator(int id);

} // namespace kavrel
