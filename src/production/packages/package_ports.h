#pragma once

#include "platform/data/port.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/// What packaging asks of the production deliveries, which lie beside it in this module and are built on their own.
namespace kavrel {

class Component;

/// The quick package selection: the user picks many open packages at once.
class PackageChooser {
public:
    virtual ~PackageChooser() = default;
    /// Modal over `owner`. `sender` "Paket" lists the packages' lines for the packaging form; `actId`, when set,
    /// narrows the list to one customer. The ids of the packages chosen, each once in their order; none when the user
    /// cancels.
    virtual std::vector<int> choosePackages(Component& owner, const QString& sender, int actId) = 0;
};
inline Port<PackageChooser> packageChooser{"Hızlı paket seçimi"};

/// What a delivery made from a job order's packages is to carry.
struct PackagesToDeliver {
    int actId = 0;
    int exitDepotId = 0;    ///< the packages' entry warehouse
    QStringList packageNos; ///< each scanned as the delivery's scan box takes it; repeats add nothing
    QString printChoice;    ///< the beginning of the name of the report to print; empty for the delivery's own print
    /// Asked before the report of the print choice is printed; false leaves the saved delivery unprinted.
    std::function<bool()> mayPrintChoice;
};

/// Makes, saves and prints a production delivery.
class PackageDeliveries {
public:
    virtual ~PackageDeliveries() = default;
    /// The number of the saved and printed delivery. Raises when its save fails, leaving no delivery.
    virtual QString deliverPackages(Component& owner, const PackagesToDeliver& packages) = 0;
};
inline Port<PackageDeliveries> packageDeliveries{"Üretim sevkiyatı"};

} // namespace kavrel
