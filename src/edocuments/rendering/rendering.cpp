#include "edocuments/rendering/rendering.h"

#include "core/data/conditions.h"
#include "core/files/files.h"
#include "edocuments/xml/xml_document.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

namespace kavrel {
namespace {

/// Ends a style sheet that would run for ever; a long invoice needs a small part of it.
constexpr unsigned long MostTransformSteps = 50'000'000;

template <class T>
auto owned(T* object, void (*release)(T*)) {
    return std::unique_ptr<T, void (*)(T*)>(object, release);
}

void XmlErrorCollector(void* messages, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    *static_cast<QString*>(messages) += QString::vasprintf(format, arguments);
    va_end(arguments);
}

/// While it lives, the transformer can neither read nor write anything, and reports here.
class Sandbox {
public:
    Sandbox() {
        for (const xsltSecurityOption access :
             {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
              XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(rules, access, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(rules);
        xsltSetGenericErrorFunc(&messages, XmlErrorCollector);
        xmlSetGenericErrorFunc(&messages, XmlErrorCollector);
    }
    Sandbox(const Sandbox&) = delete;
    ~Sandbox() {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        xsltSetDefaultSecurityPrefs(nullptr);
        xsltFreeSecurityPrefs(rules);
    }

    [[noreturn]] void fail() const {
        throw Error(messages.isEmpty() ? "Stil dosyası uygulanamadı." : messages.trimmed());
    }

private:
    xsltSecurityPrefs* rules = xsltNewSecurityPrefs();
    QString messages;
};

/// A page that takes only the pictures which it holds itself.
class ClosedPage : public QTextDocument {
    QVariant loadResource(int type, const QUrl& address) override {
        if (type != ImageResource)
            return QString("");
        QImage picture;
        if (address.scheme() == "data")
            picture.loadFromData(QByteArray::fromBase64(address.path().section(',', 1).toLatin1()));
        // Without a picture the layout would look for a file of that name.
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        return picture;
    }
};

} // namespace

QByteArray ExtractEmbeddedStylesheet(const QByteArray& xml) {
    const XmlDocument document(xml);
    QByteArray first;
    for (const XmlNode reference : document.root().children("AdditionalDocumentReference")) {
        const XmlNode attached = reference["Attachment/EmbeddedDocumentBinaryObject"];
        const QByteArray content = QByteArray::fromBase64(attached.text().toLatin1());
        // A picture or a PDF may be attached before it.
        if (attached.attribute("filename").contains(".xsl", Qt::CaseInsensitive))
            return content;
        if (first.isEmpty())
            first = content;
    }
    return first;
}

QString TransformXmlToHtml(const QByteArray& xml, const QByteArray& styleSheet) {
    const XmlDocument document(xml);
    auto rules = owned(xmlCopyDoc(XmlDocument(styleSheet, XmlDocument::KeepBlanks).raw(), 1), xmlFreeDoc);
    const Sandbox sandbox;
    const auto sheet = owned(xsltParseStylesheetDoc(rules.get()), xsltFreeStylesheet);
    if (!sheet)
        sandbox.fail();
    std::ignore = rules.release(); // the sheet has taken it

    const auto context = owned(xsltNewTransformContext(sheet.get(), document.raw()), xsltFreeTransformContext);
    context->opLimit = MostTransformSteps;
    const auto page = owned(
        xsltApplyStylesheetUser(sheet.get(), document.raw(), nullptr, nullptr, nullptr, context.get()), xmlFreeDoc);
    if (!page || context->state != XSLT_STATE_OK)
        sandbox.fail();

    xmlOutputBuffer* utf8 = xmlAllocOutputBuffer(nullptr);
    xsltSaveResultTo(utf8, page.get(), sheet.get());
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(utf8)));
    xmlOutputBufferClose(utf8);
    return html;
}

QByteArray htmlToPdf(const QString& html) {
    constexpr int PixelsPerInch = 96, MarginMillimetres = 12;
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bytes);
    pdf.setResolution(PixelsPerInch);
    pdf.setPageSize(QPageSize::A4);
    pdf.setPageMargins(QMarginsF() + MarginMillimetres, QPageLayout::Millimeter);

    ClosedPage page;
    page.documentLayout()->setPaintDevice(&pdf);
    page.setUseDesignMetrics(true);
    page.setHtml(html);
    page.setPageSize(QSizeF(pdf.width(), pdf.height()));
    pdf.setTitle(page.metaInformation(QTextDocument::DocumentTitle));

    QPainter painter(&pdf);
    // A view that was drawn for a wider page is shrunk to fit.
    const double scale = std::min(1.0, pdf.width() / page.size().width());
    const QSizeF sheet = QSizeF(pdf.width(), pdf.height()) / scale;
    page.setPageSize(sheet);
    for (int number = 0; number < page.pageCount(); ++number) {
        if (number > 0)
            pdf.newPage();
        QAbstractTextDocumentLayout::PaintContext shown;
        shown.clip = QRectF(QPointF(0, number * sheet.height()), sheet);
        shown.palette.setColor(QPalette::Text, Qt::black);
        painter.setTransform(QTransform::fromScale(scale, scale).translate(0, -shown.clip.top()));
        painter.setClipRect(shown.clip);
        page.documentLayout()->draw(&painter, shown);
    }
    painter.end();
    return bytes.data();
}

QString RenderEDocumentPdf(const QString& xmlFile, const QString& outputFolder, const QString& styleSheetName) {
    const QString folder = folderOf(xmlFile), name = QFileInfo(fileNameOf(xmlFile)).completeBaseName();
    if (!fileExists(xmlFile))
        return QuoteStr(fileNameOf(xmlFile)) + " adlı kaynak dosya bulunamadı.";
    const QString pdfFile = (outputFolder.isEmpty() ? folder : withTrailingSlash(outputFolder)) + name + ".pdf";
    try {
        const QByteArray xml = readFile(xmlFile);
        const QByteArray styleSheet =
            styleSheetName.isEmpty() ? ExtractEmbeddedStylesheet(xml) : readFile(folder + styleSheetName);
        if (styleSheet.isEmpty())
            return QuoteStr(name + ".xslt") + " adlı stil dosyası bulunamdı.";
        if (styleSheetName.isEmpty())
            writeFile(folder + name + ".xslt", styleSheet);
        if (IsFileLocked(pdfFile))
            return QuoteStr(pdfFile) + " dosyası başka bir yazılım tarafından kullanıldığından, oluşturulamadı.";
        writeFile(pdfFile, htmlToPdf(TransformXmlToHtml(xml, styleSheet)));
        return {};
    } catch (const Error& error) {
        return "Hata meydana geldi.(" + error.message() + ')';
    }
}

} // namespace kavrel
