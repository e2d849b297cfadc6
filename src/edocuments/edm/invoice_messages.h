#pragma once
// EDM's service for e-invoices and e-archive invoices.

#include "edocuments/edm/common_messages.h"

namespace kavrel::edm::invoices {

struct gercekKisi {
    Opt<QString> tckn, adiSoyadi;
    SOAP_RECORD(gercekKisi, tckn, adiSoyadi)
};

struct tuzelKisi {
    Opt<QString> vkn, unvan;
    SOAP_RECORD(tuzelKisi, vkn, unvan)
};

struct gonderiTasiyan {
    Opt<invoices::tuzelKisi> tuzelKisi;
    Opt<invoices::gercekKisi> gercekKisi;
    SOAP_RECORD(gonderiTasiyan, tuzelKisi, gercekKisi)
};

struct gonderiBilgileri {
    QDate gonderimTarihi;
    Opt<invoices::gonderiTasiyan> gonderiTasiyan;
    SOAP_RECORD(gonderiBilgileri, gonderimTarihi, gonderiTasiyan)
};

struct INTERNETSALESDETAILS {
    Opt<QString> webAdresi, odemeSekli, odemeAracisiAdi;
    Opt<QDate> odemeTarihi;
    Opt<invoices::gonderiBilgileri> gonderiBilgileri;
    SOAP_RECORD(INTERNETSALESDETAILS, webAdresi, odemeSekli, odemeAracisiAdi, odemeTarihi, gonderiBilgileri)
};

struct HEADER {
    Opt<QString> SENDER, RECEIVER, SUPPLIER, CUSTOMER;
    Opt<QDate> ISSUE_DATE;
    Opt<AmountType> PAYABLE_AMOUNT;
    Opt<QString> FROM, TO_, PROFILEID, STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER;
    bool INTERNETSALES = false, EARCHIVE = false;
    Opt<invoices::INTERNETSALESDETAILS> INTERNETSALESDETAILS;
    Opt<QString> INVOICESERIAL_REQUESTED, EXPORT_GTB_REFNO, EXPORT_GTB_GCB_TESCILNO;
    Opt<QDate> EXPORT_GTB_FIILI_IHRACAT_TARIHI;
    SOAP_RECORD(HEADER, SENDER, RECEIVER, SUPPLIER, CUSTOMER, ISSUE_DATE, PAYABLE_AMOUNT, FROM, TO_, PROFILEID, STATUS,
                STATUS_DESCRIPTION, GIB_STATUS_CODE, GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION,
                FILENAME, HASH, CDATE, ENVELOPE_IDENTIFIER, INTERNETSALES, EARCHIVE, INTERNETSALESDETAILS,
                INVOICESERIAL_REQUESTED, EXPORT_GTB_REFNO, EXPORT_GTB_GCB_TESCILNO, EXPORT_GTB_FIILI_IHRACAT_TARIHI)
};

struct INVOICE {
    qint64 TRXID = 0;
    Opt<QString> UUID, ID;
    Opt<invoices::HEADER> HEADER;
    Opt<base64Binary> CONTENT;
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(INVOICE, TRXID, UUID, ID, HEADER, CONTENT)
};

struct INVOICE_STATUS {
    qint64 TRXID = 0;
    Opt<QString> UUID, ID;
    Opt<invoices::HEADER> HEADER;
    Opt<base64Binary> CONTENT;
    Opt<QString> STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER;
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(INVOICE_STATUS, TRXID, UUID, ID, HEADER, CONTENT, STATUS, STATUS_DESCRIPTION, GIB_STATUS_CODE,
                GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, CDATE, ENVELOPE_IDENTIFIER)
};

/// The header of an envelope.
struct ENVELOPE_HEADER {
    Opt<QString> SENDER, RECEIVER, FROM, TO_;
    Opt<QDate> DATE;
    Opt<QString> STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, TYPE_;
    SOAP_RECORD(ENVELOPE_HEADER, SENDER, RECEIVER, FROM, TO_, DATE, STATUS, STATUS_DESCRIPTION, GIB_STATUS_CODE,
                GIB_STATUS_DESCRIPTION, TYPE_)
};

struct ENVELOPE {
    Opt<QString> INSTANCEIDENTIFIER;
    Opt<ENVELOPE_HEADER> HEADER;
    Opt<base64Binary> CONTENT;
    SOAP_ATTRIBUTES(INSTANCEIDENTIFIER)
    SOAP_RECORD(ENVELOPE, INSTANCEIDENTIFIER, HEADER, CONTENT)
};

/// An envelope named by its identifier alone.
struct ENVELOPE_REF {
    Opt<QString> INSTANCEIDENTIFIER;
    SOAP_ATTRIBUTES(INSTANCEIDENTIFIER)
    SOAP_RECORD(ENVELOPE_REF, INSTANCEIDENTIFIER)
};

struct INVOICE_SEARCH_KEY {
    Opt<int> LIMIT;
    Opt<QString> ID, UUID, FROM, TO_;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER;
    Opt<QDateTime> CR_START_DATE, CR_END_DATE;
    Opt<QString> CONNECTORSTATUSDESCRIPTION;
    SOAP_RECORD(INVOICE_SEARCH_KEY, LIMIT, ID, UUID, FROM, TO_, START_DATE, END_DATE, READ_INCLUDED, DIRECTION, SENDER,
                RECEIVER, CR_START_DATE, CR_END_DATE, CONNECTORSTATUSDESCRIPTION)
};

struct ELEMENT {
    Opt<QString> TYPE_, UUID;
    SOAP_RECORD(ELEMENT, TYPE_, UUID)
};

struct ENVELOPE_SEARCH_KEY {
    Opt<int> LIMIT;
    Opt<QString> IDENTIFIER, FROM, TO_;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER, TYPE_;
    Opt<invoices::ELEMENT> ELEMENT;
    SOAP_RECORD(ENVELOPE_SEARCH_KEY, LIMIT, IDENTIFIER, FROM, TO_, START_DATE, END_DATE, READ_INCLUDED, DIRECTION,
                SENDER, RECEIVER, TYPE_, ELEMENT)
};

/// Invoices to mark.
struct MARK {
    Opt<QString> value;
    soap::Repeated<invoices::INVOICE> INVOICE;
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(MARK, value, INVOICE)
};

/// Envelopes to mark.
struct ENVELOPE_MARK {
    Opt<QString> value;
    soap::Repeated<ENVELOPE_REF> ENVELOPE;
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(ENVELOPE_MARK, value, ENVELOPE)
};

/// The replies that hold invoices.
struct InvoicesReply {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    soap::Repeated<invoices::INVOICE> INVOICE;
    SOAP_RECORD(InvoicesReply, REQUEST_RETURN, INVOICE)
};

struct LoadInvoiceResponse : InvoicesReply {
    static constexpr const char* recordName = "LoadInvoiceResponse";
};

struct LoadInvoiceRequest {
    using Reply = LoadInvoiceResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<invoices::INVOICE> INVOICE;
    Opt<PARTY> SENDER, RECEIVER;
    bool GENERATEINVOICEIDONLOAD = false;
    SOAP_RECORD(LoadInvoiceRequest, REQUEST_HEADER, INVOICE, SENDER, RECEIVER, GENERATEINVOICEIDONLOAD)
};

struct SendInvoiceResponse : InvoicesReply {
    static constexpr const char* recordName = "SendInvoiceResponse";
};

struct SendInvoiceRequest {
    using Reply = SendInvoiceResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<PARTY> SENDER, RECEIVER;
    soap::Repeated<invoices::INVOICE> INVOICE;
    SOAP_RECORD(SendInvoiceRequest, REQUEST_HEADER, SENDER, RECEIVER, INVOICE)
};

/// Its children are the invoices.
struct GetInvoiceResponse {
    soap::Repeated<invoices::INVOICE, soap::AnyName> invoices;
    SOAP_RECORD(GetInvoiceResponse, invoices)
};

struct GetInvoiceRequest {
    using Reply = GetInvoiceResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<invoices::INVOICE_SEARCH_KEY> INVOICE_SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    ContentType INVOICE_CONTENT_TYPE{};
    SOAP_RECORD(GetInvoiceRequest, REQUEST_HEADER, INVOICE_SEARCH_KEY, HEADER_ONLY, INVOICE_CONTENT_TYPE)
};

EDM_RETURN_ONLY(MarkInvoiceResponse)
struct MarkInvoiceRequest {
    using Reply = MarkInvoiceResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<invoices::MARK> MARK;
    SOAP_RECORD(MarkInvoiceRequest, REQUEST_HEADER, MARK)
};

struct GetInvoiceStatusResponse {
    Opt<invoices::INVOICE_STATUS> INVOICE_STATUS;
    SOAP_RECORD(GetInvoiceStatusResponse, INVOICE_STATUS)
};

struct GetInvoiceStatusRequest {
    using Reply = GetInvoiceStatusResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<invoices::INVOICE> INVOICE;
    SOAP_RECORD(GetInvoiceStatusRequest, REQUEST_HEADER, INVOICE)
};

/// Declared by the service; no operation takes it.
struct GetInvoiceStatusAllRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<QString> UUID;
    SOAP_RECORD(GetInvoiceStatusAllRequest, REQUEST_HEADER, UUID)
};

/// Its children are the prepared answers.
struct PrepareInvoiceResponseResponse {
    soap::Repeated<base64Binary, soap::AnyName> answers;
    SOAP_RECORD(PrepareInvoiceResponseResponse, answers)
};

struct PrepareInvoiceResponseRequest {
    using Reply = PrepareInvoiceResponseResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> STATUS;
    soap::Repeated<invoices::INVOICE> INVOICE;
    soap::Repeated<QString> DESCRIPTION;
    SOAP_RECORD(PrepareInvoiceResponseRequest, REQUEST_HEADER, STATUS, INVOICE, DESCRIPTION)
};

EDM_RETURN_ONLY(SendInvoiceResponseResponse)
struct SendInvoiceResponseRequest {
    using Reply = SendInvoiceResponseResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<base64Binary> APPRESPONSE;
    SOAP_RECORD(SendInvoiceResponseRequest, REQUEST_HEADER, APPRESPONSE)
};

/// The service signs the answer to a received invoice: "KABUL" or "RED".
EDM_RETURN_ONLY(SendInvoiceResponseWithServerSignResponse)
struct SendInvoiceResponseWithServerSignRequest {
    using Reply = SendInvoiceResponseWithServerSignResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> STATUS;
    soap::Repeated<invoices::INVOICE> INVOICE;
    soap::Repeated<QString> DESCRIPTION;
    SOAP_RECORD(SendInvoiceResponseWithServerSignRequest, REQUEST_HEADER, STATUS, INVOICE, DESCRIPTION)
};

struct GetEnvelopeResponse {
    soap::Repeated<invoices::ENVELOPE, soap::AnyName> envelopes;
    SOAP_RECORD(GetEnvelopeResponse, envelopes)
};

struct GetEnvelopeRequest {
    using Reply = GetEnvelopeResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<invoices::ENVELOPE_SEARCH_KEY> ENVELOPE_SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    SOAP_RECORD(GetEnvelopeRequest, REQUEST_HEADER, ENVELOPE_SEARCH_KEY, HEADER_ONLY)
};

EDM_RETURN_ONLY(MarkEnvelopeResponse)
struct MarkEnvelopeRequest {
    using Reply = MarkEnvelopeResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<ENVELOPE_MARK> MARK;
    SOAP_RECORD(MarkEnvelopeRequest, REQUEST_HEADER, MARK)
};

struct GetEnvelopeStatusResponse {
    soap::Repeated<invoices::ENVELOPE, soap::AnyName> envelopes;
    SOAP_RECORD(GetEnvelopeStatusResponse, envelopes)
};

struct GetEnvelopeStatusRequest {
    using Reply = GetEnvelopeStatusResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<ENVELOPE_REF> ENVELOPE;
    SOAP_RECORD(GetEnvelopeStatusRequest, REQUEST_HEADER, ENVELOPE)
};

/// In the revenue administration's namespace, without a header.
struct getAppRespResponse {
    Opt<QString> applicationResponse;
    SOAP_RECORD(getAppRespResponse, applicationResponse)
};

struct getAppRespRequest {
    using Reply = getAppRespResponse;
    Opt<QString> instanceIdentifier;
    SOAP_RECORD(getAppRespRequest, instanceIdentifier)
};

EDM_RETURN_ONLY(CancelInvoiceResponse)
struct CancelInvoiceRequest {
    using Reply = CancelInvoiceResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<invoices::INVOICE> INVOICE;
    SOAP_RECORD(CancelInvoiceRequest, REQUEST_HEADER, INVOICE)
};

struct EmailInvoiceResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<QString> REMARK;
    SOAP_RECORD(EmailInvoiceResponse, REQUEST_RETURN, REMARK)
};

struct EmailInvoiceRequest {
    using Reply = EmailInvoiceResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<invoices::INVOICE> INVOICE;
    Opt<QString> EMAILS;
    ContentType INVOICE_CONTENT_TYPE{};
    SOAP_RECORD(EmailInvoiceRequest, REQUEST_HEADER, INVOICE, EMAILS, INVOICE_CONTENT_TYPE)
};

} // namespace kavrel::edm::invoices
