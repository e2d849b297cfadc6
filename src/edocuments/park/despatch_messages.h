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
    SOAP_ATTRIBUTES(VKN, IDENTIFIER, ALIAS)
    SOAP_RECORD(PARTINFO, (Opt<QString>)(VKN, IDENTIFIER, ALIAS))
};

struct DESPATCHADVICEHEADER {
    SOAP_RECORD(DESPATCHADVICEHEADER, (Opt<QString>)(ID, UUID, PROFILEID), (Opt<QDate>)(ISSUE_DATE),
                (Opt<QString>)(ISSUE_TIME), (Opt<QDate>)(ACTUAL_SHIPMENT_DATE),
                (Opt<QString>)(ACTUAL_SHIPMENT_TIME, TYPE_CODE, DIRECTION), (Opt<PARTINFO>)(SENDER, RECEIVER),
                (Opt<QString>)(STATUS, STATUS_CODE, STATUS_DESCRIPTION), (Opt<int>)(GIB_STATUS_CODE),
                (Opt<QString>)(GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH),
                (Opt<QDateTime>)(CDATE), (Opt<QString>)(ENVELOPE_IDENTIFIER))
};

struct DESPATCHADVICEINFO {
    SOAP_ATTRIBUTES(ID, UUID, DIRECTION)
    SOAP_RECORD(DESPATCHADVICEINFO, (Opt<QString>)(ID, UUID, DIRECTION))
};

struct DESPATCHADVICE : DESPATCHADVICEINFO {
    SOAP_RECORD_EXTENDING(DESPATCHADVICE, DESPATCHADVICEINFO,
                          (Opt<despatch::DESPATCHADVICEHEADER>)(DESPATCHADVICEHEADER), (Opt<base64Binary>)(CONTENT))
};

/// Travels as "SEARCH_KEY".
struct SEARCH_KEY2 {
    SOAP_RECORD_AS(SEARCH_KEY2, SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(ID, UUID, FROM, TO_),
                   (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                   (Opt<QString>)(DIRECTION, SENDER, RECEIVER), (Opt<despatch::CONTENT_TYPE>)(CONTENT_TYPE))
};

struct GetDespatchAdviceRequest {
    SOAP_RECORD(GetDespatchAdviceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<SEARCH_KEY2>)(SEARCH_KEY),
                (Opt<QString>)(HEADER_ONLY))
};

struct GetDespatchAdviceResponse {
    SOAP_RECORD(GetDespatchAdviceResponse, (List<despatch::DESPATCHADVICE>)(DESPATCHADVICE),
                (Opt<REQUEST_ERRORType>)(ERROR_TYPE))
};

struct GetDespatchAdviceStatusRequest {
    SOAP_RECORD(GetDespatchAdviceStatusRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (List<QString>)(UUID))
};

/// Of nothing when Park no longer knows the dispatch.
struct GetDespatchAdviceStatusResponse {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(GetDespatchAdviceStatusResponse, (List<despatch::DESPATCHADVICEHEADER>)(DESPATCHADVICE_STATUS),
                (Opt<REQUEST_ERRORType>)(ERROR_TYPE))
};

struct SendDespatchAdviceRequest {
    SOAP_RECORD(SendDespatchAdviceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<PARTY>)(SENDER, RECEIVER),
                (bool)(ID_ASSIGN_FLAG), (Opt<QString>)(ID_ASSIGN_PREFIX, XSLT_NAME),
                (List<despatch::DESPATCHADVICE>)(DESPATCHADVICE))
};

struct SendDespatchAdviceResponse {
    SOAP_RECORD(SendDespatchAdviceResponse, (Opt<QString>)(DESPATCH_ID), (Opt<REQUEST_RETURNType>)(REQUEST_RETURN),
                (Opt<REQUEST_ERRORType>)(ERROR_TYPE))
};

struct LoadDespatchAdviceRequest {
    SOAP_RECORD(LoadDespatchAdviceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (List<despatch::DESPATCHADVICE>)(DESPATCHADVICE), (Opt<despatch::PRINTED_FLAG>)(PRINTED_FLAG))
};

struct LoadDespatchAdviceResponse {
    SOAP_RECORD(LoadDespatchAdviceResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN),
                (Opt<REQUEST_ERRORType>)(ERROR_TYPE))
};

// The operations that the module calls; `Login` is the e-invoice service's.

struct GetDespatchAdvice {
    using Reply = GetDespatchAdviceResponse;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(GetDespatchAdvice, (Opt<GetDespatchAdviceRequest>)(getDespatchRequest))
};

struct GetDespatchAdviceStatus {
    using Reply = GetDespatchAdviceStatusResponse;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(GetDespatchAdviceStatus, (Opt<GetDespatchAdviceStatusRequest>)(getAdviceStatusRequest))
};

struct SendDespatchAdvice {
    using Reply = SendDespatchAdviceResponse;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(SendDespatchAdvice, (Opt<despatch::SendDespatchAdviceRequest>)(SendDespatchAdviceRequest))
};

struct LoadDespatchAdvice {
    using Reply = LoadDespatchAdviceResponse;
    SOAP_PARAMETERS_IN(PlatformRole)
    SOAP_RECORD(LoadDespatchAdvice, (Opt<despatch::LoadDespatchAdviceRequest>)(LoadDespatchAdviceRequest))
};

struct DespatchCheckUser {
    using Reply = UserList;
    SOAP_RECORD(DespatchCheckUser, (Opt<QString>)(vknTckn, sessionId))
};

} // namespace kavrel::park::despatch
