#pragma once

#include "platform/ui/screen.h"

namespace kavrel {

/// A page of the rights wizard that works on the chosen company. Its datasets and controls belong to the wizard.
class WizardPage {
public:
    explicit WizardPage(Form& wizard) : wizard(wizard) {}
    virtual ~WizardPage() = default;

    /// Builds the controls.
    virtual void define(TabSheet& sheet) = 0;
    /// The page came to the front.
    void enter(int company) {
        companyId = company;
        open();
    }

    /// With true while the page holds changes that must be saved or dropped before the user turns away.
    Event<bool> OnBusy;

protected:
    virtual void open() = 0;

    GridView& view(const QString& gridName) const { return wizard.get<TupAdvGrid>(gridName).view(); }
    /// A field of each selected row of a grid, in the grid's order.
    std::vector<int> selected(const QString& gridName, const QString& field) const {
        std::vector<int> ids;
        for (const int record : view(gridName).selectedRecords())
            ids.push_back(view(gridName).value(record, field).toInt());
        return ids;
    }

    Form& wizard;
    int companyId = 0;
};

/// The roles that the user :USERID has in the company :CI.
inline constexpr auto RolesOfUser = R"(
    SELECT a.USERCODE, a.USERNAME, b.USERID, b.ROLEID FROM AUTUSERS a, AUTUSERSROLES b
    WHERE a.USERID = b.ROLEID AND b.USERID = :USERID AND b.COMPANYID = :CI ORDER BY a.USERCODE)";
inline constexpr auto AllUsers = "SELECT * FROM AUTUSERS WHERE ROLES <> 1 OR ROLES IS NULL ORDER BY USERCODE";
inline constexpr auto AllRoles = "SELECT * FROM AUTUSERS WHERE ROLES = 1 ORDER BY USERCODE";

std::unique_ptr<WizardPage> makeRolesPage(Form& wizard);
std::unique_ptr<WizardPage> makeUsersPage(Form& wizard);
std::unique_ptr<WizardPage> makePeriodAssignmentPage(Form& wizard);
std::unique_ptr<WizardPage> makeRoleAssignmentPage(Form& wizard);
std::unique_ptr<WizardPage> makeDomainPage(Form& wizard);

} // namespace kavrel
