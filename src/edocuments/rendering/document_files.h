#pragma once
// The files and texts that integrators hand out.

#include <QString>

namespace kavrel {

enum class DocFileKind { Pdf, Html, UnreadBinary, PlainText, OtherBinary, Missing };

/// By the first thousand bytes: `UnreadBinary` when any is above 127, else `PlainText`; or `Missing`.
DocFileKind DetectBinaryFile(const QString& file);
/// By the first line too. Waits a few seconds for a file that another program holds.
DocFileKind DetectDocFileKind(const QString& file);

/// Without the first element of this name, prefix included, that has no attributes.
QString RemoveXmlElement(const QString& text, const QString& tag);

} // namespace kavrel
