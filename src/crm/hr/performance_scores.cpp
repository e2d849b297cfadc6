#include "crm/hr/performance_scores.h"

#include "platform/data/dataset.h"

namespace kavrel {

int scoreOf(std::span<const ScoredCriterion> criteria, bool weighted) {
    long long numerator = 0, denominator = 0;
    for (const ScoredCriterion& criterion : criteria) {
        if (criterion.weight <= 0 || criterion.score <= 0)
            continue;
        numerator += weighted ? static_cast<long long>(criterion.score) * criterion.weight : criterion.score;
        denominator += weighted ? criterion.weight : 1;
    }
    return numerator < 1 || denominator < 1 ? 0 : static_cast<int>(numerator / denominator);
}

int PuanHesapla(const DataSet& VDataSet, bool VAgirliklimi) {
    std::vector<ScoredCriterion> criteria;
    for (DataRow row : VDataSet.rows())
        criteria.push_back({.score = row["PERVALUE"].AsInteger(), .weight = row["GRAVITY"].AsInteger()});
    return scoreOf(criteria, VAgirliklimi);
}

std::optional<ResultRange> rangeOf(std::span<const ResultRange> ranges, int score) {
    for (const ResultRange& range : ranges)
        if (range.first <= score && score <= range.last)
            return range;
    return std::nullopt;
}

std::vector<ResultRange> DefaultResultRanges() {
    std::vector<ResultRange> ranges{{.itemNo = 1, .first = 1, .last = 20, .description = "Yetersiz"},
                                    {.itemNo = 2, .first = 21, .last = 40, .description = "Gelişmeli"},
                                    {.itemNo = 3, .first = 41, .last = 60, .description = "Orta"},
                                    {.itemNo = 4, .first = 61, .last = 80, .description = "İyi"},
                                    {.itemNo = 5, .first = 81, .last = 100, .description = "Çok İyi"}};
    for (int itemNo = 6; itemNo <= 10; ++itemNo)
        ranges.push_back({.itemNo = itemNo});
    return ranges;
}

} // namespace kavrel
