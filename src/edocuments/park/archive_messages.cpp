#include "edocuments/park/archive_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::park {

SOAP_DEFINE_RECORD(ArchiveCustomer)

} // namespace kavrel::park

namespace kavrel::park::archive {

SOAP_DEFINE_RECORD(CustomerExtended)
SOAP_DEFINE_RECORD(LoginRes)
SOAP_DEFINE_RECORD(REQUEST_HEADERType)
SOAP_DEFINE_RECORD(REQUEST_ERRORType)
SOAP_DEFINE_RECORD(EARSIV_PROPERTIES)
SOAP_DEFINE_RECORD(PDF_PROPERTIES)
SOAP_DEFINE_RECORD(INVOICE_PROPERTIES)
SOAP_DEFINE_RECORD(ArchiveInvoiceExtendedRequest)
SOAP_DEFINE_RECORD(ArchiveInvoiceExtendedResponse)
SOAP_DEFINE_RECORD(ArchiveInvoiceReadRequest)
SOAP_DEFINE_RECORD(ArchiveInvoiceReadResponse)
SOAP_DEFINE_RECORD(GetEArchiveInvoiceStatusRequest)
SOAP_DEFINE_RECORD(HEADER3)
SOAP_DEFINE_RECORD(EARCHIVE_INVOICE)
SOAP_DEFINE_RECORD(GetEArchiveInvoiceStatusResponse)
SOAP_DEFINE_RECORD(Login)
SOAP_DEFINE_RECORD(WriteToArchiveExtended)
SOAP_DEFINE_RECORD(ReadFromArchive)
SOAP_DEFINE_RECORD(GetEArchiveInvoiceStatus)

} // namespace kavrel::park::archive
