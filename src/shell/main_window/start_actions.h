#pragma once

/// What the main window does once a user has logged on.
namespace kavrel {

/// Takes the rate column that documents use from the system parameters.
void chooseRateColumn();
/// Opens the two entries that the settings name, where the user may see them.
void openStartUpScreens();
/// Has the rate screen fetch today's rates, when the company wants that and they are missing.
void downloadMissingRates();
/// Whether the company wants the day's rates in the status bar.
bool isRateTickerOn();

} // namespace kavrel
