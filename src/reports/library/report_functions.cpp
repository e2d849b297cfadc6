// The program's own functions, which templates call from their expressions and scripts.
#include "core/numbers/amount_in_words.h"
#include "core/numbers/dates.h"
#include "core/screens/source_records.h"
#include "core/systemlib/ageing.h"
#include "core/systemlib/cheque_positions.h"
#include "core/systemlib/cost_prices.h"
#include "core/text/fixed_fields.h"
#include "core/text/text.h"
#include "reports/library/report_library.h"

namespace kavrel {
namespace {

Value openSource(const Values& arguments) {
    const QString key = arguments.size() > 2 ? arguments[2].toString() : "";
    KaynakAc(arguments[0].toInt(), key.isEmpty() ? "RECEIPTID" : key, arguments[1].toInt());
    return "";
}

/// Templates give the stock, the date and the movement's number.
template <double (*cost)(int stockId, int itemNo, QDate date)>
Value stockCost(const Values& arguments) {
    return cost(arguments[0].toInt(), arguments[2].toInt(), arguments[1].toDate());
}

} // namespace

void AddReportFunctions(Report& report) {
    using A = const Values&;
    static const std::tuple<const char*, size_t, Report::Function> functions[] = {
        {"Rakam2Yazi", 1, [](A a) { return TotalToStr(a[0].toDouble()); }},
        {"Rakam2YaziParaBirim", 2, [](A a) { return TotalToStrParaBirim(a[0].toDouble(), a[1].toString()); }},
        {"Rakam2YaziENG", 1, [](A a) { return RakamToYaziEng(a[0].toDouble()); }},
        {"Rakam2YaziENGParaBirim", 2, [](A a) { return RakamToYaziEng(a[0].toDouble(), a[1].toString()); }},
        {"StokFifo", 3, stockCost<GetStockFifoCost>},
        {"StokLifo", 3, stockCost<GetStockLifoCost>},
        {"StokAgirlikliOrtalama", 3, stockCost<GetStockWeightedAvgCost>},
        {"CariBakiyeVade", 2, [](A a) { return GetActBalanceAvgDue(a[0].toInt(), a[1].toDate()); }},
        {"CariBakiyeVade2", 3,
         [](A a) { return GetActBalanceAvgDueRange(a[0].toInt(), a[1].toDate(), a[2].toDate()); }},
        {"CariYaslandirma", 1, [](A a) { return RunActAgeing(a[0].toDate()); }},
        {"CekBulunduguYer", 2, [](A a) { return GetChequePositionField(a[1].toInt()); }},
        {"CekOncekiYer", 3, [](A a) { return GetChequePrevPositionField(a[0].toInt(), a[1].toInt(), a[2].toInt()); }},
        {"CekBulunduguItem", 2, [](A a) { return GetChequeLastItemNo(a[0].toInt(), a[1].toInt()); }},
        {"KaynakAc", 2, openSource},
        {"KaynakAc2", 3, openSource},
        {"GetSaat", 2, [](A a) { return GetSaat(a[0].toDouble(), a[1].toString()); }},
        {"TurkceWinToWin", 1, [](A a) { return TurkishToAsciiCase(a[0].toString()); }},
        {"GetTarihFormatli", 1,
         [](A a) { return SecondsToDurationPart(DurationPart::WithoutSeconds, a[0].toDouble()); }},
        {"GetTarihFormatliSn", 1, [](A a) { return SecondsToDurationText(a[0].toDouble()); }},
    };
    for (const auto& [name, argumentCount, function] : functions)
        report.addFunction(name, argumentCount, function);
}

} // namespace kavrel
