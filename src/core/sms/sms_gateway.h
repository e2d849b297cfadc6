#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The SMS gateway: XML documents over HTTP, answered by short texts. Its settings are the one row of SMSSETTING,
/// shared by all companies; the password is stored enciphered.
namespace kavrel {

struct SmsSettings {
    QString url, user, channel, originator, password;
    bool stored = false; ///< whether the row exists

    /// The row as it stands now.
    static SmsSettings read();
    /// The account identity of most requests: user, "-" and channel.
    QString account() const { return user + "-" + channel; }
};

/// The address that the settings screen stores: "http://", the section `SMS` key `GatewayHost` of the settings file,
/// and "/com.mobilus". Empty while no host is set, which keeps the stored address.
QString smsGatewayEndpoint();

/// "&", "<" and ">" as entities, everything else as it is.
QString smsXmlText(const QString& text);

/// The request documents, as the gateway expects them character for character.
QString smsCreditRequest(const SmsSettings& settings);
QString smsSendRequest(const SmsSettings& settings, const QString& number, const QString& text);
QString smsBulkRequest(const SmsSettings& settings, const QStringList& numbers, const QStringList& texts);
QString smsReportRequest(const SmsSettings& settings, const QString& messageId);
QString smsCommandReportRequest(const SmsSettings& settings, const QString& messageId);

/// One exchange with the gateway: the reply, or nothing when there was no answer or an HTTP error, which is logged
/// without the document (it holds the password).
std::optional<QString> smsExchange(const QString& url, const QByteArray& method, const QString& document);

/// The remaining credit, the gateway's result code, or an error tag ("Hata002", "Hata003 ...", "Hata004 ").
QString GetSmsCredit();
/// "ID:" and the message id when the gateway took it, else its result code; empty when nothing was sent (a blank
/// message or number, or a failed exchange).
QString SendSms(const QString& number, const QString& text);
/// The send of the service programs, whose replies are logged: "Fail Msg is empty" for a blank message, "Fail GSM no"
/// for a blank number, "Send Sms Fail : " and the error after a failed exchange, else the gateway's reply.
QString SendServiceSms(const QString& number, const QString& text);
/// The same for a list: the i-th number gets the i-th text. Empty when the exchange failed.
QString SendSmsBulk(const QStringList& numbers, const QStringList& texts);
/// The classic delivery report of a send, or empty after a failed exchange.
QString GetSmsReport(const QString& messageId);
QString GetSmsCommandReport(const QString& messageId);

/// Whether the gateway took the send: its reply begins with "ID".
inline bool smsAccepted(const QString& reply) { return reply.startsWith("ID"); }
/// The message of a result code; empty for anything else.
QString GetSmsErrorText(const QString& reply);

} // namespace kavrel
