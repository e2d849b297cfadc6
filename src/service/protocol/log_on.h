#pragma once

#include <QByteArray>
#include <QString>

/// How a client proves to the reporting service that it knows a user's password without sending it.
///
/// The service answers a log-on with a challenge: the Argon2id settings and salt of the user's stored password
/// and a random number. The client derives the hash of the typed password and from it its client key, whose SHA-256
/// is what the service keeps, and answers with the client key hidden under an HMAC of the number by the stored key.
/// The service recovers the client key and checks it against the stored one, so that what it keeps is no answer.
/// Both sides then share a session key made from the client key, under which secrets travel.
namespace kavrel::service {

/// What the service sends: "$argon2id$v=19$m=...,t=...,p=1$<salt>;<number>".
struct Challenge {
    QString settings; ///< the stored hash without its last part
    QByteArray nonce;

    QString toText() const;
    /// Raises for a text that is no challenge.
    static Challenge fromText(const QString& text);
};

struct Proof {
    QString answer;     ///< Base64
    QString sessionKey; ///< hexadecimal
};

/// HMAC-SHA-256, which the log-on's proofs are made of.
QByteArray hmac(const QByteArray& key, const QByteArray& message);

/// The client's side: raises when the challenge's settings cannot be used.
Proof answerChallenge(const Challenge& challenge, const QString& password);

/// The service's side of one log-on attempt.
class LogOnAttempt {
public:
    /// `stored` is the user's PASS. A user who cannot log on (empty, or an earlier plain hash or the key converted
    /// from it, until the password is typed at a check) gets a challenge that no answer meets and that looks like any
    /// other.
    LogOnAttempt(const QString& userCode, const QString& stored);

    const Challenge& challenge() const { return challenge_; }
    /// Whether the answer meets the challenge. Each attempt takes one answer.
    bool accepts(const QString& answer);
    /// Valid once `accepts` said yes.
    const QString& sessionKey() const { return sessionKey_; }

private:
    Challenge challenge_;
    QByteArray storedKey_; ///< empty when no answer can meet it
    QString sessionKey_;
    bool answered = false;
};

} // namespace kavrel::service
