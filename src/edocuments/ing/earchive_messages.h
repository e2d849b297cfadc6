#pragma once
// FIT's e-archive invoice service. A request is the body's element, named as its record, and the reply the element
// named as its reply; only these two are in the service's invoice namespace, what they hold is in none. Each SOAP
// action is the operation's name alone.

#include "edocuments/ing/einvoice_messages.h"

namespace kavrel::fit::archive {

SOAP_ENUM(ResultType, SUCCESS, FAIL)
SOAP_ENUM(ResponsiveOutputType, XML, HTML, PDF, NONE)

struct processingFaultType {
    SOAP_RECORD(processingFaultType, (qint64)(Code), (QString)(Text))
};

struct CustomizationParam {
    SOAP_RECORD(CustomizationParam, (Opt<QString>)(paramName, paramValue))
};

struct ResponsiveOutput {
    SOAP_RECORD(ResponsiveOutput, (Opt<ResponsiveOutputType>)(outputType))
};

struct Result {
    SOAP_RECORD(Result, (ResultType)(Result_))
};

struct PreCheckError {
    SOAP_RECORD_AS(PreCheckError, preCheckError, (Opt<QString>)(UUID, Vkn, InvoiceNumber), (int)(ErrorCode),
                   (QString)(ErrorDesc), (Opt<QString>)(Filename))
};

struct PreCheckSuccess {
    SOAP_RECORD_AS(PreCheckSuccess, preCheckSuccess, (Opt<QString>)(UUID, Vkn, InvoiceNumber), (int)(SuccessCode),
                   (QString)(SuccessDesc), (Opt<QString>)(Filename, sha256Hash), (Opt<QByteArray>)(binaryData))
};

struct sendInvoiceResponseType {
    SOAP_RECORD(sendInvoiceResponseType, (QString)(Detail), (archive::Result)(Result),
                /// Each list is one element holding an item element apiece.
                (Opt<std::vector<PreCheckError>>)(preCheckErrorResults),
                (Opt<std::vector<PreCheckSuccess>>)(preCheckSuccessResults))
};

/// The request of `sendInvoice`: the members of the base request, then the output asked for.
struct sendInvoiceRequestType {
    using Reply = sendInvoiceResponseType;
    SOAP_ACTION("sendInvoice")
    SOAP_RECORD(sendInvoiceRequestType, (QString)(senderID, receiverID, docType, fileName, hash),
                (QByteArray)(binaryData), (List<CustomizationParam>)(customizationParams),
                (Opt<ResponsiveOutput>)(responsiveOutput))
};

struct getInvoiceDocumentResponseType {
    SOAP_RECORD(getInvoiceDocumentResponseType, (Opt<QString>)(UUID, vkn, invoiceNumber), (int)(statusCode),
                (QString)(Detail), (Opt<QString>)(Hash), (Opt<QByteArray>)(binaryData))
};

struct getInvoiceDocumentRequestType {
    using Reply = getInvoiceDocumentResponseType;
    SOAP_ACTION("getInvoiceDocument")
    SOAP_RECORD(getInvoiceDocumentRequestType, (Opt<QString>)(UUID, vkn, invoiceNumber, outputType))
};

// The register of the e-archive service, which Kavrel does not call: its elements are qualified with the namespace
// of the register, not the invoice one.

struct getUserListFault {
    SOAP_RECORD(getUserListFault, (int)(code), (QString)(message_))
};

struct getUserListResponse {
    SOAP_RECORD(getUserListResponse, (QByteArray)(binaryData))
};

struct getUserListRequest {
    using Reply = getUserListResponse;
    SOAP_ACTION("getUserList")
    SOAP_RECORD(getUserListRequest, (QString)(vknTckn))
};

} // namespace kavrel::fit::archive
