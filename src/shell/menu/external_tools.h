#pragma once

#include "platform/ui/controls/menu.h"

/// The outside programs that a workstation lists in exttools.ini, numbered from 1.
namespace kavrel {

/// Refills the submenu "Kullanıcı Araçları", when the menu has one.
void addExternalTools(MenuItem& menu);
/// Starts a tool with the ids of the company, the period and the user as its arguments.
void runExternalTool(int number);
/// Lets the user edit the list.
void editExternalTools();

} // namespace kavrel
