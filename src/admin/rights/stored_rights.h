#pragma once

#include <set>

/// The rights of users and roles in a company. Only denials are stored. Each routine does all or nothing.
namespace kavrel {

struct Right {
    int formCode = 0;
    int buttonCode = 0; ///< see ButtonCode; 0 is the menu entry itself

    auto operator<=>(const Right&) const = default;
};
using Rights = std::set<Right>;

/// The denials of the user's, or role's, own rows.
Rights deniedRights(int companyId, int userId);
/// What at least one of the user's roles is denied.
Rights rightsDeniedByRoles(int companyId, int userId);

/// Replaces the denials, and has a user's menu rebuilt at the next log-on.
void setDeniedRights(int companyId, int userId, const Rights& denied);

/// Replaces the target's denials by the source's. Copying somebody onto himself changes nothing.
void copyRights(int companyId, int sourceId, int targetId);
void RolYetkileriniAktar(int companyId, int userId, int roleId);
/// Replaces the target's layouts, document-type rights and report rights in all companies.
void copyPersonalSettings(int sourceId, int targetId);

/// Gives a company the denials and role assignments of another, and removes its own period assignments.
void takeRightsOfCompany(int sourceCompanyId, int targetCompanyId);

} // namespace kavrel
