#pragma once
// An e-document as people read it, through the style sheet that it carries. Received documents are outside input:
// neither the style sheet nor its page can reach a file or the network.

#include <QByteArray>
#include <QString>

namespace kavrel {

/// Writes the XML file's name with ".pdf" into the folder, or beside the file for an empty one. A named style sheet
/// lies beside the file and replaces the embedded one. Answers what went wrong, or an empty text; never raises.
QString RenderEDocumentPdf(const QString& xmlFile, const QString& outputFolder, const QString& styleSheetName = {});

/// Empty when the document carries none.
QByteArray ExtractEmbeddedStylesheet(const QByteArray& xml);
/// Raises with the transformer's messages.
QString TransformXmlToHtml(const QByteArray& xml, const QByteArray& styleSheet);
/// The content of a QR code that a view gives as the text of its script: empty when it is none that the writer makes.
QString qrCodeContent(const QString& script);
/// Draws the QR codes that a view marks as `<span class="qrcode">script text</span>` as pictures in their places.
QString drawQrCodes(const QString& html);
/// A4 pages, with the view's QR codes drawn.
QByteArray htmlToPdf(const QString& html);

} // namespace kavrel
