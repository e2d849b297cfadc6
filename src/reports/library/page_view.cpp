#include "reports/library/page_view.h"

#include "platform/ui/application.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace kavrel {
namespace {

constexpr double Gap = 4;

} // namespace

PageView::PageView(std::shared_ptr<const report::Pages> shown) : pages(std::move(shown)), tops{Gap} {
    for (const report::PrintedPage& page : pages->pages) {
        tops.push_back(tops.back() + page.size.height() + Gap);
        widest = std::max(widest, page.size.width() + 2 * Gap);
    }
    setFrameShape(NoFrame);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(40);
}

int PageView::pageAt(double y) const {
    const double depth = (y + verticalScrollBar()->value()) / pixelsPerMillimetre;
    const auto after = std::upper_bound(tops.begin() + 1, tops.end() - 1, depth);
    return static_cast<int>(after - tops.begin()) - 1;
}

int PageView::currentPage() const { return pageAt(viewport()->height() / 3.0); }

void PageView::goTo(int page, double millimetresFromTop) {
    const double top = tops[std::clamp<int>(page, 0, std::ssize(tops) - 2)];
    verticalScrollBar()->setValue(qRound((top + millimetresFromTop - Gap) * pixelsPerMillimetre));
}

void PageView::zoomBy(double factor) {
    const double depth = verticalScrollBar()->value() / pixelsPerMillimetre;
    pixelsPerMillimetre = std::clamp(pixelsPerMillimetre * factor, 1.0, 16.0);
    updateRanges();
    verticalScrollBar()->setValue(qRound(depth * pixelsPerMillimetre));
    viewport()->update();
}

void PageView::updateRanges() {
    verticalScrollBar()->setRange(0, std::max(0, qRound(tops.back() * pixelsPerMillimetre) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, qRound(widest * pixelsPerMillimetre) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

QRectF PageView::placeOf(int page) const {
    const QSizeF size = pages->pages[page].size * pixelsPerMillimetre;
    const double room = std::max<double>(viewport()->width(), widest * pixelsPerMillimetre);
    return {QPointF((room - size.width()) / 2 - horizontalScrollBar()->value(),
                    tops[page] * pixelsPerMillimetre - verticalScrollBar()->value()),
            size};
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0xd5, 0xda, 0xe1));
    for (int page = pageAt(0); page <= pageAt(viewport()->height()); ++page) {
        const QRectF place = placeOf(page);
        painter.resetTransform();
        painter.fillRect(place, Qt::white);
        painter.translate(place.topLeft());
        report::paintPage(painter, pages->pages[page], pixelsPerMillimetre);
    }
}

void PageView::scrollContentsBy(int, int) {
    viewport()->update();
    OnScroll();
}

QString PageView::linkAt(QPointF point) const {
    const int page = pageAt(point.y());
    const QPointF onPage = (point - placeOf(page).topLeft()) / pixelsPerMillimetre;
    for (const report::Box& box : pages->pages[page].boxes) {
        if (!box.link.isEmpty() && box.rect.contains(onPage))
            return box.link;
    }
    return {};
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(linkAt(event->position()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
    if (const QString link = linkAt(event->position()); !link.isEmpty() && event->button() == Qt::LeftButton)
        guarded([&] { OnLink(link); });
}

} // namespace kavrel
