#include "documents/imports/landed_costs.h"

#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"

namespace kavrel::imports {

std::optional<LandedCost> landedCostOf(double currencyTotal, double costs, double vat, double rate) {
    if (rate <= 0)
        return {};
    return LandedCost{.withVat = currencyTotal + costs / rate, .withoutVat = currencyTotal + (costs - vat) / rate};
}

void sumImportFile(DataSet& header, const DataSet& lines) {
    header["KDVLICOST"] = lines.sum("KDVLIMALIYET");
    header["KDVSIZCOST"] = lines.sum("KDVSIZMALIYET");
    header["TOTAL"] = lines.sum("TOTAL");
    header["CURRTOTAL"] = lines.sum("CURRTOTAL");
}

namespace {

constexpr int ImportFile = 752;

/// A file without lines keeps the header that it brings: there is nothing to sum.
const KindRulesRegistration importFiles{{.kinds = {ImportFile}, .complete = [](const DocumentInSave& file) {
                                             if (!file.lines.IsEmpty())
                                                 sumImportFile(file.header, file.lines);
                                         }}};

} // namespace

} // namespace kavrel::imports
