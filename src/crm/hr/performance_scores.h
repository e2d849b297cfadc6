#pragma once

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kavrel {

class DataSet;

/// A criterion of an evaluation as it is scored.
struct ScoredCriterion {
    int score = 0;
    int weight = 0;
};

/// The score of the criteria, in whole numbers, over those with both a weight and a score above 0: their plain or
/// weighted average with the remainder dropped, or 0 when nothing counts.
int scoreOf(std::span<const ScoredCriterion> criteria, bool weighted);
/// The same over rows with `PERVALUE` and `GRAVITY`; the cursor stays where it is.
int PuanHesapla(const DataSet& VDataSet, bool VAgirliklimi);

/// A range of scores that gives a result text and an award or penalty.
struct ResultRange {
    int itemNo = 0;
    int first = 0, last = 0;
    QString description;
    int awardId = 0;
    double amount = 0;
    bool add = true;
};

/// The first range, in the order given, that holds the score.
std::optional<ResultRange> rangeOf(std::span<const ResultRange> ranges, int score);
/// The ten rows that a new criterion or form group starts with: five graded ranges and five empty ones.
std::vector<ResultRange> DefaultResultRanges();

} // namespace kavrel
