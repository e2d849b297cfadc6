#include "core/text/digests.h"

#include "core/settings/settings.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QCryptographicHash>

namespace kavrel {
namespace {

/// Thirty characters that every workstation of the company must share; a setting, so that it is no secret of the
/// program.
constexpr auto defaultSalt = "Kv7!rQ2#pL9xM4$tB8wZ1&nH6yD3cF";

QByteArray asciiOf(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text)
        bytes.append(character.unicode() < 128 ? char(character.unicode()) : '?');
    return bytes;
}

} // namespace

QString Md5HexDigest(const QString& text, bool salted) {
    const QString salt = salted ? IniReadString("Database", "CheckSumSalt", defaultSalt) : QString();
    return QString::fromLatin1(QCryptographicHash::hash(asciiOf(salt + text), QCryptographicHash::Md5).toHex())
        .toUpper();
}

void FileTextHash(const QString& path, QVariant& value) {
    const QString file = nativePath(path);
    if (fileExists(file))
        value = Md5HexDigest(readTextFile(file), false);
}

} // namespace kavrel
