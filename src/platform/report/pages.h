#pragma once
// A report once it is laid out: what stands where on which page, in millimetres.

#include "platform/sql/value.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

class QPainter;
class QPrinter;

namespace kavrel::report {

/// A font with the widths of its letters. Each is made once and lives as long as its thread.
class Typeface {
public:
    static const Typeface& of(const QString& family, double points, bool bold, bool italic);

    double widthOf(QStringView text) const;
    /// Breaks at line ends and blanks, and inside a word that is too long by itself.
    QStringList wrapped(const QString& text, double width) const;

    /// Fonts have whole pixel sizes, so they are made, measured and drawn this much larger than life.
    static constexpr double PixelsPerMillimetre = 40;

    QFont font;
    double points = 0, lineHeight = 0, ascent = 0;

private:
    mutable std::vector<float> letterWidths;
};

/// A rectangle with a background, a border, and a text or a picture.
struct Box {
    QRectF rect;
    QColor fill, borderColor;
    Qt::Edges borders;
    double borderWidth = 0;

    const Typeface* typeface = nullptr; ///< null without a text
    QStringList lines;
    QSizeF padding;
    QColor color;
    Qt::Alignment alignment;
    Value value; ///< the number or date that is its whole text, for spreadsheets
    QString link;

    QImage picture;
    bool sharp = false; ///< a barcode, which must not be smoothed

    QString text() const { return lines.join(' '); }
};

struct PrintedPage {
    QSizeF size;
    std::vector<Box> boxes;
};

struct OutlineEntry {
    QString text;
    int page;
    double top;
};

struct Pages {
    QString title;
    std::vector<PrintedPage> pages;
    std::vector<OutlineEntry> outline;
};

/// Draws a page from the painter's origin.
void paintPage(QPainter& painter, const PrintedPage& page, double pixelsPerMillimetre);
QImage pageImage(const PrintedPage& page, int dotsPerInch);

/// Prints the printer's page range, each page on paper of its own size. Raises when the printer refuses.
void printPages(const Pages& pages, QPrinter& printer);
QByteArray pagesAsPdf(const Pages& pages);

enum class ExportFormat { Pdf, Html, Xlsx, SpreadsheetXml, Csv, Text, Rtf, Jpeg, Tiff, Bmp };

/// Writes the whole file or raises. Pictures take a file a page: name.jpg, name.2.jpg, ...; `quality` (0 to 100,
/// -1 for the format's own) is their image quality where the format has one.
void exportPages(const Pages& pages, ExportFormat format, const QString& path, int quality = -1);

} // namespace kavrel::report
