#pragma once

/// The menu commands that leave the program for the desktop. Each says so when there is nothing to start.
namespace kavrel {

/// The program of the setting [Program] Calculator, else the first of the usual ones that is installed.
void startCalculator();
void openHelpFile();

} // namespace kavrel
