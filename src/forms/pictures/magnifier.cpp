#include "forms/pictures/magnifier.h"

#include "platform/ui/look/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace kavrel {

class Magnifier::View final : public QWidget {
public:
    using Paint = void (Magnifier::*)(QPainter&) const;
    View(Magnifier& magnifier, Paint paint) : magnifier(&magnifier), paint(paint) { setMouseTracking(true); }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme::surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (magnifier && magnifier->pictureView_)
            (magnifier.get()->*paint)(painter);
        painter.resetTransform();
        painter.setPen(theme::line);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!magnifier || this != magnifier->pictureView_ || !magnifier->lensView_)
            return;
        magnifier->cursor_ = event->pos();
        magnifier->lensView_->update();
    }

    Watched<Magnifier> magnifier;
    Paint paint;
};

QWidget* Magnifier::pictureWidget() {
    pictureView_ = new View(*this, &Magnifier::paintPicture);
    pictureView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return pictureView_;
}

QWidget* Magnifier::lensWidget() {
    constexpr int side = 192;
    lensView_ = new View(*this, &Magnifier::paintLens);
    lensView_->setFixedSize(side, side);
    return lensView_;
}

void Magnifier::setPicture(const QImage& picture) {
    picture_ = picture;
    repaint();
}

void Magnifier::setZoom(int factor) {
    zoom_ = factor;
    repaint();
}

void Magnifier::setStretched(bool stretched) {
    stretched_ = stretched;
    repaint();
}

void Magnifier::repaint() {
    for (QWidget* view : {pictureView_, lensView_}) {
        if (view)
            view->update();
    }
}

void Magnifier::paintPicture(QPainter& painter) const {
    QRect target(
        {}, picture_.size().scaled(pictureView_->size(), stretched_ ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio));
    target.moveCenter(pictureView_->rect().center());
    painter.drawImage(target, picture_);
}

void Magnifier::paintLens(QPainter& painter) const {
    const QSize lens = lensView_->size();
    const QRect part = magnifiedPart(cursor_, lens, zoom_, pictureView_->size());
    painter.scale(zoom_, zoom_);
    painter.translate(-part.topLeft());
    paintPicture(painter);

    painter.resetTransform();
    const QPoint centre = (cursor_ - part.topLeft()) * zoom_;
    const QPoint across(lens.width() / 4, 0), down(0, lens.height() / 4);
    painter.drawLine(centre - across, centre + across);
    painter.drawLine(centre - down, centre + down);
}

QRect magnifiedPart(const QPoint& cursor, const QSize& lens, int zoom, const QSize& area) {
    // Half a step rounds to the even neighbour.
    const auto halfOf = [zoom](int length) { return int(std::nearbyint(length / (2.0 * zoom))); };
    const QSize half(halfOf(lens.width()), halfOf(lens.height()));
    const auto start = [](int centre, int reach, int limit) {
        return std::max(0, std::min(centre - reach, limit - 2 * reach));
    };
    return {QPoint(start(cursor.x(), half.width(), area.width()), start(cursor.y(), half.height(), area.height())),
            half * 2};
}

} // namespace kavrel
