#include "admin/rights/wizard_page.h"
#include "admin/users/users.h"
#include "core/data/transactions.h"

namespace kavrel {
namespace {

/// One of the three lists of a page.
struct List {
    QString sql;
    QString key;
    std::vector<Column> columns;
};

struct Assignment {
    QString name; ///< part of the name of every component
    List owners;
    List offered;
    List assigned; ///< those of the current owner
    void (*add)(int companyId, int ownerId, int id);
    void (*remove)(int companyId, int ownerId, int id);
};

/// Users on the left, what they can be given in the middle, and what the current one has on the right.
class AssignmentPage final : public WizardPage {
public:
    AssignmentPage(Form& wizard, Assignment assignment) : WizardPage(wizard), what(std::move(assignment)) {}

    void define(TabSheet& sheet) override {
        assigned.detailOf(owners);
        sheet.append(Columns{
            grid(owners, what.owners),
            grid(offered, what.offered),
            Rows{Stretch{}, Button{"btn" + what.name + "Ekle", "Ekle", [this] { add(); }}.icon("arrow_right"),
                 Button{"btn" + what.name + "Sil", "Çıkar", [this] { remove(); }}.icon("arrow_left"), Stretch{}}
                .weight(0),
            grid(assigned, what.assigned),
        });
    }

private:
    TupQuery& query(const QString& role, const List& list) {
        return wizard.add<TupQuery>(what.name + role).sql(list.sql);
    }

    static Item grid(TupQuery& rows, const List& list) {
        return Grid{rows, list.columns}.readOnly().multiSelect().fitColumns().named("grd" + rows.Name);
    }

    std::vector<int> chosen(const TupQuery& rows, const List& list) const {
        return selected("grd" + rows.Name, list.key);
    }

    void open() override {
        for (TupQuery* rows : {&offered, &assigned}) {
            if (rows->hasParam("CI"))
                rows->ParamByName("CI") = companyId;
        }
        for (TupQuery* rows : {&owners, &offered, &assigned})
            rows->Requery();
    }

    void add() {
        inTransaction([this] {
            for (const int owner : chosen(owners, what.owners)) {
                for (const int id : chosen(offered, what.offered))
                    what.add(companyId, owner, id);
            }
        });
        assigned.Requery();
    }

    void remove() {
        inTransaction([this] {
            for (const int id : chosen(assigned, what.assigned))
                what.remove(companyId, owners["USERID"].AsInteger(), id);
        });
        assigned.Requery();
    }

    const Assignment what;
    TupQuery& owners = query("Owners", what.owners);
    TupQuery& offered = query("Offered", what.offered);
    TupQuery& assigned = query("Assigned", what.assigned);
};

} // namespace

std::unique_ptr<WizardPage> makePeriodAssignmentPage(Form& wizard) {
    return std::make_unique<AssignmentPage>(
        wizard,
        Assignment{
            .name = "UserDonem",
            .owners = {"SELECT USERID, USERCODE FROM AUTUSERS ORDER BY USERCODE",
                       "USERID",
                       {{"USERCODE", "Kullanıcılar & Roller"}}},
            .offered = {"SELECT * FROM COMPANY WHERE COMPANYTYPE = 2 AND PARENTID = :CI ORDER BY STARTDATE, FINISHDATE",
                        "COMPANYID",
                        {{"COMPANYNO", "Dönem"}, {"STARTDATE", "Baş.Tarih"}, {"FINISHDATE", "Bit.Tarih"}}},
            .assigned = {"SELECT a.COMPANYID, a.COMPANYNO FROM COMPANY a, AUTUSERSPERIOD b "
                         "WHERE b.COMPANYID = :CI AND a.COMPANYID = b.ACCCOMPANYID AND b.USERID = :USERID",
                         "COMPANYID",
                         {{"COMPANYNO", "Yetkili Oldukları Dönemler"}}},
            .add =
                [](int company, int user, int period) {
                    assignPeriod({company, period}, user);
                },
            .remove =
                [](int company, int user, int period) {
                    removePeriod({company, period}, user);
                },
        });
}

std::unique_ptr<WizardPage> makeRoleAssignmentPage(Form& wizard) {
    return std::make_unique<AssignmentPage>(
        wizard,
        Assignment{
            .name = "UserRol",
            .owners = {AllUsers, "USERID", {{"USERCODE", "Kullanıcılar"}}},
            .offered = {AllRoles, "USERID", {{"USERCODE", "Rol Kodu"}, {"USERNAME", "Roller"}}},
            .assigned = {RolesOfUser, "ROLEID", {{"USERCODE", "Rol Kodu"}, {"USERNAME", "Yetkili Oldukları Roller"}}},
            .add = assignRole,
            .remove = removeRole,
        });
}

} // namespace kavrel
