#include "platform/report/pages.h"
#include "platform/sql/error.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace kavrel::report {
namespace {

constexpr double Scale = Typeface::PixelsPerMillimetre;

QRectF scaled(const QRectF& rect) { return {rect.topLeft() * Scale, rect.size() * Scale}; }

void paintBorders(QPainter& painter, const Box& box) {
    const QRectF rect = scaled(box.rect);
    const std::pair<Qt::Edge, QLineF> edges[] = {{Qt::LeftEdge, {rect.topLeft(), rect.bottomLeft()}},
                                                 {Qt::RightEdge, {rect.topRight(), rect.bottomRight()}},
                                                 {Qt::TopEdge, {rect.topLeft(), rect.topRight()}},
                                                 {Qt::BottomEdge, {rect.bottomLeft(), rect.bottomRight()}}};
    painter.setPen(QPen(box.borderColor, box.borderWidth * Scale));
    for (const auto& [edge, line] : edges) {
        if (box.borders & edge)
            painter.drawLine(line);
    }
}

double leftEdge(const Box& box, double width) {
    const double spare = box.rect.width() - 2 * box.padding.width() - width;
    const double share = box.alignment & Qt::AlignRight ? 1 : box.alignment & Qt::AlignHCenter ? 0.5 : 0;
    return box.rect.left() + box.padding.width() + spare * share;
}

void paintText(QPainter& painter, const Box& box) {
    if (painter.font() != box.typeface->font)
        painter.setFont(box.typeface->font);
    if (painter.pen().color() != box.color)
        painter.setPen(box.color);
    double baseline = box.rect.top() + box.padding.height() + box.typeface->ascent;
    for (const QString& line : box.lines) {
        if (!line.isEmpty())
            painter.drawText(QPointF(leftEdge(box, box.typeface->widthOf(line)), baseline) * Scale, line);
        baseline += box.typeface->lineHeight;
    }
}

void paintPicture(QPainter& painter, const Box& box) {
    const QSizeF room = box.rect.size() - 2 * box.padding;
    const bool isBarRow = box.sharp && box.picture.height() == 1;
    const QSizeF size = isBarRow ? room : QSizeF(box.picture.size()).scaled(room, Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !box.sharp);
    painter.drawImage(scaled({{leftEdge(box, size.width()), box.rect.top() + box.padding.height()}, size}),
                      box.picture);
}

QPageLayout layoutOf(const PrintedPage& page) {
    const bool landscape = page.size.width() > page.size.height();
    QPageLayout layout(QPageSize(landscape ? page.size.transposed() : page.size, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, {});
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool paintPages(const Pages& pages, QPagedPaintDevice& device) {
    QPainter painter;
    for (int number = 1; const PrintedPage& page : pages.pages) {
        if (const int own = number++; !device.pageRanges().isEmpty() && !device.pageRanges().contains(own))
            continue;
        device.setPageLayout(layoutOf(page));
        if (!(painter.isActive() ? device.newPage() : painter.begin(&device)))
            return false;
        paintPage(painter, page, device.logicalDpiX() / 25.4);
    }
    return painter.isActive() && painter.end();
}

} // namespace

void paintPage(QPainter& painter, const PrintedPage& page, double pixelsPerMillimetre) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(pixelsPerMillimetre / Scale, pixelsPerMillimetre / Scale);
    for (const Box& box : page.boxes) {
        if (box.fill.isValid())
            painter.fillRect(scaled(box.rect), box.fill);
    }
    for (const Box& box : page.boxes) {
        if (box.borders)
            paintBorders(painter, box);
    }
    for (const Box& box : page.boxes) {
        if (box.typeface)
            paintText(painter, box);
        else if (!box.picture.isNull())
            paintPicture(painter, box);
    }
    painter.restore();
}

QImage pageImage(const PrintedPage& page, int dotsPerInch) {
    QImage image((page.size * dotsPerInch / 25.4).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dotsPerInch / 25.4);
    return image;
}

void printPages(const Pages& pages, QPrinter& printer) {
    printer.setDocName(pages.title);
    printer.setFullPage(true);
    if (!printer.isValid() || !paintPages(pages, printer) || printer.printerState() == QPrinter::Error)
        throw Error(QString("Rapor yazıcıya gönderilemedi. %1").arg(printer.printerName()).trimmed());
}

QByteArray pagesAsPdf(const Pages& pages) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setTitle(pages.title);
    writer.setCreator("Kavrel");
    if (!paintPages(pages, writer))
        throw Error("PDF oluşturulamadı.");
    return file.data();
}

} // namespace kavrel::report
