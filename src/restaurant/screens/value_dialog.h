#pragma once

#include <QString>

#include <optional>

namespace kavrel::restaurant {

/// What the value dialog asks: a number, with a description and the choice of rate or amount where wanted.
struct ValueRequest {
    QString caption, label;
    double proposed = 0;
    bool withDescription = false;
    bool withRateChoice = false;
    bool startAsRate = false;
};

struct ValueAnswer {
    double value = 0;
    QString description;
    bool asRate = false; ///< "Oran": the value is per cent
};

/// A touch dialog for a number: a treat's quantity, the guests, a discount or a surcharge. Nothing when left.
std::optional<ValueAnswer> askValue(const ValueRequest& request);

} // namespace kavrel::restaurant
