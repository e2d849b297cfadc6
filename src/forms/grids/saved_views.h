#pragma once

#include "platform/ui/grid/grid.h"

namespace kavrel {

/// The tag of a column whose field the screen itself requires, so that the user cannot make it optional.
inline constexpr int SystemRequiredTag = 22;
/// The tag of a user-defined field.
inline constexpr int UserFieldTag = 70;

/// Applies the user's saved layout of a view, and answers whether there is one.
bool SetViewGrid(GridView& view, int formCode);

/// Gives a column, its field and the form's edits on that field what a row of FIELDDISPLAY, or of the layout editor,
/// says: caption, width, band, visibility, format, formula, and whether it is required or can be edited.
void applyColumnFormat(GridColumn& column, const DataSet& row);
/// Puts the columns of such rows into the order of their `ITEMNO`.
void applyColumnOrder(GridView& view, DataSet& rows);

/// What all grids of data forms share: lines, navigator, colour rules and the full-window list. A view with a tag other
/// than 0 and 99 is only for reading.
void GridDuzenle(TupAdvGrid& grid);

/// Whether the first edit that is bound to the field is visible and enabled.
bool IsBindingInVisibleControl(const Field& field);

} // namespace kavrel
