#include "edocuments/incoming/tax_list.h"

#include "core/text/text.h"
#include "platform/data/dataset.h"

namespace kavrel {

const tVergiItem* tVergiList::GetByKod(const QString& kod, int parentID) const {
    const auto found = std::ranges::find_if(
        *this, [&](const tVergiItem& tax) { return tax.kod == kod && (parentID < 0 || tax.parent_id == parentID); });
    return found == end() ? nullptr : &*found;
}

void tVergiList::SortByOrder() { std::ranges::stable_sort(*this, {}, &tVergiItem::CalculationOrder); }

double tVergiList::toplamVergiTutari() const {
    double total = 0;
    for (const tVergiItem& tax : *this)
        total += tax.doSub ? 0 : tax.vergiTutari;
    return total;
}

void LoadVergiListFromDataSet(tVergiList& list, DataSet& taxes) {
    for (const DataSet& tax : taxes) {
        list.push_back({.kod = tax["kod"].AsString(),
                        .ad = tax["ad"].AsString(),
                        .matrah = tax["matrah"].AsFloat(),
                        .oran = tax["oran"].AsFloat(),
                        .vergiTutari = tax["vergiTutari"].AsFloat(),
                        .muafiyetSebebi = tax["muafiyetSebebi"].AsString(),
                        .doSub = UpperAsciiTurkish(tax["ad"].AsString()).contains("TEVKIFAT"),
                        .parent_id = tax.has("parent_id") ? tax["parent_id"].AsInteger() : 0,
                        .CalculationOrder = tax["hesapOnceligi"].AsInteger()});
    }
    list.SortByOrder();
}

} // namespace kavrel
