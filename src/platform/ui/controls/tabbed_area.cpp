#include "platform/ui/controls/tabbed_area.h"

#include "platform/data/event.h"
#include "platform/ui/look/theme.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

namespace kavrel {

/// Tabs that wrap into rows, each as wide as its caption, the current one underlined.
class TabRows final : public QWidget {
public:
    explicit TabRows(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMouseTracking(true);
    }

    std::function<void(int)> chosen;

    void setTabs(const std::vector<TabbedArea::Tab>& tabs, int current) {
        tabs_ = tabs;
        current_ = current;
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const auto places = placesWithin(width);
        return places.empty() ? 0 : places.back().bottom() + 1;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

private:
    static constexpr int padding = 12;

    int rowHeight() const { return fontMetrics().height() + 2 * theme::spacing; }

    std::vector<QRect> placesWithin(int width) const {
        std::vector<QRect> places;
        int x = 0, y = 0;
        for (const TabbedArea::Tab& tab : tabs_) {
            const int wide = fontMetrics().horizontalAdvance(tab.caption) + 2 * padding;
            if (x > 0 && x + wide > width) {
                x = 0;
                y += rowHeight();
            }
            places.push_back({x, y, wide, rowHeight()});
            x += wide;
        }
        return places;
    }

    void resizeEvent(QResizeEvent*) override { updateGeometry(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto places = placesWithin(width());
        for (size_t index = 0; index < places.size(); ++index) {
            const QRect& place = places[index];
            const bool current = int(index) == current_;
            if (int(index) == hovered_ && !current)
                painter.fillRect(place, theme::hover);
            painter.setPen(!tabs_[index].enabled ? theme::disabled : current ? theme::accent : theme::text);
            painter.drawText(place, Qt::AlignCenter, tabs_[index].caption);
            if (current)
                painter.fillRect(place.left(), place.bottom() - 1, place.width(), 2, theme::accent);
        }
        for (int y = rowHeight() - 1; y < height(); y += rowHeight())
            painter.fillRect(0, y, width(), 1, theme::line);
    }

    int tabAt(const QPoint& point) const {
        const auto places = placesWithin(width());
        for (size_t index = 0; index < places.size(); ++index) {
            if (places[index].contains(point))
                return int(index);
        }
        return -1;
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (const int tab = tabAt(event->position().toPoint()); tab != hovered_) {
            hovered_ = tab;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        hovered_ = -1;
        update();
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int tab = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && tab >= 0 && tab != current_ && tabs_[tab].enabled)
            QMetaObject::invokeMethod(
                this, [this, tab] { chosen(tab); }, Qt::QueuedConnection);
    }

    std::vector<TabbedArea::Tab> tabs_;
    int current_ = -1, hovered_ = -1;
};

TabbedArea::TabbedArea() : bar_(new QTabBar(this)), rows_(new TabRows(this)), layout_(new QVBoxLayout(this)) {
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    // More tabs than the width holds scroll, rather than run past the window's edge.
    bar_->setUsesScrollButtons(true);
    bar_->setElideMode(Qt::ElideNone);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(theme::spacing);
    layout_->addWidget(bar_);
    layout_->addWidget(rows_);
    rows_->hide();
    rows_->chosen = [this](int tab) { chosen(tab); };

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
    rows_->setTabs(tabs, current);
    bar_->setVisible(!tabs.empty() && !rows_->isVisibleTo(this));
    update();
}

void TabbedArea::setRows(bool several) {
    if (several == rows_->isVisibleTo(this))
        return;
    rows_->setVisible(several);
    bar_->setVisible(!several && bar_->count() > 0);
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
    else if (rows_->isVisible())
        QPainter(this).fillRect(0, rows_->geometry().bottom(), width(), 1, theme::line);
}

} // namespace kavrel
