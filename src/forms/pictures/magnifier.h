#pragma once

#include "platform/data/component.h"

#include <QImage>
#include <QPointer>

class QWidget;

namespace kavrel {

/// A picture, and beside it a lens that shows the part under the mouse enlarged.
class Magnifier : public Component {
public:
    QWidget* pictureWidget();
    QWidget* lensWidget();

    void setPicture(const QImage& picture);
    void setZoom(int factor);
    /// Fills the widget, whatever the picture's proportions.
    void setStretched(bool stretched);

private:
    class View;
    void paintPicture(QPainter& painter) const;
    void paintLens(QPainter& painter) const;
    void repaint();

    QImage picture_;
    QPoint cursor_;
    int zoom_ = 2;
    bool stretched_ = false;
    QPointer<QWidget> pictureView_, lensView_;
};

/// The part of `area` around the cursor that fills a lens at this magnification.
QRect magnifiedPart(const QPoint& cursor, const QSize& lens, int zoom, const QSize& area);

} // namespace kavrel
