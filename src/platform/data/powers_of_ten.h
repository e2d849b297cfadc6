#pragma once
// Whole powers of ten, which the roundings and the checks of amounts take at each assignment.

#include <cmath>
#include <iterator>

namespace kavrel {

/// 10 to the power, as std::pow gives it, without its work for the whole powers that a double holds exactly.
inline double powerOfTen(int exponent) {
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return exponent >= 0 && exponent < int(std::size(exact)) ? exact[exponent] : std::pow(10.0, exponent);
}

} // namespace kavrel
