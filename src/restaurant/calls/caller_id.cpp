// The caller-identification device and the call log.
#include "restaurant/calls/caller_id.h"

#include "core/session/session.h"
#include "platform/data/database.h"

#include <QDate>
#include <QLocalServer>
#include <QLocalSocket>

namespace kavrel::restaurant {
namespace {

/// "5321" gives "%5%3%2%1%": the characters in their order, with anything between them.
QString telephonePattern(const QString& number) {
    QString pattern;
    for (const QChar c : number)
        pattern += '%' + QString(c);
    return pattern + '%';
}

QString joined(const QStringList& parts) { return parts.join('\r'); }

} // namespace

int GetActFromTelephone(const QString& number) {
    return db()
        .scalar(R"(SELECT TOP 1 ACTID FROM ACT WHERE COMPANYID = :CI
            AND (GSM LIKE :P OR PHONE1 LIKE :P OR PHONE2 LIKE :P OR FAX LIKE :P))",
                session().CompanyId, telephonePattern(number))
        .toInt();
}

std::optional<TArayan> takeCall(const CallerEvent& event) {
    if (event.deviceId.trimmed().isEmpty() && event.line.trimmed().isEmpty())
        return std::nullopt;
    const auto& s = session();
    TArayan caller;
    caller.PhoneNumber = event.phoneNumber;
    caller.VActId = GetActFromTelephone(event.phoneNumber);
    QString otherText;
    const auto account = db().select(R"(SELECT ACTNAME, ADDRESS1, ADDRESS2, ADDRESS3, CITY FROM ACT
            WHERE COMPANYID = :CI AND ACTID = :ID)",
                                     s.CompanyId, caller.VActId);
    if (caller.VActId == 0 || account.rows.empty()) {
        caller.VActId = 0;
        caller.ArayanBilgisi = event.phoneNumber;
        otherText = (event.otherText + " Bulunamadı...").trimmed();
    } else {
        const auto& a = account.rows.front();
        caller.ActName = a[0].toString();
        caller.ArayanBilgisi = joined(
            {event.phoneNumber, caller.ActName, a[1].toString(), a[2].toString(), a[3].toString(), a[4].toString()});
        otherText = caller.ActName.trimmed().isEmpty() ? event.otherText : caller.ActName;
    }
    sql::Transaction log{db()};
    const int id = db().scalar("SELECT ISNULL(MAX(UNIID), 0) + 1 FROM RESTCALLLOG").toInt();
    db().execute(R"(INSERT INTO RESTCALLLOG (UNIID, COMPANYID, DEVICEID, LINE, PHONENUMBER, DATETIME, OTHERTEXT,
                        INSERTDATE)
                    VALUES (:ID, :CI, :DEVICE, :LINE, :NUMBER, :AT, :OTHER, :DAY))",
                 id, s.CompanyId, event.deviceId.left(24), event.line.left(24), event.phoneNumber.left(24),
                 event.dateTime.left(24), otherText.left(128), QDate::currentDate());
    log.commit();
    return caller;
}

CallerIdListener::CallerIdListener(std::function<void(const CallerEvent&)> onCall, QObject* parent)
    : QObject(parent), onCall(std::move(onCall)) {}

CallerIdListener::~CallerIdListener() = default;

std::optional<CallerEvent> CallerIdListener::parse(const QString& line) {
    const QString text = QString(line).remove('\r');
    if (text.startsWith("SIGNAL"))
        return std::nullopt;
    const QStringList fields = text.split('\t');
    if (fields.size() < 3)
        return std::nullopt;
    CallerEvent event{fields[0], fields[1], fields[2], fields.value(3), fields.value(4)};
    return event;
}

bool CallerIdListener::Start(const QString& socketName) {
    server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(socketName);
    if (!server->listen(socketName))
        return false;
    QObject::connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* device = server->nextPendingConnection()) {
            QObject::connect(device, &QLocalSocket::disconnected, device, &QObject::deleteLater);
            QObject::connect(device, &QLocalSocket::readyRead, this, [this, device] {
                while (device->canReadLine())
                    if (const auto event = parse(QString::fromUtf8(device->readLine()).chopped(1)))
                        onCall(*event);
            });
        }
    });
    return true;
}

} // namespace kavrel::restaurant
