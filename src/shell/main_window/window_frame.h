#pragma once

#include "platform/ui/controls/panels.h"

class QSplitter;
class QStackedWidget;

namespace kavrel {

/// Arranges the parts of the main window without a pixel between them, which the layout words would leave.
class WindowFrame : public Container {
public:
    struct Parts {
        Control &menuBar, &modules, &openWindows, &desktop, &forms, &statusBar;
    };
    explicit WindowFrame(const Parts& parts);

    /// In pixels. A width of 0 folds the side bar away.
    void setSideBar(int width, int openWindowsHeight);
    int sideBarWidth() const { return folded ? 0 : wishedWidth; }
    int openWindowsHeight() const { return wishedHeight; }
    /// Shows the forms, or without one the desktop. The side bar makes way for a form that needs its room.
    void showForm(Form* current);

    void childrenChanged() override {}
    bool grows() const override { return true; }

protected:
    QWidget* createWidget() override;
    void updateWidget() override { Control::updateWidget(); }

private:
    QWidget* makeTopBar();
    QWidget* makeSideBar();
    void placeSideBar();

    Parts parts;
    QSplitter* splitterTreeList = nullptr;
    QSplitter* splitterUst = nullptr;
    QStackedWidget* workspace = nullptr;
    int wishedWidth = 0, wishedHeight = 0;
    bool folded = false;     ///< by the user
    bool crowdedOut = false; ///< by the form in front
};

} // namespace kavrel
