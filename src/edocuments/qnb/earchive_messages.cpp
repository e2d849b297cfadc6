#include "edocuments/qnb/earchive_messages.h"

#include "edocuments/soap/record_bodies.h"

namespace kavrel::qnb::earchive {

SOAP_DEFINE_RECORD(earsivServiceResult)
SOAP_DEFINE_RECORD(belge)
SOAP_DEFINE_RECORD(belgeOutputWrapper)
SOAP_DEFINE_RECORD(faturaOlustur)
SOAP_DEFINE_RECORD(faturaSorgula)
SOAP_DEFINE_RECORD(faturaIptalEtResponse)
SOAP_DEFINE_RECORD(faturaIptalEt)
SOAP_DEFINE_RECORD(faturaNoUretResponse)
SOAP_DEFINE_RECORD(faturaNoUret)
SOAP_DEFINE_RECORD(ePostaGonderResponse)
SOAP_DEFINE_RECORD(ePostaGonder)
SOAP_DEFINE_RECORD(aliciEpostaEkleSilGuncelleResponse)
SOAP_DEFINE_RECORD(aliciEpostaEkleSilGuncelle)
SOAP_DEFINE_RECORD(ePostaDurumSorgulaResponse)
SOAP_DEFINE_RECORD(ePostaDurumSorgula)
SOAP_DEFINE_RECORD(wsLoginResponse)
SOAP_DEFINE_RECORD(wsLogin)
SOAP_DEFINE_RECORD(logoutResponse)
SOAP_DEFINE_RECORD(logout)

} // namespace kavrel::qnb::earchive
