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
    SOAP_RECORD_EXTENDING(Customer, ArchiveCustomer, (int)(Invoice, Earchive),
                          (Opt<QString>)(DefterUserName, DefterPassword), (int)(SmsFlag))
};

struct CustomerExtended : Customer {
    SOAP_RECORD_EXTENDING(CustomerExtended, Customer, (Opt<QString>)(FullName))
};

/// A log-in's result; the e-despatch service answers the same.
struct LoginRes {
    SOAP_RECORD(LoginRes, (bool)(IsSuccessLogin), (Opt<QString>)(SessionId, Message_),
                (Opt<std::vector<CustomerExtended>>)(CustomerList))
};

/// An amount in the text, its currency as an attribute.
struct AmountType {
    SOAP_ATTRIBUTES(currencyID, currencyCodeListVersionID)
    SOAP_RECORD(AmountType, (QString)(Text), (Opt<QString>)(currencyID, currencyCodeListVersionID))
};

/// Travels as "HEADER".
struct HEADER2 {
    SOAP_RECORD_AS(HEADER2, HEADER, (Opt<QString>)(SENDER, RECEIVER, SUPPLIER, CUSTOMER), (Opt<QDate>)(ISSUE_DATE),
                   (Opt<AmountType>)(PAYABLE_AMOUNT),
                   (Opt<QString>)(FROM, TO_, PROFILEID, INVOICE_TYPE_CODE, STATUS, STATUS_DESCRIPTION),
                   (Opt<int>)(GIB_STATUS_CODE),
                   (Opt<QString>)(GIB_STATUS_DESCRIPTION, DIRECTION, RESPONSE_CODE, RESPONSE_DESCRIPTION, FILENAME,
                                  HASH),
                   (Opt<QDateTime>)(CDATE),
                   (Opt<QString>)(ENVELOPE_IDENTIFIER, GTB_REFNO, GTB_GCB_TESCILNO, GTB_FIILI_IHRACAT_TARIHI,
                                  STATUS_CODE))
};

struct INVOICE {
    SOAP_ATTRIBUTES(ID, UUID, LIST_ID)
    SOAP_RECORD(INVOICE, (Opt<QString>)(ID, UUID), (Opt<int>)(LIST_ID), (Opt<HEADER2>)(HEADER),
                (Opt<base64Binary>)(CONTENT))
};

struct INVOICE_STATUS : INVOICE {
    SOAP_RECORD_EXTENDING(
        INVOICE_STATUS, INVOICE, (Opt<QString>)(STATUS, STATUS_DESCRIPTION), (Opt<int>)(GIB_STATUS_CODE),
        (Opt<QString>)(GIB_STATUS_DESCRIPTION, RESPONSE_CODE, RESPONSE_DESCRIPTION), (Opt<QDateTime>)(CDATE),
        (Opt<QString>)(ENVELOPE_IDENTIFIER, GTB_REFNO, GTB_GCB_TESCILNO, GTB_FIILI_IHRACAT_TARIHI, STATUS_CODE))
};

/// One mailbox of a registered user.
struct GIBUSER {
    SOAP_RECORD(GIBUSER, (Opt<QString>)(IDENTIFIER, ALIAS, TITLE, TYPE_, REGISTER_TIME, UNIT_, ALIAS_CREATION_TIME,
                                        DOCUMENT_TYPE))
};

// Request bodies; each begins with the platform's head

struct SendInvoiceRequest {
    SOAP_RECORD(SendInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<PARTY>)(SENDER, RECEIVER),
                (Opt<FLAG_VALUE>)(DISABLE_DATE_CONTROL), (List<park::INVOICE>)(INVOICE))
};

struct LoadInvoiceRequest {
    SOAP_RECORD(LoadInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (List<park::INVOICE>)(INVOICE),
                (Opt<FLAG_VALUE>)(VALIDATION_FLAG))
};

/// `GetInvoice`'s key; travels as "INVOICE_SEARCH_KEY".
struct INVOICE_SEARCH_KEY2 {
    SOAP_RECORD_AS(INVOICE_SEARCH_KEY2, INVOICE_SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(ID, UUID, FROM, TO_),
                   (Opt<park::DATE_TYPE>)(DATE_TYPE), (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                   (Opt<QString>)(DIRECTION, SENDER, RECEIVER, DRAFT_FLAG))
};

/// `GetInvoiceWithType`'s key.
struct INVOICE_SEARCH_KEY {
    SOAP_RECORD(INVOICE_SEARCH_KEY, (Opt<int>)(LIMIT), (Opt<QString>)(ID, UUID, EXTERNAL_ID, TYPE_, FROM, TO_),
                (Opt<QDate>)(START_DATE, END_DATE), (Opt<bool>)(READ_INCLUDED),
                (Opt<QString>)(DIRECTION, SENDER, RECEIVER), (Opt<AmountType>)(PAYABLE_AMOUNT),
                (Opt<QString>)(DRAFT_FLAG))
};

struct GetInvoiceRequest {
    SOAP_RECORD(GetInvoiceRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<INVOICE_SEARCH_KEY2>)(INVOICE_SEARCH_KEY), (Opt<QString>)(HEADER_ONLY))
};

struct GetInvoiceWithTypeRequest {
    SOAP_RECORD(GetInvoiceWithTypeRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<park::INVOICE_SEARCH_KEY>)(INVOICE_SEARCH_KEY), (Opt<QString>)(HEADER_ONLY))
};

struct GetInvoiceStatusRequest {
    SOAP_RECORD(GetInvoiceStatusRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<park::INVOICE>)(INVOICE))
};

struct CheckUserRequest {
    SOAP_RECORD(CheckUserRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (Opt<GIBUSER>)(USER))
};

/// `STATUS` is "KABUL" or "RED".
struct SendInvoiceResponseWithServerSignRequest {
    SOAP_RECORD(SendInvoiceResponseWithServerSignRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<QString>)(STATUS), (List<park::INVOICE>)(INVOICE), (List<QString>)(DESCRIPTION))
};

// Response bodies

/// Travels as "SendInvoiceResponse", "LoadInvoiceResponse" or "SendInvoiceResponseWithServerSignResponse".
using edm::ReturnOnly;
using SendInvoiceResponse2 = ReturnOnly;
using LoadInvoiceResponse2 = ReturnOnly;
using SendInvoiceResponseWithServerSignResponse2 = ReturnOnly;

struct GetInvoiceStatusResponse2 {
    SOAP_RECORD_AS(GetInvoiceStatusResponse2, GetInvoiceStatusResponse, (Opt<park::INVOICE_STATUS>)(INVOICE_STATUS))
};

/// A result that is nothing but invoices, each an `INVOICE` element.
struct InvoiceList {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(InvoiceList, (soap::Repeated<park::INVOICE, soap::AnyName>)(invoices))
};

/// A result that is nothing but registered users, each a `GIBUSER` element.
struct UserList {
    SOAP_MAY_BE_EMPTY
    SOAP_RECORD(UserList, (soap::Repeated<GIBUSER, soap::AnyName>)(users))
};

// The operations that the module calls; their parameters are in the service's namespace.

/// The e-despatch service's log-in too.
struct Login {
    using Reply = LoginRes;
    SOAP_RECORD(Login, (Opt<QString>)(userName, password))
};

struct SendInvoice {
    using Reply = SendInvoiceResponse2;
    SOAP_RECORD(SendInvoice, (Opt<park::SendInvoiceRequest>)(SendInvoiceRequest))
};

struct LoadInvoice {
    using Reply = LoadInvoiceResponse2;
    SOAP_RECORD(LoadInvoice, (Opt<park::LoadInvoiceRequest>)(LoadInvoiceRequest))
};

struct GetInvoice {
    using Reply = InvoiceList;
    SOAP_RECORD(GetInvoice, (Opt<park::GetInvoiceRequest>)(GetInvoiceRequest))
};

struct GetInvoiceWithType {
    using Reply = InvoiceList;
    SOAP_RECORD(GetInvoiceWithType, (Opt<park::GetInvoiceWithTypeRequest>)(GetInvoiceWithTypeRequest))
};

struct GetInvoiceStatus {
    using Reply = GetInvoiceStatusResponse2;
    SOAP_RECORD(GetInvoiceStatus, (Opt<park::GetInvoiceStatusRequest>)(GetInvoiceStatusRequest))
};

struct CheckUser {
    using Reply = UserList;
    SOAP_RECORD(CheckUser, (Opt<park::CheckUserRequest>)(CheckUserRequest))
};

struct SendInvoiceResponseWithServerSign {
    using Reply = SendInvoiceResponseWithServerSignResponse2;
    SOAP_RECORD(SendInvoiceResponseWithServerSign,
                (Opt<park::SendInvoiceResponseWithServerSignRequest>)(SendInvoiceResponseWithServerSignRequest))
};

} // namespace kavrel::park
