#include "edocuments/rendering/rendering.h"

#include "core/data/conditions.h"
#include "core/files/files.h"
#include "edocuments/xml/xml_document.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/report/barcode.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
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

/// The characters that an HTML page writes as entities, as they are.
QString withoutEntities(const QString& text) {
    static const QRegularExpression entity("&(#x[0-9A-Fa-f]+|#[0-9]+|amp|lt|gt|quot|apos);");
    static const QHash<QString, QChar> named{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    QString plain;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : entity.globalMatch(text)) {
        plain += text.mid(from, match.capturedStart() - from);
        const QString name = match.captured(1);
        if (!name.startsWith('#'))
            plain += named[name];
        else
            plain += QChar(char16_t(name.startsWith("#x") ? name.mid(2).toUInt(nullptr, 16) : name.mid(1).toUInt()));
        from = match.capturedEnd();
    }
    return plain + text.mid(from);
}

/// The value of a view's script text: quoted pieces and character codes joined by "+", as the writer makes them.
std::optional<QString> scriptValue(const QString& text) {
    static const QString characterCode = "String.fromCharCode(";
    QString value;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text[at].isSpace())
            ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at] == '\'') {
            for (++at;; ++at) {
                if (at >= text.size())
                    return std::nullopt;
                const QChar read = text[at];
                if (read == '\'')
                    break;
                if (read != '\\') {
                    value += read;
                    continue;
                }
                if (++at >= text.size())
                    return std::nullopt;
                const QChar escape = text[at];
                if (escape == 'x' || escape == 'u') {
                    const qsizetype digits = escape == 'x' ? 2 : 4;
                    bool isNumber = false;
                    const uint code = text.mid(at + 1, digits).toUInt(&isNumber, 16);
                    if (!isNumber || at + digits >= text.size())
                        return std::nullopt;
                    value += QChar(char16_t(code));
                    at += digits;
                } else {
                    value += escape == 'r'   ? QChar('\r')
                             : escape == 'n' ? QChar('\n')
                             : escape == 't' ? QChar('\t')
                                             : escape;
                }
            }
            ++at;
        } else if (text.mid(at, characterCode.size()) == characterCode) {
            at += characterCode.size();
            const qsizetype end = text.indexOf(')', at);
            if (end < 0)
                return std::nullopt;
            for (const QString& number : text.mid(at, end - at).split(',')) {
                bool isNumber = false;
                const uint code = number.trimmed().toUInt(&isNumber);
                if (!isNumber || code > 0xFFFF)
                    return std::nullopt;
                value += QChar(char16_t(code));
            }
            at = end + 1;
        } else {
            return std::nullopt;
        }
        skipBlanks();
        if (at < text.size() && text[at] != '+')
            return std::nullopt;
        ++at;
        skipBlanks();
    }
    return value;
}

/// The picture of a QR code, with its quiet border of four modules; nothing for no content, or one that no QR code
/// can hold.
QString qrCodePicture(const QString& content) {
    constexpr int QuietModules = 4, PixelsPerModule = 4, ShownSize = 110;
    if (content.isEmpty())
        return {};
    QImage symbol;
    try {
        symbol = report::barcodeImage("qr", content);
    } catch (const Error&) {
        return {};
    }
    QImage framed(symbol.size() + QSize(2, 2) * QuietModules, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(QuietModules, QuietModules, symbol);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    framed.scaled(framed.size() * PixelsPerModule, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(&png, "PNG");
    return QString(R"(<img width="%1" height="%1" alt="Karekod" src="data:image/png;base64,%2"/>)")
        .arg(ShownSize)
        .arg(QString::fromLatin1(png.data().toBase64()));
}

} // namespace

QString qrCodeContent(const QString& script) { return scriptValue(script).value_or(QString()); }

QString drawQrCodes(const QString& html) {
    static const QRegularExpression marked(R"(<span class="qrcode"[^>]*>([^<]*)</span>)");
    QString drawn;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : marked.globalMatch(html)) {
        drawn += html.mid(from, match.capturedStart() - from);
        drawn += qrCodePicture(qrCodeContent(withoutEntities(match.captured(1))));
        from = match.capturedEnd();
    }
    return drawn + html.mid(from);
}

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
    page.setHtml(drawQrCodes(html));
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
