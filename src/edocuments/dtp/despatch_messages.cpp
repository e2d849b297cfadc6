#include "edocuments/dtp/despatch_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::dtp::despatches {

SOAP_DEFINE_RECORD(DespatchStateResult)
SOAP_DEFINE_RECORD(EnvelopeStateResult)
SOAP_DEFINE_RECORD(DespatchInfoResult)
SOAP_DEFINE_RECORD(DespatchPackResult)
SOAP_DEFINE_RECORD(ReceipmentInfoResult)
SOAP_DEFINE_RECORD(AcceptOrRejectDespatchResponseResult)
SOAP_DEFINE_RECORD(EDespatchCustomerResult)
SOAP_DEFINE_RECORD(EDespatchCustomerListResult)
SOAP_DEFINE_RECORD(EDespatchCustomerFullListResult)
SOAP_DEFINE_RECORD(SendDespatchData)
SOAP_DEFINE_RECORD(CheckDespatchState)
SOAP_DEFINE_RECORD(GetAvailableDespatchesByDate)
SOAP_DEFINE_RECORD(GetDespatch)
SOAP_DEFINE_RECORD(AcceptDespatch)
SOAP_DEFINE_RECORD(RejectDespatch)
SOAP_DEFINE_RECORD(CheckCustomerTaxId)
SOAP_DEFINE_RECORD(GetEDespatchCustomerFullList)

} // namespace kavrel::dtp::despatches
