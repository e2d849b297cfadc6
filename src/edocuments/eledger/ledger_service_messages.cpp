#include "edocuments/eledger/ledger_service_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::dtp_ledger {

SOAP_DEFINE_RECORD(WsNetbook)
SOAP_DEFINE_RECORD(WsNetbookResult)
SOAP_DEFINE_RECORD(WsNetbookDocument)
SOAP_DEFINE_RECORD(WsNetbookDocumentResult)
SOAP_DEFINE_RECORD(GetFormsAuthenticationTicket)
SOAP_DEFINE_RECORD(GetNetbooks)
SOAP_DEFINE_RECORD(GetNetbookDocumentsByNetbookId)

} // namespace kavrel::dtp_ledger
