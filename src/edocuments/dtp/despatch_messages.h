#pragma once
// DTP's service for e-dispatches (SOAP 1.1).

#include "edocuments/dtp/common_messages.h"

namespace kavrel::dtp::despatches {

SOAP_ENUM(FileType, None, Text, Xml, UBL, Excel, Pdf, NewExcel, Edi, Envelope)
SOAP_ENUM(Direction, Incoming, Outgoing, AllDirection)

// Results

struct DespatchStateResult {
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, DespatchId, StatusDescription;
    int StatusCode = 0, ErrorCode = 0;
    QString ReferenceNo;
    SOAP_RECORD(DespatchStateResult, ServiceResult, ServiceResultDescription, UUID, DespatchId, StatusDescription,
                StatusCode, ErrorCode, ReferenceNo)
};

struct EnvelopeStateResult {
    std::vector<DespatchStateResult> Despatches;
    Result ServiceResult{};
    QString ServiceResultDescription, InstanceIdentifier, Source;
    int ErrorCode = 0;
    SOAP_RECORD(EnvelopeStateResult, Despatches, ServiceResult, ServiceResultDescription, InstanceIdentifier, Source,
                ErrorCode)
};

struct DespatchInfoResult {
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, DespatchId;
    QByteArray ReturnValue;
    int StatusCode = 0;
    QString StatusDescription;
    int ErrorCode = 0;
    QString Despatchadvicetypecode, Sendertaxid, Receivertaxid, Profileid;
    QDateTime Issuedate, Issuetime;
    QString Partyname, ReceiverPostBoxName, SenderPostBoxName;
    double TotalAmount = 0;
    QString ReferenceNo, DocumentCurreny;
    QDateTime Createdate;
    despatches::Direction Direction{};
    SOAP_RECORD(DespatchInfoResult, ServiceResult, ServiceResultDescription, UUID, DespatchId, ReturnValue, StatusCode,
                StatusDescription, ErrorCode, Despatchadvicetypecode, Sendertaxid, Receivertaxid, Profileid, Issuedate,
                Issuetime, Partyname, ReceiverPostBoxName, SenderPostBoxName, TotalAmount, ReferenceNo, DocumentCurreny,
                Createdate, Direction)
};

struct DespatchPackResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    int ErrorCode = 0;
    std::vector<DespatchInfoResult> Despatches;
    SOAP_RECORD(DespatchPackResult, ServiceResult, ServiceResultDescription, ErrorCode, Despatches)
};

struct ReceipmentInfoResult {
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, ReceiptmentId;
    QByteArray ReturnValue;
    int StatusCode = 0;
    QString StatusDescription;
    int ErrorCode = 0;
    QString Receiptadvicetypecode, Sendertaxid, Receivertaxid, Profileid;
    QDateTime Issuedate, Issuetime;
    QString Partyname, ReceiverPostBoxName, SenderPostBoxName, DespatchId, DespatchUUID, ReferenceNo;
    QDateTime Createdate;
    despatches::Direction Direction{};
    SOAP_RECORD(ReceipmentInfoResult, ServiceResult, ServiceResultDescription, UUID, ReceiptmentId, ReturnValue,
                StatusCode, StatusDescription, ErrorCode, Receiptadvicetypecode, Sendertaxid, Receivertaxid, Profileid,
                Issuedate, Issuetime, Partyname, ReceiverPostBoxName, SenderPostBoxName, DespatchId, DespatchUUID,
                ReferenceNo, Createdate, Direction)
};

struct AcceptOrRejectDespatchResponseResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    std::vector<ReceipmentInfoResult> Receipments;
    bool AcceptOrRejectDespatch = false;
    int ErrorCode = 0;
    SOAP_RECORD(AcceptOrRejectDespatchResponseResult, ServiceResult, ServiceResultDescription, Receipments,
                AcceptOrRejectDespatch, ErrorCode)
};

struct EDespatchCustomerResult {
    QString TaxIdOrPersonalId, Alias, Type, Name;
    QDateTime RegisterTime;
    bool IsExist = false;
    QDateTime AliasCreateDate, FirstCreationTime;
    SOAP_RECORD(EDespatchCustomerResult, TaxIdOrPersonalId, Alias, Type, Name, RegisterTime, IsExist, AliasCreateDate,
                FirstCreationTime)
};

struct EDespatchCustomerListResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    int ErrorCode = 0;
    std::vector<EDespatchCustomerResult> CustomerInfoList;
    QByteArray CSVFile;
    SOAP_RECORD(EDespatchCustomerListResult, ServiceResult, ServiceResultDescription, ErrorCode, CustomerInfoList,
                CSVFile)
};

struct EDespatchCustomerFullListResult {
    Result ServiceResult{};
    QString ServiceResultDescription;
    int ErrorCode = 0;
    QByteArray CompressedFile;
    SOAP_RECORD(EDespatchCustomerFullListResult, ServiceResult, ServiceResultDescription, ErrorCode, CompressedFile)
};

// Operations

struct SendDespatchData {
    using Reply = EnvelopeStateResult;
    QString Ticket;
    despatches::FileType FileType{};
    QByteArray despatchRawData;
    QString CorporateCode, MapCode, ReceiverPostboxName;
    SOAP_RECORD(SendDespatchData, Ticket, FileType, despatchRawData, CorporateCode, MapCode, ReceiverPostboxName)
};

struct CheckDespatchState {
    using Reply = DespatchStateResult;
    QString Ticket, UUID;
    Direction direction{};
    SOAP_RECORD(CheckDespatchState, Ticket, UUID, direction)
};

struct GetAvailableDespatchesByDate {
    using Reply = DespatchPackResult;
    QString Ticket, CorporateCode;
    QDateTime StartDate, EndDate;
    SOAP_RECORD(GetAvailableDespatchesByDate, Ticket, CorporateCode, StartDate, EndDate)
};

struct GetDespatch {
    using Reply = DespatchPackResult;
    QString Ticket, Value, ValueType;
    Direction direction{};
    QString FileType;
    SOAP_RECORD(GetDespatch, Ticket, Value, ValueType, direction, FileType)
};

struct AcceptDespatch {
    using Reply = AcceptOrRejectDespatchResponseResult;
    QString Ticket, UUID, TemplateCode, Description;
    SOAP_RECORD(AcceptDespatch, Ticket, UUID, TemplateCode, Description)
};

struct RejectDespatch {
    using Reply = AcceptOrRejectDespatchResponseResult;
    QString Ticket, UUID, TemplateCode, Description;
    SOAP_RECORD(RejectDespatch, Ticket, UUID, TemplateCode, Description)
};

struct CheckCustomerTaxId {
    using Reply = EDespatchCustomerListResult;
    QString Ticket, TaxIdOrPersonalId;
    SOAP_RECORD(CheckCustomerTaxId, Ticket, TaxIdOrPersonalId)
};

struct GetEDespatchCustomerFullList {
    using Reply = EDespatchCustomerFullListResult;
    QString Ticket;
    SOAP_RECORD(GetEDespatchCustomerFullList, Ticket)
};

} // namespace kavrel::dtp::despatches
