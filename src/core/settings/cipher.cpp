#include "core/settings/cipher.h"

#include "platform/os/error.h"
#include "platform/os/paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>

namespace kavrel {
namespace {

constexpr int BlockSize = 16;
constexpr int CheckSize = 16;
constexpr auto ShippedKey = "Qm7vHx4LpZ2aNc8eKt1WoY6bRd3Fs9U=";

enum Direction { Decrypt = 0, Encrypt = 1 };

struct Keys {
    QByteArray cipher;
    QByteArray check;
};

Keys deriveKeys(const QString& password) {
    const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
    return {digest.left(BlockSize), digest.mid(BlockSize)};
}

QByteArray checkValue(const QByteArray& bytes, const Keys& keys) {
    return QMessageAuthenticationCode::hash(bytes, keys.check, QCryptographicHash::Sha256).left(CheckSize);
}

unsigned char* raw(QByteArray& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

QByteArray runCipher(Direction direction, QByteArray key, QByteArray startVector, QByteArray input) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    QByteArray output(input.size() + BlockSize, '\0');
    int body = 0;
    int tail = 0;
    if (!context ||
        !EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, raw(key), raw(startVector), direction) ||
        !EVP_CipherUpdate(context.get(), raw(output), &body, raw(input), int(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), raw(output) + body, &tail))
        throw Error("Şifreleme işlemi başarısız oldu.");
    return output.left(body + tail);
}

} // namespace

QString AesEncryptString(const QString& plainText, const QString& password) {
    const Keys keys = deriveKeys(password);
    QByteArray startVector(BlockSize, '\0');
    if (RAND_bytes(raw(startVector), BlockSize) != 1)
        throw Error("Şifreleme işlemi başarısız oldu.");
    const QByteArray sealed = startVector + runCipher(Encrypt, keys.cipher, startVector, plainText.toUtf8());
    return QString::fromLatin1(QByteArray(sealed + checkValue(sealed, keys)).toBase64());
}

QString AesDecryptString(const QString& cipherText, const QString& password) {
    const Keys keys = deriveKeys(password);
    const QByteArray bytes = QByteArray::fromBase64(cipherText.toLatin1());
    const QByteArray sealed = bytes.left(bytes.size() - CheckSize);
    if (bytes.size() < 2 * BlockSize + CheckSize ||
        CRYPTO_memcmp(checkValue(sealed, keys).constData(), bytes.constData() + sealed.size(), CheckSize) != 0)
        throw Error("Şifreli metin çözülemedi: metin bozuk ya da anahtar farklı.");
    return QString::fromUtf8(runCipher(Decrypt, keys.cipher, sealed.left(BlockSize), sealed.mid(BlockSize)));
}

namespace {

constexpr int OwnKeyBytes = 32;

struct OwnKey {
    QString readFrom, key;
};
OwnKey ownKeyRead;

/// The installation's own key, read once for each data folder; the shipped one while it has none.
QString ownKey() {
    if (const QString path = installationKeyFile(); path != ownKeyRead.readFrom) {
        QFile file(path);
        const QString stored =
            file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
        ownKeyRead = {path, stored.isEmpty() ? QString(ShippedKey) : stored};
    }
    return ownKeyRead.key;
}

} // namespace

QString shippedKey() { return ShippedKey; }

QString installationKeyFile() { return dataFolder() + "kavrel.key"; }

bool makeInstallationKey() {
    QFile file(installationKeyFile());
    if (file.exists())
        return false;
    QByteArray key(OwnKeyBytes, '\0');
    if (RAND_bytes(raw(key), OwnKeyBytes) != 1 || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key.toBase64()) != key.toBase64().size() || !file.flush()) {
        file.remove();
        throw Error("Kurulumun anahtarı yazılamadı: " + file.errorString());
    }
    ownKeyRead = {};
    return true;
}

namespace {

/// The database's key, as the connection read it; the service reads it on more than one thread.
std::mutex databaseKeyGuard;
QString databaseKey;

/// The program's own keys, the given one first: a text that one of them enciphered is read under any of them.
QStringList ownKeysFrom(const QString& first) {
    QStringList keys{first};
    for (const QString& key : {secretsKey(), passwordKey(), QString(ShippedKey)})
        if (!keys.contains(key))
            keys << key;
    return keys;
}

/// Whether the text has the form of this cipher's output, which a hash or a plain value lacks.
bool isEnciphered(const QString& stored) {
    const QByteArray bytes = QByteArray::fromBase64(stored.toLatin1());
    return bytes.size() >= 2 * BlockSize + CheckSize && bytes.toBase64() == stored.toLatin1();
}

} // namespace

QString reenciphered(const QString& stored, const QString& key) {
    if (stored.isEmpty())
        return stored;
    const QStringList keys = ownKeysFrom(key);
    if (keys.size() == 1 || !isEnciphered(stored))
        return stored;
    try {
        (void)AesDecryptString(stored, key);
        return stored; // under the key already
    } catch (const Error&) {
    }
    for (const QString& former : keys.mid(1)) {
        try {
            return AesEncryptString(AesDecryptString(stored, former), key);
        } catch (const Error&) {
            // not this key's
        }
    }
    return stored; // another key's, or no cipher at all
}

QString settingsKey() { return qEnvironmentVariable("KAVREL_SETTINGS_KEY", ownKey()); }

QString passwordKey() { return qEnvironmentVariable("KAVREL_PASSWORD_KEY", ownKey()); }

void useDatabaseKey(const QString& key) {
    const std::lock_guard held(databaseKeyGuard);
    databaseKey = key;
}

QString secretsKey() {
    {
        const std::lock_guard held(databaseKeyGuard);
        if (!databaseKey.isEmpty())
            return databaseKey;
    }
    return passwordKey();
}

QString LibEncryptString(const QString& plainText, const QString& passphrase) {
    return plainText.isEmpty() ? QString() : AesEncryptString(plainText, passphrase);
}

QString LibDecryptString(const QString& cipherText, const QString& passphrase) {
    if (cipherText.isEmpty())
        return {};
    try {
        return AesDecryptString(cipherText, passphrase);
    } catch (const Error&) {
        // A foreign passphrase is the caller's; under the program's own keys, what a former key enciphered is read
        // until the upgrade enciphers it again.
        const QStringList keys = ownKeysFrom(passphrase);
        if (!ownKeysFrom(secretsKey()).contains(passphrase))
            throw;
        for (const QString& former : keys.mid(1)) {
            try {
                return AesDecryptString(cipherText, former);
            } catch (const Error&) {
            }
        }
        throw;
    }
}

} // namespace kavrel
