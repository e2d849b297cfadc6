#pragma once

class QFont;

namespace kavrel {

class GridColumn;

/// The room between a cell's edge and its text.
inline constexpr int cellPadding = 7;

/// In pixels, for a column that shows so many average characters.
int widthOfCharacters(int characters);

/// The width that shows a column's caption in the header, with room for its marks; 0 without a header.
int captionWidth(const GridColumn& column, const QFont& font);

/// The width that shows a column's caption, its footer and the cells of its first rows.
int fittingWidth(const GridColumn& column, const QFont& font, int rows);

} // namespace kavrel
