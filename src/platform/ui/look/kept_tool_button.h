#pragma once

#include <QToolButton>

namespace kavrel {

/// A tool button that measures one line of plain text from the kept lines, as QToolButton measures it. A window
/// that opens sizes each of its buttons afresh, and measuring through the font costs as much as laying the text out.
class KeptToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override;
};

} // namespace kavrel
