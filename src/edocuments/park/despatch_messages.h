#pragma once
// Park's e-despatch service. Its platform operations carry one request in the platform's wsdl namespace, whose
// members are in none; the others take plain texts in the service's namespace.

#include "edocuments/park/integration_messages.h"

namespace kavrel::park::despatch {

/// The role under which a binding gives the namespace of the platform's requests.
inline constexpr const char* PlatformRole = "wsdl";

SOAP_ENUM(CONTENT_TYPE, XML, PDF, HTML)
SOAP_ENUM(PRINTED_FLAG, Y, N)
SOAP_ENUM(USERTYPE, USER, ARCHIVE, EARCHIVE, EARCHIVE_ARCHIVE, EDESPATCH, EDESPATCH_ARCHIVE, SERBEST_MESLEK, MUSTAHSIL,
          CHANGECUSTOMER, ZREPORT)
SOAP_ENUM(SIGNTYPE, HSM_CUSTOMER, HSM_ENTEGRATOR, HSM_CLIENT_SIGNED, TOKEN_CUSTOMER, TOKEN_ENTEGRATOR)
SOAP_ENUM(USERCONTENTTYPE, PROCESSUSER, CANCELUSER)

using edm::REQUEST_ERRORType;
using park::base64Binary;
using park::GIBUSER;
using park::LoginRes;
using park::REQUEST_HEADERType;
using park::REQUEST_RETURNType;
/// `SENDER2` and `RECEIVER`: lower-case `vkn` and `alias`.
using park::PARTY;

/// Upper-case attributes, unlike `PARTY`'s.
struct PARTINFO {
    Opt<QString> VKN, IDENTIFIER, ALIAS;
    SOAP_ATTRIBUTES(VKN, IDENTIFIER, ALIAS)
    SOAP_RECORD(PARTINFO, VKN, IDENTIFIER, ALIAS)
};

struct DESPATCHADVICEHEADER {
    Opt<QString> ID, UUID, PROFILEID;
    Opt<QDate> ISSUE_DATE;
    Opt<QString> ISSUE_TIME;
    Opt<QDate> ACTUAL_SHIPMENT_DATE;
    Opt<QString> ACTUAL_SHIPMENT_TIME, TYPE_CODE, DIRECTION;
    Opt<PARTINFO> SENDER, RECEIVER;
    Opt<QString> STATUS, STATUS_CODE, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER;
    SOAP_RECORD(DESPATCHADVICEHEADER, ID, UUID, PROFILEID, ISSUE_DATE, ISSUE_TIME, ACTUAL_SHIPMENT_DATE,
                ACTUAL_SHIPMENT_TIME, TYPE_CODE, DIRECTION, SENDER, RECEIVER, STATUS, STATUS_CODE, STATUS_DESCRIPTION,
                GIB_STATUS_CODE, GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH, CDATE,
                ENVELOPE_IDENTIFIER)
};

struct DESPATCHADVICEINFO {
    Opt<QString> ID, UUID, DIRECTION;
    SOAP_ATTRIBUTES(ID, UUID, DIRECTION)
    SOAP_RECORD(DESPATCHADVICEINFO, ID, UUID, DIRECTION)
};

struct DESPATCHADVICE : DESPATCHADVICEINFO {
    Opt<despatch::DESPATCHADVICEHEADER> DESPATCHADVICEHEADER;
    Opt<base64Binary> CONTENT;
    SOAP_RECORD_EXTENDING(DESPATCHADVICE, DESPATCHADVICEINFO, DESPATCHADVICEHEADER, CONTENT)
};

/// Travels as "SEARCH_KEY".
struct SEARCH_KEY2 {
    Opt<int> LIMIT;
    Opt<QString> ID, UUID, FROM, TO_;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER;
    Opt<despatch::CONTENT_TYPE> CONTENT_TYPE;
    SOAP_RECORD_AS(SEARCH_KEY2, SEARCH_KEY, LIMIT, ID, UUID, FROM, TO_, START_DATE, END_DATE, READ_INCLUDED, DIRECTION,
                   SENDER, RECEIVER, CONTENT_TYPE)
};

struct GetDespatchAdviceRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<SEARCH_KEY2> SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    SOAP_RECORD(GetDespatchAdviceRequest, REQUEST_HEADER, SEARCH_KEY, HEADER_ONLY)
};

struct GetDespatchAdviceResponse {
    List<despatch::DESPATCHADVICE> DESPATCHADVICE;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    SOAP_RECORD(GetDespatchAdviceResponse, DESPATCHADVICE, ERROR_TYPE)
};

struct GetDespatchAdviceStatusRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    List<QString> UUID;
    SOAP_RECORD(GetDespatchAdviceStatusRequest, REQUEST_HEADER, UUID)
};

/// Of nothing when Park no longer knows the dispatch.
struct GetDespatchAdviceStatusResponse {
    List<despatch::DESPATCHADVICEHEADER> DESPATCHADVICE_STATUS;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(GetDespatchAdviceStatusResponse, DESPATCHADVICE_STATUS, ERROR_TYPE)
};

struct SendDespatchAdviceRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<PARTY> SENDER, RECEIVER;
    bool ID_ASSIGN_FLAG = false;
    Opt<QString> ID_ASSIGN_PREFIX, XSLT_NAME;
    List<despatch::DESPATCHADVICE> DESPATCHADVICE;
    SOAP_RECORD(SendDespatchAdviceRequest, REQUEST_HEADER, SENDER, RECEIVER, ID_ASSIGN_FLAG, ID_ASSIGN_PREFIX,
                XSLT_NAME, DESPATCHADVICE)
};

struct SendDespatchAdviceResponse {
    Opt<QString> DESPATCH_ID;
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    SOAP_RECORD(SendDespatchAdviceResponse, DESPATCH_ID, REQUEST_RETURN, ERROR_TYPE)
};

struct LoadDespatchAdviceRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    List<despatch::DESPATCHADVICE> DESPATCHADVICE;
    Opt<despatch::PRINTED_FLAG> PRINTED_FLAG;
    SOAP_RECORD(LoadDespatchAdviceRequest, REQUEST_HEADER, DESPATCHADVICE, PRINTED_FLAG)
};

struct LoadDespatchAdviceResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    SOAP_RECORD(LoadDespatchAdviceResponse, REQUEST_RETURN, ERROR_TYPE)
};

// The operations that the module calls; `Login` is the e-invoice service's.

struct GetDespatchAdvice {
    using Reply = GetDespatchAdviceResponse;
    Opt<GetDespatchAdviceRequest> getDespatchRequest;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(GetDespatchAdvice, getDespatchRequest)
};

struct GetDespatchAdviceStatus {
    using Reply = GetDespatchAdviceStatusResponse;
    Opt<GetDespatchAdviceStatusRequest> getAdviceStatusRequest;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(GetDespatchAdviceStatus, getAdviceStatusRequest)
};

struct SendDespatchAdvice {
    using Reply = SendDespatchAdviceResponse;
    Opt<despatch::SendDespatchAdviceRequest> SendDespatchAdviceRequest;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(SendDespatchAdvice, SendDespatchAdviceRequest)
};

struct LoadDespatchAdvice {
    using Reply = LoadDespatchAdviceResponse;
    Opt<despatch::LoadDespatchAdviceRequest> LoadDespatchAdviceRequest;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(LoadDespatchAdvice, LoadDespatchAdviceRequest)
};

struct DespatchCheckUser {
    using Reply = UserList;
    Opt<QString> vknTckn, sessionId;
    SOAP_RECORD(DespatchCheckUser, vknTckn, sessionId)
};

} // namespace kavrel::park::despatch
