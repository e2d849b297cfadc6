#pragma once
// EDM's service for e-invoices and e-archive invoices.

#include "edocuments/edm/common_messages.h"

namespace kavrel::edm::invoices {

struct gercekKisi {
    SOAP_RECORD(gercekKisi, (Opt<QString>)(tckn, adiSoyadi))
};

struct tuzelKisi {
    SOAP_RECORD(tuzelKisi, (Opt<QString>)(vkn, unvan))
};

struct gonderiTasiyan {
    SOAP_RECORD(gonderiTasiyan, (Opt<invoices::tuzelKisi>)(tuzelKisi), (Opt<invoices::gercekKisi>)(gercekKisi))
};

struct gonderiBilgileri {
    SOAP_RECORD(gonderiBilgileri, (QDate)(gonderimTarihi), (Opt<invoices::gonderiTasiyan>)(gonderiTasiyan))
};

struct INTERNETSALESDETAILS {
    SOAP_RECORD(INTERNETSALESDETAILS, (Opt<QString>)(webAdresi, odemeSekli, odemeAracisiAdi), (Opt<QDate>)(odemeTarihi),
                (Opt<invoices::gonderiBilgileri>)(gonderiBilgileri))
};

struct HEADER {
    SOAP_RECORD(HEADER, (Opt<QString>)(SENDER, RECEIVER, SUPPLIER, CUSTOMER), (Opt<QDate>)(ISSUE_DATE),
                (Opt<AmountType>)(PAYABLE_AMOUNT), (Opt<QString>)(FROM, TO_, PROFILEID, STATUS, STATUS_DESCRIPTION),
                (Opt<int>)(GIB_STATUS_CODE),
                (Opt<QString>)(GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH),
                (Opt<QDateTime>)(CDATE), (Opt<QString>)(ENVELOPE_IDENTIFIER), (bool)(INTERNETSALES, EARCHIVE),
                (Opt<invoices::INTERNETSALESDETAILS>)(INTERNETSALESDETAILS),
                (Opt<QString>)(INVOICESERIAL_REQUESTED, EXPORT_GTB_REFNO, EXPORT_GTB_GCB_TESCILNO),
                (Opt<QDate>)(EXPORT_GTB_FIILI_IHRACAT_TARIHI))
};

struct INVOICE {
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(INVOICE, (qint64)(TRXID), (Opt<QString>)(UUID, ID), (Opt<invoices::HEADER>)(HEADER),
                (Opt<base64Binary>)(CONTENT))
};

struct INVOICE_STATUS {
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(INVOICE_STATUS, (qint64)(TRXID), (Opt<QString>)(UUID, ID), (Opt<invoices::HEADER>)(HEADER),
                (Opt<base64Binary>)(CONTENT), (Opt<QString>)(STATUS, STATUS_DESCRIPTION), (Opt<int>)(GIB_STATUS_CODE),
                (Opt<QString>)(GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION), (Opt<QDateTime>)(CDATE),
                (Opt<QString>)(ENVELOPE_IDENTIFIER))
};

/// The header of an envelope.
struct ENVELOPE_HEADER {
    SOAP_RECORD(ENVELOPE_HEADER, (Opt<QString>)(SENDER, RECEIVER, FROM, TO_), (Opt<QDate>)(DATE),
                (Opt<QString>)(STATUS, STATUS_DESCRIPTION), (Opt<int>)(GIB_STATUS_CODE),
                (Opt<QString>)(GIB_STATUS_DESCRIPTION, TYPE_))
};

struct ENVELOPE {
    SOAP_ATTRIBUTES(INSTANCEIDENTIFIER)
    SOAP_RECORD(ENVELOPE, (Opt<QString>)(INSTANCEIDENTIFIER), (Opt<ENVELOPE_HEADER>)(HEADER),
                (Opt<base64Binary>)(CONTENT))
};

/// An envelope named by its identifier alone.
struct ENVELOPE_REF {
    SOAP_ATTRIBUTES(INSTANCEIDENTIFIER)
    SOAP_RECORD(ENVELOPE_REF, (Opt<QString>)(INSTANCEIDENTIFIER))
};

struct INVOICE_SEARCH_KEY {
    SOAP_RECORD(INVOICE_SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(ID, UUID, FROM, TO_),
                (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                (Opt<QString>)(DIRECTION, SENDER, RECEIVER), (Opt<QDateTime>)(CR_START_DATE, CR_END_DATE),
                (Opt<QString>)(CONNECTORSTATUSDESCRIPTION))
};

struct ELEMENT {
    SOAP_RECORD(ELEMENT, (Opt<QString>)(TYPE_, UUID))
};

struct ENVELOPE_SEARCH_KEY {
    SOAP_RECORD(ENVELOPE_SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(IDENTIFIER, FROM, TO_),
                (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                (Opt<QString>)(DIRECTION, SENDER, RECEIVER, TYPE_), (Opt<invoices::ELEMENT>)(ELEMENT))
};

/// Invoices to mark.
struct MARK {
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(MARK, (Opt<QString>)(value), (soap::Repeated<invoices::INVOICE>)(INVOICE))
};

/// Envelopes to mark.
struct ENVELOPE_MARK {
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(ENVELOPE_MARK, (Opt<QString>)(value), (soap::Repeated<ENVELOPE_REF>)(ENVELOPE))
};

/// The replies that hold invoices.
struct InvoicesReply {
    SOAP_RECORD(InvoicesReply, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN), (soap::Repeated<invoices::INVOICE>)(INVOICE))
};

struct LoadInvoiceResponse : InvoicesReply {
    static constexpr const char* recordName = "LoadInvoiceResponse";
};

struct LoadInvoiceRequest {
    using Reply = LoadInvoiceResponse;
    SOAP_RECORD(LoadInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<invoices::INVOICE>)(INVOICE), (Opt<PARTY>)(SENDER, RECEIVER),
                (bool)(GENERATEINVOICEIDONLOAD))
};

struct SendInvoiceResponse : InvoicesReply {
    static constexpr const char* recordName = "SendInvoiceResponse";
};

struct SendInvoiceRequest {
    using Reply = SendInvoiceResponse;
    SOAP_RECORD(SendInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<PARTY>)(SENDER, RECEIVER),
                (soap::Repeated<invoices::INVOICE>)(INVOICE))
};

/// Its children are the invoices.
struct GetInvoiceResponse {
    SOAP_RECORD(GetInvoiceResponse, (soap::Repeated<invoices::INVOICE, soap::AnyName>)(invoices))
};

struct GetInvoiceRequest {
    using Reply = GetInvoiceResponse;
    SOAP_RECORD(GetInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<invoices::INVOICE_SEARCH_KEY>)(INVOICE_SEARCH_KEY), (Opt<QString>)(HEADER_ONLY),
                (ContentType)(INVOICE_CONTENT_TYPE))
};

EDM_RETURN_ONLY(MarkInvoiceResponse)
struct MarkInvoiceRequest {
    using Reply = MarkInvoiceResponse;
    SOAP_RECORD(MarkInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<invoices::MARK>)(MARK))
};

struct GetInvoiceStatusResponse {
    SOAP_RECORD(GetInvoiceStatusResponse, (Opt<invoices::INVOICE_STATUS>)(INVOICE_STATUS))
};

struct GetInvoiceStatusRequest {
    using Reply = GetInvoiceStatusResponse;
    SOAP_RECORD(GetInvoiceStatusRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<invoices::INVOICE>)(INVOICE))
};

/// Declared by the service; no operation takes it.
struct GetInvoiceStatusAllRequest {
    SOAP_RECORD(GetInvoiceStatusAllRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (soap::Repeated<QString>)(UUID))
};

/// Its children are the prepared answers.
struct PrepareInvoiceResponseResponse {
    SOAP_RECORD(PrepareInvoiceResponseResponse, (soap::Repeated<base64Binary, soap::AnyName>)(answers))
};

struct PrepareInvoiceResponseRequest {
    using Reply = PrepareInvoiceResponseResponse;
    SOAP_RECORD(PrepareInvoiceResponseRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<QString>)(STATUS),
                (soap::Repeated<invoices::INVOICE>)(INVOICE), (soap::Repeated<QString>)(DESCRIPTION))
};

EDM_RETURN_ONLY(SendInvoiceResponseResponse)
struct SendInvoiceResponseRequest {
    using Reply = SendInvoiceResponseResponse;
    SOAP_RECORD(SendInvoiceResponseRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<base64Binary>)(APPRESPONSE))
};

/// The service signs the answer to a received invoice: "KABUL" or "RED".
EDM_RETURN_ONLY(SendInvoiceResponseWithServerSignResponse)
struct SendInvoiceResponseWithServerSignRequest {
    using Reply = SendInvoiceResponseWithServerSignResponse;
    SOAP_RECORD(SendInvoiceResponseWithServerSignRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<QString>)(STATUS), (soap::Repeated<invoices::INVOICE>)(INVOICE),
                (soap::Repeated<QString>)(DESCRIPTION))
};

struct GetEnvelopeResponse {
    SOAP_RECORD(GetEnvelopeResponse, (soap::Repeated<invoices::ENVELOPE, soap::AnyName>)(envelopes))
};

struct GetEnvelopeRequest {
    using Reply = GetEnvelopeResponse;
    SOAP_RECORD(GetEnvelopeRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<invoices::ENVELOPE_SEARCH_KEY>)(ENVELOPE_SEARCH_KEY), (Opt<QString>)(HEADER_ONLY))
};

EDM_RETURN_ONLY(MarkEnvelopeResponse)
struct MarkEnvelopeRequest {
    using Reply = MarkEnvelopeResponse;
    SOAP_RECORD(MarkEnvelopeRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<ENVELOPE_MARK>)(MARK))
};

struct GetEnvelopeStatusResponse {
    SOAP_RECORD(GetEnvelopeStatusResponse, (soap::Repeated<invoices::ENVELOPE, soap::AnyName>)(envelopes))
};

struct GetEnvelopeStatusRequest {
    using Reply = GetEnvelopeStatusResponse;
    SOAP_RECORD(GetEnvelopeStatusRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<ENVELOPE_REF>)(ENVELOPE))
};

/// In the revenue administration's namespace, without a header.
struct getAppRespResponse {
    SOAP_RECORD(getAppRespResponse, (Opt<QString>)(applicationResponse))
};

struct getAppRespRequest {
    using Reply = getAppRespResponse;
    SOAP_RECORD(getAppRespRequest, (Opt<QString>)(instanceIdentifier))
};

EDM_RETURN_ONLY(CancelInvoiceResponse)
struct CancelInvoiceRequest {
    using Reply = CancelInvoiceResponse;
    SOAP_RECORD(CancelInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<invoices::INVOICE>)(INVOICE))
};

struct EmailInvoiceResponse {
    SOAP_RECORD(EmailInvoiceResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN), (Opt<QString>)(REMARK))
};

struct EmailInvoiceRequest {
    using Reply = EmailInvoiceResponse;
    SOAP_RECORD(EmailInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<invoices::INVOICE>)(INVOICE), (Opt<QString>)(EMAILS),
                (ContentType)(INVOICE_CONTENT_TYPE))
};

} // namespace kavrel::edm::invoices
