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
    QDate CDATE;
    qint64 CPOSITION_ID = 0, CUSER_ID = 0;
    Opt<QDate> UDATE;
    Opt<qint64> UPOSITION_ID, UUSER_ID;
    SOAP_RECORD(CHANGE_INFOType, CDATE, CPOSITION_ID, CUSER_ID, UDATE, UPOSITION_ID, UUSER_ID)
};

struct ATTRIBUTESTYPE {
    Opt<QString> NAME_;
    SOAP_ATTRIBUTES(NAME_)
    SOAP_RECORD(ATTRIBUTESTYPE, NAME_)
};

struct REQUEST_HEADERType {
    Opt<QString> SESSION_ID, CLIENT_TXN_ID;
    Opt<qint64> INTL_TXN_ID, INTL_PARENT_TXN_ID;
    Opt<QDateTime> ACTION_DATE;
    Opt<CHANGE_INFOType> CHANGE_INFO;
    Opt<QString> REASON, APPLICATION_NAME, HOSTNAME, CHANNEL_NAME, SIMULATION_FLAG, COMPRESSED;
    soap::Repeated<ATTRIBUTESTYPE> ATTRIBUTES;
    SOAP_RECORD(REQUEST_HEADERType, SESSION_ID, CLIENT_TXN_ID, INTL_TXN_ID, INTL_PARENT_TXN_ID, ACTION_DATE,
                CHANGE_INFO, REASON, APPLICATION_NAME, HOSTNAME, CHANNEL_NAME, SIMULATION_FLAG, COMPRESSED, ATTRIBUTES)
};

struct REQUEST_RETURNType {
    qint64 INTL_TXN_ID = 0;
    Opt<QString> CLIENT_TXN_ID;
    int RETURN_CODE = 0;
    soap::Repeated<QString> WARNINGS;
    SOAP_RECORD(REQUEST_RETURNType, INTL_TXN_ID, CLIENT_TXN_ID, RETURN_CODE, WARNINGS)
};

struct REQUEST_ERRORType {
    qint64 INTL_TXN_ID = 0;
    Opt<QString> CLIENT_TXN_ID;
    int ERROR_CODE = 0;
    Opt<QString> ERROR_SHORT_DES, ERROR_LONG_DES, STACKTRACE;
    Opt<int> ERROR_ELEMENT_INDEX;
    SOAP_RECORD(REQUEST_ERRORType, INTL_TXN_ID, CLIENT_TXN_ID, ERROR_CODE, ERROR_SHORT_DES, ERROR_LONG_DES, STACKTRACE,
                ERROR_ELEMENT_INDEX)
};

/// The detail of a fault, whose message is the fault's text.
struct RequestFault : REQUEST_ERRORType {};

struct base64Binary {
    QByteArray Text;
    Opt<QString> contentType;
    SOAP_ATTRIBUTES(contentType)
    SOAP_RECORD(base64Binary, Text, contentType)
};

struct USERCONTENT {
    QByteArray Text;
    Opt<QString> contentType, USERID;
    Opt<edm::USERTYPE> USERTYPE;
    Opt<edm::SIGNTYPE> SIGNTYPE;
    Opt<USERCONTENTTYPE> TYPE_;
    SOAP_ATTRIBUTES(contentType, USERID, USERTYPE, SIGNTYPE, TYPE_)
    SOAP_RECORD(USERCONTENT, Text, contentType, USERID, USERTYPE, SIGNTYPE, TYPE_)
};

/// An amount in the text, its currency's code as an attribute.
struct AmountType {
    QString Text, currencyID;
    SOAP_ATTRIBUTES(currencyID)
    SOAP_RECORD(AmountType, Text, currencyID)
};

/// `SENDER` and `RECEIVER` of a request: a tax number and a mailbox.
struct PARTY {
    Opt<QString> vkn, alias;
    SOAP_ATTRIBUTES(vkn, alias)
    SOAP_RECORD(PARTY, vkn, alias)
};

/// One mailbox of a registered user. The dispatch service adds the last two.
struct GIBUSER {
    Opt<QString> IDENTIFIER, ALIAS, TITLE, TYPE_, REGISTER_TIME, UNIT_, ALIAS_CREATION_TIME, ALIAS_REMOVAL_TIME,
        DOCUMENTTYPE;
    SOAP_RECORD(GIBUSER, IDENTIFIER, ALIAS, TITLE, TYPE_, REGISTER_TIME, UNIT_, ALIAS_CREATION_TIME, ALIAS_REMOVAL_TIME,
                DOCUMENTTYPE)
};

// Session

struct LoginResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<QString> SESSION_ID;
    SOAP_RECORD(LoginResponse, REQUEST_RETURN, SESSION_ID)
};

struct LoginRequest {
    using Reply = LoginResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> USER_NAME, PASSWORD;
    SOAP_RECORD(LoginRequest, REQUEST_HEADER, USER_NAME, PASSWORD)
};

struct LogoutResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    SOAP_RECORD(LogoutResponse, REQUEST_RETURN)
};

struct LogoutRequest {
    using Reply = LogoutResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    SOAP_RECORD(LogoutRequest, REQUEST_HEADER)
};

struct GetSessionInfoResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    bool ISVALID = false;
    QDateTime EXISTFROM;
    SOAP_RECORD(GetSessionInfoResponse, REQUEST_RETURN, ISVALID, EXISTFROM)
};

struct GetSessionInfoRequest {
    using Reply = GetSessionInfoResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> SESION_ID;
    SOAP_RECORD(GetSessionInfoRequest, REQUEST_HEADER, SESION_ID)
};

// Registered users

struct UserList {
    soap::Repeated<GIBUSER, soap::AnyName> users;
    SOAP_RECORD(UserList, users)
};

struct GetUserListResponse {
    Opt<UserList> Items;
    SOAP_RECORD(GetUserListResponse, Items)
};

/// The dispatch service's request adds the members after the first.
struct GetUserListRequest {
    using Reply = GetUserListResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QDateTime> REGISTER_TIME_START, REMOVED_TIME_START;
    Opt<bool> REMOVED_ONLY;
    Opt<QString> DOCUMENTTYPE, UNIT_;
    Opt<QDateTime> REGISTER_TIME_END;
    SOAP_RECORD(GetUserListRequest, REQUEST_HEADER, REGISTER_TIME_START, REMOVED_TIME_START, REMOVED_ONLY, DOCUMENTTYPE,
                UNIT_, REGISTER_TIME_END)
};

struct GetUserListBinaryResponse {
    Opt<base64Binary> Item;
    SOAP_RECORD(GetUserListBinaryResponse, Item)
};

struct GetUserListBinaryRequest {
    using Reply = GetUserListBinaryResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<ListType> TYPE_;
    SOAP_RECORD(GetUserListBinaryRequest, REQUEST_HEADER, TYPE_)
};

/// Its children are the users.
struct CheckUserResponse {
    soap::Repeated<GIBUSER, soap::AnyName> users;
    SOAP_RECORD(CheckUserResponse, users)
};

struct CheckUserRequest {
    using Reply = CheckUserResponse;
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<GIBUSER> USER;
    SOAP_RECORD(CheckUserRequest, REQUEST_HEADER, USER)
};

struct UserRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    soap::Repeated<edm::USERCONTENT> USERCONTENT;
    SOAP_RECORD(UserRequest, REQUEST_HEADER, USERCONTENT)
};

/// A reply that says only whether the service took the request.
struct ReturnOnly {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    SOAP_RECORD(ReturnOnly, REQUEST_RETURN)
};

/// A reply of nothing but the return block, under its own name.
#define EDM_RETURN_ONLY(Name)                                                                                          \
    struct Name : ReturnOnly {                                                                                         \
        static constexpr const char* recordName = #Name;                                                               \
    };

} // namespace kavrel::edm
