#include "edocuments/eledger/ledger_cloud_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::ledger_cloud {

SOAP_DEFINE_RECORD(Company)
SOAP_DEFINE_RECORD(LedgerStream)
SOAP_DEFINE_RECORD(SaveResponse)
SOAP_DEFINE_RECORD(save)

} // namespace kavrel::ledger_cloud
