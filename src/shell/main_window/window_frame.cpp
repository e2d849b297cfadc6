#include "shell/main_window/window_frame.h"

#include "platform/ui/forms/form.h"
#include "platform/ui/look/theme.h"
#include "shell/main_window/user_desktop.h"

#include <QBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>

namespace kavrel {
namespace {

void fill(QWidget& widget, const QColor& colour) {
    QPalette palette;
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QWidget* rule() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    fill(*line, theme::line);
    return line;
}

/// A splitter whose handle is a hairline.
class HairSplitter final : public QSplitter {
public:
    HairSplitter(Qt::Orientation orientation, QWidget* first, QWidget* second, int growing) : QSplitter(orientation) {
        setHandleWidth(1);
        setChildrenCollapsible(false);
        addWidget(first);
        addWidget(second);
        setStretchFactor(growing, 1);
    }

private:
    struct Handle final : QSplitterHandle {
        using QSplitterHandle::QSplitterHandle;
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(contentsRect(), theme::line); }
    };
    QSplitterHandle* createHandle() override { return new Handle(orientation(), this); }
};

QWidget* inset(QWidget* content, const QMargins& margins) {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
    return area;
}

} // namespace

WindowFrame::WindowFrame(const Parts& parts) : parts(parts) {
    for (Control* part :
         {&parts.menuBar, &parts.modules, &parts.openWindows, &parts.desktop, &parts.forms, &parts.statusBar})
        place(*part);
}

QWidget* WindowFrame::createWidget() {
    workspace = new QStackedWidget;
    workspace->addWidget(parts.desktop.widget());
    workspace->addWidget(parts.forms.widget());
    // No form may push the window beyond the screen.
    workspace->setMinimumSize(320, 240);

    splitterTreeList = new HairSplitter(Qt::Horizontal, makeSideBar(), workspace, 1);
    QObject::connect(splitterTreeList, &QSplitter::splitterMoved, [this](int position) { wishedWidth = position; });
    fill(*parts.statusBar.widget(), theme::surface);

    auto* frame = new QWidget;
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins({});
    rows->setSpacing(0);
    for (QWidget* row :
         {makeTopBar(), rule(), static_cast<QWidget*>(splitterTreeList), rule(), parts.statusBar.widget()})
        rows->addWidget(row, row == splitterTreeList);
    return frame;
}

QWidget* WindowFrame::makeTopBar() {
    auto* toggle = new QToolButton;
    toggle->setIcon(themeIcon("menu"));
    toggle->setToolTip("Yan paneli göster / gizle");
    toggle->setAutoRaise(true);
    toggle->setFocusPolicy(Qt::NoFocus);
    QObject::connect(toggle, &QToolButton::clicked, [this] {
        folded = !splitterUst->isHidden();
        crowdedOut = false;
        placeSideBar();
    });

    auto* bar = new QWidget;
    fill(*bar, theme::surface);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(4, 1, 0, 1);
    line->setSpacing(2);
    line->addWidget(toggle);
    parts.menuBar.widget()->setMinimumWidth(1);
    line->addWidget(parts.menuBar.widget(), 1, Qt::AlignVCenter);
    return bar;
}

QWidget* WindowFrame::makeSideBar() {
    splitterUst = new HairSplitter(Qt::Vertical, inset(parts.modules.widget(), {4, 0, 2, 2}),
                                   inset(parts.openWindows.widget(), {10, 8, 2, 2}), 0);
    splitterUst->setMinimumWidth(140);
    fill(*splitterUst, theme::surface);
    QObject::connect(splitterUst, &QSplitter::splitterMoved, [this] { wishedHeight = splitterUst->sizes().last(); });
    return splitterUst;
}

void WindowFrame::setSideBar(int width, int openWindowsHeight) {
    constexpr int Widest = 600, Tallest = 400;
    widget();
    folded = width <= 0;
    wishedWidth = folded ? DesktopLayout().sideBarWidth : std::min(width, Widest);
    wishedHeight = std::clamp(openWindowsHeight, 0, Tallest);
    placeSideBar();
}

void WindowFrame::showForm(Form* current) {
    widget();
    workspace->setCurrentIndex(current ? 1 : 0);
    const bool needsRoom = current && current->widget()->minimumSizeHint().width() > widget()->width() - wishedWidth;
    if (std::exchange(crowdedOut, needsRoom) != needsRoom)
        placeSideBar();
}

void WindowFrame::placeSideBar() {
    splitterUst->setVisible(!folded && !crowdedOut);
    // The growing side takes up whatever the sizes leave.
    splitterTreeList->setSizes({wishedWidth, 1});
    splitterUst->setSizes({1, wishedHeight});
}

} // namespace kavrel
