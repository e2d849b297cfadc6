#pragma once

#include "platform/ui/controls/control.h"

namespace kavrel {

/// What fills the main window while no screen is open: the company's logo and name, and the product's.
class Desktop : public Control {
public:
    /// Reads the session's company. A logo that is no picture is left out.
    void LoadDesktopLogo();
    /// Warns that this is not the real data. `blink` swaps the banner's colours.
    void showTestBanner();
    void blink();

protected:
    QWidget* createWidget() override;
};

} // namespace kavrel
