#include "edocuments/rendering/document_files.h"

#include "core/files/files.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QFile>

namespace kavrel {
namespace {

QByteArray beginningOf(const QString& path) {
    constexpr int SniffedBytes = 1000;
    QFile file(nativePath(path));
    return file.open(QIODevice::ReadOnly) ? file.read(SniffedBytes) : QByteArray();
}

} // namespace

DocFileKind DetectBinaryFile(const QString& file) {
    if (!fileExists(file))
        return DocFileKind::Missing;
    const bool binary = std::ranges::any_of(beginningOf(file), [](uchar byte) { return byte > 127; });
    return binary ? DocFileKind::UnreadBinary : DocFileKind::PlainText;
}

DocFileKind DetectDocFileKind(const QString& file) {
    const DocFileKind byBytes = DetectBinaryFile(file);
    if (byBytes == DocFileKind::Missing || !WaitForUnlockedFile(file))
        return byBytes;
    const QByteArray firstLine = beginningOf(file).replace('\r', '\n').split('\n').front().toLower();
    if (firstLine.contains("%pdf-"))
        return DocFileKind::Pdf;
    if (firstLine.contains("<!doctype html") || firstLine.contains("<html>"))
        return DocFileKind::Html;
    return byBytes == DocFileKind::PlainText ? byBytes : DocFileKind::OtherBinary;
}

QString RemoveXmlElement(const QString& text, const QString& tag) {
    const QString closing = "</" + tag + '>';
    const qsizetype from = text.indexOf('<' + tag + '>');
    const qsizetype to = from < 0 ? -1 : text.indexOf(closing, from);
    return to < 0 ? text : text.left(from) + text.mid(to + closing.size());
}

} // namespace kavrel
