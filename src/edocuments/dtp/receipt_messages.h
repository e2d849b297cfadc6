#pragma once
// DTP's service for e-producer receipts (SOAP 1.2).

#include "edocuments/dtp/common_messages.h"

namespace kavrel::dtp::receipts {

/// The service's file kinds; its list is longer than the invoice service's.
SOAP_ENUM(File, Text, Xml, UBL, Excel, Pdf, NewExcel, Edi, Envelope, RenaultUserList, RenaultStatus, idocStatus,
          ublAttachPdf)

// Results

struct ReceiptInfoResult {
    SOAP_RECORD(ReceiptInfoResult, (std::vector<InvoiceOption>)(Options), (Result)(ServiceResult),
                (QString)(ServiceResultDescription, UUID, ReceiptId), (QByteArray)(ReturnValue),
                (QString)(StatusDescription), (int)(StatusCode, ErrorCode),
                (QString)(CreditNoteTypeCode, Sendertaxid, Receivertaxid, Profileid, Payableamount),
                (QDateTime)(Issuedate, Issuetime), (QString)(ReceiverPostBoxName, SenderPostBoxName, DocumentCurrency),
                (double)(TaxTotalAmount), (QDateTime)(Createdate))
};

struct ReceiptPackResult {
    SOAP_RECORD(ReceiptPackResult, (Result)(ServiceResult), (QString)(ServiceResultDescription, Source),
                (int)(ErrorCode, ReceiptsCount, RecordId), (QByteArray)(UBLData),
                (std::vector<ReceiptInfoResult>)(Receipts))
};

struct CheckReceiptStateResult {
    SOAP_RECORD(CheckReceiptStateResult, (std::vector<InvoiceOption>)(Options), (Result)(ServiceResult),
                (QString)(ServiceResultDescription, UUID, ReceiptId), (QByteArray)(ReturnValue),
                (QString)(StatusDescription), (int)(StatusCode, ErrorCode), (bool)(HasCancelReceipt),
                (int)(CancelStatusCode), (QString)(CancelStatusDescription), (QDateTime)(CancelDate))
};

// Operations

struct GetFormsAuthenticationToken {
    using Reply = QString;
    SOAP_RECORD(GetFormsAuthenticationToken, (QString)(CorporateCode, LoginName, Password))
};

struct SendReceiptData {
    using Reply = ReceiptPackResult;
    SOAP_RECORD(SendReceiptData, (QString)(Ticket), (File)(FileType), (QByteArray)(ReceiptRawData),
                (QString)(CorporateCode, MapCode))
};

struct GetReceipt {
    using Reply = ReceiptInfoResult;
    SOAP_RECORD(GetReceipt, (QString)(Ticket, Value, ValueType, FileType))
};

struct CheckReceiptState {
    using Reply = CheckReceiptStateResult;
    SOAP_RECORD(CheckReceiptState, (QString)(Ticket, UUID))
};

} // namespace kavrel::dtp::receipts
