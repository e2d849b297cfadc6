#include "core/files/pdf_link.h"

#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

#include <QFontMetrics>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace kavrel {
namespace {

using Object = QPDFObjectHandle;

constexpr int fontSize = 12;
constexpr int padding = 5;

/// A standard font, told where code page 1254 has the Turkish letters.
constexpr auto turkishFont = R"(<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica
    /Encoding << /BaseEncoding /WinAnsiEncoding
                 /Differences [208 /Gbreve 221 /Idotaccent /Scedilla 240 /gbreve 253 /dotlessi /scedilla] >> >>)";

QString components(const QColor& colour) {
    return QString("%1 %2 %3").arg(colour.redF()).arg(colour.greenF()).arg(colour.blueF());
}

Object dictionaryIn(Object owner, const std::string& key) {
    if (!owner.getKey(key).isDictionary())
        owner.replaceKey(key, Object::newDictionary());
    return owner.getKey(key);
}

void writeTitle(QPDF& pdf, QPDFPageObjectHelper& page, const TPDFLink& link) {
    page.getAttribute("/Resources", true);
    dictionaryIn(dictionaryIn(page.getObjectHandle(), "/Resources"), "/Font")
        .replaceKey("/LinkFont", Object::parse(turkishFont));
    const QString text = QString("\nQ BT /LinkFont %1 Tf %2 rg %3 %4 Td <%5> Tj ET\n")
                             .arg(fontSize)
                             .arg(components(QColor(link.TitleColor)))
                             .arg(link.PosX)
                             .arg(link.PosY)
                             .arg(QString(toCodePage(link.Title).toHex()));
    // The page's own drawing may leave the coordinates scaled or turned.
    page.addPageContents(Object::newStream(&pdf, "q\n"), true);
    page.addPageContents(Object::newStream(&pdf, text.toStdString()), false);
}

void addAnnotation(QPDF& pdf, Object page, const TPDFLink& link) {
    QFont font("Helvetica");
    font.setPixelSize(fontSize);
    const QSize label = QFontMetrics(font).size(Qt::TextSingleLine, link.Title);
    Object annotation = Object::parse(
        QString("<< /Type /Annot /Subtype /Link /NM (Link1) /A << /S /URI >> /BS << /W %1 /S /%2 >> /C [%3] >>")
            .arg(link.BorderWidth)
            .arg(QChar("SDBIU"[link.BorderStyle]))
            .arg(link.BackgroundColor.isValid() ? components(link.BackgroundColor) : QString())
            .toStdString());
    const Object::Rectangle area(link.PosX, link.PosY, link.PosX + label.width() + padding,
                                 link.PosY + label.height() - padding);
    annotation.replaceKey("/Rect", Object::newArray(area));
    annotation.replaceKey("/T", Object::newUnicodeString(link.Title.toStdString()));
    annotation.replaceKey("/Contents", Object::newUnicodeString(link.Url.toStdString()));
    annotation.getKey("/A").replaceKey("/URI", Object::newString(link.Url.toStdString()));
    if (!page.getKey("/Annots").isArray())
        page.replaceKey("/Annots", Object::newArray());
    page.getKey("/Annots").appendItem(pdf.makeIndirectObject(annotation));
}

QByteArray stamped(const QByteArray& content, const TPDFLink& link) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("PDF", content.constData(), static_cast<size_t>(content.size()));
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(0);
    writeTitle(pdf, page, link);
    addAnnotation(pdf, page.getObjectHandle(), link);

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(written->getBuffer()), static_cast<qsizetype>(written->getSize())};
}

} // namespace

void AddPdfLink(const QString& fileName, const TPDFLink& link, bool leaveCopy, const QString& copyName,
                bool openAfterSave) {
    if (!fileExists(fileName))
        return;
    const QString target = leaveCopy ? folderOf(fileName) + safeFileName(copyName) : fileName;
    try {
        writeFile(target, stamped(readFile(fileName), link));
    } catch (const std::exception& error) {
        throw Error(QString("\"%1\" dosyasına bağlantı eklenemedi: %2").arg(fileName, error.what()));
    }
    if (leaveCopy && openAfterSave)
        openWithDesktop(target);
}

} // namespace kavrel
