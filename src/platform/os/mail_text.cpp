#include "platform/os/mail.h"

#include <QDateTime>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QUuid>

namespace kavrel {
namespace {

constexpr int base64LineLength = 76;
constexpr int charactersPerEncodedWord = 11; // at four bytes each they still fit the 75 characters of a word

QByteArray checkedAddress(const QString& address) {
    static const QRegularExpression form(R"(\A[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9.-]+\z)");
    if (!address.contains(form))
        throw Error(QString("\"%1\" geçerli bir eposta adresi değil.").arg(address));
    return address.toLatin1();
}

/// Always encoded, so that neither a line break nor a quote in the text means anything.
QByteArray encodedWords(const QString& text) {
    const std::u32string characters = text.toStdU32String();
    QByteArrayList words;
    for (size_t start = 0; start < characters.size(); start += charactersPerEncodedWord) {
        const QString piece = QString::fromStdU32String(characters.substr(start, charactersPerEncodedWord));
        words << "=?UTF-8?B?" + piece.toUtf8().toBase64() + "?=";
    }
    return words.join("\r\n ");
}

QByteArray mailbox(const MailAddress& party) {
    const QByteArray address = checkedAddress(party.address);
    return party.name.isEmpty() ? address : encodedWords(party.name) + " <" + address + '>';
}

QByteArray header(const char* name, const QByteArray& value) { return name + (": " + value) + "\r\n"; }

QByteArray encodedContent(const QByteArray& content) {
    const QByteArray encoded = content.toBase64();
    QByteArray text = header("Content-Transfer-Encoding", "base64") + "\r\n";
    for (qsizetype start = 0; start < encoded.size(); start += base64LineLength)
        text += encoded.mid(start, base64LineLength) + "\r\n";
    return text;
}

/// Lines of at most 76 characters, broken softly by "=", with every byte that is not plain text written as =XX.
QByteArray quotedPrintable(const QByteArray& content) {
    QByteArray text;
    qsizetype lineLength = 0;
    const auto put = [&](const QByteArray& piece) {
        if (lineLength + piece.size() > base64LineLength - 1) {
            text += "=\r\n";
            lineLength = 0;
        }
        text += piece;
        lineLength += piece.size();
    };
    for (qsizetype at = 0; at < content.size(); ++at) {
        const auto byte = static_cast<unsigned char>(content[at]);
        if (byte == '\r' && content.mid(at + 1, 1) == "\n") {
            text += "\r\n";
            lineLength = 0;
            ++at;
            continue;
        }
        const bool endsLine = at + 1 == content.size() || content[at + 1] == '\r';
        const bool plain = (byte >= 33 && byte <= 126 && byte != '=') || (byte == ' ' && !endsLine);
        put(plain ? QByteArray(1, static_cast<char>(byte))
                  : '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0'));
    }
    return text;
}

QByteArray bodyPart(const Mail& mail) {
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    const QString charset = mail.charset.trimmed().isEmpty() ? QString("UTF-8") : mail.charset.trimmed();
    QStringEncoder encoder(charset.toLatin1().constData());
    if (!encoder.isValid() || charset.contains(QRegularExpression("[^A-Za-z0-9._:-]")))
        throw Error(QString("\"%1\" tanınan bir karakter seti değil.").arg(charset));
    const QByteArray content = encoder.encode(QString(mail.body).replace(lineEnd, "\r\n"));
    const QString type = !mail.contentType.isEmpty() ? mail.contentType : mail.isHtml ? "text/html" : "text/plain";
    const QByteArray typeLine = header("Content-Type", type.toLatin1() + "; charset=" + charset.toLatin1());
    if (!mail.quotedPrintable)
        return typeLine + encodedContent(content);
    return typeLine + header("Content-Transfer-Encoding", "quoted-printable") + "\r\n" + quotedPrintable(content) +
           "\r\n";
}

QByteArray attachmentPart(const MailAttachment& attachment) {
    const QString type = QMimeDatabase().mimeTypeForFile(attachment.name, QMimeDatabase::MatchExtension).name();
    return header("Content-Type", type.toLatin1() + ";\r\n name=\"" + encodedWords(attachment.name) + '"') +
           header("Content-Disposition",
                  "attachment;\r\n filename*=UTF-8''" + attachment.name.toUtf8().toPercentEncoding()) +
           encodedContent(attachment.content);
}

/// A name in double quotes, or in the single quotes that the mail form writes.
QString unquoted(QString name) {
    name = name.remove(u'"').trimmed();
    if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

QByteArray uniqueText() { return QUuid::createUuid().toByteArray(QUuid::Id128); }

QByteArray recipientsAndContent(const Mail& mail) {
    QByteArrayList recipients;
    for (const MailAddress& recipient : mail.to)
        recipients << mailbox(recipient);
    QByteArray text = header("To", recipients.join(",\r\n "));
    if (!mail.cc.empty()) {
        QByteArrayList copies;
        for (const MailAddress& copy : mail.cc)
            copies << mailbox(copy);
        text += header("Cc", copies.join(",\r\n "));
    }
    text += header("Subject", encodedWords(mail.subject)) + header("MIME-Version", "1.0");
    if (mail.urgent)
        text += header("X-Priority", "2") + header("Importance", "high");
    if (mail.attachments.empty())
        return text + bodyPart(mail);

    const QByteArray boundary = "=_" + uniqueText();
    text += header("Content-Type", "multipart/mixed; boundary=\"" + boundary + '"') + "\r\n";
    text += "--" + boundary + "\r\n" + bodyPart(mail);
    for (const MailAttachment& attachment : mail.attachments)
        text += "--" + boundary + "\r\n" + attachmentPart(attachment);
    return text + "--" + boundary + "--\r\n";
}

} // namespace

std::vector<MailAddress> parseMailAddresses(const QString& list) {
    static const QRegularExpression entry(R"((?:"[^"]*"|[^;,])+)");
    static const QRegularExpression named(R"(\A(.*)<([^<>]*)>\z)");
    std::vector<MailAddress> addresses;
    for (const QRegularExpressionMatch& match : entry.globalMatch(list)) {
        const QString text = match.captured().trimmed();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch parts = named.match(text);
        addresses.push_back(parts.hasMatch() ? MailAddress{parts.captured(2).trimmed(), unquoted(parts.captured(1))}
                                             : MailAddress{text});
        checkedAddress(addresses.back().address);
    }
    return addresses;
}

QByteArray composeMail(const Mail& mail) {
    const QByteArray domain = checkedAddress(mail.from.address).split('@').back();
    return header("Date", QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1()) +
           header("Message-ID", '<' + uniqueText() + '@' + domain + '>') + header("From", mailbox(mail.from)) +
           recipientsAndContent(mail);
}

QByteArray composeMailDraft(const Mail& mail) { return header("X-Unsent", "1") + recipientsAndContent(mail); }

} // namespace kavrel
