#include "platform/ui/grid/grid_table.h"

namespace kavrel {

GridTable::GridTable(const GridView& view)
    : view_(view), columns_(view.visibleColumns()), lines_(view.rows().allLines()) {}

GridTable::Line GridTable::line(int index) const {
    if (index == 0) {
        Line captions{LineKind::Captions};
        for (const GridColumn* column : columns_) {
            const int band = column->BandIndex;
            const QString heading =
                band >= 0 && band < int(view_.bands().size()) ? view_.bands()[band].Caption : QString();
            captions.cells.push_back({.text = (heading + ' ' + column->caption()).trimmed(), .bold = true});
        }
        return captions;
    }
    if (index > int(lines_.size()))
        return summaries(LineKind::Footer, 0, view_.rowCount());

    const GridRows::Line& shown = lines_[index - 1];
    if (shown.group < 0) {
        Line made = record(shown.record);
        made.level = view_.rows().isTree() ? shown.level : 0;
        return made;
    }
    const GridRows::Group& group = view_.rows().group(shown.group);
    Line heading = summaries(LineKind::Group, group.first, group.count);
    heading.level = shown.level;
    if (!heading.cells.empty())
        heading.cells.front() = {.text = view_.rows().groupTitle(shown.group), .bold = true};
    return heading;
}

GridTable::Line GridTable::record(int record) const {
    Line made{LineKind::Record};
    for (const GridColumn* column : columns_) {
        const GridCell cell = view_.cell(record, *column);
        const EditKind kind = column->kind();
        const bool typed = kind == EditKind::Number || kind == EditKind::Date || kind == EditKind::DateTime;
        const Value value = typed && !cell.text.isEmpty() ? view_.value(record, *column) : Null;
        made.cells.push_back({cell.text, value.isText() ? Null : value, cell.color, cell.background, cell.bold});
    }
    return made;
}

GridTable::Line GridTable::summaries(LineKind kind, int first, int count) const {
    Line made{kind};
    for (const GridColumn* column : columns_) {
        const Value value = view_.rows().summary(*column, column->Summary, first, count);
        made.cells.push_back({.text = value.isNull() ? QString() : view_.summaryText(*column, value),
                              .value = value.isText() ? Null : value,
                              .bold = true});
    }
    return made;
}

} // namespace kavrel
