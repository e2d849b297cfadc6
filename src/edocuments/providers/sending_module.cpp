#include "edocuments/providers/sending_module.h"

#include "edocuments/sending/send_record.h"

namespace kavrel {

namespace {

const QString Sent = "ok";

} // namespace

QString TdataModuleSending::SendeDocumentData(int receiptId, const QString&, const QString& alias,
                                              const QString& scenario, TDocumentType kind, bool offline) {
    return send({.receiptId = receiptId, .kind = kind, .scenario = scenario, .offline = offline, .alias = alias});
}

QString TdataModuleSending::SendEArchiveData(int receiptId, const QString& scenario, bool offline,
                                             const QString& existingEttn, TDocumentType kind) {
    return send(
        {.receiptId = receiptId, .kind = kind, .scenario = scenario, .offline = offline, .existingEttn = existingEttn});
}

QString TdataModuleSending::send(const Outgoing& document) try {
    const TDocumentType kind = document.kind;
    DocumentType = kind;
    FileTag = kindOf(kind).fileTag;
    if (const QString refusal = take(document); !refusal.isEmpty())
        return refusal;
    if (MakeDocumentQuery(document.receiptId, document.scenario, document.offline, kind).isEmpty())
        return {};
    if (const QString refusal = refuseOpened(document); !refusal.isEmpty())
        return refusal;

    SendRecord record(kind, document.receiptId);
    if (record.wasSent() || (record.isUnanswered() && document.offline))
        return sendFailure("Bu belge daha önce gönderilmiş.");
    if (!document.offline && !hasSession(kind))
        return sendFailure("Entegratörde oturum açılamadığı için belge gönderilmedi.");
    if (!document.offline && record.isUnanswered() && confirmUnanswered(kind, record))
        return Sent;

    QByteArray content;
    try {
        // A document prepared off-line, or whose send went unanswered, keeps its UUID.
        const QString ettn =
            record.isUnanswered() || document.existingEttn.isEmpty() ? record.uuid() : document.existingEttn;
        content = build(document, ettn);
    } catch (const Error& error) {
        return unbuilt("UBL belge oluşturulamadı. (Hata : " + error.message() + ")");
    }
    if (document.offline)
        return prepareOffline(kind, record);
    if (const QString held = hold(document); !held.isEmpty())
        return held;
    if (isSendingSwitchedOff())
        return Sent;
    return deliver(document, content, record);
} catch (const Error& error) {
    return failed(document, error.message());
}

QByteArray TdataModuleSending::build(const Outgoing& document, const QString& ettn) {
    return GenerateEDocumentByte_Data(document.receiptId, document.scenario, document.kind, document.offline, ettn);
}

QString TdataModuleSending::unbuilt(const QString& reason) { return sendFailure(reason); }

QString TdataModuleSending::deliver(const Outgoing& document, const QByteArray& content, SendRecord& record) {
    return deliverOnce(document.kind, record,
                       {.post = [&](SendRecord& claimed) { return post(document, content, claimed); },
                        .confirmArrival = [&](SendRecord& claimed) { return confirmArrival(document.kind, claimed); }});
}

} // namespace kavrel
