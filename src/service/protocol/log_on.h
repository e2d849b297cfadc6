#pragma once

#include <QByteArray>
#include <QString>

/// How a client proves to the reporting service that it knows a user's password without sending it.
///
/// The service answers a log-on with a challenge: the Argon2id settings and salt of the user's stored password
/// and a random number. The client derives the stored hash from the typed password and answers with an HMAC of the
/// number under it. Both sides then share a session key, under which secrets travel.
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

/// The client's side: raises when the challenge's settings cannot be used.
Proof answerChallenge(const Challenge& challenge, const QString& password);

/// The service's side of one log-on attempt.
class LogOnAttempt {
public:
    /// `storedHash` is the user's PASS; empty for a user who cannot log on, who gets a challenge that no answer
    /// meets and that looks like any other.
    LogOnAttempt(const QString& userCode, const QString& storedHash);

    const Challenge& challenge() const { return challenge_; }
    /// Whether the answer meets the challenge. Each attempt takes one answer.
    bool accepts(const QString& answer);
    /// Valid once `accepts` said yes.
    const QString& sessionKey() const { return sessionKey_; }

private:
    Challenge challenge_;
    QByteArray derived; ///< the stored hash's bytes; empty when no answer can meet it
    QString sessionKey_;
    bool answered = false;
};

} // namespace kavrel::service
