#include "documents/receipts/producer_deductions.h"

#include "core/numbers/rounding.h"
#include "platform/data/dataset.h"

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

void spreadOverLines(const DataSet& header, DataSet& lines) {
    const int count = lines.rowCount();
    if (count == 0)
        return;
    const double pastureRate = header["PASTUREFUNDRATE"].AsFloat();
    lines.forEach([&] {
        lines.Edit();
        for (const char* column : {"STOPPAGERATE", "INSURANCERATE", "BORSARATE", "PASTUREFUNDRATE"})
            lines[column] = header[column].AsFloat();
        for (const char* column : {"STOPPAGETOTAL", "INSURANCETOTAL", "BORSATOTAL"})
            lines[column] = header[column].AsFloat() / count;
        lines["PASTUREFUNDTOTAL"] = lines["TOTAL"].AsFloat() * pastureRate / 100;
        lines.Post();
    });
}

double insuranceRateOf(double insurance, double goodsTotal, double currentRate) {
    return goodsTotal == 0 ? currentRate : insurance / goodsTotal * 100;
}

} // namespace kavrel::producer
