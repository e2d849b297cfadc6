#include "core/session/passwords.h"

#include "core/session/clock.h"
#include "core/text/text.h"
#include "platform/data/query.h"

#include <QRegularExpression>
#include <sodium.h>

namespace kavrel {
namespace {

QByteArray hashInput(const QString& password) {
    if (sodium_init() < 0)
        throw Error("Şifre işlemleri başlatılamadı.");
    return foldCase(password).toUtf8();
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

bool passwordMatches(const QString& stored, const QString& typed) {
    if (stored.isEmpty())
        return typed.isEmpty();
    const QByteArray input = hashInput(typed);
    return crypto_pwhash_argon2id_str_verify(stored.toLatin1().constData(), input.constData(), input.size()) == 0;
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(crypto_pwhash_argon2id_STRPREFIX); }

bool checkUserPassword(int userId, const QString& typed) {
    TupQuery user("SELECT USERID, PASS, CODE FROM AUTUSERS WHERE USERID = :ID", userId);
    if (user.IsEmpty())
        return false;
    QString stored = user["PASS"].AsString();
    if (!user["CODE"].AsBoolean() && !isPasswordHash(stored)) {
        stored = hashPassword(stored);
        db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1 WHERE USERID = :ID", stored, user["USERID"].value());
    }
    return passwordMatches(stored, typed);
}

void setUserPassword(int userId, const QString& password) {
    if (db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1, PASSLASTCHANGE = :NOW WHERE USERID = :ID",
                     hashPassword(password), ServerNow(), userId) == 0)
        throw Error("Kullanıcı Adı Geçersiz");
}

bool IsStrongPassword(const QString& password) {
    static const QRegularExpression strong("^(?=.*[A-Z])(?=.*[a-z])(?=.*[0-9])(?=.*[!#%&*@]).{8}");
    return password.contains(strong);
}

} // namespace kavrel
