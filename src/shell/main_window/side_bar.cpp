#include "shell/main_window/side_bar.h"

#include "core/screens/form_registry.h"
#include "platform/ui/screen.h"
#include "shell/main_window/user_desktop.h"
#include "shell/menu/menu_library.h"

namespace kavrel {

SideBar::SideBar(Form& form)
    : pcMenuControl(form.add<TupPageControl>("pcMenuControl")), pnlAcikProgram(form.add<TupPanel>("pnlAcikProgram")),
      menuTree(form.add<MenuTree>("menuTree")), NBFavorits(form.add<NavigationList>("NBFavorits")),
      listOpenForms(form.add<NavigationList>("listOpenForms")) {
    pcMenuControl.addPage("tabTumu", "Tüm Modüller").place(menuTree);
    pcMenuControl.addPage("tabOzel", "Sık Kullanılanlar").place(NBFavorits);
    auto& title = form.add<TupLabel>("lblAcikProgram");
    title.Caption = "Açık Pencereler";
    title.Style = TextStyle::Muted;
    title.Bold = true;
    pnlAcikProgram.place(title);
    pnlAcikProgram.place(listOpenForms);

    menuTree.OnExecute += ExecuteMenu;
    addTreeMenu(form);
    wireFavourites(form);
    listOpenForms.TabStop = false;
    listOpenForms.emptyText = "Açık pencere yok.";
    listOpenForms.OnChoose += [this](const QString& key) {
        if (const size_t index = key.toUInt(); index < openForms.size() && openForms[index])
            openForms[index]->Show();
    };
}

void SideBar::addTreeMenu(Form& form) {
    auto& menu = form.add<PopupMenu>("mTreeList");
    MenuItem& add = menu.item("mniKisayol", "Sık Kullanılanlara Ekle", [this] {
        addFavourite(*menuTree.selected());
        showFavourites();
    });
    menu.separator();
    menu.item("mniGenislet", "Tümünü Genişlet . . .").Enabled = false;
    menu.item("mniDaralt", ". . .Ağacı Daralt").Enabled = false;
    add.icon("star");
    menu.OnPopup += [this, &add] {
        const MenuItem* entry = menuTree.selected();
        add.Enabled = entry && entry->Enabled && entry->Tag > 0 && entry->Name.startsWith("act");
    };
    menuTree.Menu = &menu;
}

void SideBar::wireFavourites(Form& form) {
    NBFavorits.emptyText = "Sık kullandığınız ekranları, Tüm Modüller'de sağ tıklayarak buraya ekleyebilirsiniz.";
    NBFavorits.OnReorder += [this] { orderFavourites(NBFavorits.keys()); };
    NBFavorits.OnChoose += [](const QString& name) {
        if (const MenuItem* entry = mnuMenu().find(name))
            ExecuteMenu(*entry);
    };

    auto& menu = form.add<PopupMenu>("mTreeListKaldir");
    MenuItem& remove = menu.item("butonKaldir", "Kaldır", [this] {
        removeFavourite(NBFavorits.currentKey());
        showFavourites();
    });
    menu.OnPopup += [this, &remove] { remove.Enabled = !NBFavorits.currentKey().isEmpty(); };
    NBFavorits.Menu = &menu;
}

void SideBar::showMenu(const MenuItem& menu) {
    menuTree.MenuToTree(menu, maySee);
    showFavourites();
}

void SideBar::showFavourites() {
    const std::vector<const MenuItem*> visible = visibleEntries(mnuMenu());
    std::vector<NavigationList::Link> links;
    for (const QString& name : favouriteNames()) {
        const auto entry =
            std::ranges::find_if(visible, [&](const MenuItem* each) { return sameName(each->Name, name); });
        if (entry != visible.end() && (*entry)->Tag > 0)
            links.push_back({name, plainCaption(**entry), (*entry)->Icon});
    }
    NBFavorits.setLinks(links);
}

void SideBar::listWindows(const std::vector<Form*>& forms, const Form* current) {
    openForms.assign(forms.begin(), forms.end());
    std::vector<NavigationList::Link> links;
    for (const Form* form : forms)
        links.push_back({QString::number(links.size()), QString(form->Caption).replace("&&", "&"), form->Icon});
    listOpenForms.setLinks(links, QString::number(std::ranges::find(forms, current) - forms.begin()));
}

} // namespace kavrel
