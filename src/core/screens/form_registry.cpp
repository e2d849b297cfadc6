#include "core/screens/form_registry.h"

#include "core/screens/rights.h"
#include "core/screens/screen_ports.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace kavrel {
namespace {

constexpr int alwaysShown = -1;
/// Entries from this code on, and what lies below them, keep their captions.
constexpr int firstFixedCaptionCode = 1000;

using Test = std::function<bool(const MenuItem&)>;

/// Depth first, an entry before its sub-entries.
MenuItem* firstEntry(const MenuItem& level, const Test& matches) {
    for (MenuItem* entry : level.Items()) {
        if (MenuItem* found = matches(*entry) ? entry : firstEntry(*entry, matches))
            return found;
    }
    return nullptr;
}

/// A level is left at its first match, and a match in a later branch replaces an earlier one.
MenuItem* entryOfCode(const MenuItem& level, int code) {
    MenuItem* found = nullptr;
    for (MenuItem* entry : level.Items()) {
        if (entry->Tag == code)
            return entry;
        if (MenuItem* below = entryOfCode(*entry, code))
            found = below;
    }
    return found;
}

QString withoutCopyMark(QString name) { return name.remove("VovComp"); }

bool opensForm(const MenuItem& entry, const QString& formName) {
    return sameName(withoutCopyMark(entry.Name.section('_', 0, 0)), "act" + formName);
}

/// The first match with a code; without one, the last match holds, whose code is 0 or below.
int codeOfFirst(const Test& matches) {
    const MenuItem* last = nullptr;
    const MenuItem* entry = firstEntry(mnuMenu(), [&](const MenuItem& item) {
        if (!matches(item))
            return false;
        last = &item;
        return item.Tag > 0;
    });
    return entry ? entry->Tag : last ? last->Tag : 0;
}

QString iconOfFirst(const Test& matches) {
    const MenuItem* entry =
        firstEntry(mnuMenu(), [&](const MenuItem& item) { return !item.Icon->isEmpty() && matches(item); });
    return entry ? entry->Icon() : QString();
}

void ApplyMenuRights(const MenuItem& level) {
    for (const MenuItem* entry : level.Items()) {
        if (entry->Caption() == "-")
            continue;
        const bool allowed = entry->Tag == alwaysShown || GetYetki(entry->Tag, RightMenu);
        mainWindow->ShowBarItem("bar" + entry->Name, allowed);
        if (!entry->Visible)
            continue;
        QString bareName = withoutCopyMark(entry->Name);
        while (bareName.startsWith("act"))
            bareName.remove(0, 3);
        mainWindow->ShowBarItem("bar" + bareName, allowed);
        ApplyMenuRights(*entry);
    }
}

void SetMenuCaptionByTag(const MenuItem& level, const MainWindow::UserCaption& renamed) {
    for (MenuItem* entry : level.Items()) {
        if (entry->Tag >= firstFixedCaptionCode)
            continue;
        if (entry->Tag == renamed.formCode) {
            entry->Caption = renamed.caption;
            return;
        }
        SetMenuCaptionByTag(*entry, renamed);
    }
}

void addModules(ChoiceItems& items, const MenuItem* group, const QString& kind) {
    if (!group)
        return;
    for (const MenuItem* module : group->Items())
        items.push_back({module->Tag, kind + module->Caption()});
}

} // namespace

MenuItem& mnuMenu() {
    static Component owner;
    static MenuItem& menu = owner.add<MenuItem>("mnuMenu");
    return menu;
}

int GetFormTag(const QString& FormName) {
    return codeOfFirst([&](const MenuItem& entry) { return opensForm(entry, FormName); });
}

int GetFormTagOrj(const QString& entryName) {
    return codeOfFirst([&](const MenuItem& entry) { return sameName(entry.Name, entryName); });
}

QString GetFormName(int SenderTag) {
    const MenuItem* entry = entryOfCode(mnuMenu(), SenderTag);
    return entry ? withoutCopyMark(entry->Name) : QString();
}

QString GetFormCaptionByTag(int ByTag) {
    const MenuItem* entry = entryOfCode(mnuMenu(), ByTag);
    return entry ? entry->Caption() : QString();
}

QString GetFormClassTag(int ByTag) {
    const MenuItem* entry = entryOfCode(mnuMenu(), ByTag);
    if (!entry)
        return {};
    // A copy of an entry keeps its mark here, so that only the entry itself names a class.
    const QString name = entry->Name.contains("act") ? entry->Name.mid(3) : entry->Name;
    return isFormRegistered('T' + name) ? 'T' + name : QString();
}

QString GetFormImageIndex(int ATag) {
    return iconOfFirst([&](const MenuItem& entry) { return entry.Tag == ATag; });
}

QString GetFormImageIndex(const QString& FormName) {
    return iconOfFirst([&](const MenuItem& entry) { return opensForm(entry, FormName); });
}

QString GetInheritedFormName(const Component& form) {
    if (sameName(form.Name, "frmOzelTanim"))
        return "frmOzelTanim";
    if (dynamic_cast<const CardScreen*>(&form))
        return "frmUpKartForm";
    return dynamic_cast<const DefinitionScreen*>(&form) ? "frmupSablonTanim" : QString();
}

void LoadModulList(EditProperties& Sender) {
    ChoiceItems items;
    if (mainWindow) {
        addModules(items, mainWindow->products(), "Ürün : ");
        addModules(items, mainWindow->addOnModules(), "Ek Modül : ");
    }
    Sender.setItems(std::move(items));
}

QString userMenuLayoutFile() {
    const TfrmFinansLib& state = session();
    const QString language = state.LangId == LangTurkish ? QString() : QString("_%1_").arg(state.LangId);
    for (const QString& name : QStringList{state.ProgramName + language + state.CompanyIdText() + ".ini", "Menu.Ini"}) {
        if (fileExists(state.UserMenuPath + name))
            return nativePath(state.UserMenuPath + name);
    }
    return {};
}

void LoadUserMenuLayout() {
    if (!mainWindow)
        return;
    MenuItem& menu = mnuMenu();
    menu.Clear();
    mainWindow->fillMenu(menu);
    mainWindow->buildBars(menu, userMenuLayoutFile());
    ApplyMenuRights(menu);
    for (const MainWindow::UserCaption& renamed : mainWindow->userCaptions()) {
        if (!renamed.caption.trimmed().isEmpty())
            SetMenuCaptionByTag(menu, renamed);
    }
    mainWindow->buildMenuTree(menu);
}

void UpdateMenuNodeCaption(const QString& caption, int code) {
    MenuItem* entry = firstEntry(mnuMenu(), [code](const MenuItem& item) { return item.Tag == code; });
    if (!entry)
        return;
    entry->Caption = entry->Name.startsWith("act") ? QString("%1 (%2)").arg(caption, QString::number(code)) : caption;
    if (mainWindow)
        mainWindow->entryRenamed(*entry);
}

} // namespace kavrel
