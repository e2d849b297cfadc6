#pragma once

#include "restaurant/orders/line_options.h"

#include <optional>

namespace kavrel::restaurant {

/// A touch list of the options: each touch ticks or unticks one. Nothing when the user leaves it.
std::optional<std::vector<LineOption>> chooseOptions(const std::vector<LineOption>& options);

/// A touch list under the title from which one text is taken: the one touched last. Nothing when the user leaves it.
std::optional<QString> chooseText(const QString& title, const QStringList& texts);

/// A grade of a product: a portion or a variant with its own price and quantity.
struct Grade {
    int id = 0;
    QString name;
    double price = 0, quantity = 1;
    int count = 0; ///< how many the waiter chose
};

/// A touch list of the grades in which "−" and "+" set a count for the grade touched; the grades as counted, or
/// nothing when the user leaves it.
std::optional<std::vector<Grade>> chooseGrades(std::vector<Grade> grades);

/// The same for named ids: the id of the name taken.
std::optional<int> chooseId(const QString& title, const std::vector<std::pair<QString, int>>& entries);

} // namespace kavrel::restaurant
