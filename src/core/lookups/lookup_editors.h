#pragma once

#include "platform/ui/edits/editor.h"

/// Gives edits and grid columns what the lookup definitions of their fields ask for: the list of values, the picker
/// button and its key, the search by "*", and the look-up of a typed value. Setting up twice does no harm. An editor
/// keeps the choices and the button handler that its screen gave it.
namespace kavrel {

class CustomEdit;
class GridColumn;

/// All three below, for every edit and column of a form and its frames.
void setUpLookups(Component& form);

void SetButtonEdit(const std::vector<CustomEdit*>& List);
void SetImageCombo(const std::vector<CustomEdit*>& List);
/// With "InStart" only the columns of the card list `dbgSorgulaTv`; otherwise all but those.
void SetGridColumn(const std::vector<GridColumn*>& List, const QString& Where = {});

/// Reads the choices of an editor again, after their table or its field's `Origin` changed.
void reloadValueList(Editor& editor);

/// The edits and columns of a form and its frames.
std::vector<Editor*> editorsOf(Component& form);

} // namespace kavrel
