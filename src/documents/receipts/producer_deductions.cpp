#include "documents/receipts/producer_deductions.h"

#include "core/numbers/rounding.h"
#include "platform/data/dataset.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kavrel::producer {
namespace {

constexpr int CutToKurus = 2;

double rounded(double amount) { return MyRound(amount, RoundToKurus); }
double cut(double amount) { return MyRound(amount, CutToKurus); }

} // namespace

Deductions deductionsOf(double goodsTotal, double quantity, const Rates& rates) {
    Deductions deductions;
    deductions.stoppage = rounded(goodsTotal * rates.stoppage / 100);
    deductions.insurance = cut(goodsTotal * rates.insurance / 100);
    deductions.exchange = cut((goodsTotal - deductions.stoppage - deductions.insurance) * rates.exchange / 100);
    deductions.pastureFund = rounded(goodsTotal * rates.pastureFund / 100);
    deductions.fund = cut(goodsTotal * rates.fund / 100);
    deductions.service = rates.service * quantity;
    return deductions;
}

double Deductions::total() const { return rounded(stoppage + insurance + exchange + pastureFund + fund + service); }

std::vector<double> sharesAtTheKurus(double amount, const std::vector<double>& weights) {
    const size_t count = weights.size();
    if (count == 0)
        return {};
    double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    const std::vector<double> alike(count, 1.0);
    const std::vector<double>& by = sum == 0 ? alike : weights;
    if (sum == 0)
        sum = static_cast<double>(count);
    // As a column of two decimals keeps the amount.
    const long long kurus = std::llround(SimpleRoundTo(amount) * 100);
    std::vector<long long> shares(count);
    std::vector<long long> lost(count); ///< in millionths of a kuruş, so that binary noise does not tell shares apart
    long long left = kurus;
    for (size_t i = 0; i < count; ++i) {
        const double exact = static_cast<double>(kurus) * by[i] / sum;
        shares[i] = static_cast<long long>(std::floor(exact + 1e-6));
        lost[i] = std::max(0LL, std::llround((exact - static_cast<double>(shares[i])) * 1e6));
        left -= shares[i];
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](size_t a, size_t b) { return std::pair(lost[a], a) > std::pair(lost[b], b); });
    for (size_t i = 0; left > 0 && i < count; ++i, --left)
        ++shares[order[i]];
    std::vector<double> result(count);
    std::ranges::transform(shares, result.begin(), [](long long share) { return static_cast<double>(share) / 100; });
    return result;
}

void spreadOverLines(const DataSet& header, DataSet& lines) {
    const int count = lines.rowCount();
    if (count == 0)
        return;
    std::vector<double> totals;
    lines.forEach([&] { totals.push_back(lines["TOTAL"].AsFloat()); });
    const std::vector<double> alike(count, 1.0);
    const std::pair<const char*, std::vector<double>> shares[] = {
        {"STOPPAGETOTAL", sharesAtTheKurus(header["STOPPAGETOTAL"].AsFloat(), alike)},
        {"INSURANCETOTAL", sharesAtTheKurus(header["INSURANCETOTAL"].AsFloat(), alike)},
        {"BORSATOTAL", sharesAtTheKurus(header["BORSATOTAL"].AsFloat(), alike)},
        {"PASTUREFUNDTOTAL", sharesAtTheKurus(header["PASTUREFUNDTOTAL"].AsFloat(), totals)},
    };
    size_t line = 0;
    lines.forEach([&] {
        lines.Edit();
        for (const char* column : {"STOPPAGERATE", "INSURANCERATE", "BORSARATE", "PASTUREFUNDRATE"})
            lines[column] = header[column].AsFloat();
        for (const auto& [column, ofLines] : shares)
            lines[column] = ofLines[line];
        lines.Post();
        ++line;
    });
}

double insuranceRateOf(double insurance, double goodsTotal, double currentRate) {
    return goodsTotal == 0 ? currentRate : insurance / goodsTotal * 100;
}

} // namespace kavrel::producer
