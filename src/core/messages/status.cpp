#include "core/messages/status.h"

#include "platform/ui/application.h"

namespace kavrel {
namespace {

/// Not a static object: one that is left showing must not outlive the application.
BusyCursor* hourglass = nullptr;

} // namespace

void ShowBusyStatus(const QString& text) {
    if (!statusDisplay)
        return;
    statusDisplay->showBusy(text);
    if (!hourglass)
        hourglass = new BusyCursor;
}

void HideBusyStatus() {
    if (statusDisplay)
        statusDisplay->hideBusy();
    delete std::exchange(hourglass, nullptr);
    ProgressClose();
}

void SetStatusBarText(const QString& text) {
    if (statusDisplay)
        statusDisplay->showStatus(text.trimmed());
}

void ProgressShow(const Progress& progress) {
    if (progressDisplay)
        progressDisplay->show(progress);
}

void ProgressShow(const QString& caption, int max) { ProgressShow(Progress{.caption = caption, .max = max}); }

void ProgressStep(const QString& caption, int position, DataSet* data, Form* owner) {
    if (progressDisplay)
        progressDisplay->step(caption, position, data, owner);
}

void ProgressClose() {
    if (progressDisplay)
        progressDisplay->close();
}

bool ProgressStopRequested() { return progressDisplay && progressDisplay->stopRequested(); }

void ProgressChild(const QString& text, int position, int max) {
    if (progressDisplay)
        progressDisplay->child(text, position, max);
}

} // namespace kavrel
