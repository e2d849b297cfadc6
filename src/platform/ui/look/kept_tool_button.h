#pragma once

#include <QToolButton>

#include <optional>

class QStyleOptionToolButton;

namespace kavrel {

struct KeptLookKey;

/// A tool button that measures one line of plain text from the kept lines, as QToolButton measures it. A window
/// that opens sizes each of its buttons afresh, and measuring through the font costs as much as laying the text out.
/// Over one plain colour it paints that colour below itself and is opaque, and copies a look that it painted before.
class KeptToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override;

    /// Shows the theme's icon of that name in that colour, keeping the icon that it shows already if it is that one.
    void showThemeIcon(const QString& name, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// What all the pixels of the button painted over `below` depend on, or none where they are not kept.
    std::optional<KeptLookKey> lookOf(const QPainter& painter, const QStyleOptionToolButton& option,
                                      const QColor& below) const;

    QString iconName_;
    QColor iconColor_;
    qint64 themeIconKey_ = 0; ///< of the theme's icon that it shows, while it shows it
};

} // namespace kavrel
