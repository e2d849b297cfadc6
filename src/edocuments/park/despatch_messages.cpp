#include "edocuments/park/despatch_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::park::despatch {

SOAP_DEFINE_RECORD(PARTINFO)
SOAP_DEFINE_RECORD(DESPATCHADVICEHEADER)
SOAP_DEFINE_RECORD(DESPATCHADVICEINFO)
SOAP_DEFINE_RECORD(DESPATCHADVICE)
SOAP_DEFINE_RECORD(SEARCH_KEY2)
SOAP_DEFINE_RECORD(GetDespatchAdviceRequest)
SOAP_DEFINE_RECORD(GetDespatchAdviceResponse)
SOAP_DEFINE_RECORD(GetDespatchAdviceStatusRequest)
SOAP_DEFINE_RECORD(GetDespatchAdviceStatusResponse)
SOAP_DEFINE_RECORD(SendDespatchAdviceRequest)
SOAP_DEFINE_RECORD(SendDespatchAdviceResponse)
SOAP_DEFINE_RECORD(LoadDespatchAdviceRequest)
SOAP_DEFINE_RECORD(LoadDespatchAdviceResponse)
SOAP_DEFINE_RECORD(GetDespatchAdvice)
SOAP_DEFINE_RECORD(GetDespatchAdviceStatus)
SOAP_DEFINE_RECORD(SendDespatchAdvice)
SOAP_DEFINE_RECORD(LoadDespatchAdvice)
SOAP_DEFINE_RECORD(DespatchCheckUser)

} // namespace kavrel::park::despatch
