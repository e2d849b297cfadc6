#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

/// Calls that the caller-identification device announces, the caller's account, and the call log.
namespace kavrel::restaurant {

struct CallerEvent {
    QString deviceId, line, phoneNumber, dateTime, otherText;
};

/// What the incoming-call panel shows of a call.
struct TArayan {
    QString ArayanBilgisi; ///< the number, and for a known caller the account's name and address, a line each
    int VActId = 0;
    QString ActName;
    QString PhoneNumber;
};

/// The first account whose telephone, mobile or fax holds the number's characters in their order; 0 when none.
int GetActFromTelephone(const QString& number);

/// Looks the caller up and writes the call into the log; empty when the event names neither device nor line.
std::optional<TArayan> takeCall(const CallerEvent& event);

/// The device's events, read from a local socket: one call a line, its device, line, number, date-time and other
/// text separated by tabs. Lines of the device's signal levels begin with "SIGNAL" and are ignored.
class CallerIdListener : public QObject {
public:
    explicit CallerIdListener(std::function<void(const CallerEvent&)> onCall, QObject* parent = nullptr);
    ~CallerIdListener() override;

    /// Begins listening; false when the socket cannot be opened, and the program then runs without caller ids.
    bool Start(const QString& socketName);

    /// One line of the device's protocol; nothing for a signal or a line that is not a call.
    static std::optional<CallerEvent> parse(const QString& line);

private:
    std::function<void(const CallerEvent&)> onCall;
    std::unique_ptr<QLocalServer> server;
};

} // namespace kavrel::restaurant
