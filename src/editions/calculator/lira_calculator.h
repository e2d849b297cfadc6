#pragma once

#include <QString>

/// The change-over between the old lira and the new, one new lira being 1,000,000 old ones.
namespace kavrel::editions {

/// "TL" turns old lire into new ones, rounded half up to the kuruş; any other currency turns new lire into old ones.
double Convert(const QString& currency, double amount);

/// The total and what the customer hands over, in either currency or both, and what is still due or given back.
struct TCevrim {
    double TLTutar = 0, YTLTutar = 0, TLVerilen = 0, YTLVerilen = 0;
    double TLParaUstu = 0, YTLParaUstu = 0, TLKalan = 0, YTLKalan = 0;
};

enum class Changed { Other, TLTutar, YTLTutar };

/// Works the record out again after one of its entries changed: the total in the other currency, then what is due
/// or the change. The comparison is made in old lire; the new lire results are the differences of new lire values.
void recalculate(TCevrim& amounts, Changed changed);

} // namespace kavrel::editions
