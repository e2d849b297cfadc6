#pragma once
// QNB Finansbank's service for e-archive invoices, and its user service. Most requests carry their parameters as
// one JSON object in `input`.

#include "edocuments/qnb/connector_messages.h"

namespace kavrel::qnb::earchive {

SOAP_ENUM(belgeFormatiEnum, UBL, CSXML, HTML, PDF, CUSTOM, PDF_CUSTOM, PDF_UBL, CSXML1, CSXML2, CSXML3)

struct earsivServiceResult {
    Opt<QString> resultCode;
    Map resultExtra;
    Opt<QString> resultText;
    SOAP_RECORD(earsivServiceResult, resultCode, resultExtra, resultText)
};

/// A document as this service exchanges it.
struct belge {
    Opt<belgeFormatiEnum> belgeFormati;
    Opt<QByteArray> belgeIcerigi;
    SOAP_RECORD(belge, belgeFormati, belgeIcerigi)
};

/// The replies that give a document.
struct belgeOutputWrapper {
    Opt<earchive::belge> output;
    Opt<earsivServiceResult> return_;
    SOAP_RECORD(belgeOutputWrapper, output, return_)
};

struct faturaOlusturResponse : belgeOutputWrapper {
    static constexpr const char* recordName = "faturaOlusturResponse";
};

struct faturaOlustur {
    using Reply = faturaOlusturResponse;
    Opt<QString> input;
    Opt<belge> fatura;
    SOAP_RECORD(faturaOlustur, input, fatura)
};

struct faturaSorgulaResponse : belgeOutputWrapper {
    static constexpr const char* recordName = "faturaSorgulaResponse";
};

struct faturaSorgula {
    using Reply = faturaSorgulaResponse;
    Opt<QString> input;
    SOAP_RECORD(faturaSorgula, input)
};

QNB_REPLY(faturaIptalEtResponse, earsivServiceResult)
struct faturaIptalEt {
    using Reply = faturaIptalEtResponse;
    Opt<QString> input;
    SOAP_RECORD(faturaIptalEt, input)
};

struct faturaNoUretResponse {
    Opt<QString> output;
    Opt<earsivServiceResult> return_;
    SOAP_RECORD(faturaNoUretResponse, output, return_)
};

struct faturaNoUret {
    using Reply = faturaNoUretResponse;
    Opt<QString> input;
    SOAP_RECORD(faturaNoUret, input)
};

QNB_REPLY(ePostaGonderResponse, earsivServiceResult)
struct ePostaGonder {
    using Reply = ePostaGonderResponse;
    Opt<QString> input, ilaveEposta;
    int tanimliEpostayaGonder = 0;
    SOAP_RECORD(ePostaGonder, input, ilaveEposta, tanimliEpostayaGonder)
};

QNB_REPLY(aliciEpostaEkleSilGuncelleResponse, earsivServiceResult)
struct aliciEpostaEkleSilGuncelle {
    using Reply = aliciEpostaEkleSilGuncelleResponse;
    Opt<QString> inputGuncellenecekEposta, inputSilinecekEposta;
    SOAP_RECORD(aliciEpostaEkleSilGuncelle, inputGuncellenecekEposta, inputSilinecekEposta)
};

struct ePostaDurumSorgulaResponse {
    Opt<QString> outputDurum, outputEposta;
    Opt<earsivServiceResult> return_;
    SOAP_RECORD(ePostaDurumSorgulaResponse, outputDurum, outputEposta, return_)
};

struct ePostaDurumSorgula {
    using Reply = ePostaDurumSorgulaResponse;
    Opt<QString> input;
    SOAP_RECORD(ePostaDurumSorgula, input)
};

// The user service

struct wsLoginResponse {
    SOAP_RECORD(wsLoginResponse)
};

struct wsLogin {
    using Reply = wsLoginResponse;
    Opt<QString> userId, password, lang;
    SOAP_RECORD(wsLogin, userId, password, lang)
};

struct logoutResponse {
    SOAP_RECORD(logoutResponse)
};

struct logout {
    using Reply = logoutResponse;
    SOAP_RECORD(logout)
};

} // namespace kavrel::qnb::earchive
