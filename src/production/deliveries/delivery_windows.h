#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

/// The small windows through which a production delivery gets its packages and its plan rows.
namespace kavrel {

class Component;

namespace production {

/// `DELIVERYSTATUS` of a delivery.
enum class DeliveryStatus { Dispatched = 15075, Open = 15076 };

/// The customer's open packages in the warehouse, up to the date; the ids of those the user ticks.
struct PackagePick {
    int accountId = 0, depotId = 0;
    QDateTime date;
};
std::vector<int> pickOpenPackages(Component& owner, const PackagePick& pick);

/// "Hızlı Paket Seçimi": many open packages by their numbers at once.
struct QuickPackageFilter {
    int accountId = 0;
    QString sender = {}; ///< "Paket" lists the item rows of the packages, for the packaging screen
};
struct QuickPackage {
    int id = 0;
    QString number, description, gradeName;
};
/// Empty when the user cancels.
std::vector<QuickPackage> chooseQuickPackages(Component& owner, const QuickPackageFilter& filter);

/// What a delivery line sends against a row of the delivery plan.
struct PlanLink {
    int orderId = 0, orderItemNo = 0;
    QDateTime planned;
    double quantity = 0;
};
struct PlanRowRequest {
    int deliveryId = -1; ///< -1 for a delivery not saved yet
    int accountId = 0;
    QDateTime date;
    int stockId = 0;
    QString stockNo, stockName;
    double quantity = 0;
    QString quantityText;
    std::vector<PlanLink> links; ///< the line's links so far
};
/// "Planlanan Sevkiyatlar": the plan rows of the line's stock for the customer. Nothing when no row is open or the
/// user leaves the window without confirming.
std::optional<std::vector<PlanLink>> choosePlanRowsOf(Component& owner, const PlanRowRequest& request);

} // namespace production
} // namespace kavrel
