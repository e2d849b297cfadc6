#include "core/files/pdf_link.h"

#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

#include <QFontMetrics>
#include <QUrl>

#include <qpdf/qpdf-c.h> // its C++ headers do not compile as C++20 with clang

namespace kavrel {
namespace {

constexpr int fontSize = 12;
constexpr int padding = 5;

/// A standard font, told where code page 1254 has the Turkish letters.
constexpr auto turkishFont = R"(<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica
    /Encoding << /BaseEncoding /WinAnsiEncoding
                 /Differences [208 /Gbreve 221 /Idotaccent /Scedilla 240 /gbreve 253 /dotlessi /scedilla] >> >>)";

QString components(const QColor& colour) {
    return QString("%1 %2 %3").arg(colour.redF()).arg(colour.greenF()).arg(colour.blueF());
}

QColor colourOfNumber(int number) { return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff); }

/// A PDF file in memory, whose first page takes additions.
class Document {
public:
    explicit Document(QByteArray bytes) : content(std::move(bytes)) {
        qpdf_set_suppress_warnings(pdf(), QPDF_TRUE);
        qpdf_silence_errors(pdf());
        qpdf_read_memory(pdf(), "PDF", content.constData(), static_cast<size_t>(content.size()), "");
        check();
        qpdf_push_inherited_attributes_to_page(pdf());
        page = qpdf_get_page_n(pdf(), 0);
        check();
    }

    void writeTitle(const TPDFLink& link) {
        const qpdf_oh fonts = entry(entry(page, "/Resources", "<< >>"), "/Font", "<< >>");
        qpdf_oh_replace_key(pdf(), fonts, "/LinkFont", parse(turkishFont));
        const QString text = QString("\nQ BT /LinkFont %1 Tf %2 rg %3 %4 Td <%5> Tj ET\n")
                                 .arg(fontSize)
                                 .arg(components(QColor(link.TitleColor)))
                                 .arg(link.PosX)
                                 .arg(link.PosY)
                                 .arg(QString(toCodePage(link.Title).toHex()));
        // The page's own drawing may leave the coordinates scaled or turned, so it goes between q and Q.
        const qpdf_oh contents = qpdf_oh_wrap_in_array(pdf(), entry(page, "/Contents", "[]"));
        qpdf_oh_insert_item(pdf(), contents, 0, stream("q\n"));
        qpdf_oh_append_item(pdf(), contents, stream(text.toLatin1()));
        qpdf_oh_replace_key(pdf(), page, "/Contents", contents);
    }

    void addAnnotation(const TPDFLink& link) {
        QFont font("Helvetica");
        font.setPixelSize(fontSize);
        const QSize label = QFontMetrics(font).size(Qt::TextSingleLine, link.Title);
        const qpdf_oh annotation = parse(
            QString("<< /Type /Annot /Subtype /Link /NM (Link1) /Rect [%1 %2 %3 %4] /BS << /W %5 /S /%6 >> /C [%7] >>")
                .arg(link.PosX)
                .arg(link.PosY)
                .arg(link.PosX + label.width() + padding)
                .arg(link.PosY + label.height() - padding)
                .arg(link.BorderWidth)
                .arg(QChar("SDBIU"[link.BorderStyle]))
                .arg(components(colourOfNumber(link.BackgroundColor))));
        setText(annotation, "/T", link.Title);
        setText(annotation, "/Contents", link.Url);
        setText(entry(annotation, "/A", "<< /S /URI >>"), "/URI", QUrl(link.Url).toString(QUrl::FullyEncoded));
        qpdf_oh_append_item(pdf(), entry(page, "/Annots", "[]"), qpdf_make_indirect_object(pdf(), annotation));
    }

    QByteArray bytes() {
        check();
        qpdf_init_write_memory(pdf());
        qpdf_write(pdf());
        check();
        return {reinterpret_cast<const char*>(qpdf_get_buffer(pdf())),
                static_cast<qsizetype>(qpdf_get_buffer_length(pdf()))};
    }

private:
    qpdf_data pdf() const { return handle.get(); }
    qpdf_oh parse(const QString& text) { return qpdf_oh_parse(pdf(), text.toLatin1().constData()); }

    void check() {
        if (qpdf_has_error(pdf()))
            throw Error(QString("PDF dosyasına bağlantı eklenemedi: ") +
                        qpdf_get_error_full_text(pdf(), qpdf_get_error(pdf())));
    }

    qpdf_oh entry(qpdf_oh dictionary, const char* key, const char* whenMissing) {
        if (!qpdf_oh_has_key(pdf(), dictionary, key))
            qpdf_oh_replace_key(pdf(), dictionary, key, parse(whenMissing));
        return qpdf_oh_get_key(pdf(), dictionary, key);
    }

    void setText(qpdf_oh dictionary, const char* key, const QString& text) {
        qpdf_oh_replace_key(pdf(), dictionary, key, qpdf_oh_new_unicode_string(pdf(), text.toUtf8().constData()));
    }

    qpdf_oh stream(const QByteArray& data) {
        const qpdf_oh made = qpdf_oh_new_stream(pdf());
        qpdf_oh_replace_stream_data(pdf(), made, reinterpret_cast<const unsigned char*>(data.constData()),
                                    static_cast<size_t>(data.size()), qpdf_oh_new_null(pdf()), qpdf_oh_new_null(pdf()));
        return made;
    }

    const QByteArray content;
    const std::shared_ptr<_qpdf_data> handle{qpdf_init(), [](qpdf_data data) { qpdf_cleanup(&data); }};
    qpdf_oh page = 0;
};

} // namespace

void AddPdfLink(const QString& fileName, const TPDFLink& link, bool leaveCopy, const QString& copyName,
                bool openAfterSave) {
    if (!fileExists(fileName))
        return;
    const QString target = leaveCopy ? folderOf(fileName) + safeFileName(copyName) : fileName;
    TPDFLink bordered = link;
    EnsurePdfLinkBorder(bordered);
    Document document(readFile(fileName));
    document.writeTitle(bordered);
    document.addAnnotation(bordered);
    writeFile(target, document.bytes());
    if (leaveCopy && openAfterSave)
        openWithDesktop(target);
}

} // namespace kavrel
