#include "forms/grids/saved_views.h"

#include "core/lists/grid_layouts.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_editors.h"
#include "core/screens/screen_roles.h"
#include "core/session/system_parameters.h"
#include "forms/grids/colour_rules.h"
#include "forms/grids/full_window_list.h"
#include "platform/data/query.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/form.h"

namespace kavrel {
namespace {

std::vector<CustomEdit*> editsOn(const Field& field) {
    std::vector<CustomEdit*> edits;
    Form* form = screenOf<Form>(field.dataSet());
    for (Editor* editor : form ? editorsOf(*form) : std::vector<Editor*>()) {
        auto* edit = dynamic_cast<CustomEdit*>(editor);
        if (edit && edit->dataSet() == &field.dataSet() && sameName(edit->DataField(), field.FieldName()))
            edits.push_back(edit);
    }
    return edits;
}

Field* describedField(const GridColumn& column) {
    return describingDataSet(column.view())->FindField(column.FieldName());
}

/// Once, before the user's own choices make further fields required.
void markSystemRequired(GridView& view) {
    if (view.FindComponent("requiredMarked"))
        return;
    view.add<Component>("requiredMarked");
    for (GridColumn* column : view.columns()) {
        const Field* field = describedField(*column);
        if (field && field->Required && field->Tag != UserFieldTag && column->Tag == 0)
            column->Tag = SystemRequiredTag;
    }
}

void applyFieldFormat(Field& field, const GridColumn& column, const DataSet& row) {
    if (!row["CAPTION"].AsString().isEmpty())
        field.DisplayLabel = row["CAPTION"].AsString();
    if (field.isFraction() && !row["DISPLAY"].AsString().isEmpty())
        field.DisplayFormat = row["DISPLAY"].AsString();
    if (!row["FORMULA"].AsString().isEmpty())
        field.ConstraintErrorMessage =
            QString::number(row["FORMULASORT"].AsInteger()) + '|' + row["FORMULA"].AsString();
    if (column.Tag == SystemRequiredTag || row["REQUIRED"].IsNull())
        return;
    if (field.FieldKind == fkData)
        field.Required = row["REQUIRED"].AsBoolean();
    else if (row["REQUIRED"].AsBoolean() && &keyFieldOf(field) != &field)
        keyFieldOf(field).Required = true;
}

void applyPanels(GridView& view, const DataSet& row) {
    view.GridMode = row["GRIDMODE"].AsBoolean();
    view.ColumnFiltering = row["FILTERED"].AsBoolean();
    view.FilterRow = row["FILTERROW"].AsBoolean();
    view.ShowFooter = row["FOOTERBAND"].AsBoolean();
    view.GroupFooters = row["FOOTERBAND"].AsBoolean();
    view.GroupByBox = row["GROUPBAND"].AsBoolean();
}

void applySummary(GridColumn& column, const DataSet& row) {
    const int kind = row["SUMKIND"].AsInteger();
    const bool isKnown = kind > 0 && kind <= static_cast<int>(Footer::Average);
    column.Summary = row["SUMITEM"].AsBoolean() && isKnown ? static_cast<Footer>(kind) : Footer::None;
    column.SummaryFormat = row["DISPLAY"].AsString();
}

/// A list may show any field of its table; the user's layout can name one that the screen has no column for.
GridColumn* columnFor(GridView& view, const DataSet& row) {
    const QString name = row["FIELDNAME"].AsString();
    GridColumn* column = view.findColumn(name);
    const bool hasField = describingDataSet(view)->has(name);
    if (column && !hasField)
        column->Visible = false;
    if (!hasField)
        return nullptr;
    return column || !sameName(view.Name, CardListView) ? column : &view.addColumn(name);
}

} // namespace

bool SetViewGrid(GridView& view, int formCode) {
    TupQuery saved;
    openSavedLayout(saved, formCode, view.Name);
    describingDataSet(view)->describe();
    markSystemRequired(view);
    if (saved.IsEmpty())
        return false;

    applyPanels(view, saved);
    std::vector<GridSortKey> sorting;
    std::map<int, GridColumn*> groups;
    for (const DataSet& row : saved) {
        GridColumn* column = columnFor(view, row);
        if (!column)
            continue;
        applyColumnFormat(*column, row);
        applySummary(*column, row);
        const auto order = static_cast<SortOrder>(row["ORDERBY"].AsInteger());
        if (view.GroupByBox && row["GROUPINDEX"].AsInteger() > 0)
            groups[row["GROUPINDEX"].AsInteger()] = column;
        else if (order == SortOrder::Ascending || order == SortOrder::Descending)
            sorting.push_back({column, order});
    }
    applyColumnOrder(view, saved);
    view.sortBy(std::move(sorting));
    std::vector<GridColumn*> grouping;
    for (const auto& [level, column] : groups)
        grouping.push_back(column);
    view.groupBy(std::move(grouping));
    return true;
}

void applyColumnFormat(GridColumn& column, const DataSet& row) {
    if (!row["CAPTION"].AsString().isEmpty())
        column.Caption = row["CAPTION"].AsString();
    column.Width = std::max(row["WIDTH"].AsInteger(), 0);
    column.Visible = row["VISIBLED"].AsBoolean();
    column.Hidden = row["HIDE"].AsBoolean();
    column.RowIndex = std::max(row["ROWINDEX"].AsInteger(), 0);
    column.LineCount = std::max(row["LINECOUNT"].AsInteger(), 1);
    if (const int band = row["BANDNO"].AsInteger(); band >= 0 && band < std::ssize(column.view().bands()))
        column.BandIndex = band;

    Field* field = describedField(column);
    if (!field)
        return;
    applyFieldFormat(*field, column, row);
    if (field->isFraction() && !row["DISPLAY"].AsString().isEmpty())
        column.Properties.DisplayFormat = field->DisplayFormat;
    // A column that the screen itself keeps read-only says nothing about the edits beside it.
    if (row["NOTEDIT"].AsBoolean() && column.Editing) {
        column.Editing = false;
        for (CustomEdit* edit : editsOn(*field))
            edit->Properties.ReadOnly = true;
    }
}

void applyColumnOrder(GridView& view, DataSet& rows) {
    std::multimap<int, GridColumn*> byPosition;
    rows.forEach([&] {
        if (GridColumn* column = view.findColumn(rows["FIELDNAME"].AsString()))
            byPosition.emplace(rows["ITEMNO"].AsInteger(), column);
    });
    int index = 0;
    for (const auto& [position, column] : byPosition)
        column->setIndex(index++);
}

void GridDuzenle(TupAdvGrid& grid) {
    GridView& view = grid.view();
    view.HorizontalLines = isSwitchOn("YESNO_GRIDLINES");
    if (view.Tag != 0 && view.Tag != TagFilledByCode)
        view.Editing = view.Inserting = view.Deleting = false;
    if (grid.Tag == 0 && view.Editing && view.Inserting && !sameName(view.Name, CardListView))
        view.Navigator = true;
    ColourRules::of(*grid.form()).paint(view);
    offerFullWindowList(grid);
}

bool IsBindingInVisibleControl(const Field& field) {
    const std::vector<CustomEdit*> edits = editsOn(field);
    return !edits.empty() && edits.front()->Visible && edits.front()->Enabled;
}

} // namespace kavrel
