#pragma once

#include "admin/rights/rights_tree.h"
#include "admin/rights/wizard_page.h"

namespace kavrel {

/// What the pages of the roles and of the users share: the rows of AUTUSERS on the left, their rights on the right.
class AccountPage : public WizardPage {
public:
    void define(TabSheet& sheet) override;

protected:
    /// `kind` is "Role" or "User", and is part of the name of every component.
    AccountPage(Form& wizard, const QString& kind);

    bool isRole() const { return kind == "Role"; }
    int accountId() const { return accounts["USERID"].AsInteger(); }

    virtual Item fields() = 0;
    virtual std::vector<Column> listColumns() const = 0;
    /// The grid beside the list, over `related`.
    virtual Item relatedList() = 0;
    virtual QString copyCaption() const = 0;

    void open() override;
    virtual void save() { accounts.Post(); }
    virtual void remove() = 0;
    /// Fills the tree for the current row.
    virtual void showRights();
    /// Enables the controls for the state of the row and of the rights.
    virtual void SetButtons();

    QString named(const QString& suffix) const { return "btn" + kind + suffix; }
    QString gridName() const { return "grd" + kind + 's'; }
    QString treeName() const { return "trl" + kind + "Yetki"; }

    const QString kind;
    TupQuery& accounts;
    TupQuery& related; ///< follows `accounts`; its statement has the company as :CI
    RightsTree& tree;
    bool editingRights = false;

private:
    Item rowButtons();
    Item rightsPane();
    PopupMenu& bulkMenu();
    void ButonControl(bool editing);
    void saveRights();
    void cancel();
    void copyRights();
};

} // namespace kavrel
