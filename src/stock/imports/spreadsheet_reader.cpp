#include "stock/imports/spreadsheet_reader.h"

#include "platform/os/code_pages.h"
#include "platform/os/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <freexl.h>
#include <libxml/xmlreader.h>
#include <zip.h>

#include <cmath>
#include <memory>

namespace kavrel {
namespace {

const QString notASpreadsheet = "Dosya okunamadı. Excel (.xlsx, .xls) ya da CSV dosyası seçiniz.";

QString numberText(double value) {
    if (std::isfinite(value) && value == std::round(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15).replace('.', ',');
}

void put(SheetCells& cells, int row, int column, const QString& text) {
    if (text.isEmpty())
        return;
    if (std::ssize(cells) <= row)
        cells.resize(row + 1);
    QStringList& line = cells[row];
    while (line.size() <= column)
        line.append(QString());
    line[column] = text;
}

// Excel 2007 and later: a zip of XML parts.

class Workbook {
public:
    explicit Workbook(const QString& path)
        : archive(zip_open(QFile::encodeName(path), ZIP_RDONLY, &failure), zip_discard) {
        if (!archive || zip_name_locate(archive.get(), "xl/workbook.xml", 0) < 0)
            throw Error(notASpreadsheet);
    }

    QByteArray part(const QString& name) const {
        zip_stat_t stat;
        if (zip_stat(archive.get(), name.toUtf8(), 0, &stat) != 0)
            return {};
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive.get(), name.toUtf8(), 0), zip_fclose);
        if (!file)
            return {};
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            throw Error(notASpreadsheet);
        return bytes;
    }

private:
    int failure = 0;
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive;
};

/// Walks the elements of an XML part; `visit` gets the reader at each element that opens.
class XmlWalk {
public:
    explicit XmlWalk(const QByteArray& xml)
        : reader(xmlReaderForMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_HUGE),
                 xmlFreeTextReader) {
        if (!reader)
            throw Error(notASpreadsheet);
    }

    /// False at the end of the part.
    bool next() {
        const int read = xmlTextReaderRead(reader.get());
        if (read < 0)
            throw Error(notASpreadsheet);
        return read == 1;
    }
    bool opens(const char* localName) const {
        return xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT && localName == name();
    }
    bool closes(const char* localName) const {
        return xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_END_ELEMENT && localName == name();
    }
    bool empty() const { return xmlTextReaderIsEmptyElement(reader.get()) == 1; }
    bool isText() const {
        const int type = xmlTextReaderNodeType(reader.get());
        return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
               type == XML_READER_TYPE_CDATA;
    }
    QString value() const {
        return QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstValue(reader.get())));
    }
    QString attribute(const char* attributeName) const {
        xmlChar* found = xmlTextReaderGetAttribute(reader.get(), reinterpret_cast<const xmlChar*>(attributeName));
        const QString text = found ? QString::fromUtf8(reinterpret_cast<const char*>(found)) : QString();
        xmlFree(found);
        return text;
    }

private:
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader;

    std::string_view name() const {
        const xmlChar* local = xmlTextReaderConstLocalName(reader.get());
        return local ? std::string_view(reinterpret_cast<const char*>(local)) : std::string_view();
    }
};

/// The text inside the element that the walk stands on, up to the end of `element`.
QString textUpTo(XmlWalk& walk, const char* element, const char* textElement) {
    QString text;
    bool inside = false;
    while (walk.next() && !walk.closes(element)) {
        if (walk.opens(textElement))
            inside = !walk.empty();
        else if (walk.closes(textElement))
            inside = false;
        else if (inside && walk.isText())
            text += walk.value();
    }
    return text;
}

QStringList sharedStrings(const Workbook& book) {
    QStringList strings;
    const QByteArray xml = book.part("xl/sharedStrings.xml");
    if (xml.isEmpty())
        return strings;
    XmlWalk walk(xml);
    while (walk.next())
        if (walk.opens("si"))
            strings << (walk.empty() ? QString() : textUpTo(walk, "si", "t"));
    return strings;
}

/// The part of the first sheet, as the workbook's relations name it.
QString firstSheetPart(const Workbook& book) {
    QString relation;
    {
        XmlWalk walk(book.part("xl/workbook.xml"));
        while (relation.isEmpty() && walk.next())
            if (walk.opens("sheet"))
                relation = walk.attribute("r:id");
    }
    XmlWalk walk(book.part("xl/_rels/workbook.xml.rels"));
    while (walk.next())
        if (walk.opens("Relationship") && walk.attribute("Id") == relation) {
            const QString target = walk.attribute("Target");
            return target.startsWith('/') ? target.mid(1) : "xl/" + target;
        }
    return "xl/worksheets/sheet1.xml";
}

/// "BC12" gives column 54 (0-based) and row 11.
std::pair<int, int> cellPosition(const QString& reference) {
    int column = 0, row = 0;
    for (const QChar c : reference) {
        if (c.isLetter())
            column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
        else if (c.isDigit())
            row = row * 10 + c.digitValue();
    }
    return {row - 1, column - 1};
}

SheetCells readXlsx(const QString& path) {
    const Workbook book(path);
    const QStringList strings = sharedStrings(book);
    const QByteArray sheet = book.part(firstSheetPart(book));
    if (sheet.isEmpty())
        throw Error(notASpreadsheet);

    SheetCells cells;
    XmlWalk walk(sheet);
    int row = -1, column = -1;
    while (walk.next()) {
        if (walk.opens("row")) {
            const QString number = walk.attribute("r");
            row = number.isEmpty() ? row + 1 : number.toInt() - 1;
            column = -1;
        } else if (walk.opens("c")) {
            const QString reference = walk.attribute("r"), type = walk.attribute("t");
            if (reference.isEmpty())
                ++column;
            else
                std::tie(row, column) = cellPosition(reference);
            if (walk.empty())
                continue;
            const QString text = type == "inlineStr" ? textUpTo(walk, "c", "t") : textUpTo(walk, "c", "v");
            if (type == "s")
                put(cells, row, column, strings.value(text.toInt()));
            else if (type == "str" || type == "inlineStr" || type == "e")
                put(cells, row, column, text);
            else if (type == "b")
                put(cells, row, column, text == "1" ? "DOĞRU" : "YANLIŞ");
            else if (!text.isEmpty())
                put(cells, row, column, numberText(text.toDouble()));
        }
    }
    return cells;
}

// Excel 97 to 2003.

SheetCells readXls(const QString& path) {
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    const std::unique_ptr<const void, int (*)(const void*)> closing(handle, freexl_close);
    unsigned int sheets = 0, rows = 0;
    unsigned short columns = 0;
    if (opened != FREEXL_OK || freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw Error(notASpreadsheet);

    SheetCells cells;
    for (unsigned int row = 0; row < rows; ++row)
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                throw Error(notASpreadsheet);
            switch (cell.type) {
            case FREEXL_CELL_INT:
                put(cells, row, column, QString::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                put(cells, row, column, numberText(cell.value.double_value));
                break;
            case FREEXL_CELL_NULL:
                break;
            default:
                put(cells, row, column, QString::fromUtf8(cell.value.text_value));
                break;
            }
        }
    return cells;
}

// Text separated by commas, semicolons or tabs, with fields in double quotes as Excel writes them.

QChar separatorOf(QStringView firstLine) {
    QChar best = ';';
    qsizetype most = 0;
    for (const QChar candidate : {QChar(';'), QChar('\t'), QChar(',')})
        if (const qsizetype found = firstLine.count(candidate); found > most) {
            most = found;
            best = candidate;
        }
    return best;
}

SheetCells readCsv(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        throw Error(notASpreadsheet);
    const QString text = decodeText(bytes);
    const QChar separator = separatorOf(QStringView(text).left(text.indexOf('\n')));
    SheetCells cells;
    int row = 0, column = 0;
    QString field;
    bool quoted = false, wasQuoted = false;
    const auto endField = [&] {
        put(cells, row, column, wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == separator) {
            endField();
            ++column;
        } else if (c == '\n' || c == '\r') {
            endField();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++row;
            column = 0;
        } else {
            field += c;
        }
    }
    endField();
    return cells;
}

} // namespace

SheetCells readSpreadsheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Dosya Yok.");
    const QByteArray start = file.peek(8);
    if (start.startsWith("PK\x03\x04"))
        return readXlsx(path);
    if (start.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return readXls(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "csv" || suffix == "txt")
        return readCsv(file.readAll());
    throw Error(notASpreadsheet);
}

} // namespace kavrel
