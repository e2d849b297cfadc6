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
    SOAP_RECORD_AS(ArchiveCustomer, Customer, (int)(CustomerId), (bool)(Deleted), (QDateTime)(CreateDate, UpdateDate),
                   (int)(CreateUser, UpdateUser),
                   (Opt<QString>)(Taxoridno, TaxOffice, CustomerName, PostboxAlias, SenderAlias),
                   (bool)(IsIndividualCompany, IsBatch), (Opt<QString>)(BatchId, BatchDescription), (int)(Phonedesc),
                   (Opt<QString>)(PhoneNr, FaxNr, EmailAddr, BuildingNr, StreetName, AddressStreet2),
                   (int)(District, City, Country), (Opt<QString>)(PostalCode, WebSiteUrl, NaceCode),
                   (bool)(IsNameChanged), (QDateTime)(RegistryDate))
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
    SOAP_RECORD_EXTENDING(CustomerExtended, ArchiveCustomer, (Opt<QString>)(FullName))
};

struct LoginRes {
    SOAP_RECORD(LoginRes, (bool)(IsSuccessLogin), (Opt<QString>)(SessionId, Message_),
                (Opt<std::vector<CustomerExtended>>)(CustomerList))
};

/// This service's head has a signing state, which the other two lack.
struct REQUEST_HEADERType {
    SOAP_RECORD(REQUEST_HEADERType, (Opt<QString>)(SESSION_ID, CLIENT_TXN_ID),
                (Opt<qint64>)(INTL_TXN_ID, INTL_PARENT_TXN_ID), (Opt<QDateTime>)(ACTION_DATE),
                (Opt<CHANGE_INFOType>)(CHANGE_INFO),
                (Opt<QString>)(REASON, APPLICATION_NAME, HOSTNAME, CHANNEL_NAME, SIMULATION_FLAG, COMPRESSED),
                (Opt<archive::SIGN_STATUS>)(SIGN_STATUS), (List<ATTRIBUTESTYPE>)(ATTRIBUTES))
};

struct REQUEST_ERRORType {
    SOAP_RECORD(REQUEST_ERRORType, (qint64)(INTL_TXN_ID), (Opt<QString>)(TXN_ID), (int)(ERROR_CODE),
                (Opt<QString>)(ERROR_SHORT_DES, ERROR_LONG_DES, STACKTRACE), (Opt<int>)(ERROR_ELEMENT_INDEX))
};

// Sending an invoice

struct EARSIV_PROPERTIES {
    SOAP_RECORD(EARSIV_PROPERTIES, (EARSIV_TYPE_VALUE)(EARSIV_TYPE), (Opt<FLAG_VALUE>)(EARSIV_EMAIL_FLAG),
                (List<QString>)(EARSIV_EMAIL), (Opt<SUB_STATUS_VALUE>)(SUB_STATUS), (Opt<int>)(ARCH_INVOICE_ID),
                (Opt<QString>)(SERI), (Opt<FLAG_VALUE>)(EARCHIVE_TEST_FLAG))
};

struct PDF_PROPERTIES {
    SOAP_RECORD(PDF_PROPERTIES, (Opt<FLAG_VALUE>)(EARSIV_PDF_FLAG, PDF_SIGNATURE_FLAG),
                (Opt<QString>)(PDF_NAME, EARCHIVE_PDF_XSLT_FILENAME), (Opt<base64Binary>)(PDF_CONTENT),
                (Opt<QString>)(EARCHIVE_PDF_VISUALSIGN_FILE))
};

struct INVOICE_PROPERTIES {
    SOAP_RECORD(INVOICE_PROPERTIES, (FLAG_VALUE)(EARSIV_FLAG), (Opt<archive::EARSIV_PROPERTIES>)(EARSIV_PROPERTIES),
                (Opt<archive::PDF_PROPERTIES>)(PDF_PROPERTIES), (Opt<QString>)(ARCHIVE_NOTE),
                (Opt<base64Binary>)(INVOICE_CONTENT))
};

struct ArchiveInvoiceExtendedRequest {
    SOAP_RECORD(ArchiveInvoiceExtendedRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                /// One `INVOICE_PROPERTIES` element an item, inside one element of this name.
                (Opt<std::vector<INVOICE_PROPERTIES>>)(ArchiveInvoiceExtendedContent))
};

struct ArchiveInvoiceExtendedResponse {
    SOAP_RECORD(ArchiveInvoiceExtendedResponse, (Opt<REQUEST_RETURNType>)(REQUEST_RETURN),
                (Opt<REQUEST_ERRORType>)(ERROR_TYPE), (Opt<QString>)(INVOICE_ID))
};

// Reading an invoice

struct ArchiveInvoiceReadRequest {
    SOAP_RECORD(ArchiveInvoiceReadRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER),
                (Opt<QString>)(INVOICEID, PORTAL_DIRECTION), (Opt<int>)(EXTERNAL_ID), (Opt<QString>)(PROFILE))
};

struct ArchiveInvoiceReadResponse {
    SOAP_RECORD(ArchiveInvoiceReadResponse, (List<base64Binary>)(INVOICE), (Opt<REQUEST_RETURNType>)(REQUEST_RETURN),
                (Opt<REQUEST_ERRORType>)(ERROR_TYPE))
};

// The state of an invoice

struct GetEArchiveInvoiceStatusRequest {
    SOAP_RECORD(GetEArchiveInvoiceStatusRequest, (Opt<REQUEST_HEADERType>)(REQUEST_HEADER), (List<QString>)(UUID))
};

/// Travels as "HEADER".
struct HEADER3 {
    SOAP_RECORD_AS(HEADER3, HEADER,
                   (Opt<QString>)(INVOICE_ID, PROFILE, UUID, INVOICE_DATE, STATUS, STATUS_DESC, EMAIL_STATUS,
                                  EMAIL_STATUS_DESC),
                   (Opt<int>)(REPORT_ID))
};

struct EARCHIVE_INVOICE {
    SOAP_RECORD(EARCHIVE_INVOICE, (Opt<HEADER3>)(HEADER))
};

struct GetEArchiveInvoiceStatusResponse {
    SOAP_RECORD(GetEArchiveInvoiceStatusResponse, (List<EARCHIVE_INVOICE>)(INVOICE),
                (Opt<REQUEST_RETURNType>)(REQUEST_RETURN), (Opt<REQUEST_ERRORType>)(ERROR_TYPE))
};

// The operations that the module calls

struct Login {
    using Reply = LoginRes;
    SOAP_RECORD(Login, (Opt<QString>)(userName, password))
};

struct WriteToArchiveExtended {
    using Reply = ArchiveInvoiceExtendedResponse;
    SOAP_PARAMETERS_IN(ArchiveRole)
    SOAP_RECORD(WriteToArchiveExtended, (Opt<archive::ArchiveInvoiceExtendedRequest>)(ArchiveInvoiceExtendedRequest))
};

struct ReadFromArchive {
    using Reply = ArchiveInvoiceReadResponse;
    SOAP_PARAMETERS_IN(ArchiveRole)
    SOAP_RECORD(ReadFromArchive, (Opt<archive::ArchiveInvoiceReadRequest>)(ArchiveInvoiceReadRequest))
};

struct GetEArchiveInvoiceStatus {
    using Reply = GetEArchiveInvoiceStatusResponse;
    SOAP_PARAMETERS_IN(ArchiveRole)
    SOAP_RECORD(GetEArchiveInvoiceStatus,
                (Opt<archive::GetEArchiveInvoiceStatusRequest>)(GetEArchiveInvoiceStatusRequest))
};

} // namespace archive
} // namespace kavrel::park
