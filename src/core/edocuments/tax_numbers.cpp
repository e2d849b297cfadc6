#include "core/edocuments/tax_numbers.h"

#include <numeric>

namespace kavrel {
namespace {

bool taxNumberHolds(const std::vector<int>& digits) {
    int sum = 0;
    for (int place = 0; place < 9; ++place) {
        const int shifted = (digits[place] + 9 - place) % 10;
        sum += shifted == 9 ? shifted : (shifted << (9 - place)) % 9;
    }
    return digits[9] == (10 - sum % 10) % 10;
}

bool identityNumberHolds(const std::vector<int>& digits) {
    if (digits[0] > 0 && std::ranges::count(digits, digits[0]) == std::ssize(digits))
        return true;
    int weighted = 0;
    for (int place = 0; place < 9; ++place)
        weighted += digits[place] * (place % 2 == 0 ? 7 : 9); // nine times is the same as minus once
    return digits[9] == weighted % 10 && digits[10] == std::accumulate(digits.begin(), digits.end() - 1, 0) % 10;
}

} // namespace

bool IsValidTaxNo(const QString& number, bool isTaxNumber) {
    std::vector<int> digits;
    for (const QChar character : number) {
        if (character < u'0' || character > u'9')
            return false;
        digits.push_back(character.digitValue());
    }
    return isTaxNumber ? digits.size() == 10 && taxNumberHolds(digits)
                       : digits.size() == 11 && identityNumberHolds(digits);
}

} // namespace kavrel
