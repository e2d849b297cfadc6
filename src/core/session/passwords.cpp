#include "core/session/passwords.h"

#include "core/session/clock.h"
#include "core/text/text.h"
#include "platform/data/query.h"

#include <QRegularExpression>
#include <sodium.h>

namespace kavrel {
namespace {

constexpr auto UserKeyPrefix = "$argon2id-scram$";
/// The stored key of an earlier plain hash: whoever holds that hash can make its proof, so it checks a typed password
/// but logs on to no console until the password is typed and a fresh key replaces it.
constexpr auto ConvertedKeyPrefix = "$argon2id-scram-converted$";
constexpr int HashBytes = 32;

void startSodium() {
    if (sodium_init() < 0)
        throw Error("Şifre işlemleri başlatılamadı.");
}

QByteArray hashInput(const QString& password) {
    startSodium();
    return foldCase(password).toUtf8();
}

QByteArray fromBase64(const QString& text) { return QByteArray::fromBase64(text.toLatin1()); }

QString base64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals)); }

QByteArray argon2id(const QString& password, const QByteArray& salt, qulonglong passes, qulonglong memoryKiB) {
    const QByteArray input = hashInput(password);
    QByteArray hash(HashBytes, 0);
    if (crypto_pwhash_argon2id(reinterpret_cast<uchar*>(hash.data()), hash.size(), input.constData(), input.size(),
                               reinterpret_cast<const uchar*>(salt.constData()), passes, memoryKiB * 1024,
                               crypto_pwhash_argon2id_ALG_ARGON2ID13) != 0)
        throw Error("Şifre için yeterli bellek ayrılamadı.");
    return hash;
}

/// The parts of "<prefix>v=19$m=...,t=...,p=1$<salt>$<last>"; false for another text.
struct StoredParts {
    qulonglong memoryKiB = 0, passes = 0;
    QByteArray salt, last;
};

bool partsOf(const QString& stored, const QString& prefix, StoredParts& parts) {
    static const QRegularExpression form(R"(^v=19\$m=(\d+),t=(\d+),p=1\$([A-Za-z0-9+/]+)\$([A-Za-z0-9+/]+)$)");
    if (!stored.startsWith(prefix))
        return false;
    const QRegularExpressionMatch match = form.match(stored.mid(prefix.size()));
    if (!match.hasMatch())
        return false;
    parts = {match.captured(1).toULongLong(), match.captured(2).toULongLong(), fromBase64(match.captured(3)),
             fromBase64(match.captured(4))};
    return parts.memoryKiB > 0 && parts.passes > 0 && parts.salt.size() == crypto_pwhash_argon2id_SALTBYTES &&
           parts.last.size() == HashBytes;
}

QString userKeyText(const QString& prefix, const StoredParts& parts, const QByteArray& storedKey) {
    return QString("%1v=19$m=%2,t=%3,p=1$%4$%5")
        .arg(prefix)
        .arg(parts.memoryKiB)
        .arg(parts.passes)
        .arg(base64(parts.salt), base64(storedKey));
}

} // namespace

QString hashPassword(const QString& password) {
    if (password.isEmpty())
        return {};
    const QByteArray input = hashInput(password);
    char hash[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(hash, input.constData(), input.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        throw Error("Şifre için yeterli bellek ayrılamadı.");
    return QString::fromLatin1(hash);
}

QString hashEmployeePassword(const QString& password, int companyId) {
    if (password.isEmpty())
        return {};
    constexpr auto passes = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    constexpr size_t memory = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    const QByteArray input = hashInput(password);
    const QByteArray salt = QByteArray::number(companyId).rightJustified(crypto_pwhash_argon2id_SALTBYTES, '0');
    QByteArray hash(32, 0);
    if (crypto_pwhash_argon2id(reinterpret_cast<uchar*>(hash.data()), hash.size(), input.constData(), input.size(),
                               reinterpret_cast<const uchar*>(salt.constData()), passes, memory,
                               crypto_pwhash_argon2id_ALG_ARGON2ID13) != 0)
        throw Error("Şifre için yeterli bellek ayrılamadı.");
    // The standard notation, which passwordMatches reads.
    return QString(crypto_pwhash_argon2id_STRPREFIX "v=19$m=%1,t=%2,p=1$%3$%4")
        .arg(memory / 1024)
        .arg(passes)
        .arg(salt.toBase64(QByteArray::OmitTrailingEquals), hash.toBase64(QByteArray::OmitTrailingEquals));
}

QString hashUserPassword(const QString& password) {
    if (password.isEmpty())
        return {};
    StoredParts parts{crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024,
                      crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                      QByteArray(crypto_pwhash_argon2id_SALTBYTES, 0),
                      {}};
    startSodium();
    randombytes_buf(parts.salt.data(), parts.salt.size());
    return userKeyText(UserKeyPrefix, parts,
                       storedKeyOf(clientKeyOf(argon2id(password, parts.salt, parts.passes, parts.memoryKiB))));
}

QString userPasswordKeyOf(const QString& stored) {
    StoredParts parts;
    if (!partsOf(stored, crypto_pwhash_argon2id_STRPREFIX, parts))
        return stored;
    return userKeyText(ConvertedKeyPrefix, parts, storedKeyOf(clientKeyOf(parts.last)));
}

bool isUserPasswordKey(const QString& stored) { return stored.startsWith(UserKeyPrefix); }

bool isConvertedPasswordKey(const QString& stored) { return stored.startsWith(ConvertedKeyPrefix); }

QByteArray clientKeyOf(const QByteArray& passwordHash) {
    QByteArray key(crypto_auth_hmacsha256_BYTES, 0);
    const QByteArray label = "Client Key";
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const uchar*>(passwordHash.constData()), passwordHash.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const uchar*>(label.constData()), label.size());
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<uchar*>(key.data()));
    return key;
}

QByteArray storedKeyOf(const QByteArray& clientKey) {
    QByteArray key(crypto_hash_sha256_BYTES, 0);
    crypto_hash_sha256(reinterpret_cast<uchar*>(key.data()), reinterpret_cast<const uchar*>(clientKey.constData()),
                       clientKey.size());
    return key;
}

void upgradeStoredPasswords() {
    const sql::Result plain =
        db().select("SELECT USERID, PASS FROM AUTUSERS WHERE PASS LIKE :PREFIX", crypto_pwhash_argon2id_STRPREFIX "%");
    for (const Values& row : plain.rows)
        if (const QString key = userPasswordKeyOf(row[1].toString()); key != row[1].toString())
            db().execute("UPDATE AUTUSERS SET PASS = :PASS WHERE USERID = :ID AND PASS = :OLD", key, row[0].toInt(),
                         row[1].toString());
}

int markUnprovenPasswordKeys(sql::Connection& database) {
    const sql::Result keys =
        database.select("SELECT USERID, PASS FROM AUTUSERS WHERE PASS LIKE :PREFIX", QString(UserKeyPrefix) + "%");
    int marked = 0;
    for (const Values& row : keys.rows) {
        const QString key = row[1].toString();
        marked += database.execute("UPDATE AUTUSERS SET PASS = :PASS WHERE USERID = :ID AND PASS = :OLD",
                                   ConvertedKeyPrefix + key.mid(QString(UserKeyPrefix).size()), row[0].toInt(), key);
    }
    return marked;
}

bool passwordMatches(const QString& stored, const QString& typed) {
    if (stored.isEmpty())
        return typed.isEmpty();
    if (StoredParts parts; partsOf(stored, UserKeyPrefix, parts) || partsOf(stored, ConvertedKeyPrefix, parts)) {
        // No more work than the suite's own hashes take, whatever a row says.
        if (parts.memoryKiB > 1024 * 1024 || parts.passes > 16)
            return false;
        const QByteArray key = storedKeyOf(clientKeyOf(argon2id(typed, parts.salt, parts.passes, parts.memoryKiB)));
        return sodium_memcmp(key.constData(), parts.last.constData(), key.size()) == 0;
    }
    if (isUserPasswordKey(stored) || isConvertedPasswordKey(stored))
        return false;
    const QByteArray input = hashInput(typed);
    return crypto_pwhash_argon2id_str_verify(stored.toLatin1().constData(), input.constData(), input.size()) == 0;
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(crypto_pwhash_argon2id_STRPREFIX) || isUserPasswordKey(stored) ||
           isConvertedPasswordKey(stored);
}

bool checkUserPassword(int userId, const QString& typed) {
    TupQuery user("SELECT USERID, PASS, CODE FROM AUTUSERS WHERE USERID = :ID", userId);
    if (user.IsEmpty())
        return false;
    const QString before = user["PASS"].AsString();
    QString stored = before;
    if (!user["CODE"].AsBoolean() && !isPasswordHash(stored))
        stored = hashUserPassword(stored);
    stored = userPasswordKeyOf(stored);
    const bool matches = passwordMatches(stored, typed);
    // The password itself is at hand: a key that an earlier hash gave makes way for one with a salt of its own.
    if (matches && !stored.isEmpty() && !isUserPasswordKey(stored))
        stored = hashUserPassword(typed);
    if (stored != before)
        db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1 WHERE USERID = :ID", stored, user["USERID"].value());
    return matches;
}

void setUserPassword(int userId, const QString& password) {
    if (db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1, PASSLASTCHANGE = :NOW WHERE USERID = :ID",
                     hashUserPassword(password), ServerNow(), userId) == 0)
        throw Error("Kullanıcı Adı Geçersiz");
}

bool IsStrongPassword(const QString& password) {
    static const QRegularExpression strong("^(?=.*[A-Z])(?=.*[a-z])(?=.*[0-9])(?=.*[!#%&*@]).{8}");
    return password.contains(strong);
}

} // namespace kavrel
