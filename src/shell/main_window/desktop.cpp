#include "shell/main_window/desktop.h"

#include "core/messages/translation.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/application.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"
#include "shell/help/product.h"

#include <QPainter>
#include <QWidget>

namespace kavrel {
namespace {

class DesktopView final : public QWidget {
public:
    QPixmap imgCompany;
    QString title, subtitle;
    bool lblTestOrtam = false, bannerInverted = false;

    QRect bannerArea() const { return {0, 0, width(), 64}; }

private:
    QRect productArea() const { return {width() - 150, height() - 56, 126, 32}; }

    QFont fontOf(int points, QFont::Weight weight) const {
        QFont chosen = font();
        chosen.setPointSize(points);
        chosen.setWeight(weight);
        return chosen;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const int middle = height() * 46 / 100;
        paintEmblem(painter, {width() / 2, middle - 20});

        painter.setPen(theme::text);
        painter.setFont(fontOf(20, QFont::DemiBold));
        painter.drawText(QRect(20, middle, width() - 40, 40), Qt::AlignCenter, title);
        painter.setPen(theme::muted);
        painter.setFont(fontOf(10, QFont::Normal));
        painter.drawText(QRect(20, middle + 42, width() - 40, 24), Qt::AlignCenter, subtitle);
        paintProductLogo(painter, productArea(), theme::accent, theme::surface, theme::muted);

        if (lblTestOrtam) {
            painter.fillRect(bannerArea(), bannerInverted ? theme::surface : theme::danger);
            painter.setPen(bannerInverted ? theme::danger : theme::surface);
            painter.setFont(fontOf(26, QFont::Bold));
            painter.drawText(bannerArea(), Qt::AlignCenter, "T E S T   O R T A M I");
        }
    }

    /// The logo on a card, or a symbol in its place, standing on `foot`.
    void paintEmblem(QPainter& painter, const QPoint& foot) const {
        constexpr QSize LargestLogo{320, 140}, Symbol{44, 44};
        constexpr int Margin = 20;
        const QSize size = imgCompany.isNull() ? Symbol
                                               : imgCompany.size().scaled(imgCompany.size().boundedTo(LargestLogo),
                                                                          Qt::KeepAspectRatio);
        const QRect picture({foot.x() - size.width() / 2, foot.y() - Margin - size.height()}, size);
        paintBox(painter, picture.adjusted(-Margin, -Margin, Margin, Margin), theme::surface, theme::line, 16);
        if (imgCompany.isNull())
            paintIcon(painter, picture, "company", theme::accent, Symbol.width());
        else
            painter.drawPixmap(picture, imgCompany);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (productArea().contains(event->pos()))
            guarded(openProductWebPage);
    }
};

DesktopView& viewOf(Desktop& desktop) { return *static_cast<DesktopView*>(desktop.widget()); }

} // namespace

QWidget* Desktop::createWidget() { return new DesktopView; }

void Desktop::LoadDesktopLogo() {
    const TfrmFinansLib& state = session();
    TupQuery company("SELECT COMPANYNAME, COMPANYLOGO FROM COMPANY WHERE COMPANYID = :CI AND COMPANYTYPE = 1",
                     state.CompanyId);
    DesktopView& view = viewOf(*this);
    view.imgCompany.loadFromData(company["COMPANYLOGO"].AsBytes());
    view.title = company.IsEmpty() ? TranslateText("Sistem Yönetimi") : company["COMPANYNAME"].AsString();
    view.subtitle = company.IsEmpty()
                        ? state.DataBaseName
                        : QString("%1 %2  ·  %3 – %4")
                              .arg(TranslateText("Dönem"), state.DonemName, state.glbPeriodStart.toString("dd.MM.yyyy"),
                                   state.glbPeriodFinish.toString("dd.MM.yyyy"));
    view.update();
}

void Desktop::showTestBanner() { viewOf(*this).lblTestOrtam = true; }

void Desktop::blink() {
    if (DesktopView& view = viewOf(*this); view.lblTestOrtam) {
        view.bannerInverted = !view.bannerInverted;
        view.update(view.bannerArea());
    }
}

} // namespace kavrel
