#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace kavrel::restaurant {

/// Asks whose delivery slip to print among the couriers, the first one chosen. "Personel Seç" hands the chosen
/// courier, 0 when there is none, to `print`, and the window closes once the slip is printed; "Vazgeç" only closes it.
void chooseSlipCourier(const std::vector<std::pair<QString, int>>& couriers, const std::function<void(int)>& print);

} // namespace kavrel::restaurant
