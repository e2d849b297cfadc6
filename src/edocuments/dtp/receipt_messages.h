#pragma once
// DTP's service for e-producer receipts (SOAP 1.2).

#include "edocuments/dtp/common_messages.h"

namespace kavrel::dtp::receipts {

/// The service's file kinds; its list is longer than the invoice service's.
SOAP_ENUM(File, Text, Xml, UBL, Excel, Pdf, NewExcel, Edi, Envelope, RenaultUserList, RenaultStatus, idocStatus,
          ublAttachPdf)

// Results

struct ReceiptInfoResult {
    std::vector<InvoiceOption> Options;
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, ReceiptId;
    QByteArray ReturnValue;
    QString StatusDescription;
    int StatusCode = 0, ErrorCode = 0;
    QString CreditNoteTypeCode, Sendertaxid, Receivertaxid, Profileid, Payableamount;
    QDateTime Issuedate, Issuetime;
    QString ReceiverPostBoxName, SenderPostBoxName, DocumentCurrency;
    double TaxTotalAmount = 0;
    QDateTime Createdate;
    SOAP_RECORD(ReceiptInfoResult, Options, ServiceResult, ServiceResultDescription, UUID, ReceiptId, ReturnValue,
                StatusDescription, StatusCode, ErrorCode, CreditNoteTypeCode, Sendertaxid, Receivertaxid, Profileid,
                Payableamount, Issuedate, Issuetime, ReceiverPostBoxName, SenderPostBoxName, DocumentCurrency,
                TaxTotalAmount, Createdate)
};

struct ReceiptPackResult {
    Result ServiceResult{};
    QString ServiceResultDescription, Source;
    int ErrorCode = 0, ReceiptsCount = 0, RecordId = 0;
    QByteArray UBLData;
    std::vector<ReceiptInfoResult> Receipts;
    SOAP_RECORD(ReceiptPackResult, ServiceResult, ServiceResultDescription, Source, ErrorCode, ReceiptsCount, RecordId,
                UBLData, Receipts)
};

struct CheckReceiptStateResult {
    std::vector<InvoiceOption> Options;
    Result ServiceResult{};
    QString ServiceResultDescription, UUID, ReceiptId;
    QByteArray ReturnValue;
    QString StatusDescription;
    int StatusCode = 0, ErrorCode = 0;
    bool HasCancelReceipt = false;
    int CancelStatusCode = 0;
    QString CancelStatusDescription;
    QDateTime CancelDate;
    SOAP_RECORD(CheckReceiptStateResult, Options, ServiceResult, ServiceResultDescription, UUID, ReceiptId, ReturnValue,
                StatusDescription, StatusCode, ErrorCode, HasCancelReceipt, CancelStatusCode, CancelStatusDescription,
                CancelDate)
};

// Operations

struct GetFormsAuthenticationToken {
    using Reply = QString;
    QString CorporateCode, LoginName, Password;
    SOAP_RECORD(GetFormsAuthenticationToken, CorporateCode, LoginName, Password)
};

struct SendReceiptData {
    using Reply = ReceiptPackResult;
    QString Ticket;
    File FileType{};
    QByteArray ReceiptRawData;
    QString CorporateCode, MapCode;
    SOAP_RECORD(SendReceiptData, Ticket, FileType, ReceiptRawData, CorporateCode, MapCode)
};

struct GetReceipt {
    using Reply = ReceiptInfoResult;
    QString Ticket, Value, ValueType, FileType;
    SOAP_RECORD(GetReceipt, Ticket, Value, ValueType, FileType)
};

struct CheckReceiptState {
    using Reply = CheckReceiptStateResult;
    QString Ticket, UUID;
    SOAP_RECORD(CheckReceiptState, Ticket, UUID)
};

} // namespace kavrel::dtp::receipts
