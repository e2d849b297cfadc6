#pragma once

#include <QStringList>

/// What other production screens ask of deliveries.
namespace kavrel {

class Component;

namespace production {

/// Packages that leave for a customer from a warehouse, by their numbers.
struct PackageShipment {
    int accountId = 0, depotId = 0;
    QStringList packageNumbers;
};

/// Ships the packages by a new delivery, saved as the delivery screen saves it: answers its number. Raises, with
/// nothing saved, when the delivery refuses.
QString shipPackages(Component& owner, const PackageShipment& shipment);

} // namespace production
} // namespace kavrel
