// The layout words for grids and tree lists.

#include "platform/ui/grid/column_widths.h"
#include "platform/ui/layout.h"

namespace kavrel {
namespace {

/// The position of the band with this caption, which is added when the view lacks it.
int bandIndex(GridView& view, const QString& caption, bool fixed) {
    std::vector<GridBand> bands = view.bands();
    const auto found = std::ranges::find_if(
        bands, [&](const GridBand& band) { return band.Caption == caption && band.Fixed == fixed; });
    if (found != bands.end())
        return int(found - bands.begin());
    // The columns so far are in band 0, which must stay the plain one.
    if (bands.empty() && view.columns().size() > 1)
        bands.emplace_back();
    bands.push_back({caption, fixed});
    view.setBands(bands);
    return int(bands.size()) - 1;
}

} // namespace

Column::Column(const QString& fieldName, const QString& caption, Footer footer)
    : fieldName_(fieldName), caption_(caption) {
    if (footer != Footer::None) {
        with([=](GridColumn& column) {
            column.Summary = footer;
            column.view().ShowFooter = true;
        });
    }
}

Column Column::unbound(const QString& name, const QString& caption, EditKind kind) {
    return Column({}, caption).named(name).kind(kind);
}

Column& Column::with(std::function<void(GridColumn&)> change) {
    steps_.push_back(std::move(change));
    return *this;
}

Column& Column::named(const QString& name) {
    name_ = name;
    return *this;
}

Column& Column::fixed() {
    fixed_ = true;
    return *this;
}

Column& Column::band(const QString& caption) {
    band_ = caption;
    return *this;
}

Column& Column::editable() {
    editable_ = true;
    return *this;
}

Column& Column::width(int characters) {
    // A designed width is the least the column gets: a longer value still shows whole.
    return with([=](GridColumn& column) { column.MinWidth = widthOfCharacters(characters); });
}

Column& Column::readOnly(bool readOnly) {
    return with([=](GridColumn& column) { column.Editing = !readOnly; });
}

Column& Column::required() {
    return with([](GridColumn& column) { column.Required = true; });
}

Column& Column::hidden(bool hidden) {
    return with([=](GridColumn& column) { column.Visible = !hidden; });
}

Column& Column::tag(int tag) {
    return with([=](GridColumn& column) { column.Tag = tag; });
}

Column& Column::format(const QString& displayFormat) {
    return with([=](GridColumn& column) { column.Properties.DisplayFormat = displayFormat; });
}

Column& Column::kind(EditKind kind) {
    return with([=](GridColumn& column) { column.Properties.Kind = kind; });
}

Column& Column::lookup() {
    return with([](GridColumn& column) {
        column.isLookup = true;
        column.Properties.PickerButton = true;
    });
}

Column& Column::choice(ChoiceItems items) {
    return kind(EditKind::Choice).with([=](GridColumn& column) { column.Properties.setItems(items); });
}

Column& Column::sorted(SortOrder order) {
    return with([=](GridColumn& column) { column.setSortOrder(order); });
}

Column& Column::grouped() {
    return with([](GridColumn& column) { column.setGroupIndex(int(column.view().grouping().size())); });
}

Column& Column::onChange(std::function<void()> handler) {
    return with([=](GridColumn& column) { column.Properties.OnEditValueChanged += handler; });
}

Column& Column::onButton(std::function<void()> handler) {
    return with([=](GridColumn& column) {
        column.Properties.PickerButton = true;
        column.Properties.OnButtonClick += handler;
    });
}

GridColumn& Column::build(GridView& view) const {
    GridColumn* existing = view.findColumn(name_.isEmpty() ? fieldName_ : name_);
    GridColumn& column = existing ? *existing : view.addColumn(fieldName_);
    if (!name_.isEmpty())
        column.Name = name_;
    if (!caption_.isEmpty())
        column.Caption = caption_;
    if (fixed_ || !band_.isEmpty() || (!existing && !view.bands().empty()))
        column.BandIndex = bandIndex(view, band_, fixed_);
    for (const auto& step : steps_)
        step(column);
    return column;
}

Grid::Grid(Maker maker, std::vector<Column> columns) : ItemOf(maker), columns_(std::move(columns)) {
    withView([columns = columns_](GridView& view) {
        for (const Column& column : columns)
            column.build(view);
        if (view.columns().empty())
            view.AutoColumns = true;
    });
}

Grid::Grid(DataSet& dataSet, std::vector<Column> columns) : Grid(make<TupAdvGrid>, std::move(columns)) { on(dataSet); }

Grid::Grid(TupDataSource& source, std::vector<Column> columns) : Grid(make<TupAdvGrid>, std::move(columns)) {
    on(source);
}

Grid& Grid::withView(std::function<void(GridView&)> change) {
    return with([=](TupAdvGrid& grid) { change(grid.view()); });
}

Grid& Grid::view(const QString& name) {
    preparations_.push_back([=](Control& grid) { dynamic_cast<TupAdvGrid&>(grid).view(name); });
    return *this;
}

Grid& Grid::readOnly() {
    QStringList editable;
    for (const Column& column : columns_) {
        if (column.editable_)
            editable << (column.name_.isEmpty() ? column.fieldName_ : column.name_);
    }
    return fixedRows().withView([=](GridView& view) {
        view.Editing = !editable.isEmpty();
        if (editable.isEmpty())
            return;
        for (GridColumn* column : view.columns())
            column->Editing = editable.contains(column->FieldName()) || editable.contains(column->Name);
    });
}

Grid& Grid::fixedRows() {
    return withView([](GridView& view) {
        view.Inserting = false;
        view.Deleting = false;
    });
}

Grid& Grid::multiSelect() {
    return withView([](GridView& view) { view.MultiSelect = true; });
}

Grid& Grid::filterRow() {
    return withView([](GridView& view) { view.FilterRow = true; });
}

Grid& Grid::groupBox() {
    return withView([](GridView& view) { view.GroupByBox = true; });
}

Grid& Grid::navigator() {
    return withView([](GridView& view) { view.Navigator = true; });
}

Grid& Grid::newItemRow(const QString& text) {
    return withView([=](GridView& view) {
        view.NewItemRow = true;
        if (!text.isEmpty())
            view.NewItemRowText = text;
    });
}

Grid& Grid::emptyText(const QString& text) {
    return withView([=](GridView& view) { view.EmptyText = text; });
}

Grid& Grid::fitColumns() {
    return withView([](GridView& view) { view.ColumnAutoWidth = true; });
}

Grid& Grid::onDblClick(std::function<void()> handler) {
    return withView([=](GridView& view) { view.OnCellDblClick += handler; });
}

Grid& Grid::onDrawCell(std::function<void(GridCell&)> handler) {
    return withView([=](GridView& view) { view.OnCustomDrawCell += handler; });
}

Tree::Tree(DataSet& dataSet, const QString& keyField, const QString& parentField, std::vector<Column> columns)
    : Grid(make<TupTreeList>, std::move(columns)) {
    on(dataSet).fixedRows().with([=](TupAdvGrid& grid) {
        auto& tree = dynamic_cast<TupTreeList&>(grid);
        tree.KeyField = keyField;
        tree.ParentField = parentField;
        tree.view().Indicator = false;
    });
}

Tree& Tree::checks(const QString& fieldName) {
    with([=](TupAdvGrid& grid) { dynamic_cast<TupTreeList&>(grid).CheckField = fieldName; });
    return *this;
}

} // namespace kavrel
