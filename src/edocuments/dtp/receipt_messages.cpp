#include "edocuments/dtp/receipt_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::dtp::receipts {

SOAP_DEFINE_RECORD(ReceiptInfoResult)
SOAP_DEFINE_RECORD(ReceiptPackResult)
SOAP_DEFINE_RECORD(CheckReceiptStateResult)
SOAP_DEFINE_RECORD(GetFormsAuthenticationToken)
SOAP_DEFINE_RECORD(SendReceiptData)
SOAP_DEFINE_RECORD(GetReceipt)
SOAP_DEFINE_RECORD(CheckReceiptState)

} // namespace kavrel::dtp::receipts
