#pragma once

#include "platform/ui/grid/grid_rows.h"

namespace kavrel {

/// A view as plain lines of cells, which is what printing and all exports write.
class GridTable {
public:
    enum class LineKind { Captions, Group, Record, Footer };
    struct Cell {
        QString text;
        Value value; ///< Set when the cell is a number or a date, and shows as one.
        QColor color = {}, background = {};
        bool bold = false;
    };
    struct Line {
        LineKind kind;
        int level = 0;
        std::vector<Cell> cells = {};
    };

    explicit GridTable(const GridView& view);

    const std::vector<GridColumn*>& columns() const { return columns_; }
    /// The captions, the groups and records, and the footer when the view shows one.
    int lineCount() const { return 1 + int(lines_.size()) + view_.ShowFooter; }
    Line line(int index) const;
    Line record(int record) const;

private:
    Line summaries(LineKind kind, int first, int count) const;

    const GridView& view_;
    std::vector<GridColumn*> columns_;
    std::vector<GridRows::Line> lines_;
};

} // namespace kavrel
