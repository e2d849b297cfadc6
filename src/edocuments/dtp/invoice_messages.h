#pragma once
// DTP's service for e-invoices and e-archive invoices (SOAP 1.1).

#include "edocuments/dtp/common_messages.h"

namespace kavrel::dtp::invoices {

SOAP_ENUM(File, Text, Xml, UBL, Excel, Pdf, NewExcel, Edi, Envelope)
SOAP_ENUM(Direction, Incoming, Outgoing, AllDirection, EArchive, EDefter)

// Results

struct InvoiceStateResult {
    SOAP_RECORD(InvoiceStateResult, (Result)(ServiceResult),
                (QString)(ServiceResultDescription, UUID, InvoiceId, StatusDescription), (int)(StatusCode, ErrorCode),
                (QString)(ReferenceNo))
};

struct EnvelopeStateResult {
    SOAP_RECORD(EnvelopeStateResult, (std::vector<InvoiceStateResult>)(Invoices), (Result)(ServiceResult),
                (QString)(ServiceResultDescription, InstanceIdentifier, Source), (int)(ErrorCode))
};

struct EArchiveStateResult {
    SOAP_RECORD(EArchiveStateResult, (std::vector<InvoiceStateResult>)(Invoices), (Result)(ServiceResult),
                (QString)(ServiceResultDescription, InstanceIdentifier, Source), (int)(ErrorCode, invoiceCount))
};

struct InvoiceInfoResult {
    SOAP_RECORD(InvoiceInfoResult, (std::vector<InvoiceOption>)(Options), (Result)(ServiceResult),
                (QString)(ServiceResultDescription, UUID, InvoiceId), (QByteArray)(ReturnValue),
                (QString)(StatusDescription), (int)(StatusCode, ErrorCode),
                (QString)(Invoicetypecode, Sendertaxid, Receivertaxid, Profileid, Payableamount),
                (QDateTime)(Issuedate, Issuetime),
                (QString)(Partyname, ReceiverPostBoxName, SenderPostBoxName, DocumentCurrency),
                (double)(AllowanceTotalAmount, ChargeTotalAmount, TaxTotalAmount), (QDateTime)(PaymentDueDate),
                (QString)(OrderReferenceNo), (int)(SendingType, PaymentMeans), (QString)(ReferenceNo),
                (QDateTime)(Createdate), (invoices::Direction)(Direction))
};

struct InvoicePackResult {
    SOAP_RECORD(InvoicePackResult, (Result)(ServiceResult), (QString)(ServiceResultDescription), (int)(ErrorCode),
                (std::vector<InvoiceInfoResult>)(Invoices))
};

struct ResponseResult {
    SOAP_RECORD(ResponseResult, (Result)(ServiceResult), (QString)(ServiceResultDescription),
                (bool)(AcceptOrRejectInvoice), (int)(ErrorCode))
};

struct EArchiveInvoiceStateResult {
    SOAP_RECORD(EArchiveInvoiceStateResult, (Result)(ServiceResult),
                (QString)(ServiceResultDescription, UUID, InvoiceId, InvoiceStatusDescription),
                (int)(InvoiceStatusCode), (bool)(HasCancelInvoice), (int)(CancelStatusCode),
                (QString)(CancelStatusDescription), (QDateTime)(CancelDate), (int)(ErrorCode))
};

struct EInvoiceCustomerResult {
    SOAP_RECORD(EInvoiceCustomerResult, (QString)(TaxIdOrPersonalId, Alias, Type, Name), (QDateTime)(RegisterTime),
                (bool)(IsExist), (QDateTime)(AliasCreateDate, FirstCreationTime))
};

struct EInvoiceCustomerListResult {
    SOAP_RECORD(EInvoiceCustomerListResult, (Result)(ServiceResult), (QString)(ServiceResultDescription),
                (int)(ErrorCode), (std::vector<EInvoiceCustomerResult>)(CustomerInfoList), (QByteArray)(CSVFile))
};

struct ApplicationResponsePackResult {
    SOAP_RECORD(ApplicationResponsePackResult, (Result)(ServiceResult), (QString)(ServiceResultDescription),
                (int)(ErrorCode), (std::vector<QString>)(Invoices))
};

// Operations

struct SendUBLInvoice {
    using Reply = EnvelopeStateResult;
    SOAP_RECORD(SendUBLInvoice, (QString)(Ticket), (QByteArray)(InvoiceRawData),
                (QString)(CorporateCode, MapCode, ReceiverPostBoxName))
};

struct SendEArchiveData {
    using Reply = EArchiveStateResult;
    SOAP_RECORD(SendEArchiveData, (QString)(Ticket), (File)(FileType), (QByteArray)(InvoiceRawData),
                (QString)(CorporateCode, MapCode))
};

struct GetIncomingInvoicesByIssueDate {
    using Reply = InvoicePackResult;
    SOAP_RECORD(GetIncomingInvoicesByIssueDate, (QString)(Ticket, CorporateCode), (QDateTime)(StartDate, EndDate))
};

struct GetEArchiveInvoicesByDate {
    using Reply = InvoicePackResult;
    SOAP_RECORD(GetEArchiveInvoicesByDate, (QString)(Ticket), (QDateTime)(StartDate, EndDate))
};

struct GetEArchiveInvoice {
    using Reply = InvoiceInfoResult;
    SOAP_RECORD(GetEArchiveInvoice, (QString)(Ticket, Value, ValueType, FileType))
};

struct GetInvoicePDF {
    using Reply = InvoiceInfoResult;
    SOAP_RECORD(GetInvoicePDF, (QString)(Ticket, UUID))
};

struct GetInvoiceXML {
    using Reply = InvoiceInfoResult;
    SOAP_RECORD(GetInvoiceXML, (QString)(Ticket, UUID))
};

struct AcceptInvoice {
    using Reply = ResponseResult;
    SOAP_RECORD(AcceptInvoice, (QString)(Ticket, UUID))
};

struct RejectInvoice {
    using Reply = ResponseResult;
    SOAP_RECORD(RejectInvoice, (QString)(Ticket, UUID, Description))
};

struct CheckInvoiceState {
    using Reply = InvoiceStateResult;
    SOAP_RECORD(CheckInvoiceState, (QString)(Ticket, UUID))
};

struct CheckEArchiveInvoiceState {
    using Reply = EArchiveInvoiceStateResult;
    SOAP_RECORD(CheckEArchiveInvoiceState, (QString)(Ticket, InvoiceNumber, InvoiceNumberType))
};

struct CheckCustomerTaxId {
    using Reply = EInvoiceCustomerListResult;
    SOAP_RECORD(CheckCustomerTaxId, (QString)(Ticket, TaxIdOrPersonalId))
};

struct GetTaxIdListbyDate {
    using Reply = EInvoiceCustomerListResult;
    SOAP_RECORD(GetTaxIdListbyDate, (QString)(Ticket), (QDateTime)(StartDate))
};

struct CancelInvoice {
    using Reply = InvoiceInfoResult;
    SOAP_RECORD(CancelInvoice, (QString)(Ticket, UUID))
};

struct GetAvailableApplicationResponses {
    using Reply = ApplicationResponsePackResult;
    SOAP_RECORD(GetAvailableApplicationResponses, (QString)(Ticket, CorporateCode))
};

} // namespace kavrel::dtp::invoices
