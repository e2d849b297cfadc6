#pragma once

#include "platform/ui/controls/menu.h"

/// The menus of the programs are data: `catalogue.menu` explains the format. An entry's `Tag` is its form code.
namespace kavrel {

enum class Edition { Kavrel, Tavelo, Vovudiv };

/// The code of entries that no right can hide.
inline constexpr int AlwaysShown = -1;
/// Codes above this are those of rights.
inline constexpr int LastEntryCode = 10000;

/// Adds the edition's modules, with the company's user-defined forms.
void addModules(MenuItem& menu, Edition edition);
/// The same as the rights screens want it: each code once, no entry without a code, and below each entry its
/// rights, whose `Tag` is the button code.
void addModulesWithRights(MenuItem& menu, Edition edition = Edition::Vovudiv);
/// Adds all entries of another menu file: `addMenuFile(menu, ":/admin/vovudiv.menu")`.
void addMenuFile(MenuItem& menu, const QString& path);

/// Refills the submenu of user-defined forms, when the menu has one.
void LoadUserFormsMenu(MenuItem& menu);

/// The class that an entry opens: "actfrmFaturalar_101" gives "TfrmFaturalar".
QString formClassOf(const MenuItem& entry);
/// Whether the user's rights show the entry.
bool maySee(const MenuItem& entry);
/// Its caption in the user's language.
QString translatedCaption(const MenuItem& entry);
/// The same for places that know no accelerators: "&&" is one "&".
QString plainCaption(const MenuItem& entry);
/// The top-level entry that it lies under.
const MenuItem& moduleOf(const MenuItem& entry);
/// All entries that the user may see, depth first, without separators.
std::vector<const MenuItem*> visibleEntries(const MenuItem& menu);
/// Opens the entry's screen, or runs its command.
void ExecuteMenu(const MenuItem& entry);

} // namespace kavrel
