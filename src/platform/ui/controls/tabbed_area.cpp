#include "platform/ui/controls/tabbed_area.h"

#include "platform/data/event.h"
#include "platform/ui/look/theme.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTabBar>

namespace kavrel {

TabbedArea::TabbedArea() : bar_(new QTabBar(this)), layout_(new QVBoxLayout(this)) {
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(theme::spacing);
    layout_->addWidget(bar_, 0, Qt::AlignTop);

    // Queued, so that the handlers may open dialogs and change the tabs once the bar has finished its click.
    connect(bar_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!updating_ && tab >= 0)
            QMetaObject::invokeMethod(
                this, [this] { signalsBlocked() ? void() : chosen(bar_->currentIndex()); }, Qt::QueuedConnection);
    });
    connect(
        bar_, &QTabBar::tabCloseRequested, this, [this](int tab) { closed(tab); }, Qt::QueuedConnection);
    connect(bar_, &QTabBar::tabMoved, this, [this](int from, int to) { moved(from, to); });
}

void TabbedArea::setTabs(const std::vector<Tab>& tabs, int current) {
    const Override byCode(updating_, true);
    while (bar_->count() > int(tabs.size()))
        bar_->removeTab(bar_->count() - 1);
    for (int index = 0; const Tab& tab : tabs) {
        if (index == bar_->count())
            bar_->addTab(tab.caption);
        else if (bar_->tabText(index) != tab.caption)
            bar_->setTabText(index, tab.caption);
        bar_->setTabIcon(index, themeIcon(tab.icon));
        bar_->setTabEnabled(index++, tab.enabled);
    }
    bar_->setCurrentIndex(current);
    bar_->setVisible(!tabs.empty());
    update();
}

void TabbedArea::setMovable(bool movable) { bar_->setMovable(movable); }

void TabbedArea::useForForms() {
    bar_->setTabsClosable(true);
    layout_->setSpacing(0);
}

void TabbedArea::showPage(QWidget* page) {
    if (page_ == page && (!page || page->parentWidget() == this))
        return;
    if (page_ && page_->parentWidget() == this) {
        layout_->removeWidget(page_);
        page_->hide();
    }
    page_ = page;
    if (page) {
        layout_->addWidget(page, 1);
        page->show();
    }
}

void TabbedArea::paintEvent(QPaintEvent*) {
    if (bar_->isVisible())
        QPainter(this).fillRect(0, bar_->geometry().bottom(), width(), 1, theme::line);
}

} // namespace kavrel
