#pragma once
// EDM's service for e-dispatches.

#include "edocuments/edm/common_messages.h"

namespace kavrel::edm::despatches {

struct HEADER {
    SOAP_RECORD(HEADER, (Opt<QString>)(SENDER, RECEIVER, SUPPLIER, CUSTOMER), (Opt<QDate>)(ISSUE_DATE),
                (Opt<AmountType>)(DESPATCH_AMOUNT), (Opt<QString>)(FROM, TO_, PROFILEID, STATUS, STATUS_DESCRIPTION),
                (Opt<int>)(GIB_STATUS_CODE),
                (Opt<QString>)(GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH),
                (Opt<QDateTime>)(CDATE),
                (Opt<QString>)(ENVELOPE_IDENTIFIER, DESPATCHSERIAL_REQUESTED, DESPATCH_TYPE, DESPATCH_SEND_TYPE,
                               ERP_REFERENCE, DIRECTION),
                (bool)(EARCHIVE))
};

struct DESPATCH {
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(DESPATCH, (qint64)(TRXID), (Opt<QString>)(UUID, ID), (Opt<despatches::HEADER>)(HEADER),
                (Opt<base64Binary>)(CONTENT))
};

struct DESPATCH_STATUS {
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(DESPATCH_STATUS, (qint64)(TRXID), (Opt<QString>)(UUID, ID), (Opt<despatches::HEADER>)(HEADER),
                (Opt<base64Binary>)(CONTENT), (Opt<QString>)(STATUS, STATUS_DESCRIPTION), (Opt<int>)(GIB_STATUS_CODE),
                (Opt<QString>)(GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION), (Opt<QDateTime>)(CDATE),
                (Opt<QString>)(ENVELOPE_IDENTIFIER, DIRECTION))
};

/// The header of a receipt advice.
struct RESPONSE_HEADER {
    SOAP_RECORD(RESPONSE_HEADER, (Opt<QString>)(SENDER, RECEIVER, SUPPLIER, CUSTOMER), (Opt<QDate>)(ISSUE_DATE),
                (Opt<QString>)(FROM, TO_), (Opt<int>)(GIB_STATUS_CODE), (Opt<QString>)(GIB_STATUS_DESCRIPTION),
                (Opt<QDateTime>)(CDATE), (Opt<QString>)(ENVELOPE_IDENTIFIER, ERP_REFERENCE, DIRECTION))
};

/// A receiver's answer to a dispatch.
struct DESPATCHRESPONSE {
    SOAP_ATTRIBUTES(TRXID, UUID, ID)
    SOAP_RECORD(DESPATCHRESPONSE, (qint64)(TRXID), (Opt<QString>)(UUID, ID), (Opt<RESPONSE_HEADER>)(HEADER),
                (Opt<base64Binary>)(CONTENT))
};

/// A receipt advice that the company wrote and signed itself.
struct DESPATCHUBLRESPONSE {
    SOAP_ATTRIBUTES(UUID)
    SOAP_RECORD(DESPATCHUBLRESPONSE, (Opt<QString>)(UUID), (Opt<base64Binary>)(CONTENT))
};

struct DESPATCHRESPONSELINE {
    SOAP_RECORD(DESPATCHRESPONSELINE, (Opt<QString>)(LINENUMBER, ORDERLINEID, DESPATCHLINEID, PRODUCTDESC),
                (double)(QUANTITY), (Opt<QString>)(MEASUREUNITCODE), (double)(ACCEPTEDQUANTITY, REJECTEDQUANTITY),
                (Opt<QString>)(REJECTREASON), (double)(OVERSUPPLYQUANTITY, SHORTQUANTITY))
};

/// A receipt advice that the service writes and signs: "KABUL" or "RED" of the whole dispatch.
struct DESPATCHLINERESPONSE {
    SOAP_RECORD(DESPATCHLINERESPONSE, (Opt<QString>)(UUID, STATUS),
                (soap::Repeated<DESPATCHRESPONSELINE>)(RESPONSELINES))
};

struct DESPATCH_SEARCH_KEY {
    SOAP_RECORD(DESPATCH_SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(ID, UUID, FROM, TO_),
                (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                (Opt<QString>)(DIRECTION, SENDER, RECEIVER), (Opt<QDateTime>)(CR_START_DATE, CR_END_DATE),
                (Opt<QString>)(CONNECTORSTATUSDESCRIPTION), (Opt<bool>)(ISARCHIVED))
};

struct DESPATCHRESPONSE_SEARCH_KEY {
    SOAP_RECORD(DESPATCHRESPONSE_SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(ID, UUID, FROM, TO_),
                (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                (Opt<QString>)(DIRECTION, SENDER, RECEIVER), (Opt<QDateTime>)(CR_START_DATE, CR_END_DATE),
                (Opt<QString>)(ENVELOPESTATUS), (Opt<bool>)(ISARCHIVED), (Opt<QString>)(DESPATCH_ID, DESPATCH_UUID))
};

struct DESPATCHSERIAL_SEARCH_KEY {
    SOAP_RECORD(DESPATCHSERIAL_SEARCH_KEY, (Opt<QString>)(DESPATCHSERIALCODE, DESPATCHSENDTYPE), (int)(YEAR))
};

struct DESPATCHSERIALLIST {
    SOAP_RECORD(DESPATCHSERIALLIST, (Opt<QString>)(DESPATCHSERIALCODE), (int)(YEAR),
                (Opt<QString>)(SOURCESYSTEMNAME, COMPANYNAME), (int)(COMPANYID), (QDateTime)(LASTDESPATCHDATEUSED),
                (int)(LASTSERIALUSED), (Opt<QString>)(DESPATCHSENDTYPE))
};

/// Dispatches to mark.
struct MARK {
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(MARK, (Opt<QString>)(value), (soap::Repeated<despatches::DESPATCH>)(DESPATCH))
};

/// Answers to mark.
struct RESPONSE_MARK {
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(RESPONSE_MARK, (Opt<QString>)(value), (soap::Repeated<despatches::DESPATCHRESPONSE>)(DESPATCHRESPONSE))
};

struct ARCHIVE {
    SOAP_ATTRIBUTES(value)
    SOAP_RECORD(ARCHIVE, (Opt<QString>)(value), (soap::Repeated<despatches::DESPATCH>)(DESPATCH))
};

/// The replies that hold dispatches.
struct DespatchesReply {
    SOAP_RECORD(DespatchesReply, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN),
                (soap::Repeated<despatches::DESPATCH>)(DESPATCH))
};

struct LoadDespatchResponse : DespatchesReply {
    static constexpr const char* recordName = "LoadDespatchResponse";
};

struct LoadDespatchRequest {
    using Reply = LoadDespatchResponse;
    SOAP_RECORD(LoadDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<despatches::DESPATCH>)(DESPATCH), (Opt<PARTY>)(SENDER, RECEIVER),
                (bool)(GENERATEDESPATCHIDONLOAD))
};

struct SendDespatchResponse : DespatchesReply {
    static constexpr const char* recordName = "SendDespatchResponse";
};

struct SendDespatchRequest {
    using Reply = SendDespatchResponse;
    SOAP_RECORD(SendDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<PARTY>)(SENDER, RECEIVER),
                (soap::Repeated<despatches::DESPATCH>)(DESPATCH))
};

/// Its children are the dispatches.
struct GetDespatchResponse {
    SOAP_RECORD(GetDespatchResponse, (soap::Repeated<despatches::DESPATCH, soap::AnyName>)(despatches))
};

struct GetDespatchRequest {
    using Reply = GetDespatchResponse;
    SOAP_RECORD(GetDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<despatches::DESPATCH_SEARCH_KEY>)(DESPATCH_SEARCH_KEY), (Opt<QString>)(HEADER_ONLY),
                (ContentType)(DESPATCH_CONTENT_TYPE))
};

EDM_RETURN_ONLY(MarkDespatchResponse)
struct MarkDespatchRequest {
    using Reply = MarkDespatchResponse;
    SOAP_RECORD(MarkDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<despatches::MARK>)(MARK))
};

struct GetDespatchStatusResponse {
    SOAP_RECORD(GetDespatchStatusResponse, (Opt<despatches::DESPATCH_STATUS>)(DESPATCH_STATUS))
};

struct GetDespatchStatusRequest {
    using Reply = GetDespatchStatusResponse;
    SOAP_RECORD(GetDespatchStatusRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<despatches::DESPATCH>)(DESPATCH))
};

struct PrepareDespatchResponseResponse {
    SOAP_RECORD(PrepareDespatchResponseResponse, (soap::Repeated<base64Binary, soap::AnyName>)(answers))
};

struct PrepareDespatchResponseRequest {
    using Reply = PrepareDespatchResponseResponse;
    SOAP_RECORD(PrepareDespatchResponseRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<QString>)(STATUS),
                (soap::Repeated<despatches::DESPATCH>)(DESPATCH), (soap::Repeated<QString>)(DESCRIPTION))
};

/// The operation `SendDespatchUblResponse`.
EDM_RETURN_ONLY(SendDespatchResponseResponse)
struct SendDespatchResponseRequest {
    using Reply = SendDespatchResponseResponse;
    SOAP_RECORD(SendDespatchResponseRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<despatches::DESPATCHUBLRESPONSE>)(DESPATCHUBLRESPONSE))
    SOAP_ACTION("SendDespatchUblResponseRequest")
};

EDM_RETURN_ONLY(SendDespatchResponseWithServerSignResponse)
struct SendDespatchResponseWithServerSignRequest {
    using Reply = SendDespatchResponseWithServerSignResponse;
    SOAP_RECORD(SendDespatchResponseWithServerSignRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<despatches::DESPATCHLINERESPONSE>)(DESPATCHLINERESPONSE))
};

EDM_RETURN_ONLY(CancelDespatchResponse)
struct CancelDespatchRequest {
    using Reply = CancelDespatchResponse;
    SOAP_RECORD(CancelDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<despatches::DESPATCH>)(DESPATCH))
};

struct EmailDespatchResponse {
    SOAP_RECORD(EmailDespatchResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN), (Opt<QString>)(REMARK))
};

struct EmailDespatchRequest {
    using Reply = EmailDespatchResponse;
    SOAP_RECORD(EmailDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (soap::Repeated<despatches::DESPATCH>)(DESPATCH), (Opt<QString>)(EMAILS),
                (ContentType)(DESPATCH_CONTENT_TYPE))
};

EDM_RETURN_ONLY(ArchiveDespatchResponse)
struct ArchiveDespatchRequest {
    using Reply = ArchiveDespatchResponse;
    SOAP_RECORD(ArchiveDespatchRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<despatches::ARCHIVE>)(ARCHIVE))
};

struct CheckCounterResponse {
    SOAP_RECORD(CheckCounterResponse, (int)(COUNTER_LEFT))
};

struct CheckCounterRequest {
    using Reply = CheckCounterResponse;
    SOAP_RECORD(CheckCounterRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER))
};

struct GetDespatchResponseResponse {
    SOAP_RECORD(GetDespatchResponseResponse, (soap::Repeated<despatches::DESPATCHRESPONSE, soap::AnyName>)(answers))
};

struct GetDespatchResponseRequest {
    using Reply = GetDespatchResponseResponse;
    SOAP_RECORD(GetDespatchResponseRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<despatches::DESPATCHRESPONSE_SEARCH_KEY>)(DESPATCHRESPONSE_SEARCH_KEY),
                (Opt<QString>)(HEADER_ONLY), (ContentType)(DESPATCHRESPONSE_CONTENT_TYPE))
};

EDM_RETURN_ONLY(MarkDespatchResponseResponse)
struct MarkDespatchResponseRequest {
    using Reply = MarkDespatchResponseResponse;
    SOAP_RECORD(MarkDespatchResponseRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<RESPONSE_MARK>)(MARK))
};

struct SerialList {
    SOAP_RECORD(SerialList, (soap::Repeated<DESPATCHSERIALLIST, soap::AnyName>)(items))
};

struct GetDespatchSerialResponse {
    SOAP_RECORD(GetDespatchSerialResponse, (Opt<SerialList>)(Items))
};

struct GetDespatchSerialRequest {
    using Reply = GetDespatchSerialResponse;
    SOAP_RECORD(GetDespatchSerialRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<despatches::DESPATCHSERIAL_SEARCH_KEY>)(DESPATCHSERIAL_SEARCH_KEY))
};

} // namespace kavrel::edm::despatches
