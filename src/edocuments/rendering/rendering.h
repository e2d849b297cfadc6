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
/// A4 pages.
QByteArray htmlToPdf(const QString& html);

} // namespace kavrel
