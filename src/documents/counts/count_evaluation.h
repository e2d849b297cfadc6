#pragma once

#include <array>

namespace kavrel {

/// The stock movement types of a count.
enum CountMovement { CountSurplus = 3547, CountShortage = 3548 };

/// A count line in the stock's three units: what was counted, and what the books held at the count's date.
struct CountedLine {
    std::array<double, 3> counted{}, book{};
};

/// The movement that brings the books to the counted figures.
struct CountDifference {
    bool moves = false; ///< a unit differs; otherwise the line writes nothing
    int type = 0;       ///< CountSurplus or CountShortage
    double entry = 0, exit = 0;
    double quantity2 = 0, quantity3 = 0; ///< of the movement row
    std::array<double, 3> differences{}; ///< counted less book, in each unit
};

CountDifference countDifference(const CountedLine& line);

/// Turns the differences of the count's saved lines into stock movements, directly under the count or, when the count
/// says so (GC), through an entry and an exit stock receipt; an earlier evaluation is undone first. All or nothing:
/// raises with the reason when it fails.
void evaluateCount(int countId);
/// Takes the count's movements, lots, serial numbers and receipts back, and marks it open again.
void undoCountEvaluation(int countId);

} // namespace kavrel
