#pragma once

#include "platform/ui/controls/menu.h"
#include "platform/ui/edits/editor.h"

/// The main menu is the register of the screens: the entry "act" + form name + an optional "_" and parameter carries
/// the form's code in its tag. An entry that stands in a second place has "VovComp" in its name.
namespace kavrel {

MenuItem& mnuMenu();

/// The code of a form, whatever the parameter of its entry; 0 when it has none.
int GetFormTag(const QString& FormName);
/// The code of the entry of exactly this name.
int GetFormTagOrj(const QString& entryName);

// By code; empty when no entry has it.
QString GetFormName(int SenderTag); ///< the entry's name, with "act"
QString GetFormCaptionByTag(int ByTag);
QString GetFormClassTag(int ByTag); ///< the registered class; empty too for an entry with a parameter

/// The icon of a form's entry; empty when it has none.
QString GetFormImageIndex(int ATag);
QString GetFormImageIndex(const QString& FormName);

/// "frmOzelTanim", "frmUpKartForm", "frmupSablonTanim", or empty for any other kind of form.
QString GetInheritedFormName(const Component& form);

/// Offers the products and the add-on modules, by their codes.
void LoadModulList(EditProperties& Sender);

/// The user's layout file for this program, language and company, else the general one; empty without either.
QString userMenuLayoutFile();
/// Builds the menu, the toolbars and the menu tree for the user who has logged on.
void LoadUserMenuLayout();
/// Renames an entry; a form's entry shows its code after the caption.
void UpdateMenuNodeCaption(const QString& caption, int code);

} // namespace kavrel
