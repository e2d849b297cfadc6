#pragma once

/// Whether what is taken from an order line stays within what the line tolerates.
namespace kavrel {

/// What the line allows over and under its quantity. Rates, when either is set, take precedence over quantities.
struct Tolerances {
    double rateOver = 0, quantityOver = 0, rateUnder = 0, quantityUnder = 0;
};

enum class ToleranceVerdict {
    TakesTheRest, ///< exactly what is open: the line closes
    Partial,      ///< below the band, or checking is off
    WithinBand,   ///< the user may close the line by hand
    TooMuch,      ///< refused
};

/// `ordered` and `delivered` of the line, `taking` now.
ToleranceVerdict judgeQuantity(double ordered, double delivered, double taking, const Tolerances& tolerances,
                               bool checking);

} // namespace kavrel
