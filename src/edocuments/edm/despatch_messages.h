#pragma once
// EDM's service for e-dispatches.

#include "edocuments/edm/common_messages.h"

namespace kavrel::edm::despatches {

struct HEADER {
    Opt<QString> SENDER, RECEIVER, SUPPLIER, CUSTOMER;
    Opt<QDate> ISSUE_DATE;
    Opt<AmountType> DESPATCH_AMOUNT;
    Opt<QString> FROM, TO_, PROFILEID, STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER, DESPATCHSERIAL_REQUESTED, DESPATCH_TYPE, DESPATCH_SEND_TYPE, ERP_REFERENCE,
        DIRECTION;
    bool EARCHIVE = false;
    SOAP_RECORD(HEADER, SENDER, RECEIVER, SUPPLIER, CUSTOMER, ISSUE_DATE, DESPATCH_AMOUNT, FROM, TO_, PROFILEID, STATUS,
                STATUS_DESCRIPTION, GIB_STATUS_CODE, GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION,
                FILENAME, HASH, CDATE, ENVELOPE_IDENTIFIER, DESPATCHSERIAL_REQUESTED, DESPATCH_TYPE, DESPATCH_SEND_TYPE,
                ERP_REFERENCE, DIRECTION, EARCHIVE)
};

struct DESPATCH {
    qint64 TRXID = 0;
    Opt<QString> UUID, ID;
    Opt<despatches::HEADER> HEADER;
    Opt<base64Binary> CONTENT;
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(DESPATCH, TRXID, UUID, ID, HEADER, CONTENT)
};

struct DESPATCH_STATUS {
    qint64 TRXID = 0;
    Opt<QString> UUID, ID;
    Opt<despatches::HEADER> HEADER;
    Opt<base64Binary> CONTENT;
    Opt<QString> STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER, DIRECTION;
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(DESPATCH_STATUS, TRXID, UUID, ID, HEADER, CONTENT, STATUS, STATUS_DESCRIPTION, GIB_STATUS_CODE,
                GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, CDATE, ENVELOPE_IDENTIFIER, DIRECTION)
};

/// The header of a receipt advice.
struct RESPONSE_HEADER {
    Opt<QString> SENDER, RECEIVER, SUPPLIER, CUSTOMER;
    Opt<QDate> ISSUE_DATE;
    Opt<QString> FROM, TO_;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER, ERP_REFERENCE, DIRECTION;
    SOAP_RECORD(RESPONSE_HEADER, SENDER, RECEIVER, SUPPLIER, CUSTOMER, ISSUE_DATE, FROM, TO_, GIB_STATUS_CODE,
                GIB_STATUS_DESCRIPTION, CDATE, ENVELOPE_IDENTIFIER, ERP_REFERENCE, DIRECTION)
};

/// A receiver's answer to a dispatch.
struct DESPATCHRESPONSE {
    qint64 TRXID = 0;
    Opt<QString> UUID, ID;
    Opt<RESPONSE_HEADER> HEADER;
    Opt<base64Binary> CONTENT;
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(DESPATCHRESPONSE, TRXID, UUID, ID, HEADER, CONTENT)
};

/// A receipt advice that the company wrote and signed itself.
struct DESPATCHUBLRESPONSE {
    Opt<QString> UUID;
    Opt<base64Binary> CONTENT;
    SOAP_ATTRIBUTES(UUID)
    SOAP_RECORD(DESPATCHUBLRESPONSE, UUID, CONTENT)
};

struct DESPATCHRESPONSELINE {
    Opt<QString> LINENUMBER, ORDERLINEID, DESPATCHLINEID, PRODUCTDESC;
    double QUANTITY = 0;
    Opt<QString> MEASUREUNITCODE;
    double ACCEPTEDQUANTITY = 0, REJECTEDQUANTITY = 0;
    Opt<QString> REJECTREASON;
    double OVERSUPPLYQUANTITY = 0, SHORTQUANTITY = 0;
    SOAP_RECORD(DESPATCHRESPONSELINE, LINENUMBER, ORDERLINEID, DESPATCHLINEID, PRODUCTDESC, QUANTITY, MEASUREUNITCODE,
                ACCEPTEDQUANTITY, REJECTEDQUANTITY, REJECTREASON, OVERSUPPLYQUANTITY, SHORTQUANTITY)
};

/// A receipt advice that the service writes and signs: "KABUL" or "RED" of the whole dispatch.
struct DESPATCHLINERESPONSE {
    Opt<QString> UUID, STATUS;
    soap::Repeated<DESPATCHRESPONSELINE> RESPONSELINES;
    SOAP_RECORD(DESPATCHLINERESPONSE, UUID, STATUS, RESPONSELINES)
};

struct DESPATCH_SEARCH_KEY {
    Opt<int> LIMIT;
    Opt<QString> ID, UUID, FROM, TO_;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER;
    Opt<QDateTime> CR_START_DATE, CR_END_DATE;
    Opt<QString> CONNECTORSTATUSDESCRIPTION;
    Opt<bool> ISARCHIVED;
    SOAP_RECORD(DESPATCH_SEARCH_KEY, LIMIT, ID, UUID, FROM, TO_, START_DATE, END_DATE, READ_INCLUDED, DIRECTION, SENDER,
                RECEIVER, CR_START_DATE, CR_END_DATE, CONNECTORSTATUSDESCRIPTION, ISARCHIVED)
};

struct DESPATCHRESPONSE_SEARCH_KEY {
    Opt<int> LIMIT;
    Opt<QString> ID, UUID, FROM, TO_;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER;
    Opt<QDateTime> CR_START_DATE, CR_END_DATE;
    Opt<QString> ENVELOPESTATUS;
    Opt<bool> ISARCHIVED;
    Opt<QString> DESPATCH_ID, DESPATCH_UUID;
    SOAP_RECORD(DESPATCHRESPONSE_SEARCH_KEY, LIMIT, ID, UUID, FROM, TO_, START_DATE, END_DATE, READ_INCLUDED, DIRECTION,
                SENDER, RECEIVER, CR_START_DATE, CR_END_DATE, ENVELOPESTATUS, ISARCHIVED, DESPATCH_ID, DESPATCH_UUID)
};

struct DESPATCHSERIAL_SEARCH_KEY {
    Opt<QString> DESPATCHSERIALCODE, DESPATCHSENDTYPE;
    int YEAR = 0;
    SOAP_RECORD(DESPATCHSERIAL_SEARCH_KEY, DESPATCHSERIALCODE, DESPATCHSENDTYPE, YEAR)
};

struct DESPATCHSERIALLIST {
    Opt<QString> DESPATCHSERIALCODE;
    int YEAR = 0;
    Opt<QString> SOURCESYSTEMNAME, COMPANYNAME;
    int COMPANYID = 0;
    QDateTime LASTDESPATCHDATEUSED;
    int LASTSERIALUSED = 0;
    Opt<QString> DESPATCHSENDTYPE;
    SOAP_RECORD(DESPATCHSERIALLIST, DESPATCHSERIALCODE, YEAR, SOURCESYSTEMNAME, COMPANYNAME, COMPANYID,
                LASTDESPATCHDATEUSED, LASTSERIALUSED, DESPATCHSENDTYPE)
};

/// Dispatches to mark.
struct MARK {
    Opt<QString> value;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(MARK, value, DESPATCH)
};

/// Answers to mark.
struct RESPONSE_MARK {
    Opt<QString> value;
    soap::Repeated<despatches::DESPATCHRESPONSE> DESPATCHRESPONSE;
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(RESPONSE_MARK, value, DESPATCHRESPONSE)
};

struct ARCHIVE {
    Opt<QString> value;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(ARCHIVE, value, DESPATCH)
};

/// The replies that hold dispatches.
struct DespatchesReply {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    SOAP_RECORD(DespatchesReply, REQUEST_RETURN, DESPATCH)
};

struct LoadDespatchResponse : DespatchesReply {
    static constexpr const char* recordName = "LoadDespatchResponse";
};

struct LoadDespatchRequest {
    using Reply = LoadDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    Opt<PARTY> SENDER, RECEIVER;
    bool GENERATEDESPATCHIDONLOAD = false;
    SOAP_RECORD(LoadDespatchRequest, REQUEST_HEADER, DESPATCH, SENDER, RECEIVER, GENERATEDESPATCHIDONLOAD)
};

struct SendDespatchResponse : DespatchesReply {
    static constexpr const char* recordName = "SendDespatchResponse";
};

struct SendDespatchRequest {
    using Reply = SendDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<PARTY> SENDER, RECEIVER;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    SOAP_RECORD(SendDespatchRequest, REQUEST_HEADER, SENDER, RECEIVER, DESPATCH)
};

/// Its children are the dispatches.
struct GetDespatchResponse {
    soap::Repeated<despatches::DESPATCH, soap::AnyName> despatches;
    SOAP_RECORD(GetDespatchResponse, despatches)
};

struct GetDespatchRequest {
    using Reply = GetDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<despatches::DESPATCH_SEARCH_KEY> DESPATCH_SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    ContentType DESPATCH_CONTENT_TYPE{};
    SOAP_RECORD(GetDespatchRequest, REQUEST_HEADER, DESPATCH_SEARCH_KEY, HEADER_ONLY, DESPATCH_CONTENT_TYPE)
};

EDM_RETURN_ONLY(MarkDespatchResponse)
struct MarkDespatchRequest {
    using Reply = MarkDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<despatches::MARK> MARK;
    SOAP_RECORD(MarkDespatchRequest, REQUEST_HEADER, MARK)
};

struct GetDespatchStatusResponse {
    Opt<despatches::DESPATCH_STATUS> DESPATCH_STATUS;
    SOAP_RECORD(GetDespatchStatusResponse, DESPATCH_STATUS)
};

struct GetDespatchStatusRequest {
    using Reply = GetDespatchStatusResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<despatches::DESPATCH> DESPATCH;
    SOAP_RECORD(GetDespatchStatusRequest, REQUEST_HEADER, DESPATCH)
};

struct PrepareDespatchResponseResponse {
    soap::Repeated<base64Binary, soap::AnyName> answers;
    SOAP_RECORD(PrepareDespatchResponseResponse, answers)
};

struct PrepareDespatchResponseRequest {
    using Reply = PrepareDespatchResponseResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> STATUS;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    soap::Repeated<QString> DESCRIPTION;
    SOAP_RECORD(PrepareDespatchResponseRequest, REQUEST_HEADER, STATUS, DESPATCH, DESCRIPTION)
};

/// The operation `SendDespatchUblResponse`.
EDM_RETURN_ONLY(SendDespatchResponseResponse)
struct SendDespatchResponseRequest {
    using Reply = SendDespatchResponseResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<despatches::DESPATCHUBLRESPONSE> DESPATCHUBLRESPONSE;
    SOAP_RECORD(SendDespatchResponseRequest, REQUEST_HEADER, DESPATCHUBLRESPONSE)
    SOAP_ACTION("SendDespatchUblResponseRequest")
};

EDM_RETURN_ONLY(SendDespatchResponseWithServerSignResponse)
struct SendDespatchResponseWithServerSignRequest {
    using Reply = SendDespatchResponseWithServerSignResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<despatches::DESPATCHLINERESPONSE> DESPATCHLINERESPONSE;
    SOAP_RECORD(SendDespatchResponseWithServerSignRequest, REQUEST_HEADER, DESPATCHLINERESPONSE)
};

EDM_RETURN_ONLY(CancelDespatchResponse)
struct CancelDespatchRequest {
    using Reply = CancelDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    SOAP_RECORD(CancelDespatchRequest, REQUEST_HEADER, DESPATCH)
};

struct EmailDespatchResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<QString> REMARK;
    SOAP_RECORD(EmailDespatchResponse, REQUEST_RETURN, REMARK)
};

struct EmailDespatchRequest {
    using Reply = EmailDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<despatches::DESPATCH> DESPATCH;
    Opt<QString> EMAILS;
    ContentType DESPATCH_CONTENT_TYPE{};
    SOAP_RECORD(EmailDespatchRequest, REQUEST_HEADER, DESPATCH, EMAILS, DESPATCH_CONTENT_TYPE)
};

EDM_RETURN_ONLY(ArchiveDespatchResponse)
struct ArchiveDespatchRequest {
    using Reply = ArchiveDespatchResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<despatches::ARCHIVE> ARCHIVE;
    SOAP_RECORD(ArchiveDespatchRequest, REQUEST_HEADER, ARCHIVE)
};

struct CheckCounterResponse {
    int COUNTER_LEFT = 0;
    SOAP_RECORD(CheckCounterResponse, COUNTER_LEFT)
};

struct CheckCounterRequest {
    using Reply = CheckCounterResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    SOAP_RECORD(CheckCounterRequest, REQUEST_HEADER)
};

struct GetDespatchResponseResponse {
    soap::Repeated<despatches::DESPATCHRESPONSE, soap::AnyName> answers;
    SOAP_RECORD(GetDespatchResponseResponse, answers)
};

struct GetDespatchResponseRequest {
    using Reply = GetDespatchResponseResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<despatches::DESPATCHRESPONSE_SEARCH_KEY> DESPATCHRESPONSE_SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    ContentType DESPATCHRESPONSE_CONTENT_TYPE{};
    SOAP_RECORD(GetDespatchResponseRequest, REQUEST_HEADER, DESPATCHRESPONSE_SEARCH_KEY, HEADER_ONLY,
                DESPATCHRESPONSE_CONTENT_TYPE)
};

EDM_RETURN_ONLY(MarkDespatchResponseResponse)
struct MarkDespatchResponseRequest {
    using Reply = MarkDespatchResponseResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<RESPONSE_MARK> MARK;
    SOAP_RECORD(MarkDespatchResponseRequest, REQUEST_HEADER, MARK)
};

struct SerialList {
    soap::Repeated<DESPATCHSERIALLIST, soap::AnyName> items;
    SOAP_RECORD(SerialList, items)
};

struct GetDespatchSerialResponse {
    Opt<SerialList> Items;
    SOAP_RECORD(GetDespatchSerialResponse, Items)
};

struct GetDespatchSerialRequest {
    using Reply = GetDespatchSerialResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<despatches::DESPATCHSERIAL_SEARCH_KEY> DESPATCHSERIAL_SEARCH_KEY;
    SOAP_RECORD(GetDespatchSerialRequest, REQUEST_HEADER, DESPATCHSERIAL_SEARCH_KEY)
};

} // namespace kavrel::edm::despatches
