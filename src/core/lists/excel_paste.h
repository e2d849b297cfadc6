#pragma once

#include <QString>

namespace kavrel {

class GridView;

/// Makes a record of each line on the clipboard, whose cells fill the visible columns from the left. Numbers and names
/// of cards are looked up; one that is unknown leaves its id at -1 and a note in DESCRIPTION. An error ends the paste
/// and keeps the records before it. Warnings are shown together at the end.
/// `menuTag` is the tag of the menu item, which a screen may set to 325 to have stock numbers noted in DESCRIPTION.
void PasteRowsFromClipboard(GridView& view, int menuTag = 0);

} // namespace kavrel
