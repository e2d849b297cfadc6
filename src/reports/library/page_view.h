#pragma once

#include "platform/data/event.h"
#include "platform/report/pages.h"

#include <QAbstractScrollArea>

namespace kavrel {

/// The pages of a report one below the other. Only those in sight are painted.
class PageView : public QAbstractScrollArea {
public:
    explicit PageView(std::shared_ptr<const report::Pages> pages);

    int currentPage() const;
    void goTo(int page, double millimetresFromTop = 0);
    void zoomBy(double factor);

    Event<> OnScroll;
    Event<const QString&> OnLink;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { updateRanges(); }
    void scrollContentsBy(int, int) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pageAt(double y) const;
    QRectF placeOf(int page) const; ///< in the viewport
    QString linkAt(QPointF point) const;
    void updateRanges();

    std::shared_ptr<const report::Pages> pages;
    std::vector<double> tops; ///< of each page, and the end of the last, in millimetres
    double widest = 0;
    double pixelsPerMillimetre = 4.2;
};

} // namespace kavrel
