#pragma once

#include <QString>
#include <vector>

namespace kavrel {

class DataSet;

/// A tax of an incoming document.
struct tVergiItem {
    QString kod, ad = "yeni";
    double matrah = 0, oran = 0, vergiTutari = 0;
    QString muafiyetSebebi;
    bool doSub = false; ///< a withholding, which is no part of the tax total
    int parent_id = 0;
    int CalculationOrder = 0;
    double DIVITEM = 1, MULITEM = 1, SUMITEM = 0;
};

struct tVergiList : std::vector<tVergiItem> {
    double toplamMalHizmetMiktari = 0, toplamIskontoTutari = 0;

    /// A negative `parentID` takes any parent. Null when there is no such tax.
    const tVergiItem* GetByKod(const QString& kod, int parentID = -1) const;
    void SortByOrder();

    double vergiHaricToplam() const { return toplamMalHizmetMiktari - toplamIskontoTutari; }
    double toplamVergiTutari() const;
    double vergiDahilTutar() const { return vergiHaricToplam() + toplamVergiTutari(); }
    double odenecekTutar() const { return vergiDahilTutar(); }
};

void LoadVergiListFromDataSet(tVergiList& list, DataSet& taxes);

} // namespace kavrel
