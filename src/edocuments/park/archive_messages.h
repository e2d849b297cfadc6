#pragma once
// Park's e-archive service. The operation's element is in the service's namespace; the request that it carries is in
// the archive namespace, and what that holds in none. Log-ins take plain texts in the service's namespace.

#include "edocuments/edm/common_messages.h"

namespace kavrel::park {

template <class T>
using Opt = std::optional<T>;
template <class T>
using List = soap::Repeated<T>;

/// The role under which a binding gives the namespace of requests of the platform's archive schema.
inline constexpr const char* ArchiveRole = "archive";

/// A customer of Park as its e-archive service describes one; the other two services add five members.
struct ArchiveCustomer {
    int CustomerId = 0;
    bool Deleted = false;
    QDateTime CreateDate, UpdateDate;
    int CreateUser = 0, UpdateUser = 0;
    Opt<QString> Taxoridno, TaxOffice, CustomerName, PostboxAlias, SenderAlias;
    bool IsIndividualCompany = false, IsBatch = false;
    Opt<QString> BatchId, BatchDescription;
    int Phonedesc = 0;
    Opt<QString> PhoneNr, FaxNr, EmailAddr, BuildingNr, StreetName, AddressStreet2;
    int District = 0, City = 0, Country = 0;
    Opt<QString> PostalCode, WebSiteUrl, NaceCode;
    bool IsNameChanged = false;
    QDateTime RegistryDate;
    SOAP_RECORD_AS(ArchiveCustomer, Customer, CustomerId, Deleted, CreateDate, UpdateDate, CreateUser, UpdateUser,
                   Taxoridno, TaxOffice, CustomerName, PostboxAlias, SenderAlias, IsIndividualCompany, IsBatch, BatchId,
                   BatchDescription, Phonedesc, PhoneNr, FaxNr, EmailAddr, BuildingNr, StreetName, AddressStreet2,
                   District, City, Country, PostalCode, WebSiteUrl, NaceCode, IsNameChanged, RegistryDate)
};

namespace archive {

SOAP_ENUM(FLAG_VALUE, Y, N)
SOAP_ENUM(EARSIV_TYPE_VALUE, INTERNET, NORMAL)
SOAP_ENUM(SUB_STATUS_VALUE, NEW, DRAFT)
SOAP_ENUM(SIGN_STATUS, SIGNED, SIGN_BY_CLIENTCER_TIFICATE, SIGN_BY_ENTEGRATOR_CERTIFICATE, NOSIGN)

using edm::ATTRIBUTESTYPE;
using edm::base64Binary;
using edm::CHANGE_INFOType;
using edm::REQUEST_RETURNType;

struct CustomerExtended : ArchiveCustomer {
    Opt<QString> FullName;
    SOAP_RECORD_EXTENDING(CustomerExtended, ArchiveCustomer, FullName)
};

struct LoginRes {
    bool IsSuccessLogin = false;
    Opt<QString> SessionId, Message_;
    Opt<std::vector<CustomerExtended>> CustomerList;
    SOAP_RECORD(LoginRes, IsSuccessLogin, SessionId, Message_, CustomerList)
};

/// This service's head has a signing state, which the other two lack.
struct REQUEST_HEADERType {
    Opt<QString> SESSION_ID, CLIENT_TXN_ID;
    Opt<qint64> INTL_TXN_ID, INTL_PARENT_TXN_ID;
    Opt<QDateTime> ACTION_DATE;
    Opt<CHANGE_INFOType> CHANGE_INFO;
    Opt<QString> REASON, APPLICATION_NAME, HOSTNAME, CHANNEL_NAME, SIMULATION_FLAG, COMPRESSED;
    Opt<archive::SIGN_STATUS> SIGN_STATUS;
    List<ATTRIBUTESTYPE> ATTRIBUTES;
    SOAP_RECORD(REQUEST_HEADERType, SESSION_ID, CLIENT_TXN_ID, INTL_TXN_ID, INTL_PARENT_TXN_ID, ACTION_DATE,
                CHANGE_INFO, REASON, APPLICATION_NAME, HOSTNAME, CHANNEL_NAME, SIMULATION_FLAG, COMPRESSED, SIGN_STATUS,
                ATTRIBUTES)
};

struct REQUEST_ERRORType {
    qint64 INTL_TXN_ID = 0;
    Opt<QString> TXN_ID;
    int ERROR_CODE = 0;
    Opt<QString> ERROR_SHORT_DES, ERROR_LONG_DES, STACKTRACE;
    Opt<int> ERROR_ELEMENT_INDEX;
    SOAP_RECORD(REQUEST_ERRORType, INTL_TXN_ID, TXN_ID, ERROR_CODE, ERROR_SHORT_DES, ERROR_LONG_DES, STACKTRACE,
                ERROR_ELEMENT_INDEX)
};

// Sending an invoice

struct EARSIV_PROPERTIES {
    EARSIV_TYPE_VALUE EARSIV_TYPE = EARSIV_TYPE_VALUE::INTERNET;
    Opt<FLAG_VALUE> EARSIV_EMAIL_FLAG;
    List<QString> EARSIV_EMAIL;
    Opt<SUB_STATUS_VALUE> SUB_STATUS;
    Opt<int> ARCH_INVOICE_ID;
    Opt<QString> SERI;
    Opt<FLAG_VALUE> EARCHIVE_TEST_FLAG;
    SOAP_RECORD(EARSIV_PROPERTIES, EARSIV_TYPE, EARSIV_EMAIL_FLAG, EARSIV_EMAIL, SUB_STATUS, ARCH_INVOICE_ID, SERI,
                EARCHIVE_TEST_FLAG)
};

struct PDF_PROPERTIES {
    Opt<FLAG_VALUE> EARSIV_PDF_FLAG, PDF_SIGNATURE_FLAG;
    Opt<QString> PDF_NAME, EARCHIVE_PDF_XSLT_FILENAME;
    Opt<base64Binary> PDF_CONTENT;
    Opt<QString> EARCHIVE_PDF_VISUALSIGN_FILE;
    SOAP_RECORD(PDF_PROPERTIES, EARSIV_PDF_FLAG, PDF_SIGNATURE_FLAG, PDF_NAME, EARCHIVE_PDF_XSLT_FILENAME, PDF_CONTENT,
                EARCHIVE_PDF_VISUALSIGN_FILE)
};

struct INVOICE_PROPERTIES {
    FLAG_VALUE EARSIV_FLAG = FLAG_VALUE::Y;
    Opt<archive::EARSIV_PROPERTIES> EARSIV_PROPERTIES;
    Opt<archive::PDF_PROPERTIES> PDF_PROPERTIES;
    Opt<QString> ARCHIVE_NOTE;
    Opt<base64Binary> INVOICE_CONTENT;
    SOAP_RECORD(INVOICE_PROPERTIES, EARSIV_FLAG, EARSIV_PROPERTIES, PDF_PROPERTIES, ARCHIVE_NOTE, INVOICE_CONTENT)
};

struct ArchiveInvoiceExtendedRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    /// One `INVOICE_PROPERTIES` element an item, inside one element of this name.
    Opt<std::vector<INVOICE_PROPERTIES>> ArchiveInvoiceExtendedContent;
    SOAP_RECORD(ArchiveInvoiceExtendedRequest, REQUEST_HEADER, ArchiveInvoiceExtendedContent)
};

struct ArchiveInvoiceExtendedResponse {
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    Opt<QString> INVOICE_ID;
    SOAP_RECORD(ArchiveInvoiceExtendedResponse, REQUEST_RETURN, ERROR_TYPE, INVOICE_ID)
};

// Reading an invoice

struct ArchiveInvoiceReadRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    Opt<QString> INVOICEID, PORTAL_DIRECTION;
    Opt<int> EXTERNAL_ID;
    Opt<QString> PROFILE;
    SOAP_RECORD(ArchiveInvoiceReadRequest, REQUEST_HEADER, INVOICEID, PORTAL_DIRECTION, EXTERNAL_ID, PROFILE)
};

struct ArchiveInvoiceReadResponse {
    List<base64Binary> INVOICE;
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    SOAP_RECORD(ArchiveInvoiceReadResponse, INVOICE, REQUEST_RETURN, ERROR_TYPE)
};

// The state of an invoice

struct GetEArchiveInvoiceStatusRequest {
    Opt<REQUEST_HEADERType> REQUEST_HEADER;
    List<QString> UUID;
    SOAP_RECORD(GetEArchiveInvoiceStatusRequest, REQUEST_HEADER, UUID)
};

/// Travels as "HEADER".
struct HEADER3 {
    Opt<QString> INVOICE_ID, PROFILE, UUID, INVOICE_DATE, STATUS, STATUS_DESC, EMAIL_STATUS, EMAIL_STATUS_DESC;
    Opt<int> REPORT_ID;
    SOAP_RECORD_AS(HEADER3, HEADER, INVOICE_ID, PROFILE, UUID, INVOICE_DATE, STATUS, STATUS_DESC, EMAIL_STATUS,
                   EMAIL_STATUS_DESC, REPORT_ID)
};

struct EARCHIVE_INVOICE {
    Opt<HEADER3> HEADER;
    SOAP_RECORD(EARCHIVE_INVOICE, HEADER)
};

struct GetEArchiveInvoiceStatusResponse {
    List<EARCHIVE_INVOICE> INVOICE;
    Opt<REQUEST_RETURNType> REQUEST_RETURN;
    Opt<REQUEST_ERRORType> ERROR_TYPE;
    SOAP_RECORD(GetEArchiveInvoiceStatusResponse, INVOICE, REQUEST_RETURN, ERROR_TYPE)
};

// The operations that the module calls

struct Login {
    using Reply = LoginRes;
    Opt<QString> userName, password;
    SOAP_RECORD(Login, userName, password)
};

struct WriteToArchiveExtended {
    using Reply = ArchiveInvoiceExtendedResponse;
    Opt<archive::ArchiveInvoiceExtendedRequest> ArchiveInvoiceExtendedRequest;
    SOAP_PARAMETERS_IN(ArchiveRole)
    SOAP_RECORD(WriteToArchiveExtended, ArchiveInvoiceExtendedRequest)
};

struct ReadFromArchive {
    using Reply = ArchiveInvoiceReadResponse;
    Opt<archive::ArchiveInvoiceReadRequest> ArchiveInvoiceReadRequest;
    SOAP_PARAMETERS_IN(ArchiveRole)
    SOAP_RECORD(ReadFromArchive, ArchiveInvoiceReadRequest)
};

struct GetEArchiveInvoiceStatus {
    using Reply = GetEArchiveInvoiceStatusResponse;
    Opt<archive::GetEArchiveInvoiceStatusRequest> GetEArchiveInvoiceStatusRequest;
    SOAP_PARAMETERS_IN(ArchiveRole)
    SOAP_RECORD(GetEArchiveInvoiceStatus, GetEArchiveInvoiceStatusRequest)
};

} // namespace archive
} // namespace kavrel::park
