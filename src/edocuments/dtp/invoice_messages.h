#pragma once
// DTP's service for e-invoices and e-archive invoices (SOAP 1.1).

#include "edocuments/dtp/common_messages.h"

namespace kavrel::dtp::invoices {

SOAP_ENUM(File, Text, Xml, UBL, Excel, Pdf, NewExcel, Edi, Envelope)
SOAP_ENUM(Direction, Incoming, Outgoing, AllDirection, EArchive, EDefter)

// Results

struct InvoiceStateResult {
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, InvoiceId, StatusDescription;
    int StatusCode = 0, ErrorCode = 0;
    QString ReferenceNo;
    SOAP_RECORD(InvoiceStateResult, ServiceResult, ServiceResultDescription, UUID, InvoiceId, StatusDescription,
                StatusCode, ErrorCode, ReferenceNo)
};

struct EnvelopeStateResult {
    std::vector<InvoiceStateResult> Invoices;
    Result ServiceResult{};
    QString ServiceResultDescription, InstanceIdentifier, Source;
    int ErrorCode = 0;
    SOAP_RECORD(EnvelopeStateResult, Invoices, ServiceResult, ServiceResultDescription, InstanceIdentifier, Source,
                ErrorCode)
};

struct EArchiveStateResult {
    std::vector<InvoiceStateResult> Invoices;
    Result ServiceResult{};
    QString ServiceResultDescription, InstanceIdentifier, Source;
    int ErrorCode = 0, invoiceCount = 0;
    SOAP_RECORD(EArchiveStateResult, Invoices, ServiceResult, ServiceResultDescription, InstanceIdentifier, Source,
                ErrorCode, invoiceCount)
};

struct InvoiceInfoResult {
    std::vector<InvoiceOption> Options;
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, InvoiceId;
    QByteArray ReturnValue;
    QString StatusDescription;
    int StatusCode = 0, ErrorCode = 0;
    QString Invoicetypecode, Sendertaxid, Receivertaxid, Profileid, Payableamount;
    QDateTime Issuedate, Issuetime;
    QString Partyname, ReceiverPostBoxName, SenderPostBoxName, DocumentCurrency;
    double AllowanceTotalAmount = 0, ChargeTotalAmount = 0, TaxTotalAmount = 0;
    QDateTime PaymentDueDate;
    QString OrderReferenceNo;
    int SendingType = 0, PaymentMeans = 0;
    QString ReferenceNo;
    QDateTime Createdate;
    invoices::Direction Direction{};
    SOAP_RECORD(InvoiceInfoResult, Options, ServiceResult, ServiceResultDescription, UUID, InvoiceId, ReturnValue,
                StatusDescription, StatusCode, ErrorCode, Invoicetypecode, Sendertaxid, Receivertaxid, Profileid,
                Payableamount, Issuedate, Issuetime, Partyname, ReceiverPostBoxName, SenderPostBoxName,
                DocumentCurrency, AllowanceTotalAmount, ChargeTotalAmount, TaxTotalAmount, PaymentDueDate,
                OrderReferenceNo, SendingType, PaymentMeans, ReferenceNo, Createdate, Direction)
};

struct InvoicePackResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    int ErrorCode = 0;
    std::vector<InvoiceInfoResult> Invoices;
    SOAP_RECORD(InvoicePackResult, ServiceResult, ServiceResultDescription, ErrorCode, Invoices)
};

struct ResponseResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    bool AcceptOrRejectInvoice = false;
    int ErrorCode = 0;
    SOAP_RECORD(ResponseResult, ServiceResult, ServiceResultDescription, AcceptOrRejectInvoice, ErrorCode)
};

struct EArchiveInvoiceStateResult {
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, InvoiceId, InvoiceStatusDescription;
    int InvoiceStatusCode = 0;
    bool HasCancelInvoice = false;
    int CancelStatusCode = 0;
    QString CancelStatusDescription;
    QDateTime CancelDate;
    int ErrorCode = 0;
    SOAP_RECORD(EArchiveInvoiceStateResult, ServiceResult, ServiceResultDescription, UUID, InvoiceId,
                InvoiceStatusDescription, InvoiceStatusCode, HasCancelInvoice, CancelStatusCode,
                CancelStatusDescription, CancelDate, ErrorCode)
};

struct EInvoiceCustomerResult {
    QString TaxIdOrPersonalId, Alias, Type, Name;
    QDateTime RegisterTime;
    bool IsExist = false;
    QDateTime AliasCreateDate, FirstCreationTime;
    SOAP_RECORD(EInvoiceCustomerResult, TaxIdOrPersonalId, Alias, Type, Name, RegisterTime, IsExist, AliasCreateDate,
                FirstCreationTime)
};

struct EInvoiceCustomerListResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    int ErrorCode = 0;
    std::vector<EInvoiceCustomerResult> CustomerInfoList;
    QByteArray CSVFile;
    SOAP_RECORD(EInvoiceCustomerListResult, ServiceResult, ServiceResultDescription, ErrorCode, CustomerInfoList,
                CSVFile)
};

struct ApplicationResponsePackResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    int ErrorCode = 0;
    std::vector<QString> Invoices;
    SOAP_RECORD(ApplicationResponsePackResult, ServiceResult, ServiceResultDescription, ErrorCode, Invoices)
};

// Operations

struct SendUBLInvoice {
    using Reply = EnvelopeStateResult;
    QString Ticket;
    QByteArray InvoiceRawData;
    QString CorporateCode, MapCode, ReceiverPostBoxName;
    SOAP_RECORD(SendUBLInvoice, Ticket, InvoiceRawData, CorporateCode, MapCode, ReceiverPostBoxName)
};

struct SendEArchiveData {
    using Reply = EArchiveStateResult;
    QString Ticket;
    File FileType{};
    QByteArray InvoiceRawData;
    QString CorporateCode, MapCode;
    SOAP_RECORD(SendEArchiveData, Ticket, FileType, InvoiceRawData, CorporateCode, MapCode)
};

struct GetIncomingInvoicesByIssueDate {
    using Reply = InvoicePackResult;
    QString Ticket, CorporateCode;
    QDateTime StartDate, EndDate;
    SOAP_RECORD(GetIncomingInvoicesByIssueDate, Ticket, CorporateCode, StartDate, EndDate)
};

struct GetEArchiveInvoicesByDate {
    using Reply = InvoicePackResult;
    QString Ticket;
    QDateTime StartDate, EndDate;
    SOAP_RECORD(GetEArchiveInvoicesByDate, Ticket, StartDate, EndDate)
};

struct GetEArchiveInvoice {
    using Reply = InvoiceInfoResult;
    QString Ticket, Value, ValueType, FileType;
    SOAP_RECORD(GetEArchiveInvoice, Ticket, Value, ValueType, FileType)
};

struct GetInvoicePDF {
    using Reply = InvoiceInfoResult;
    QString Ticket, UUID;
    SOAP_RECORD(GetInvoicePDF, Ticket, UUID)
};

struct GetInvoiceXML {
    using Reply = InvoiceInfoResult;
    QString Ticket, UUID;
    SOAP_RECORD(GetInvoiceXML, Ticket, UUID)
};

struct AcceptInvoice {
    using Reply = ResponseResult;
    QString Ticket, UUID;
    SOAP_RECORD(AcceptInvoice, Ticket, UUID)
};

struct RejectInvoice {
    using Reply = ResponseResult;
    QString Ticket, UUID, Description;
    SOAP_RECORD(RejectInvoice, Ticket, UUID, Description)
};

struct CheckInvoiceState {
    using Reply = InvoiceStateResult;
    QString Ticket, UUID;
    SOAP_RECORD(CheckInvoiceState, Ticket, UUID)
};

struct CheckEArchiveInvoiceState {
    using Reply = EArchiveInvoiceStateResult;
    QString Ticket, InvoiceNumber, InvoiceNumberType;
    SOAP_RECORD(CheckEArchiveInvoiceState, Ticket, InvoiceNumber, InvoiceNumberType)
};

struct CheckCustomerTaxId {
    using Reply = EInvoiceCustomerListResult;
    QString Ticket, TaxIdOrPersonalId;
    SOAP_RECORD(CheckCustomerTaxId, Ticket, TaxIdOrPersonalId)
};

struct GetTaxIdListbyDate {
    using Reply = EInvoiceCustomerListResult;
    QString Ticket;
    QDateTime StartDate;
    SOAP_RECORD(GetTaxIdListbyDate, Ticket, StartDate)
};

struct CancelInvoice {
    using Reply = InvoiceInfoResult;
    QString Ticket, UUID;
    SOAP_RECORD(CancelInvoice, Ticket, UUID)
};

struct GetAvailableApplicationResponses {
    using Reply = ApplicationResponsePackResult;
    QString Ticket, CorporateCode;
    SOAP_RECORD(GetAvailableApplicationResponses, Ticket, CorporateCode)
};

} // namespace kavrel::dtp::invoices
