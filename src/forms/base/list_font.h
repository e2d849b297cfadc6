#pragma once

namespace kavrel {

class TupAdvGrid;

/// Gives a list the font size that the user has chosen with Ctrl and the keypad's plus and minus.
void applyListFont(TupAdvGrid& grid);
/// Whether the grid is a screen's list of records, which takes that size.
bool isRecordList(const TupAdvGrid& grid);

} // namespace kavrel
