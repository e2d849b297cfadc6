#pragma once
// FIT's e-archive invoice service. A request is the body's element, named as its record, and the reply the element
// named as its reply; only these two are in the service's invoice namespace, what they hold is in none. Each SOAP
// action is the operation's name alone.

#include "edocuments/ing/einvoice_messages.h"

namespace kavrel::fit::archive {

SOAP_ENUM(ResultType, SUCCESS, FAIL)
SOAP_ENUM(ResponsiveOutputType, XML, HTML, PDF, NONE)

struct processingFaultType {
    qint64 Code = 0;
    QString Text;
    SOAP_RECORD(processingFaultType, Code, Text)
};

struct CustomizationParam {
    Opt<QString> paramName, paramValue;
    SOAP_RECORD(CustomizationParam, paramName, paramValue)
};

struct ResponsiveOutput {
    Opt<ResponsiveOutputType> outputType;
    SOAP_RECORD(ResponsiveOutput, outputType)
};

struct Result {
    ResultType Result_ = ResultType::SUCCESS;
    SOAP_RECORD(Result, Result_)
};

struct PreCheckError {
    Opt<QString> UUID, Vkn, InvoiceNumber;
    int ErrorCode = 0;
    QString ErrorDesc;
    Opt<QString> Filename;
    SOAP_RECORD_AS(PreCheckError, preCheckError, UUID, Vkn, InvoiceNumber, ErrorCode, ErrorDesc, Filename)
};

struct PreCheckSuccess {
    Opt<QString> UUID, Vkn, InvoiceNumber;
    int SuccessCode = 0;
    QString SuccessDesc;
    Opt<QString> Filename, sha256Hash;
    Opt<QByteArray> binaryData;
    SOAP_RECORD_AS(PreCheckSuccess, preCheckSuccess, UUID, Vkn, InvoiceNumber, SuccessCode, SuccessDesc, Filename,
                   sha256Hash, binaryData)
};

struct sendInvoiceResponseType {
    QString Detail;
    archive::Result Result;
    /// Each list is one element holding an item element apiece.
    Opt<std::vector<PreCheckError>> preCheckErrorResults;
    Opt<std::vector<PreCheckSuccess>> preCheckSuccessResults;
    SOAP_RECORD(sendInvoiceResponseType, Detail, Result, preCheckErrorResults, preCheckSuccessResults)
};

/// The request of `sendInvoice`: the members of the base request, then the output asked for.
struct sendInvoiceRequestType {
    using Reply = sendInvoiceResponseType;
    SOAP_ACTION("sendInvoice")
    QString senderID, receiverID, docType, fileName, hash;
    QByteArray binaryData;
    List<CustomizationParam> customizationParams;
    Opt<ResponsiveOutput> responsiveOutput;
    SOAP_RECORD(sendInvoiceRequestType, senderID, receiverID, docType, fileName, hash, binaryData, customizationParams,
                responsiveOutput)
};

struct getInvoiceDocumentResponseType {
    Opt<QString> UUID, vkn, invoiceNumber;
    int statusCode = 0;
    QString Detail;
    Opt<QString> Hash;
    Opt<QByteArray> binaryData;
    SOAP_RECORD(getInvoiceDocumentResponseType, UUID, vkn, invoiceNumber, statusCode, Detail, Hash, binaryData)
};

struct getInvoiceDocumentRequestType {
    using Reply = getInvoiceDocumentResponseType;
    SOAP_ACTION("getInvoiceDocument")
    Opt<QString> UUID, vkn, invoiceNumber, outputType;
    SOAP_RECORD(getInvoiceDocumentRequestType, UUID, vkn, invoiceNumber, outputType)
};

// The register of the e-archive service, which Kavrel does not call: its elements are qualified with the namespace
// of the register, not the invoice one.

struct getUserListFault {
    int code = 0;
    QString message_;
    SOAP_RECORD(getUserListFault, code, message_)
};

struct getUserListResponse {
    QByteArray binaryData;
    SOAP_RECORD(getUserListResponse, binaryData)
};

struct getUserListRequest {
    using Reply = getUserListResponse;
    SOAP_ACTION("getUserList")
    QString vknTckn;
    SOAP_RECORD(getUserListRequest, vknTckn)
};

} // namespace kavrel::fit::archive
