#pragma once

#include <QString>
#include <QVariant>

namespace kavrel {

/// The MD5 digest of the text's ASCII bytes (other characters count as "?"), in 32 capitals. With `salted`, the
/// seal's salt of the settings goes in front, so that a row sealed so is only verified with the same salt.
QString Md5HexDigest(const QString& text, bool salted);

/// The seal of a stored document (CHECKMD5SUM): the salted digest of its kind and key, by which a row copied or
/// changed behind the program shows.
inline QString documentSeal(int transType, int key) {
    return Md5HexDigest(QString::number(transType) + QString::number(key), true);
}

/// The unsalted digest of a text file's content; `value` stays as it was when there is no such file.
void FileTextHash(const QString& path, QVariant& value);

} // namespace kavrel
