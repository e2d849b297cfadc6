#pragma once

#include "platform/sql/value.h"

/// Each user's layout of each grid: rows of FIELDDISPLAY by form code and view name.
namespace kavrel {

class DataSet;
class GridView;
class TupQuery;

/// The view names that have a meaning on a card form.
inline constexpr auto CardListView = "dbgSorgulaTv";
inline constexpr auto DocumentLinesView = "DBGDetailBand";

/// Opens the user's saved columns, in the order in which they are applied.
void openSavedLayout(TupQuery& query, int formCode, const QString& gridName);

/// The dataset that has all the fields that a view may show: a list selects only those of its visible columns.
DataSet* describingDataSet(const GridView& view);

/// What the user typed into the layout editor beside the look of the columns.
struct EditedFormats {
    DataSet* rows = nullptr; ///< `DEFAULTVALUE`, `FORMULA` and `FORMULASORT` by `FIELDNAME`
    QString formulaTable = {};
};

// These three need the right to edit views.
void GridViewToSaveTable(GridView& view, const EditedFormats& edited = {});
/// Shows the layout editor, and saves when the user accepts.
void editGridLayout(GridView& view);
/// Deletes the saved layout and returns to the designed one.
void resetGridLayout(GridView& view);

/// The colour number of a form's selected row; null when it has none.
Value GetGridSelectedRowColor(int TagNo);

} // namespace kavrel
