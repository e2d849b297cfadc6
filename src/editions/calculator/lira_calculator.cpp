// The old and new lira calculator.
#include "editions/calculator/lira_calculator.h"

#include <cmath>

namespace kavrel::editions {

constexpr double OldPerNew = 1'000'000;

double Convert(const QString& currency, double amount) {
    if (currency == "TL")
        return std::floor(amount / OldPerNew * 100 + 0.5 + 1e-9) / 100;
    // Kept to the kuruş, so that binary fractions of the new lira do not leave crumbs on the old.
    return std::round(amount * OldPerNew * 100) / 100;
}

void recalculate(TCevrim& a, Changed changed) {
    if (changed == Changed::TLTutar)
        a.YTLTutar = Convert("TL", a.TLTutar);
    else if (changed == Changed::YTLTutar)
        a.TLTutar = Convert("YTL", a.YTLTutar);
    const double givenOld = Convert("YTL", a.YTLVerilen) + a.TLVerilen;
    const double givenNew = Convert("TL", a.TLVerilen) + a.YTLVerilen;
    a.TLKalan = a.YTLKalan = a.TLParaUstu = a.YTLParaUstu = 0;
    if (givenOld < a.TLTutar) {
        a.TLKalan = a.TLTutar - givenOld;
        a.YTLKalan = a.YTLTutar - givenNew;
    } else if (givenOld > a.TLTutar) {
        a.TLParaUstu = givenOld - a.TLTutar;
        a.YTLParaUstu = givenNew - a.YTLTutar;
    }
}

} // namespace kavrel::editions
