#pragma once
// QNB Finansbank's service for e-archive invoices, and its user service. Most requests carry their parameters as
// one JSON object in `input`.

#include "edocuments/qnb/connector_messages.h"

namespace kavrel::qnb::earchive {

SOAP_ENUM(belgeFormatiEnum, UBL, CSXML, HTML, PDF, CUSTOM, PDF_CUSTOM, PDF_UBL, CSXML1, CSXML2, CSXML3)

struct earsivServiceResult {
    SOAP_RECORD(earsivServiceResult, (Opt<QString>)(resultCode), (Map)(resultExtra), (Opt<QString>)(resultText))
};

/// A document as this service exchanges it.
struct belge {
    SOAP_RECORD(belge, (Opt<belgeFormatiEnum>)(belgeFormati), (Opt<QByteArray>)(belgeIcerigi))
};

/// The replies that give a document.
struct belgeOutputWrapper {
    SOAP_RECORD(belgeOutputWrapper, (Opt<earchive::belge>)(output), (Opt<earsivServiceResult>)(return_))
};

struct faturaOlusturResponse : belgeOutputWrapper {
    static constexpr const char* recordName = "faturaOlusturResponse";
};

struct faturaOlustur {
    using Reply = faturaOlusturResponse;
    SOAP_RECORD(faturaOlustur, (Opt<QString>)(input), (Opt<belge>)(fatura))
};

struct faturaSorgulaResponse : belgeOutputWrapper {
    static constexpr const char* recordName = "faturaSorgulaResponse";
};

struct faturaSorgula {
    using Reply = faturaSorgulaResponse;
    SOAP_RECORD(faturaSorgula, (Opt<QString>)(input))
};

QNB_REPLY(faturaIptalEtResponse, earsivServiceResult)
struct faturaIptalEt {
    using Reply = faturaIptalEtResponse;
    SOAP_RECORD(faturaIptalEt, (Opt<QString>)(input))
};

struct faturaNoUretResponse {
    SOAP_RECORD(faturaNoUretResponse, (Opt<QString>)(output), (Opt<earsivServiceResult>)(return_))
};

struct faturaNoUret {
    using Reply = faturaNoUretResponse;
    SOAP_RECORD(faturaNoUret, (Opt<QString>)(input))
};

QNB_REPLY(ePostaGonderResponse, earsivServiceResult)
struct ePostaGonder {
    using Reply = ePostaGonderResponse;
    SOAP_RECORD(ePostaGonder, (Opt<QString>)(input, ilaveEposta), (int)(tanimliEpostayaGonder))
};

QNB_REPLY(aliciEpostaEkleSilGuncelleResponse, earsivServiceResult)
struct aliciEpostaEkleSilGuncelle {
    using Reply = aliciEpostaEkleSilGuncelleResponse;
    SOAP_RECORD(aliciEpostaEkleSilGuncelle, (Opt<QString>)(inputGuncellenecekEposta, inputSilinecekEposta))
};

struct ePostaDurumSorgulaResponse {
    SOAP_RECORD(ePostaDurumSorgulaResponse, (Opt<QString>)(outputDurum, outputEposta),
                (Opt<earsivServiceResult>)(return_))
};

struct ePostaDurumSorgula {
    using Reply = ePostaDurumSorgulaResponse;
    SOAP_RECORD(ePostaDurumSorgula, (Opt<QString>)(input))
};

// The user service

struct wsLoginResponse {
    SOAP_RECORD(wsLoginResponse)
};

struct wsLogin {
    using Reply = wsLoginResponse;
    SOAP_RECORD(wsLogin, (Opt<QString>)(userId, password, lang))
};

struct logoutResponse {
    SOAP_RECORD(logoutResponse)
};

struct logout {
    using Reply = logoutResponse;
    SOAP_RECORD(logout)
};

} // namespace kavrel::qnb::earchive
