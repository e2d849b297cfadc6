#pragma once

#include "platform/data/data_source.h"
#include "platform/data/memory_data.h"
#include "platform/pivot/cross_table.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/grid/grid.h"

namespace kavrel {

/// A cross table of a dataset on the page "Tablo", and its bars on the page "Grafik". Above them the user says
/// which field goes where.
class PivotGrid : public Frame {
public:
    PivotGrid();

    /// Takes a copy of the source's records, and these fields unless it has some. Without records it stays empty.
    void load(DataSet& source, const std::vector<PivotField>& initialFields);

    /// As the user has arranged and sized them.
    const std::vector<PivotField>& fields();
    void setFields(std::vector<PivotField> fields);

    GridView& view() { return grdPivot.view(); }
    const CrossTable& table() const { return table_; }
    const DataSet& records() const { return records_; }
    void setPageCaptions(const QString& table, const QString& chart);
    /// After each change of the arrangement, by the user or by code.
    Event<PivotGrid&> OnArranged;

private:
    void addArrangers();
    void arrange(size_t field, int choice);
    void refresh();
    void showArrangement();
    void fillGrid();
    void drawChart();

    TupMemoryData records_;
    TupMemoryData cells_;
    TupDataSource& dsCells = add<TupDataSource>("dsCells", cells_);
    TupPanel& pnlAlanlar = add<TupPanel>("pnlAlanlar");
    TupAdvGrid& grdPivot = add<TupAdvGrid>("grdPivot");
    WidgetHost& chart = add<WidgetHost>("chtPivot");
    std::vector<PivotField> fields_;
    CrossTable table_;
    bool showingArrangement_ = false;
};

} // namespace kavrel
