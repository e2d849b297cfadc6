#pragma once

#include <QString>

#include <vector>

namespace kavrel {

/// What a request's mails say; the screen fills it from the request.
struct RequestMailFacts {
    int requestId = 0;
    bool hasAgreement = false;
    double dailyFee = 0;
    QString requestNote, resultNote, statusText;
    int status = 0;
    std::vector<QString> work; ///< what each line did
    QString employeeName;
};

struct RequestMail {
    QString subject, body;
};

/// The mail that tells the customer the request was received, with the fee notice when no agreement covers it.
RequestMail receivedMail(const RequestMailFacts& facts);
/// The mail that tells the customer the request was concluded, with the work done.
RequestMail concludedMail(const RequestMailFacts& facts);
/// The mail that tells the employee a request waits.
RequestMail waitingMail(const RequestMailFacts& facts);

} // namespace kavrel
