#pragma once

#include <QDate>

#include <vector>

namespace kavrel {

class Component;

/// A package, or its share of one stock, grade and lot, as the package picker returns it.
struct PickedPackage {
    int packageId = 0, stockId = 0;
    double quantity = 0, quantity2 = 0, quantity3 = 0;
};

/// "Paket Seç": the customer's open packages that wait in the warehouse, dated up to `date` (today when null), one
/// row for each stock, grade, lot and production order of a package. The rows that the user ticks; none when the
/// dialog is cancelled.
std::vector<PickedPackage> pickPackages(Component* owner, int actId, int depotId, QDate date);

} // namespace kavrel
