#pragma once

#include "core/screens/screen_ports.h"
#include "core/settings/ini_file.h"
#include "platform/ui/controls/menu.h"

#include <QSet>

namespace kavrel {

/// The main menu as the window's menu bar, in the user's language and with the items that he renamed or hid.
/// His layout file has a section for each such item, with the keys `Caption` and `Visible`.
class MainMenuBar : public MenuBar {
public:
    /// Makes an item "bar" + name, without "act", for each entry that the user may see.
    void MenuConvert(const MenuItem& menu, const QString& layoutFile);
    void ShowBarItem(const QString& name, bool allowed);
    std::vector<MainWindow::UserCaption> userCaptions() const;

    /// Ends the submenu "Pencere" in these forms.
    void listWindows(const std::vector<Form*>& forms, const Form* current);
    /// Shortens the names of the modules when they would not fit.
    void fitInto(int width);
    /// Lets the user rename and hide items; true when the menu must be built again.
    bool customise();

    /// Runs the usable item whose key this is; false when there is none.
    bool pressShortcut(const KeyEvent& key);
    /// Takes the key from the item that has it, or gives it back to the item from which it was taken, so that a
    /// screen may use the key for itself while it is open. Each screen calls it when it opens and when it closes.
    void toggleShortcut(const QString& name, const QString& key);

private:
    void addItems(MenuItem& parent, const MenuItem& menu);

    Component items;
    MenuItem& root = items.add<MenuItem>("barMenu");
    QHash<QString, MenuItem*> itemsByName;
    std::vector<std::pair<MenuItem*, QString>> moduleCaptions;
    MenuItem* windowMenu = nullptr;
    size_t windowCommands = 0;
    IniFile layout;
    QSet<QString> keysLent; ///< items whose key a screen has taken; they stay without it when the menu is built again
};

/// The name of an entry's item in the bar.
QString barNameOf(const MenuItem& entry);

} // namespace kavrel
