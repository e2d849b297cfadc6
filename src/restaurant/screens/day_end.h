#pragma once

/// The day end of the delivery page: a courier's packages settled against the money they bring back.
namespace kavrel::restaurant {

/// Shows the day-end window; true when it ran the settlement, successful or not.
bool openDayEnd();

} // namespace kavrel::restaurant
