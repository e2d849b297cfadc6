#include "edocuments/park/integration_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::park {

SOAP_DEFINE_RECORD(Customer)
SOAP_DEFINE_RECORD(CustomerExtended)
SOAP_DEFINE_RECORD(LoginRes)
SOAP_DEFINE_RECORD(AmountType)
SOAP_DEFINE_RECORD(HEADER2)
SOAP_DEFINE_RECORD(INVOICE)
SOAP_DEFINE_RECORD(INVOICE_STATUS)
SOAP_DEFINE_RECORD(GIBUSER)
SOAP_DEFINE_RECORD(SendInvoiceRequest)
SOAP_DEFINE_RECORD(LoadInvoiceRequest)
SOAP_DEFINE_RECORD(INVOICE_SEARCH_KEY2)
SOAP_DEFINE_RECORD(INVOICE_SEARCH_KEY)
SOAP_DEFINE_RECORD(GetInvoiceRequest)
SOAP_DEFINE_RECORD(GetInvoiceWithTypeRequest)
SOAP_DEFINE_RECORD(GetInvoiceStatusRequest)
SOAP_DEFINE_RECORD(CheckUserRequest)
SOAP_DEFINE_RECORD(SendInvoiceResponseWithServerSignRequest)
SOAP_DEFINE_RECORD(GetInvoiceStatusResponse2)
SOAP_DEFINE_RECORD(InvoiceList)
SOAP_DEFINE_RECORD(UserList)
SOAP_DEFINE_RECORD(Login)
SOAP_DEFINE_RECORD(SendInvoice)
SOAP_DEFINE_RECORD(LoadInvoice)
SOAP_DEFINE_RECORD(GetInvoice)
SOAP_DEFINE_RECORD(GetInvoiceWithType)
SOAP_DEFINE_RECORD(GetInvoiceStatus)
SOAP_DEFINE_RECORD(CheckUser)
SOAP_DEFINE_RECORD(SendInvoiceResponseWithServerSign)

} // namespace kavrel::park
