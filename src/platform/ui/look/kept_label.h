#pragma once

#include <QLabel>

namespace kavrel {

/// A label that measures one line of plain text from the kept lines, as QLabel measures it. A window that opens
/// sizes each of its labels afresh, and measuring through the font costs as much as laying the text out. It paints
/// the looks of plain text that it painted before from their kept pixels (kept_pixels.h).
class KeptLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// As QLabel sizes its text for the width; none where the kept lines do not take it.
    std::optional<QSize> sizeForWidth(int width) const;
};

} // namespace kavrel
