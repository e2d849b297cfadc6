#include "edocuments/dtp/common_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::dtp {

SOAP_DEFINE_RECORD(InvoiceOption)
SOAP_DEFINE_RECORD(GetFormsAuthenticationTicket)

} // namespace kavrel::dtp
