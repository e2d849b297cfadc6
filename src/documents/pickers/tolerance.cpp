#include "documents/pickers/tolerance.h"

namespace kavrel {

ToleranceVerdict judgeQuantity(double ordered, double delivered, double taking, const Tolerances& tolerances,
                               bool checking) {
    if (taking == ordered - delivered)
        return ToleranceVerdict::TakesTheRest;
    if (!checking)
        return ToleranceVerdict::Partial;
    double upper = 0, lower = 0;
    if (tolerances.rateOver > 0 || tolerances.rateUnder > 0) {
        upper = ordered * (1 + tolerances.rateOver / 100);
        lower = ordered * (1 - tolerances.rateUnder / 100);
    } else if (tolerances.quantityOver > 0 || tolerances.quantityUnder > 0) {
        upper = ordered + tolerances.quantityOver;
        lower = ordered - tolerances.quantityUnder;
    } else {
        return ToleranceVerdict::Partial;
    }
    const double total = delivered + taking;
    if (total > upper)
        return ToleranceVerdict::TooMuch;
    return total < lower ? ToleranceVerdict::Partial : ToleranceVerdict::WithinBand;
}

} // namespace kavrel
