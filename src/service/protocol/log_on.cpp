#include "service/protocol/log_on.h"

#include "core/session/passwords.h"
#include "core/text/text.h"
#include "platform/os/error.h"

#include <QRegularExpression>
#include <sodium.h>

namespace kavrel::service {

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    QByteArray out(crypto_auth_hmacsha256_BYTES, 0);
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const uchar*>(key.constData()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const uchar*>(message.constData()), message.size());
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<uchar*>(out.data()));
    return out;
}

namespace {

constexpr int HashBytes = 32;

QByteArray fromBase64(const QString& text) {
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64Encoding);
}

QByteArray randomBytes(int count) {
    if (sodium_init() < 0)
        throw Error("Şifre işlemleri başlatılamadı.");
    QByteArray bytes(count, 0);
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

struct Settings {
    qulonglong memoryKiB = 0;
    qulonglong passes = 0;
    QByteArray salt;
};

/// Reads "$argon2id$v=19$m=65536,t=2,p=1$<salt>[$<hash>]".
Settings settingsOf(const QString& text, QByteArray* hash = nullptr) {
    static const QRegularExpression form(
        R"(^\$argon2id\$v=19\$m=(\d+),t=(\d+),p=1\$([A-Za-z0-9+/]+)(?:\$([A-Za-z0-9+/]+))?$)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw Error("Oturum açma isteği okunamadı.");
    Settings settings{match.captured(1).toULongLong(), match.captured(2).toULongLong(), fromBase64(match.captured(3))};
    // A challenge may not make the client spend more than the suite's own hashes take.
    if (settings.memoryKiB == 0 || settings.memoryKiB > 1024 * 1024 || settings.passes == 0 || settings.passes > 16 ||
        settings.salt.size() != crypto_pwhash_argon2id_SALTBYTES)
        throw Error("Oturum açma isteği okunamadı.");
    if (hash)
        *hash = fromBase64(match.captured(4));
    return settings;
}

/// What the client's proof hides its key under: only the stored key and the challenge make it.
QByteArray signatureOf(const QByteArray& storedKey, const QByteArray& nonce) {
    return hmac(storedKey, "giris:" + nonce);
}

QByteArray xored(QByteArray bytes, const QByteArray& with) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ with[i]);
    return bytes;
}

/// Both sides know the client's key once the proof is accepted; whoever holds only the stored key does not.
QString sessionKeyOf(const QByteArray& clientKey, const QByteArray& nonce) {
    return QString::fromLatin1(hmac(clientKey, "oturum:" + nonce).toHex());
}

/// The same salt for the same unknown name, so that asking twice tells a known user from an unknown one no better
/// than asking once; the secret is the process's own.
QString unusableSettings(const QString& userCode) {
    static const QByteArray secret = randomBytes(32);
    const QByteArray salt = hmac(secret, userCode.toUpper().toUtf8()).left(crypto_pwhash_argon2id_SALTBYTES);
    return QString("$argon2id$v=19$m=%1,t=%2,p=1$%3")
        .arg(crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024)
        .arg(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE)
        .arg(QString::fromLatin1(salt.toBase64(QByteArray::OmitTrailingEquals)));
}

} // namespace

QString Challenge::toText() const {
    return settings + ";" + QString::fromLatin1(nonce.toBase64(QByteArray::OmitTrailingEquals));
}

Challenge Challenge::fromText(const QString& text) {
    const qsizetype separator = text.lastIndexOf(';');
    if (separator < 0)
        throw Error("Oturum açma isteği okunamadı.");
    Challenge challenge{text.left(separator), fromBase64(text.mid(separator + 1))};
    settingsOf(challenge.settings);
    if (challenge.nonce.size() < 16)
        throw Error("Oturum açma isteği okunamadı.");
    return challenge;
}

Proof answerChallenge(const Challenge& challenge, const QString& password) {
    const Settings settings = settingsOf(challenge.settings);
    if (sodium_init() < 0)
        throw Error("Şifre işlemleri başlatılamadı.");
    // As passwords are hashed for AUTUSERS: letter case does not count.
    const QByteArray input = foldCase(password).toUtf8();
    QByteArray derived(HashBytes, 0);
    if (crypto_pwhash_argon2id(reinterpret_cast<uchar*>(derived.data()), derived.size(), input.constData(),
                               input.size(), reinterpret_cast<const uchar*>(settings.salt.constData()), settings.passes,
                               settings.memoryKiB * 1024, crypto_pwhash_argon2id_ALG_ARGON2ID13) != 0)
        throw Error("Şifre için yeterli bellek ayrılamadı.");
    const QByteArray clientKey = clientKeyOf(derived);
    const QByteArray proof = xored(clientKey, signatureOf(storedKeyOf(clientKey), challenge.nonce));
    return {QString::fromLatin1(proof.toBase64()), sessionKeyOf(clientKey, challenge.nonce)};
}

LogOnAttempt::LogOnAttempt(const QString& userCode, const QString& stored) {
    challenge_.nonce = randomBytes(32);
    // Only a key derived from the typed password: an earlier plain hash, and the key converted from it, are met by
    // whoever holds that hash, so they wait until the user types the password where it is checked.
    if (isUserPasswordKey(stored)) {
        const QString asHash = "$argon2id$" + stored.section('$', 2);
        try {
            QByteArray storedKey;
            settingsOf(asHash, &storedKey);
            if (storedKey.size() == HashBytes) {
                challenge_.settings = asHash.left(asHash.lastIndexOf('$'));
                storedKey_ = storedKey;
                return;
            }
        } catch (const Error&) {
            // A row that is no stored key: the challenge below looks the same, and nothing meets it.
        }
    }
    challenge_.settings = unusableSettings(userCode);
}

bool LogOnAttempt::accepts(const QString& answer) {
    if (answered || storedKey_.isEmpty())
        return false;
    answered = true;
    const QByteArray given = fromBase64(answer);
    if (given.size() != storedKey_.size())
        return false;
    const QByteArray clientKey = xored(given, signatureOf(storedKey_, challenge_.nonce));
    const QByteArray computed = storedKeyOf(clientKey);
    if (sodium_memcmp(computed.constData(), storedKey_.constData(), computed.size()) != 0)
        return false;
    sessionKey_ = sessionKeyOf(clientKey, challenge_.nonce);
    return true;
}

} // namespace kavrel::service
