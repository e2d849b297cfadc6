#pragma once

#include "platform/data/port.h"

#include <QString>

#include <optional>

/// Telling the user that work goes on. A program without a main window or a progress window shows nothing.
namespace kavrel {

class DataSet;
class Form;

/// Shows the hourglass, and the text in the status bar, until HideBusyStatus.
void ShowBusyStatus(const QString& text);
/// Closes the progress window too.
void HideBusyStatus();
void SetStatusBarText(const QString& text);

struct Progress {
    QString caption;
    int max = -1;            ///< Below 0: the dataset's record count, or no bar without a dataset.
    DataSet* data = nullptr; ///< With one, the window has a stop button.
    Form* owner = nullptr;
    bool banner = false; ///< Only the text, as a notice.
    std::optional<int> formColor;
    std::optional<int> fontColor;
};

void ProgressShow(const Progress& progress);
void ProgressShow(const QString& caption, int max = -1);
/// Opens the window when needed, and closes it at the maximum. Position -1 follows the dataset's current record.
void ProgressStep(const QString& caption, int position, DataSet* data = nullptr, Form* owner = nullptr);
void ProgressClose();
bool ProgressStopRequested();
/// The child line of the progress window, for the records of one step; nothing when the window is not open.
/// Max below 0 shows no bar.
void ProgressChild(const QString& text, int position, int max = -1);

/// The status bar of the main window.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    virtual void showBusy(const QString& text) = 0;
    virtual void hideBusy() = 0;
    virtual void showStatus(const QString& text) = 0;
};
inline Port<StatusDisplay> statusDisplay{"Durum çubuğu"};

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void show(const Progress& progress) = 0;
    virtual void step(const QString& caption, int position, DataSet* data, Form* owner) = 0;
    virtual void close() = 0;
    virtual bool stopRequested() const = 0;
    virtual void child(const QString& text, int position, int max) = 0;
};
inline Port<ProgressDisplay> progressDisplay{"İlerleme penceresi"};

} // namespace kavrel
