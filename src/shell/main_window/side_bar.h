#pragma once

#include "platform/ui/controls/pages.h"
#include "shell/main_window/navigation_list.h"
#include "shell/menu/menu_tree.h"

namespace kavrel {

/// The left of the main window: the module tree, the user's favourites, and the open windows.
/// Its controls are components of the form.
class SideBar {
public:
    explicit SideBar(Form& form);

    TupPageControl& pcMenuControl;
    TupPanel& pnlAcikProgram;
    MenuTree& menuTree;

    /// Shows the entries that the user may see, and his favourites among them.
    void showMenu(const MenuItem& menu);
    void listWindows(const std::vector<Form*>& forms, const Form* current);

    bool hasFavourites() { return !NBFavorits.keys().isEmpty(); }
    bool showsAllModules() const { return pcMenuControl.ActivePageIndex() == 0; }
    void showAllModules(bool all) { pcMenuControl.setActivePageIndex(all ? 0 : 1); }

private:
    void addTreeMenu(Form& form);
    void wireFavourites(Form& form);
    void showFavourites();

    NavigationList& NBFavorits;
    NavigationList& listOpenForms;
    std::vector<Watched<Form>> openForms;
};

} // namespace kavrel
