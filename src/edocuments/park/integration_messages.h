#pragma once
// Park's e-invoice integration service. The operation's element and its parameters are in the service's namespace;
// the platform's records that the parameters carry are in none.

#include "edocuments/park/archive_messages.h"

namespace kavrel::park {

SOAP_ENUM(FLAG_VALUE, Y, N)
SOAP_ENUM(DATE_TYPE, ISSUE, CREATE)

// The platform's records that the e-invoice and e-despatch services share with EDM's.
using edm::ATTRIBUTESTYPE;
using edm::base64Binary;
using edm::CHANGE_INFOType;
using edm::REQUEST_HEADERType;
using edm::REQUEST_RETURNType;
/// `SENDER` and `RECEIVER`: a tax number and a mailbox, as attributes.
using PARTY = edm::PARTY;

struct Customer : ArchiveCustomer {
    int Invoice = 0, Earchive = 0;
    Opt<QString> DefterUserName, DefterPassword;
    int SmsFlag = 0;
    SOAP_RECORD_EXTENDING(Customer, ArchiveCustomer, Invoice, Earchive, DefterUserName, DefterPassword, SmsFlag)
};

struct CustomerExtended : Customer {
    Opt<QString> FullName;
    SOAP_RECORD_EXTENDING(CustomerExtended, Customer, FullName)
};

/// A log-in's result; the e-despatch service answers the same.
struct LoginRes {
    bool IsSuccessLogin = false;
    Opt<QString> SessionId, Message_;
    Opt<std::vector<CustomerExtended>> CustomerList;
    SOAP_RECORD(LoginRes, IsSuccessLogin, SessionId, Message_, CustomerList)
};

/// An amount in the text, its currency as an attribute.
struct AmountType {
    QString Text;
    Opt<QString> currencyID, currencyCodeListVersionID;
    SOAP_ATTRIBUTES(currencyID, currencyCodeListVersionID)
    SOAP_RECORD(AmountType, Text, currencyID, currencyCodeListVersionID)
};

/// Travels as "HEADER".
struct HEADER2 {
    Opt<QString> SENDER, RECEIVER, SUPPLIER, CUSTOMER;
    Opt<QDate> ISSUE_DATE;
    Opt<AmountType> PAYABLE_AMOUNT;
    Opt<QString> FROM, TO_, PROFILEID, INVOICE_TYPE_CODE, STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, DIRECTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER, GTB_REFNO, GTB_GCB_TESCILNO, GTB_FIILI_IHRACAT_TARIHI, STATUS_CODE;
    SOAP_RECORD_AS(HEADER2, HEADER, SENDER, RECEIVER, SUPPLIER, CUSTOMER, ISSUE_DATE, PAYABLE_AMOUNT, FROM, TO_,
                   PROFILEID, INVOICE_TYPE_CODE, STATUS, STATUS_DESCRIPTION, GIB_STATUS_CODE, GIB_STATUS_DESCRIPTION,
                   DIRECTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME, HASH, CDATE, ENVELOPE_IDENTIFIER,
                   GTB_REFNO, GTB_GCB_TESCILNO, GTB_FIILI_IHRACAT_TARIHI, STATUS_CODE)
};

struct INVOICE {
    Opt<QString> ID, UUID;
    Opt<int> LIST_ID;
    Opt<HEADER2> HEADER;
    Opt<base64Binary> CONTENT;
    SOAP_ATTRIBUTES(ID, UUID, LIST_ID)
    SOAP_RECORD(INVOICE, ID, UUID, LIST_ID, HEADER, CONTENT)
};

struct INVOICE_STATUS : INVOICE {
    Opt<QString> STATUS, STATUS_DESCRIPTION;
    Opt<int> GIB_STATUS_CODE;
    Opt<QString> GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION;
    Opt<QDateTime> CDATE;
    Opt<QString> ENVELOPE_IDENTIFIER, GTB_REFNO, GTB_GCB_TESCILNO, GTB_FIILI_IHRACAT_TARIHI, STATUS_CODE;
    SOAP_RECORD_EXTENDING(INVOICE_STATUS, INVOICE, STATUS, STATUS_DESCRIPTION, GIB_STATUS_CODE, GIB_STATUS_DESCRIPTION,
                          RESPONSE_CODE, RESPONSE_DESCRIPTION, CDATE, ENVELOPE_IDENTIFIER, GTB_REFNO, GTB_GCB_TESCILNO,
                          GTB_FIILI_IHRACAT_TARIHI, STATUS_CODE)
};

/// One mailbox of a registered user.
struct GIBUSER {
    Opt<QString> IDENTIFIER, ALIAS, TITLE, TYPE_, REGISTER_TIME, UNIT_, ALIAS_CREATION_TIME, DOCUMENT_TYPE;
    SOAP_RECORD(GIBUSER, IDENTIFIER, ALIAS, TITLE, TYPE_, REGISTER_TIME, UNIT_, ALIAS_CREATION_TIME, DOCUMENT_TYPE)
};

// Request bodies; each begins with the platform's head

struct SendInvoiceRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<PARTY> SENDER, RECEIVER;
    Opt<FLAG_VALUE> DISABLE_DATE_CONTROL;
    List<park::INVOICE> INVOICE;
    SOAP_RECORD(SendInvoiceRequest, REQUEST_HEADER, SENDER, RECEIVER, DISABLE_DATE_CONTROL, INVOICE)
};

struct LoadInvoiceRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    List<park::INVOICE> INVOICE;
    Opt<FLAG_VALUE> VALIDATION_FLAG;
    SOAP_RECORD(LoadInvoiceRequest, REQUEST_HEADER, INVOICE, VALIDATION_FLAG)
};

/// `GetInvoice`'s key; travels as "INVOICE_SEARCH_KEY".
struct INVOICE_SEARCH_KEY2 {
    Opt<int> LIMIT;
    Opt<QString> ID, UUID, FROM, TO_;
    Opt<park::DATE_TYPE> DATE_TYPE;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER, DRAFT_FLAG;
    SOAP_RECORD_AS(INVOICE_SEARCH_KEY2, INVOICE_SEARCH_KEY, LIMIT, ID, UUID, FROM, TO_, DATE_TYPE, START_DATE, END_DATE,
                   READ_INCLUDED, DIRECTION, SENDER, RECEIVER, DRAFT_FLAG)
};

/// `GetInvoiceWithType`'s key.
struct INVOICE_SEARCH_KEY {
    Opt<int> LIMIT;
    Opt<QString> ID, UUID, EXTERNAL_ID, TYPE_, FROM, TO_;
    Opt<QDate> START_DATE, END_DATE;
    Opt<bool> READ_INCLUDED;
    Opt<QString> DIRECTION, SENDER, RECEIVER;
    Opt<AmountType> PAYABLE_AMOUNT;
    Opt<QString> DRAFT_FLAG;
    SOAP_RECORD(INVOICE_SEARCH_KEY, LIMIT, ID, UUID, EXTERNAL_ID, TYPE_, FROM, TO_, START_DATE, END_DATE, READ_INCLUDED,
                DIRECTION, SENDER, RECEIVER, PAYABLE_AMOUNT, DRAFT_FLAG)
};

struct GetInvoiceRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<INVOICE_SEARCH_KEY2> INVOICE_SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    SOAP_RECORD(GetInvoiceRequest, REQUEST_HEADER, INVOICE_SEARCH_KEY, HEADER_ONLY)
};

struct GetInvoiceWithTypeRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<park::INVOICE_SEARCH_KEY> INVOICE_SEARCH_KEY;
    Opt<QString> HEADER_ONLY;
    SOAP_RECORD(GetInvoiceWithTypeRequest, REQUEST_HEADER, INVOICE_SEARCH_KEY, HEADER_ONLY)
};

struct GetInvoiceStatusRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<park::INVOICE> INVOICE;
    SOAP_RECORD(GetInvoiceStatusRequest, REQUEST_HEADER, INVOICE)
};

struct CheckUserRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<GIBUSER> USER;
    SOAP_RECORD(CheckUserRequest, REQUEST_HEADER, USER)
};

/// `STATUS` is "KABUL" or "RED".
struct SendInvoiceResponseWithServerSignRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> STATUS;
    List<park::INVOICE> INVOICE;
    List<QString> DESCRIPTION;
    SOAP_RECORD(SendInvoiceResponseWithServerSignRequest, REQUEST_HEADER, STATUS, INVOICE, DESCRIPTION)
};

// Response bodies

/// Travels as "SendInvoiceResponse", "LoadInvoiceResponse" or "SendInvoiceResponseWithServerSignResponse".
using edm::ReturnOnly;
using SendInvoiceResponse2 = ReturnOnly;
using LoadInvoiceResponse2 = ReturnOnly;
using SendInvoiceResponseWithServerSignResponse2 = ReturnOnly;

struct GetInvoiceStatusResponse2 {
    Opt<park::INVOICE_STATUS> INVOICE_STATUS;
    SOAP_RECORD_AS(GetInvoiceStatusResponse2, GetInvoiceStatusResponse, INVOICE_STATUS)
};

/// A result that is nothing but invoices, each an `INVOICE` element.
struct InvoiceList {
    soap::Repeated<park::INVOICE, soap::AnyName> invoices;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(InvoiceList, invoices)
};

/// A result that is nothing but registered users, each a `GIBUSER` element.
struct UserList {
    soap::Repeated<GIBUSER, soap::AnyName> users;
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(UserList, users)
};

// The operations that the module calls; their parameters are in the service's namespace.

/// The e-despatch service's log-in too.
struct Login {
    using Reply = LoginRes;
    Opt<QString> userName, password;
    SOAP_RECORD(Login, userName, password)
};

struct SendInvoice {
    using Reply = SendInvoiceResponse2;
    Opt<park::SendInvoiceRequest> SendInvoiceRequest;
    SOAP_RECORD(SendInvoice, SendInvoiceRequest)
};

struct LoadInvoice {
    using Reply = LoadInvoiceResponse2;
    Opt<park::LoadInvoiceRequest> LoadInvoiceRequest;
    SOAP_RECORD(LoadInvoice, LoadInvoiceRequest)
};

struct GetInvoice {
    using Reply = InvoiceList;
    Opt<park::GetInvoiceRequest> GetInvoiceRequest;
    SOAP_RECORD(GetInvoice, GetInvoiceRequest)
};

struct GetInvoiceWithType {
    using Reply = InvoiceList;
    Opt<park::GetInvoiceWithTypeRequest> GetInvoiceWithTypeRequest;
    SOAP_RECORD(GetInvoiceWithType, GetInvoiceWithTypeRequest)
};

struct GetInvoiceStatus {
    using Reply = GetInvoiceStatusResponse2;
    Opt<park::GetInvoiceStatusRequest> GetInvoiceStatusRequest;
    SOAP_RECORD(GetInvoiceStatus, GetInvoiceStatusRequest)
};

struct CheckUser {
    using Reply = UserList;
    Opt<park::CheckUserRequest> CheckUserRequest;
    SOAP_RECORD(CheckUser, CheckUserRequest)
};

struct SendInvoiceResponseWithServerSign {
    using Reply = SendInvoiceResponseWithServerSignResponse2;
    Opt<park::SendInvoiceResponseWithServerSignRequest> SendInvoiceResponseWithServerSignRequest;
    SOAP_RECORD(SendInvoiceResponseWithServerSign, SendInvoiceResponseWithServerSignRequest)
};

} // namespace kavrel::park
