#pragma once

#include "core/session/passwords.h"
#include "service/protocol/log_on.h"

namespace kavrel::service {

/// The answer that whoever holds an earlier plain hash can make: the hash is what the password would derive.
inline QString answerFromHash(const Challenge& challenge, const QString& earlier) {
    const QByteArray clientKey = clientKeyOf(QByteArray::fromBase64(earlier.section('$', -1).toLatin1()));
    QByteArray answer = hmac(storedKeyOf(clientKey), "giris:" + challenge.nonce);
    for (qsizetype i = 0; i < answer.size(); ++i)
        answer[i] = char(answer[i] ^ clientKey[i]);
    return QString::fromLatin1(answer.toBase64());
}

/// Whether the service's side of a log-on, over that stored row, takes the answer that the old hash makes.
inline bool consoleTakesOldHash(const QString& userCode, const QString& stored, const QString& earlier) {
    LogOnAttempt attempt(userCode, stored);
    return attempt.accepts(answerFromHash(attempt.challenge(), earlier));
}

} // namespace kavrel::service
