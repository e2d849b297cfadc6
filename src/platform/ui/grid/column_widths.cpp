#include "platform/ui/grid/column_widths.h"

#include "platform/data/field.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/look/text_lines.h"

namespace kavrel {
namespace {

constexpr int widestColumn = 420;
constexpr int roomForSortMark = 16;
constexpr int roomForButton = 22;
constexpr int roomForTreeLevels = 90;

/// What a column needs for values that are still to be typed.
int roomForTyping(const GridColumn& column) {
    const Field* field = column.field();
    switch (column.kind()) {
    case EditKind::Check:
        return 0;
    case EditKind::Number:
        return widthOfCharacters(field && field->isInteger() ? 4 : 10);
    case EditKind::Date:
        return widthOfCharacters(10) + roomForButton;
    case EditKind::DateTime:
        return widthOfCharacters(15) + roomForButton;
    case EditKind::Choice:
        return widthOfCharacters(12);
    default:
        return widthOfCharacters(field && field->Size > 0 ? std::clamp(field->Size / 2, 6, 26) : 18);
    }
}

} // namespace

int widthOfCharacters(int characters) {
    constexpr int characterWidth = 7;
    return characters * characterWidth + 2 * cellPadding;
}

namespace {

int room(const QFont& font, QString text) {
    // Digits are drawn all as wide as a zero.
    return lineWidth(font, text.left(80).replace('1', '0').replace('7', '0')) + 2 * cellPadding + 3;
}

/// Captions and footers are drawn bold.
int emphasised(const QFont& font, const QString& text) { return room(font, text) * 16 / 15; }

} // namespace

int captionWidth(const GridColumn& column, const QFont& font) {
    const GridView& view = column.view();
    return view.ShowHeader ? emphasised(font, column.caption()) + roomForSortMark * (1 + view.ColumnFiltering) : 0;
}

int fittingWidth(const GridColumn& column, const QFont& font, int rows) {
    const GridView& view = column.view();
    const auto room = [&](const QString& text) { return kavrel::room(font, text); };
    const auto emphasised = [&](const QString& text) { return kavrel::emphasised(font, text); };

    int cells = 0;
    for (int row = 0; row < std::min(rows, view.rowCount()) && column.kind() != EditKind::Check; ++row)
        cells = std::max(cells, room(column.displayText(view.value(view.recordAt(row), column))));
    if (dynamic_cast<TupTreeList*>(&view.grid()) && view.visibleColumns().front() == &column)
        cells += roomForTreeLevels;
    if ((view.Editing && column.Editing) || view.rowCount() == 0)
        cells = std::max(cells, roomForTyping(column));
    if (column.Summary != Footer::None)
        cells = std::max(cells, emphasised(view.summaryText(column, view.summary(column, column.Summary))));

    return std::clamp(std::max(cells, captionWidth(column, font)), 32, widestColumn);
}

} // namespace kavrel
