#include "edocuments/ing/earchive_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::fit::archive {

SOAP_DEFINE_RECORD(processingFaultType)
SOAP_DEFINE_RECORD(CustomizationParam)
SOAP_DEFINE_RECORD(ResponsiveOutput)
SOAP_DEFINE_RECORD(Result)
SOAP_DEFINE_RECORD(PreCheckError)
SOAP_DEFINE_RECORD(PreCheckSuccess)
SOAP_DEFINE_RECORD(sendInvoiceResponseType)
SOAP_DEFINE_RECORD(sendInvoiceRequestType)
SOAP_DEFINE_RECORD(getInvoiceDocumentResponseType)
SOAP_DEFINE_RECORD(getInvoiceDocumentRequestType)
SOAP_DEFINE_RECORD(getUserListFault)
SOAP_DEFINE_RECORD(getUserListResponse)
SOAP_DEFINE_RECORD(getUserListRequest)

} // namespace kavrel::fit::archive
