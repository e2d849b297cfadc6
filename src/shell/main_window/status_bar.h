#pragma once

#include "platform/ui/controls/control.h"

class QLabel;

namespace kavrel {

/// The foot of the main window: who works where, what the program is doing, the day's rates and the time.
class StatusBar : public Control {
public:
    /// Writes the user, the company and the period of the session.
    void AltBilgiYaz();
    void showStatus(const QString& text);
    /// An empty text hides the panel.
    void showBusy(const QString& text);
    /// The text that runs through the ticker; an empty one hides it.
    void showRates(const QString& text);
    /// Moves the clock and the ticker on.
    void tick();

protected:
    QWidget* createWidget() override;

private:
    QLabel& panel(const char* name);
    void setPanel(const char* name, const QString& text);
};

} // namespace kavrel
