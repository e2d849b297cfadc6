#include "platform/os/files.h"
#include "platform/os/spreadsheet_numbers.h"
#include "platform/report/pages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <map>
#include <xlsxwriter.h>

namespace kavrel::report {
namespace {

/// The texts of all pages as one table: a row for each top edge, a column for each left edge.
struct Table {
    using Row = std::map<int, const Box*>;
    std::vector<Row> rows;
    std::vector<double> edges; ///< the columns' left edges, and the right edge of the last

    explicit Table(const Pages& pages) {
        std::map<int, int> columnAt;
        double right = 0;
        eachText(pages, [&](int, const Box& box) {
            columnAt[qRound(box.rect.left())];
            right = std::max(right, box.rect.right());
        });
        for (auto& [left, column] : columnAt) {
            column = static_cast<int>(edges.size());
            edges.push_back(left);
        }
        edges.push_back(right);

        std::map<std::pair<int, int>, Row> rowAt;
        eachText(pages, [&](int page, const Box& box) {
            rowAt[{page, qRound(box.rect.top())}][columnAt[qRound(box.rect.left())]] = &box;
        });
        for (auto& [place, row] : rowAt)
            rows.push_back(std::move(row));
    }

    static void eachText(const Pages& pages, const std::function<void(int page, const Box&)>& visit) {
        for (int number = 0; const PrintedPage& page : pages.pages) {
            for (const Box& box : page.boxes) {
                if (box.typeface && !box.text().isEmpty())
                    visit(number, box);
            }
            ++number;
        }
    }
};

bool isRightAligned(const Box& box) { return box.alignment & Qt::AlignRight; }

QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!image.save(&file, format, quality))
        throw Error(QString("%1 biçiminde resim yazılamadı.").arg(format));
    return file.data();
}

QString htmlOf(const Box& box) {
    QString style = QString("left:%1mm;top:%2mm;width:%3mm;height:%4mm;padding:%5mm %6mm;")
                        .arg(box.rect.left())
                        .arg(box.rect.top())
                        .arg(box.rect.width())
                        .arg(box.rect.height())
                        .arg(box.padding.height())
                        .arg(box.padding.width());
    if (box.fill.isValid())
        style += "background:" + box.fill.name() + ';';
    for (const auto& [edge, side] : {std::pair(Qt::LeftEdge, "left"),
                                     {Qt::RightEdge, "right"},
                                     {Qt::TopEdge, "top"},
                                     {Qt::BottomEdge, "bottom"}}) {
        if (box.borders & edge)
            style += QString("border-%1:%2mm solid %3;").arg(side).arg(box.borderWidth).arg(box.borderColor.name());
    }
    QString content;
    if (box.typeface) {
        const QFont& font = box.typeface->font;
        style += QString("font:%1 %2 %3pt/%4mm '%5',sans-serif;color:%6;text-align:%7")
                     .arg(font.italic() ? "italic" : "normal", font.bold() ? "bold" : "normal")
                     .arg(box.typeface->points)
                     .arg(box.typeface->lineHeight)
                     .arg(font.family(), box.color.name(),
                          isRightAligned(box)                ? "right"
                          : box.alignment & Qt::AlignHCenter ? "center"
                                                             : "left");
        content = box.lines.join('\n').toHtmlEscaped();
    } else if (!box.picture.isNull()) {
        content = QString(R"(<img alt="" class="%1" src="data:image/png;base64,%2">)")
                      .arg(box.sharp ? "sharp" : "", encoded(box.picture, "PNG").toBase64());
    }
    return "<div style=\"" + style.toHtmlEscaped() + "\">" + content + "</div>\n";
}

QByteArray asHtml(const Pages& pages) {
    QString html = "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>" +
                   pages.title.toHtmlEscaped() +
                   "</title><style>section{position:relative;break-after:page}"
                   "div{position:absolute;box-sizing:border-box;white-space:pre}"
                   "img{width:100%;height:100%;object-fit:contain}.sharp{object-fit:fill;image-rendering:pixelated}"
                   "</style></head><body>\n";
    for (const PrintedPage& page : pages.pages) {
        html += QString("<section style=\"width:%1mm;height:%2mm\">\n").arg(page.size.width()).arg(page.size.height());
        for (const Box& box : page.boxes)
            html += htmlOf(box);
        html += "</section>\n";
    }
    return (html + "</body></html>\n").toUtf8();
}

QByteArray asXlsx(const Table& table) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("report.xlsx");
    lxw_workbook* book = workbook_new(QFile::encodeName(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Rapor");
    std::map<std::pair<bool, Value::Kind>, lxw_format*> formats;
    const auto formatOf = [&](const Box& box) {
        lxw_format*& format = formats[{box.typeface->font.bold(), box.value.kind()}];
        if (!format) {
            format = workbook_add_format(book);
            if (box.typeface->font.bold())
                format_set_bold(format);
            if (!box.value.isNull() && box.value.kind() != Value::Kind::Integer)
                format_set_num_format(format, box.value.isNumber() ? "#,##0.00###" : "dd.mm.yyyy");
        }
        return format;
    };
    for (size_t column = 0; column + 1 < table.edges.size(); ++column)
        worksheet_set_column(sheet, column, column,
                             std::max(12.0, (table.edges[column + 1] - table.edges[column]) / 1.8), nullptr);
    for (lxw_row_t number = 0; const Table::Row& row : table.rows) {
        for (const auto& [column, box] : row) {
            if (box->value.isNull())
                worksheet_write_string(sheet, number, column, box->text().toUtf8(), formatOf(*box));
            else
                worksheet_write_number(sheet, number, column, box->value.toDouble(), formatOf(*box));
        }
        ++number;
    }
    if (const lxw_error error = workbook_close(book))
        throw Error(QString("Excel dosyası yazılamadı: %1").arg(lxw_strerror(error)));
    writeNumbersAtTheirPrecision(path);
    return readFile(path);
}

QByteArray asSpreadsheetXml(const Table& table) {
    const QString space = "urn:schemas-microsoft-com:office:spreadsheet";
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeNamespace(space, "ss");
    xml.writeStartElement(space, "Workbook");
    xml.writeStartElement(space, "Worksheet");
    xml.writeAttribute(space, "Name", "Rapor");
    xml.writeStartElement(space, "Table");
    for (const Table::Row& row : table.rows) {
        xml.writeStartElement(space, "Row");
        for (const auto& [column, box] : row) {
            xml.writeStartElement(space, "Cell");
            xml.writeAttribute(space, "Index", QString::number(column + 1));
            xml.writeStartElement(space, "Data");
            xml.writeAttribute(space, "Type", box->value.isNumber() ? "Number" : "String");
            const bool fraction = box->value.kind() == Value::Kind::Float || box->value.kind() == Value::Kind::Decimal;
            xml.writeCharacters(!box->value.isNumber() ? box->text()
                                : fraction             ? numberAtItsPrecision(box->value.toDouble())
                                                       : box->value.toString());
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return text;
}

QByteArray asCsv(const Table& table) {
    QString text = QChar(QChar::ByteOrderMark);
    for (const Table::Row& row : table.rows) {
        int written = 0;
        for (const auto& [column, box] : row) {
            text += QString(column - std::exchange(written, column), ';');
            text += '"' + box->text().replace('"', "\"\"") + '"';
        }
        text += "\r\n";
    }
    return text.toUtf8();
}

QByteArray asText(const Table& table) {
    constexpr double LetterWidth = 1.4;
    QString text;
    for (const Table::Row& row : table.rows) {
        QString line;
        for (const auto& [column, box] : row) {
            const qsizetype start = isRightAligned(*box) ? qRound((box->rect.right() - table.edges[0]) / LetterWidth) -
                                                               box->text().size() - 1
                                                         : qRound((box->rect.left() - table.edges[0]) / LetterWidth);
            line = line.leftJustified(std::max(start, line.size() + !line.isEmpty())) + box->text();
        }
        text += line + "\r\n";
    }
    return text.toUtf8();
}

/// Each text in a frame at its place on its page.
QByteArray asRtf(const Pages& pages) {
    const auto twips = [](double millimetres) { return QString::number(qRound(millimetres * 1440 / 25.4)); };
    const QSizeF paper = pages.pages.empty() ? QSizeF(210, 297) : pages.pages.front().size;
    QString rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\paperw)" + twips(paper.width()) + "\\paperh" +
                  twips(paper.height()) + '\n';
    int openPage = 0;
    Table::eachText(pages, [&](int page, const Box& box) {
        if (std::exchange(openPage, page) != page)
            rtf += "\\pard\\page\n";
        const QRectF rect = box.rect.adjusted(box.padding.width(), box.padding.height(), -box.padding.width(), 0);
        rtf += QString(R"({\pard\phpg\pvpg\posx%1\posy%2\absw%3\q%4\fs%5%6 )")
                   .arg(twips(rect.left()), twips(rect.top()), twips(rect.width()),
                        isRightAligned(box)                ? "r"
                        : box.alignment & Qt::AlignHCenter ? "c"
                                                           : "l",
                        QString::number(qRound(box.typeface->points * 2)), box.typeface->font.bold() ? "\\b" : "");
        for (const QChar letter : box.lines.join('\n')) {
            const bool plain = letter.unicode() < 128 && !QStringView(u"\\{}").contains(letter);
            rtf += letter == '\n' ? "\\line "
                   : plain        ? QString(letter)
                                  : QString("\\u%1?").arg(static_cast<short>(letter.unicode()));
        }
        rtf += "\\par}\n";
    });
    return (rtf + "\\pard\\par}\n").toLatin1();
}

void writePictures(const Pages& pages, const char* format, const QString& path, int quality) {
    const QString suffix = '.' + QFileInfo(path).suffix();
    for (int number = 1; const PrintedPage& page : pages.pages) {
        const QString file = number == 1 ? path : path.chopped(suffix.size()) + '.' + QString::number(number) + suffix;
        writeFile(file, encoded(pageImage(page, 150), format, quality));
        ++number;
    }
}

} // namespace

void exportPages(const Pages& pages, ExportFormat format, const QString& path, int quality) {
    switch (format) {
    case ExportFormat::Pdf:
        return writeFile(path, pagesAsPdf(pages));
    case ExportFormat::Html:
        return writeFile(path, asHtml(pages));
    case ExportFormat::Xlsx:
        return writeFile(path, asXlsx(Table(pages)));
    case ExportFormat::SpreadsheetXml:
        return writeFile(path, asSpreadsheetXml(Table(pages)));
    case ExportFormat::Csv:
        return writeFile(path, asCsv(Table(pages)));
    case ExportFormat::Text:
        return writeFile(path, asText(Table(pages)));
    case ExportFormat::Rtf:
        return writeFile(path, asRtf(pages));
    case ExportFormat::Jpeg:
        return writePictures(pages, "JPEG", path, quality);
    case ExportFormat::Tiff:
        return writePictures(pages, "TIFF", path, quality);
    case ExportFormat::Bmp:
        return writePictures(pages, "BMP", path, quality);
    }
}

} // namespace kavrel::report
