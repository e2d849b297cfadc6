#include "shell/help/product.h"

#include "core/settings/settings.h"
#include "platform/os/programs.h"
#include "platform/ui/application.h"
#include "platform/ui/look/theme.h"

#include <QPainter>
#include <QWidget>

namespace kavrel {
namespace {

class ProductPanel final : public QWidget {
public:
    explicit ProductPanel(QString subtitle) : subtitle(std::move(subtitle)) {
        setFixedWidth(270);
        setMinimumHeight(300);
    }

private:
    QRect logoArea() const { return {32, height() / 2 - 60, width() - 64, 46}; }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(rect().topLeft(), rect().bottomRight());
        shade.setColorAt(0, theme::accent);
        shade.setColorAt(1, theme::accent.darker(210));
        painter.fillRect(rect(), shade);

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 14));
        for (const int radius : {110, 170, 230})
            painter.drawEllipse(rect().bottomRight(), radius, radius);

        paintProductLogo(painter, logoArea(), theme::surface, theme::accent, theme::surface);
        painter.setPen(theme::selection);
        painter.drawText(logoArea().translated(0, 62), Qt::TextWordWrap, subtitle);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (logoArea().contains(event->pos()))
            guarded(openProductWebPage);
    }

    QString subtitle;
};

} // namespace

QString buildInfo() { return KAVREL_BUILD_TYPE; }

QString sourceHash() { return KAVREL_SOURCE_HASH; }

QString productWebAddress() { return IniReadString("Program", "WebAddress"); }

void openProductWebPage() {
    if (const QString address = productWebAddress(); !address.isEmpty())
        openWithDesktop(address);
}

void paintProductLogo(QPainter& painter, const QRect& area, const QColor& tile, const QColor& letter,
                      const QColor& name) {
    constexpr int side = 32; // of the grid on which it is drawn
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.topLeft());
    painter.scale(double(area.height()) / side, double(area.height()) / side);

    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(0, 0, side, side, 8, 8);
    painter.setPen(QPen(letter, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(10, 8, 10, 24);
    painter.drawPolyline(QPolygon({{23, 8}, {15, 16}, {23, 24}}));

    QFont font = painter.font();
    font.setPixelSize(24);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(name);
    painter.drawText(side + 10, 25, "kavrel");
    painter.restore();
}

QWidget* makeProductPanel(const QString& subtitle) { return new ProductPanel(subtitle); }

} // namespace kavrel
