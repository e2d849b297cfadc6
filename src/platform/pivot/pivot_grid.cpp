#include "platform/pivot/pivot_grid.h"

#include "platform/ui/controls/pages.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QValueAxis>

namespace kavrel {
namespace {

constexpr int NotShown = -1;

ChoiceItems areaChoices() {
    return {{PivotArea::Row, "Satır"},
            {PivotArea::Column, "Sütun"},
            {PivotArea::Data, "Veri"},
            {PivotArea::Filter, "Filtre"},
            {NotShown, "Gizli"}};
}

ChoiceItems valueChoices(const DataSet& records, const PivotField& field) {
    ChoiceItems items{{Null, "(Tümü)"}};
    const PivotField alone{.FieldName = field.FieldName, .Area = PivotArea::Row};
    for (const CrossTable::Row& row : crossTabulate(records, {alone}).rows)
        items.push_back({row.keys[0], captionOfKeys(row.keys)});
    return items;
}

/// A series for each column of the table that is not a total, over a category for each line that is not one.
QChart* barChartOf(const CrossTable& table) {
    const qsizetype columns = table.columns.size() - table.totalColumns;
    auto* series = new QBarSeries;
    for (qsizetype column = 0; column < columns; ++column) {
        auto* bars = new QBarSet(table.columns[column].toHtmlEscaped());
        for (const CrossTable::Row& row : table.rows) {
            if (!row.total)
                bars->append(row.sums[column]);
        }
        series->append(bars);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setLocale(QLocale::Turkish);
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* across = new QBarCategoryAxis;
    for (const CrossTable::Row& row : table.rows) {
        if (!row.total)
            across->append(captionOfKeys(row.keys).toHtmlEscaped());
    }
    auto* amounts = new QValueAxis;
    amounts->setLabelFormat("%.0f");
    chart->addAxis(across, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(across);
    series->attachAxis(amounts);
    amounts->applyNiceNumbers();
    return chart;
}

} // namespace

PivotGrid::PivotGrid() {
    chart.make = [this] {
        auto* view = new QChartView(barChartOf(table_));
        view->setRenderHint(QPainter::Antialiasing);
        view->setBackgroundBrush(theme::surface);
        return view;
    };
    append({Inline{}.as(pnlAlanlar),
            Pages{Page{"Tablo", Grid{dsCells}.readOnly().as(grdPivot)}, Page{"Grafik", chart}}.named("pcPivot")});
    view().AutoColumns = false;
}

void PivotGrid::setPageCaptions(const QString& table, const QString& chart) {
    auto& pages = get<TupPageControl>("pcPivot");
    pages.page(0).Caption = table;
    pages.page(1).Caption = chart;
}

void PivotGrid::load(DataSet& source, const std::vector<PivotField>& initialFields) {
    records_.LoadFromDataSet(source);
    if (fields_.empty() && !source.IsEmpty()) {
        fields_ = initialFields;
        addArrangers();
    }
    refresh();
}

const std::vector<PivotField>& PivotGrid::fields() {
    for (PivotField& field : fields_) {
        if (const GridColumn* column = view().findColumn(field.FieldName))
            field.Width = column->Width;
    }
    return fields_;
}

void PivotGrid::setFields(std::vector<PivotField> fields) {
    fields_ = std::move(fields);
    refresh();
}

void PivotGrid::addArrangers() {
    for (size_t index = 0; index < fields_.size(); ++index) {
        auto& area = add<TupImageComboBox>("cmbAlan" + fields_[index].FieldName);
        auto& only = add<TupImageComboBox>("cmbFiltre" + fields_[index].FieldName);
        const auto move = [this, index, &area] { arrange(index, area.EditValue().toInt()); };
        const auto filter = [this, index, &area, &only] {
            fields_[index].only = only.EditValue();
            arrange(index, area.EditValue().toInt());
        };
        pnlAlanlar.append({Choice{area, fields_[index].Caption, areaChoices()}.width(8).onChange(move),
                           Choice{only}.noLabel().width(14).onChange(filter)});
    }
    pnlAlanlar.append(Stretch{});
}

/// A field that comes into an area stands after those that are there.
void PivotGrid::arrange(size_t index, int choice) {
    if (showingArrangement_)
        return;
    fields();
    PivotField& field = fields_[index];
    field.Visible = choice != NotShown;
    if (const auto area = static_cast<PivotArea>(choice); field.Visible && area != field.Area) {
        const auto others = fieldsIn(fields_, area);
        field.AreaIndex = others.empty() ? 0 : others.back()->AreaIndex + 1;
        field.Area = area;
    }
    refresh();
}

void PivotGrid::refresh() {
    table_ = crossTabulate(records_, fields_);
    showArrangement();
    fillGrid();
    drawChart();
    OnArranged(*this);
}

void PivotGrid::showArrangement() {
    const Override showing(showingArrangement_, true);
    for (const PivotField& field : fields_) {
        get<CustomEdit>("cmbAlan" + field.FieldName).setEditValue(field.Visible ? Value(field.Area) : NotShown);
        auto& only = get<CustomEdit>("cmbFiltre" + field.FieldName);
        only.Visible = field.Visible && field.Area == PivotArea::Filter;
        if (only.Visible)
            only.Properties.setItems(valueChoices(records_, field));
    }
}

void PivotGrid::fillGrid() {
    view().ClearItems();
    cells_.Close();
    cells_.clearFields();
    // With no field placed there is nothing to show, not one empty row.
    if (table_.rows.empty() || (table_.columns.empty() && fieldsIn(fields_, PivotArea::Row).empty()))
        return;
    // Total lines and "Diğer" put captions among the keys.
    for (const PivotField* field : fieldsIn(fields_, PivotArea::Row)) {
        cells_.declare(field->FieldName, table_.captionKeys ? ftWideString : records_[field->FieldName].DataType);
        view().addColumn(field->FieldName, field->Caption).Width = field->Width;
    }
    const auto data = fieldsIn(fields_, PivotArea::Data);
    for (qsizetype column = 0; column < table_.columns.size(); ++column) {
        const QString name = QString("SUM%1").arg(cells_.FieldCount());
        cells_.declare(name, ftFloat).DisplayFormat = "#,##0.00;-#,##0.00; ";
        // Averages, minimums and maximums do not add up.
        const PivotSummary kind = data.empty() ? PivotSummary::Sum : data[column % data.size()]->Summary;
        const bool adds = kind == PivotSummary::Sum || kind == PivotSummary::Count;
        Column{name, table_.columns[column], adds ? Footer::Sum : Footer::None}.build(view());
        // Total lines repeat what the lines above them hold.
        view().columns().back()->SummaryCountedBy = "LINE";
    }
    cells_.declare("LINE", ftBoolean);
    view().ShowFooter = true;

    const Quiet quiet(cells_);
    cells_.Open();
    for (const CrossTable::Row& row : table_.rows) {
        Values values = row.keys;
        if (table_.captionKeys)
            std::ranges::transform(values, values.begin(),
                                   [](const Value& key) { return key.isNull() ? key : Value(keyCaption(key)); });
        values.insert(values.end(), row.sums.begin(), row.sums.end());
        values.push_back(!row.total);
        cells_.Append();
        for (size_t index = 0; index < values.size(); ++index)
            *cells_.Fields()[index] = values[index];
        cells_.Post();
    }
    cells_.First();
}

void PivotGrid::drawChart() {
    if (auto* view = dynamic_cast<QChartView*>(chart.existingWidget())) {
        const std::unique_ptr<QChart> former(view->chart());
        view->setChart(barChartOf(table_));
    }
}

} // namespace kavrel
