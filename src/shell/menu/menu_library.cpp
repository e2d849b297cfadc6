#include "shell/menu/menu_library.h"

#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/forms/forms.h"
#include "shell/language/language_tables.h"
#include "shell/menu/menu_file.h"

namespace kavrel {
namespace {

/// The entries of screens that the program was built without go, and so do the submenus that they leave empty.
void dropMissingScreens(std::vector<MenuEntry>& entries) {
    std::erase_if(entries, [](MenuEntry& entry) {
        if (entry.name.startsWith(u"actfrm"))
            return !isFormRegistered(u'T' + entry.name.mid(3).section(u'_', 0, 0));
        if (entry.entries.empty())
            return false;
        dropMissingScreens(entry.entries);
        return std::ranges::all_of(entry.entries, [](const MenuEntry& e) { return e.name.isEmpty(); });
    });
}

/// The entries that another program's build offers go, with what they hold.
void keepEntriesOf(std::vector<MenuEntry>& entries, const QString& program) {
    std::erase_if(entries, [&](MenuEntry& entry) {
        if (!entry.editions.contains(program))
            return true;
        keepEntriesOf(entry.entries, program);
        return false;
    });
}

std::vector<MenuEntry> modulesOf(Edition edition) {
    static const std::vector<MenuEntry> catalogue = readMenuFile(":/shell/menu/catalogue.menu");
    constexpr const char* names[] = {"Kavrel", "Tavelo", "Vovudiv"};
    std::vector<MenuEntry> modules = catalogue;
    keepEntriesOf(modules, names[int(edition)]);
    // Kavrel shows the screens still to come disabled; Tavelo leaves features out, and shows none of them.
    if (edition == Edition::Tavelo)
        dropMissingScreens(modules);
    return modules;
}

MenuItem& addItem(MenuItem& parent, const MenuEntry& entry) {
    return parent.item(entry.name, entry.caption).tag(entry.code).icon(entry.icon).shortcut(entry.shortcut);
}

void MenuDoldur(MenuItem& target, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries)
        MenuDoldur(addItem(target, entry), entry.entries);
}

std::vector<MenuEntry> userDefinedForms() {
    std::vector<MenuEntry> forms;
    for (DataSet& row : TupQuery(R"(
            SELECT FORMID, FORMDESCRIPTION FROM USERDEFINEFORM
            WHERE COMPANYID = :CI AND ASTATUS = 0 ORDER BY FORMDESCRIPTION)",
                                 session().CompanyId)) {
        const int code = formcode::FirstUserForm + row["FORMID"].AsInteger();
        forms.push_back({code, "actfrmUserForm_" + QString::number(code), row["FORMDESCRIPTION"].AsString(), "detail"});
    }
    return forms;
}

void fillWithRights(MenuItem& target, const std::vector<MenuEntry>& entries, QSet<int>& EklenenMenu) {
    for (const MenuEntry& entry : entries) {
        if (entry.code <= 0 || EklenenMenu.contains(entry.code))
            continue;
        EklenenMenu << entry.code;
        MenuItem& item = addItem(target, entry);
        fillWithRights(item, entry.entries, EklenenMenu);
        for (const int right : entry.rights)
            item.item(QString("mni%1_%2").arg(right).arg(entry.code), captionOfRight(entry.code, right)).tag(right);
    }
}

} // namespace

void addModules(MenuItem& menu, Edition edition) {
    MenuDoldur(menu, modulesOf(edition));
    LoadUserFormsMenu(menu);
}

void addModulesWithRights(MenuItem& menu, Edition edition) {
    QSet<int> EklenenMenu;
    fillWithRights(menu, modulesOf(edition), EklenenMenu);
}

void addMenuFile(MenuItem& menu, const QString& path) { MenuDoldur(menu, readMenuFile(path)); }

void LoadUserFormsMenu(MenuItem& menu) {
    if (MenuItem* forms = menu.find("mniKullaniciFormlari")) {
        forms->Clear();
        MenuDoldur(*forms, userDefinedForms());
    }
}

QString formClassOf(const MenuItem& entry) { return u'T' + entry.Name.mid(3).section(u'_', 0, 0); }

bool maySee(const MenuItem& entry) { return entry.Tag == AlwaysShown || GetYetki(entry.Tag, RightMenu); }

QString translatedCaption(const MenuItem& entry) {
    return TranslateText(entry.Caption, "menu", MenuTexts, -1, entry.Name);
}

QString plainCaption(const MenuItem& entry) { return translatedCaption(entry).replace("&&", "&"); }

const MenuItem& moduleOf(const MenuItem& entry) {
    return entry.parent() && entry.parent()->parent() ? moduleOf(*entry.parent()) : entry;
}

std::vector<const MenuItem*> visibleEntries(const MenuItem& menu) {
    std::vector<const MenuItem*> entries;
    for (const MenuItem* entry : menu.Items()) {
        if (entry->Caption() == "-" || !maySee(*entry))
            continue;
        entries.push_back(entry);
        std::ranges::copy(visibleEntries(*entry), std::back_inserter(entries));
    }
    return entries;
}

void ExecuteMenu(const MenuItem& entry) {
    // The name is copied, because a change of user builds the menu anew.
    if (entry.Enabled && entry.Items().empty())
        ExecuteForm(&entry, entry.Name.mid(3), entry.Tag);
}

} // namespace kavrel
