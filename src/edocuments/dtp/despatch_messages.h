#pragma once
// DTP's service for e-dispatches (SOAP 1.1).

#include "edocuments/dtp/common_messages.h"

namespace kavrel::dtp::despatches {

SOAP_ENUM(FileType, None, Text, Xml, UBL, Excel, Pdf, NewExcel, Edi, Envelope)
SOAP_ENUM(Direction, Incoming, Outgoing, AllDirection)

// Results

struct DespatchStateResult {
    SOAP_RECORD(DespatchStateResult, (Result)(ServiceResult),
                (QString)(ServiceResultDescription, UUID, DespatchId, StatusDescription), (int)(StatusCode, ErrorCode),
                (QString)(ReferenceNo))
};

struct EnvelopeStateResult {
    SOAP_RECORD(EnvelopeStateResult, (std::vector<DespatchStateResult>)(Despatches), (Result)(ServiceResult),
                (QString)(ServiceResultDescription, InstanceIdentifier, Source), (int)(ErrorCode))
};

struct DespatchInfoResult {
    SOAP_RECORD(DespatchInfoResult, (Result)(ServiceResult), (QString)(ServiceResultDescription, UUID, DespatchId),
                (QByteArray)(ReturnValue), (int)(StatusCode), (QString)(StatusDescription), (int)(ErrorCode),
                (QString)(Despatchadvicetypecode, Sendertaxid, Receivertaxid, Profileid),
                (QDateTime)(Issuedate, Issuetime), (QString)(Partyname, ReceiverPostBoxName, SenderPostBoxName),
                (double)(TotalAmount), (QString)(ReferenceNo, DocumentCurreny), (QDateTime)(Createdate),
                (despatches::Direction)(Direction))
};

struct DespatchPackResult {
    SOAP_RECORD(DespatchPackResult, (Result)(ServiceResult), (QString)(ServiceResultDescription), (int)(ErrorCode),
                (std::vector<DespatchInfoResult>)(Despatches))
};

struct ReceipmentInfoResult {
    SOAP_RECORD(ReceipmentInfoResult, (Result)(ServiceResult), (QString)(ServiceResultDescription, UUID, ReceiptmentId),
                (QByteArray)(ReturnValue), (int)(StatusCode), (QString)(StatusDescription), (int)(ErrorCode),
                (QString)(Receiptadvicetypecode, Sendertaxid, Receivertaxid, Profileid),
                (QDateTime)(Issuedate, Issuetime),
                (QString)(Partyname, ReceiverPostBoxName, SenderPostBoxName, DespatchId, DespatchUUID, ReferenceNo),
                (QDateTime)(Createdate), (despatches::Direction)(Direction))
};

struct AcceptOrRejectDespatchResponseResult {
    SOAP_RECORD(AcceptOrRejectDespatchResponseResult, (Result)(ServiceResult), (QString)(ServiceResultDescription),
                (std::vector<ReceipmentInfoResult>)(Receipments), (bool)(AcceptOrRejectDespatch), (int)(ErrorCode))
};

struct EDespatchCustomerResult {
    SOAP_RECORD(EDespatchCustomerResult, (QString)(TaxIdOrPersonalId, Alias, Type, Name), (QDateTime)(RegisterTime),
                (bool)(IsExist), (QDateTime)(AliasCreateDate, FirstCreationTime))
};

struct EDespatchCustomerListResult {
    SOAP_RECORD(EDespatchCustomerListResult, (Result)(ServiceResult), (QString)(ServiceResultDescription),
                (int)(ErrorCode), (std::vector<EDespatchCustomerResult>)(CustomerInfoList), (QByteArray)(CSVFile))
};

struct EDespatchCustomerFullListResult {
    SOAP_RECORD(EDespatchCustomerFullListResult, (Result)(ServiceResult), (QString)(ServiceResultDescription),
                (int)(ErrorCode), (QByteArray)(CompressedFile))
};

// Operations

struct SendDespatchData {
    using Reply = EnvelopeStateResult;
    SOAP_RECORD(SendDespatchData, (QString)(Ticket), (despatches::FileType)(FileType), (QByteArray)(despatchRawData),
                (QString)(CorporateCode, MapCode, ReceiverPostboxName))
};

struct CheckDespatchState {
    using Reply = DespatchStateResult;
    SOAP_RECORD(CheckDespatchState, (QString)(Ticket, UUID), (Direction)(direction))
};

struct GetAvailableDespatchesByDate {
    using Reply = DespatchPackResult;
    SOAP_RECORD(GetAvailableDespatchesByDate, (QString)(Ticket, CorporateCode), (QDateTime)(StartDate, EndDate))
};

struct GetDespatch {
    using Reply = DespatchPackResult;
    SOAP_RECORD(GetDespatch, (QString)(Ticket, Value, ValueType), (Direction)(direction), (QString)(FileType))
};

struct AcceptDespatch {
    using Reply = AcceptOrRejectDespatchResponseResult;
    SOAP_RECORD(AcceptDespatch, (QString)(Ticket, UUID, TemplateCode, Description))
};

struct RejectDespatch {
    using Reply = AcceptOrRejectDespatchResponseResult;
    SOAP_RECORD(RejectDespatch, (QString)(Ticket, UUID, TemplateCode, Description))
};

struct CheckCustomerTaxId {
    using Reply = EDespatchCustomerListResult;
    SOAP_RECORD(CheckCustomerTaxId, (QString)(Ticket, TaxIdOrPersonalId))
};

struct GetEDespatchCustomerFullList {
    using Reply = EDespatchCustomerFullListResult;
    SOAP_RECORD(GetEDespatchCustomerFullList, (QString)(Ticket))
};

} // namespace kavrel::dtp::despatches
