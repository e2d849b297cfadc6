#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "documents/saving/document_marks.h"
#include "edocuments/park/park_module.h"
#include "edocuments/sending/send_record.h"

namespace kavrel {

using namespace park;

namespace {

const QString Sent = "ok";
const QString NotOffered = "Bu seçenek bu entegratörde aktif değildir!";
const QString Refused = "Bir hata meydana geldi.";

/// What the user reads of an error of a send.
QString sendError(TDocumentType kind, const QString& text) {
    const QString lower = text.toLower();
    if (lower.contains("fatura uuid/id daha önce gönderilmiş bir faturayla eşleşmektedir"))
        return text;
    if (lower.contains("invalid xml"))
        return "Şematron Hatası : " + text;
    return kindOf(kind).displayName + " Gönderim(SendeDocumentData) hatası : " + text;
}

/// "Bir hata meydana geldi." with Park's first warning.
QString refusalOf(const REQUEST_RETURNType& result) {
    return Refused + (result.WARNINGS.empty() ? QString() : ' ' + result.WARNINGS.front());
}

QString shortErrorOf(const std::optional<edm::REQUEST_ERRORType>& error) {
    return error ? error->ERROR_SHORT_DES.value_or(QString()) : QString();
}

} // namespace

bool TdmPark::hasSession(TDocumentType kind) { return kind == dteGrowers || !sessionOf(kind).isEmpty(); }

bool TdmPark::confirmUnanswered(TDocumentType kind, SendRecord& record) {
    return kind != dteGrowers && confirmArrival(kind, record);
}

QString TdmPark::hold(const Outgoing& document) { return document.kind == dteGrowers ? NotOffered : QString(); }

QString TdmPark::failed(const Outgoing& document, const QString& reason) { return sendError(document.kind, reason); }

QString TdmPark::post(const Outgoing& document, const QByteArray& ubl, SendRecord& record) {
    if (document.kind == dteArchiveInvoice)
        return postArchive(ubl, record);
    if (document.kind == dteDespatch)
        return postDespatch(document, ubl, record);

    const base64Binary content{.Text = ubl};
    std::optional<REQUEST_RETURNType> result;
    if (Provider->DocSendToDraft) {
        const INVOICE draft{.ID = ReceiptNo,
                            .UUID = UID,
                            .HEADER =
                                HEADER2{.SENDER = Provider->GetTCKVKN(), .RECEIVER = AliciVKN, .TO_ = document.alias},
                            .CONTENT = content};
        result = call(dteInvoice,
                      LoadInvoice{LoadInvoiceRequest{.REQUEST_HEADER = requestHeader(dteInvoice), .INVOICE = {draft}}})
                     .REQUEST_RETURN;
    } else {
        result = call(dteInvoice, park::SendInvoice{SendInvoiceRequest{
                                      .REQUEST_HEADER = requestHeader(dteInvoice),
                                      .SENDER = PARTY{.vkn = Provider->GetTCKVKN(), .alias = Provider->Etiket},
                                      .RECEIVER = PARTY{.vkn = AliciVKN, .alias = document.alias},
                                      .INVOICE = {INVOICE{.CONTENT = content}},
                                  }})
                     .REQUEST_RETURN;
    }
    if (!result)
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında sonuç yok.");
    if (result->RETURN_CODE != 0) {
        record.release();
        return sendError(dteInvoice, refusalOf(*result));
    }
    return accepted(record, ReceiptNo, result->INTL_TXN_ID);
}

QString TdmPark::postArchive(const QByteArray& ubl, SendRecord& record) {
    using namespace park::archive;
    const QString email =
        db().scalar(QString("SELECT A.EMAIL FROM INVOICE I JOIN ACT A ON A.ACTID = I.ACTID WHERE %1 AND "
                            "I.RECEIPTID = :ID")
                        .arg(AliasCompanyPeriodCond("I")),
                    ReceiptID)
            .toString()
            .trimmed();
    EARSIV_PROPERTIES properties{.EARSIV_TYPE = EARSIV_TYPE_VALUE::NORMAL, .SUB_STATUS = SUB_STATUS_VALUE::NEW};
    if (!email.isEmpty()) {
        properties.EARSIV_EMAIL_FLAG = archive::FLAG_VALUE::Y;
        properties.EARSIV_EMAIL = {email};
    }
    const auto reply = callArchive(WriteToArchiveExtended{ArchiveInvoiceExtendedRequest{
        .REQUEST_HEADER = archiveHeader("N"),
        .ArchiveInvoiceExtendedContent = std::vector{INVOICE_PROPERTIES{.EARSIV_FLAG = archive::FLAG_VALUE::Y,
                                                                        .EARSIV_PROPERTIES = properties,
                                                                        .INVOICE_CONTENT = base64Binary{ubl}}},
    }});
    if (reply.REQUEST_RETURN && reply.REQUEST_RETURN->RETURN_CODE == 0)
        return accepted(record, reply.INVOICE_ID.value_or(QString()), reply.REQUEST_RETURN->INTL_TXN_ID);
    if (!reply.REQUEST_RETURN && !reply.ERROR_TYPE)
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında sonuç yok.");
    record.release();
    const QString reason =
        reply.ERROR_TYPE ? reply.ERROR_TYPE->ERROR_SHORT_DES.value_or(QString()) : refusalOf(*reply.REQUEST_RETURN);
    return "* Hata : [ \r" + reason + "]";
}

QString TdmPark::postDespatch(const Outgoing& document, const QByteArray& ubl, SendRecord& record) {
    using namespace park::despatch;
    DESPATCHADVICE advice;
    advice.ID = ReceiptNo;
    advice.UUID = UID;
    advice.CONTENT = base64Binary{ubl};
    advice.DESPATCHADVICEHEADER = DESPATCHADVICEHEADER{
        .SENDER = PARTINFO{.VKN = Provider->GetTCKVKN()},
        .RECEIVER = PARTINFO{.VKN = AliciVKN, .ALIAS = document.alias},
    };
    std::optional<REQUEST_RETURNType> result;
    std::optional<edm::REQUEST_ERRORType> error;
    if (Provider->DocSendToDraft) {
        auto reply = call(dteDespatch, LoadDespatchAdvice{LoadDespatchAdviceRequest{
                                           .REQUEST_HEADER = requestHeader(dteDespatch), .DESPATCHADVICE = {advice}}});
        result = reply.REQUEST_RETURN;
        error = reply.ERROR_TYPE;
    } else {
        auto reply = call(dteDespatch, SendDespatchAdvice{SendDespatchAdviceRequest{
                                           .REQUEST_HEADER = requestHeader(dteDespatch), .DESPATCHADVICE = {advice}}});
        result = reply.REQUEST_RETURN;
        error = reply.ERROR_TYPE;
    }
    if (error) {
        record.release();
        return sendFailure(shortErrorOf(error));
    }
    // An answer of nothing says nothing of the dispatch: whether it arrived is asked before it may go again.
    if (!result)
        throw soap::CallError(soap::CallError::Kind::Unanswered, "Servisin yanıtında sonuç yok.");
    if (result->RETURN_CODE != 0) {
        record.release();
        return sendError(dteDespatch, refusalOf(*result));
    }
    return accepted(record, ReceiptNo, result->INTL_TXN_ID);
}

QString TdmPark::accepted(SendRecord& record, const QString& number, qint64 transaction) {
    const QString result = keepAcceptance(record, UID, number, UID);
    if (result != Sent)
        return result;
    try {
        markDocument(kindOf(DocumentType).table, ReceiptID, {{"PARK_INTTXNID", transaction}});
        return Sent;
    } catch (const Error& error) {
        // The document is recorded as sent; only the number that its state queries carry is missing.
        return sendFailure("Belge entegratöre ulaştı, ancak işlem numarası kaydedilemedi: " + error.message() +
                           "\r\nETTN : " + UID);
    }
}

} // namespace kavrel
