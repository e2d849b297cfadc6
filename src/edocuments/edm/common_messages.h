#pragma once
// What EDM's invoice and dispatch services share. Both speak SOAP 1.1 with bare bodies: a request is the element
// named as its record, the reply the element named as its reply's record, and their members are unqualified.

#include "edocuments/soap/members.h"

namespace kavrel::edm {

template <class T>
using Opt = std::optional<T>;

SOAP_ENUM(ContentType, XML, PDF, ALL)
SOAP_ENUM(USERCONTENTTYPE, PROCESSUSER, CANCELUSER)
SOAP_ENUM(USERTYPE, USER, ARCHIVE, EARCHIVE)
SOAP_ENUM(SIGNTYPE, HSM_CUSTOMER, HSM_ENTEGRATOR, HSM_CLIENT_SIGNED, TOKEN_CUSTOMER, TOKEN_ENTEGRATOR)
SOAP_ENUM(ListType, CSV, XML)

struct CHANGE_INFOType {
    SOAP_RECORD(CHANGE_INFOType, (QDate)(CDATE), (qint64)(CPOSITION_ID, CUSER_ID), (Opt<QDate>)(UDATE),
                (Opt<qint64>)(UPOSITION_ID, UUSER_ID))
};

struct ATTRIBUTESTYPE {
    SOAP_ATTRIBUTES(NAME_)
    SOAP_RECORD(ATTRIBUTESTYPE, (Opt<QString>)(NAME_))
};

struct REQUEST_HEADERType {
    SOAP_RECORD(REQUEST_HEADERType, (Opt<QString>)(SESSION_ID, CLIENT_TXN_ID),
                (Opt<qint64>)(INTL_TXN_ID, INTL_PARENT_TXN_ID), (Opt<QDateTime>)(ACTION_DATE),
                (Opt<CHANGE_INFOType>)(CHANGE_INFO),
                (Opt<QString>)(REASON, APPLICATION_NAME, HOSTNAME, CHANNEL_NAME, SIMULATION_FLAG, COMPRESSED),
                (soap::Repeated<ATTRIBUTESTYPE>)(ATTRIBUTES))
};

struct REQUEST_RETURNType {
    SOAP_RECORD(REQUEST_RETURNType, (qint64)(INTL_TXN_ID), (Opt<QString>)(CLIENT_TXN_ID), (int)(RETURN_CODE),
                (soap::Repeated<QString>)(WARNINGS))
};

struct REQUEST_ERRORType {
    SOAP_RECORD(REQUEST_ERRORType, (qint64)(INTL_TXN_ID), (Opt<QString>)(CLIENT_TXN_ID), (int)(ERROR_CODE),
                (Opt<QString>)(ERROR_SHORT_DES, ERROR_LONG_DES, STACKTRACE), (Opt<int>)(ERROR_ELEMENT_INDEX))
};

/// The detail of a fault, whose message is the fault's text.
struct RequestFault : REQUEST_ERRORType {};

struct base64Binary {
    SOAP_ATTRIBUTES(contentType)
    SOAP_RECORD(base64Binary, (QByteArray)(Text), (Opt<QString>)(contentType))
};

struct USERCONTENT {
    SOAP_ATTRIBUTES(contentType, USERID, USERTYPE, SIGNTYPE, TYPE_)
    SOAP_RECORD(USERCONTENT, (QByteArray)(Text), (Opt<QString>)(contentType, USERID), (Opt<edm::USERTYPE>)(USERTYPE),
                (Opt<edm::SIGNTYPE>)(SIGNTYPE), (Opt<USERCONTENTTYPE>)(TYPE_))
};

/// An amount in the text, its currency's code as an attribute.
struct AmountType {
    SOAP_ATTRIBUTES(currencyID)
    SOAP_RECORD(AmountType, (QString)(Text, currencyID))
};

/// `SENDER` and `RECEIVER` of a request: a tax number and a mailbox.
struct PARTY {
    SOAP_ATTRIBUTES(vkn, alias)
    SOAP_RECORD(PARTY, (Opt<QString>)(vkn, alias))
};

/// One mailbox of a registered user. The dispatch service adds the last two.
struct GIBUSER {
    SOAP_RECORD(GIBUSER, (Opt<QString>)(IDENTIFIER, ALIAS, TITLE, TYPE_, REGISTER_TIME, UNIT_, ALIAS_CREATION_TIME,
                                        ALIAS_REMOVAL_TIME, DOCUMENTTYPE))
};

// Session

struct LoginResponse {
    SOAP_RECORD(LoginResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN), (Opt<QString>)(SESSION_ID))
};

struct LoginRequest {
    using Reply = LoginResponse;
    SOAP_RECORD(LoginRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<QString>)(USER_NAME, PASSWORD))
};

struct LogoutResponse {
    SOAP_RECORD(LogoutResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN))
};

struct LogoutRequest {
    using Reply = LogoutResponse;
    SOAP_RECORD(LogoutRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER))
};

struct GetSessionInfoResponse {
    SOAP_RECORD(GetSessionInfoResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN), (bool)(ISVALID),
                (QDateTime)(EXISTFROM))
};

struct GetSessionInfoRequest {
    using Reply = GetSessionInfoResponse;
    SOAP_RECORD(GetSessionInfoRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<QString>)(SESION_ID))
};

// Registered users

struct UserList {
    SOAP_RECORD(UserList, (soap::Repeated<GIBUSER, soap::AnyName>)(users))
};

struct GetUserListResponse {
    SOAP_RECORD(GetUserListResponse, (Opt<UserList>)(Items))
};

/// The dispatch service's request adds the members after the first.
struct GetUserListRequest {
    using Reply = GetUserListResponse;
    SOAP_RECORD(GetUserListRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<QDateTime>)(REGISTER_TIME_START, REMOVED_TIME_START), (Opt<bool>)(REMOVED_ONLY),
                (Opt<QString>)(DOCUMENTTYPE, UNIT_), (Opt<QDateTime>)(REGISTER_TIME_END))
};

struct GetUserListBinaryResponse {
    SOAP_RECORD(GetUserListBinaryResponse, (Opt<base64Binary>)(Item))
};

struct GetUserListBinaryRequest {
    using Reply = GetUserListBinaryResponse;
    SOAP_RECORD(GetUserListBinaryRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<ListType>)(TYPE_))
};

/// Its children are the users.
struct CheckUserResponse {
    SOAP_RECORD(CheckUserResponse, (soap::Repeated<GIBUSER, soap::AnyName>)(users))
};

struct CheckUserRequest {
    using Reply = CheckUserResponse;
    SOAP_RECORD(CheckUserRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<GIBUSER>)(USER))
};

struct UserRequest {
    SOAP_RECORD(UserRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (soap::Repeated<edm::USERCONTENT>)(USERCONTENT))
};

/// A reply that says only whether the service took the request.
struct ReturnOnly {
    SOAP_RECORD(ReturnOnly, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN))
};

/// A reply of nothing but the return block, under its own name.
#define EDM_RETURN_ONLY(Name)                                                                                          \
    struct Name : ReturnOnly {                                                                                         \
        static constexpr const char* recordName = #Name;                                                               \
    };

} // namespace kavrel::edm
