#include "shell/menu/menu_bar.h"

#include "core/screens/form_registry.h"
#include "platform/os/files.h"
#include "shell/menu/bar_designer.h"
#include "shell/menu/menu_library.h"

#include <QMenuBar>
#include <QRegularExpression>

namespace kavrel {

QString barNameOf(const MenuItem& entry) { return "bar" + entry.Name.mid(entry.Name.startsWith("act") ? 3 : 0); }

void MainMenuBar::MenuConvert(const MenuItem& menu, const QString& layoutFile) {
    layout = IniFile(layoutFile.isEmpty() ? QString() : readTextFile(layoutFile));
    windowMenu = nullptr;
    itemsByName.clear();
    moduleCaptions.clear();
    root.Clear();
    addItems(root, menu);
    for (MenuItem* module : root.Items())
        moduleCaptions.emplace_back(module, module->Caption);
    setMenu(root);
}

void MainMenuBar::addItems(MenuItem& parent, const MenuItem& menu) {
    for (const MenuItem* entry : menu.Items()) {
        if (entry->Caption() == "-") {
            parent.separator();
            continue;
        }
        if (!maySee(*entry))
            continue;
        const QString name = barNameOf(*entry);
        MenuItem& item = parent.item(name, layout.ReadString(name, "Caption", translatedCaption(*entry)));
        item.tag(entry->Tag).icon(entry->Icon).Visible = layout.ReadBool(name, "Visible", true);
        item.ShortCut = keysLent.contains(name) ? QString() : entry->ShortCut();
        // A submenu always opens, so that the user sees what it would offer.
        item.Enabled = entry->Enabled || !entry->Items().empty();
        item.OnClick += [entry = Watched(entry)] { entry ? ExecuteMenu(*entry) : void(); };
        itemsByName[name] = &item;
        addItems(item, *entry);
        if (&parent == &root && entry->Caption->contains("Pencere")) {
            item.separator();
            windowMenu = &item;
            windowCommands = item.Items().size();
        }
    }
}

void MainMenuBar::ShowBarItem(const QString& name, bool allowed) {
    if (MenuItem* item = itemsByName.value(name); item && !allowed)
        item->Visible = false;
}

std::vector<MainWindow::UserCaption> MainMenuBar::userCaptions() const {
    std::vector<MainWindow::UserCaption> captions;
    for (const QString& name : layout.sections()) {
        if (const MenuItem* item = itemsByName.value(name); item && item->Tag > 0)
            captions.push_back({item->Tag, layout.ReadString(name, "Caption")});
    }
    return captions;
}

void MainMenuBar::listWindows(const std::vector<Form*>& forms, const Form* current) {
    if (!windowMenu)
        return;
    while (windowMenu->Items().size() > windowCommands)
        items.destroy(*windowMenu->Items().back());
    for (Form* form : forms) {
        const auto show = [form = Watched(form)] { form && form->Showing() ? form->Show() : void(); };
        windowMenu->item({}, form->Caption, show).Checked = form == current;
    }
}

void MainMenuBar::fitInto(int width) {
    static const QRegularExpression ending(" (Yönetimi|Yön\\.|İşlemleri)$");
    constexpr int RoomAroundCaption = 18;
    int needed = 0;
    for (const auto& [module, caption] : moduleCaptions)
        needed += module->Visible ? widget()->fontMetrics().horizontalAdvance(caption) + RoomAroundCaption : 0;

    bool renamed = false;
    for (const auto& [module, caption] : moduleCaptions) {
        const QString shown = needed > width ? QString(caption).remove(ending) : caption;
        renamed |= module->Caption() != shown;
        module->Caption = shown;
    }
    if (renamed)
        refresh();
}

bool MainMenuBar::customise() { return designMenuBar(mnuMenu(), layout); }

bool MainMenuBar::pressShortcut(const KeyEvent& key) {
    for (MenuItem* item : std::as_const(itemsByName)) {
        if (key.is(item->ShortCut) && item->usable()) {
            item->Click();
            return true;
        }
    }
    return false;
}

void MainMenuBar::toggleShortcut(const QString& name, const QString& key) {
    MenuItem* item = itemsByName.value(name);
    if (keysLent.remove(name)) {
        if (item)
            item->ShortCut = key;
    } else if (item && item->ShortCut() == key) {
        keysLent.insert(name);
        item->ShortCut = QString();
    }
}

} // namespace kavrel
