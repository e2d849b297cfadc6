#include "platform/data/field.h"
#include "platform/os/files.h"
#include "platform/os/spreadsheet_numbers.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/grid/grid_table.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>

namespace kavrel {
namespace {

using LineKind = GridTable::LineKind;

/// One line of delimited text. A cell that holds the separator or a quote is quoted, and a text that a
/// spreadsheet would run as a formula is kept a text.
QString delimited(const GridTable::Line& line, const QString& separator) {
    static const QRegularExpression formula(R"(^([=@]|[+-].*[(|!]))");
    QStringList cells;
    for (const GridTable::Cell& cell : line.cells) {
        QString text = QString(cell.text).replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
        if (cell.value.isNull() && text.contains(formula))
            text.prepend('\'');
        const bool quoted = text.contains(separator) || text.startsWith('"');
        cells << (quoted ? '"' + text.replace("\"", "\"\"") + '"' : text);
    }
    return cells.join(separator) + "\r\n";
}

/// Writes cells with one shared format for each look.
class Sheet {
public:
    explicit Sheet(const QString& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(path.toUtf8(), &options);
        if (!book_ || !(sheet_ = workbook_add_worksheet(book_, "Liste")))
            throw Error("Excel dosyası oluşturulamadı.");
        worksheet_freeze_panes(sheet_, 1, 0);
    }
    ~Sheet() {
        if (book_)
            workbook_close(book_);
    }

    void setWidth(int column, int pixels) { worksheet_set_column_pixels(sheet_, column, column, pixels, nullptr); }

    void write(int row, int column, const GridTable::Cell& cell, const QString& numberFormat) {
        constexpr int longestText = 32000;
        if (cell.value.isNull() && cell.text.isEmpty())
            return;
        // Both count days from 30.12.1899, so a date's number is the spreadsheet's.
        check(
            cell.value.isNull()
                ? worksheet_write_string(sheet_, row, column, cell.text.left(longestText).toUtf8(), formatOf(cell, {}))
                : worksheet_write_number(sheet_, row, column, cell.value.toDouble(), formatOf(cell, numberFormat)));
    }

    void close() { check(workbook_close(std::exchange(book_, nullptr))); }

private:
    static void check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw Error(QString("Excel dosyası yazılamadı: %1").arg(lxw_strerror(error)));
    }

    lxw_format* formatOf(const GridTable::Cell& cell, const QString& numberFormat) {
        const auto rgb = [](const QColor& color) { return color.isValid() ? int(color.rgb() & 0xffffff) : -1; };
        lxw_format*& format = formats_[{numberFormat, cell.bold, rgb(cell.color), rgb(cell.background)}];
        if (format)
            return format;
        format = workbook_add_format(book_);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8());
        if (cell.bold)
            format_set_bold(format);
        if (cell.color.isValid())
            format_set_font_color(format, rgb(cell.color));
        if (cell.background.isValid())
            format_set_bg_color(format, rgb(cell.background));
        return format;
    }

    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<std::tuple<QString, bool, int, int>, lxw_format*> formats_;
};

/// The spreadsheet format that shows a value as the cell's text does.
QString numberFormatOf(const GridTable::Cell& cell) {
    if (cell.value.kind() == Value::Kind::DateTime)
        return cell.text.contains(':') ? "dd.mm.yyyy hh:mm" : "dd.mm.yyyy";
    const auto decimals = cell.text.section(',', 1).size();
    return QString(cell.text.contains('.') || decimals > 0 ? "#,##0" : "0") +
           (decimals > 0 ? '.' + QString(decimals, '0') : "");
}

QString styleOf(const GridTable::Cell& cell, const GridColumn& column) {
    QStringList rules;
    if (column.alignment() != Qt::AlignLeft)
        rules << (column.alignment() & Qt::AlignRight ? "text-align:right" : "text-align:center");
    if (cell.bold)
        rules << "font-weight:bold";
    if (cell.color.isValid())
        rules << "color:" + cell.color.name();
    if (cell.background.isValid())
        rules << "background:" + cell.background.name();
    return rules.isEmpty() ? QString() : " style=\"" + rules.join(';') + '"';
}

} // namespace

void ExportGridToExcel(const QString& path, const GridView& view) {
    const GridTable table(view);
    const QTemporaryDir scratch;
    const QString draft = scratch.filePath("list.xlsx");
    Sheet sheet(draft);
    for (int index = 0; const GridColumn* column : table.columns())
        sheet.setWidth(index++, fittingWidth(*column, QApplication::font(), 200) + cellPadding);
    for (int row = 0; row < table.lineCount(); ++row) {
        for (int index = 0; const GridTable::Cell& cell : table.line(row).cells)
            sheet.write(row, index++, cell, cell.value.isNull() ? QString() : numberFormatOf(cell));
    }
    sheet.close();
    writeNumbersAtTheirPrecision(draft);
    writeFile(path, readFile(draft));
}

void ExportGridToHTML(const QString& path, const GridView& view) {
    const GridTable table(view);
    QString html = "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>Liste</title><style>"
                   "table{border-collapse:collapse;font:13px sans-serif}th{background:#f5f6f8;text-align:left}"
                   "td,th{border:1px solid #cdd3dc;padding:3px 7px}</style></head><body><table>\n";
    for (int row = 0; row < table.lineCount(); ++row) {
        const GridTable::Line line = table.line(row);
        const QString tag = line.kind == LineKind::Record ? "td" : "th";
        html += "<tr>";
        for (int index = 0; const GridTable::Cell& cell : line.cells)
            html += '<' + tag + styleOf(cell, *table.columns()[index++]) + '>' + cell.text.toHtmlEscaped() + "</" +
                    tag + '>';
        html += "</tr>\n";
    }
    writeFile(path, (html + "</table></body></html>\n").toUtf8());
}

void ExportGridToXML(const QString& path, const GridView& view) {
    static const QRegularExpression unwritable("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]");
    const GridTable table(view);
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("list");
    for (const int record : view.records()) {
        xml.writeStartElement("row");
        for (int index = 0; const GridTable::Cell& cell : table.record(record).cells) {
            const GridColumn& column = *table.columns()[index++];
            xml.writeStartElement("cell");
            xml.writeAttribute("field", column.FieldName().isEmpty() ? column.Name : column.FieldName());
            xml.writeAttribute("caption", column.caption());
            const QString value = cell.value.isNull() ? cell.text
                                  : cell.value.kind() == Value::Kind::Float || cell.value.kind() == Value::Kind::Decimal
                                      ? numberAtItsPrecision(cell.value.toDouble())
                                      : cell.value.toString();
            xml.writeCharacters(QString(value).remove(unwritable));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    writeFile(path, content);
}

void ExportGridToText(const QString& path, const GridView& view, const QString& separator) {
    const GridTable table(view);
    QByteArray content = "\xEF\xBB\xBF"; // without the mark, spreadsheets misread the Turkish letters
    for (int row = 0; row < table.lineCount(); ++row)
        content += delimited(table.line(row), separator).toUtf8();
    writeFile(path, content);
}

QString gridAsText(const GridView& view, bool selectedOnly) {
    const GridTable table(view);
    QString text = delimited(table.line(0), "\t");
    for (const int record : selectedOnly ? view.selectedRecords() : view.records())
        text += delimited(table.record(record), "\t");
    return text;
}

} // namespace kavrel
