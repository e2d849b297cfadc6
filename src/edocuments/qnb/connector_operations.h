#pragma once
// The connector's operations that the module does not call, declared as the service describes them.

#include "edocuments/qnb/connector_messages.h"

namespace kavrel::qnb {

/// A reply of nothing.
#define QNB_EMPTY_REPLY(Name)                                                                                          \
    struct Name {                                                                                                      \
        SOAP_RECORD(Name)                                                                                              \
    };

QNB_REPLY(gelenBelgeDurumSorgulaResponse, gelenBelgeDurum)
struct gelenBelgeDurumSorgula {
    using Reply = gelenBelgeDurumSorgulaResponse;
    SOAP_RECORD(gelenBelgeDurumSorgula, (Opt<QString>)(vergiTcKimlikNo, ettn, belgeTuru))
};

QNB_LIST_REPLY(gelenBelgeleriListeleResponse, belge)
struct gelenBelgeleriListele {
    using Reply = gelenBelgeleriListeleResponse;
    SOAP_RECORD(gelenBelgeleriListele, (Opt<QString>)(vergiTcKimlikNo, sonAlinanBelgeSiraNumarasi, belgeTuru))
};

QNB_LIST_REPLY(yereleAktarilacakBelgeleriAlResponse, belge)
struct yereleAktarilacakBelgeleriAl {
    using Reply = yereleAktarilacakBelgeleriAlResponse;
    SOAP_RECORD(yereleAktarilacakBelgeleriAl, (Opt<QString>)(vergiTcKimlikNo, entegrasyonHedefi, belgeTuru))
};

struct efaturaKullanicisiResponse {
    SOAP_RECORD(efaturaKullanicisiResponse, (bool)(return_))
};

struct efaturaKullanicisi {
    using Reply = efaturaKullanicisiResponse;
    SOAP_RECORD(efaturaKullanicisi, (Opt<QString>)(vergiTcKimlikNo))
};

QNB_LIST_REPLY(gelenBelgeleriAlResponse, belge)
struct gelenBelgeleriAl {
    using Reply = gelenBelgeleriAlResponse;
    SOAP_RECORD(gelenBelgeleriAl, (Opt<QString>)(vergiTcKimlikNo, sonAlinanBelgeSiraNumarasi, belgeTuru))
};

QNB_LIST_REPLY(faturaTarihcesiSorgulaResponse, faturaTarihcesiData)
struct faturaTarihcesiSorgula {
    using Reply = faturaTarihcesiSorgulaResponse;
    SOAP_RECORD(faturaTarihcesiSorgula, (Opt<QString>)(ettn, faturaYonu, vknTckn))
};

QNB_REPLY(gelenBelgeEkleriAlResponse, QByteArray)
struct gelenBelgeEkleriAl {
    using Reply = gelenBelgeEkleriAlResponse;
    SOAP_RECORD(gelenBelgeEkleriAl, (Opt<QString>)(uuid, vknTckn))
};

QNB_REPLY(gidenBelgeEkleriAlResponse, QByteArray)
struct gidenBelgeEkleriAl {
    using Reply = gidenBelgeEkleriAlResponse;
    SOAP_RECORD(gidenBelgeEkleriAl, (Opt<QString>)(uuid, vknTckn))
};

QNB_REPLY(kayitliKullaniciListeleExtendedResponse, QByteArray)
struct kayitliKullaniciListeleExtended {
    using Reply = kayitliKullaniciListeleExtendedResponse;
    SOAP_RECORD(kayitliKullaniciListeleExtended, (Opt<QString>)(urun), (Opt<int>)(gecmisEklensin))
};

QNB_REPLY(kayitliKullaniciListeleExtendedVknTcknResponse, QByteArray)
struct kayitliKullaniciListeleExtendedVknTckn {
    using Reply = kayitliKullaniciListeleExtendedVknTcknResponse;
    SOAP_RECORD(kayitliKullaniciListeleExtendedVknTckn, (Opt<QString>)(vknTckn, urun))
};

QNB_REPLY(kayitliKullaniciListeleExtendedTimeResponse, QByteArray)
struct kayitliKullaniciListeleExtendedTime {
    using Reply = kayitliKullaniciListeleExtendedTimeResponse;
    SOAP_RECORD(kayitliKullaniciListeleExtendedTime, (Opt<QString>)(kayitZamani, urun), (Opt<int>)(gecmisEklensin))
};

QNB_LIST_REPLY(gidenBelgeleriListeleResponse, gidenBelgeleriListeleData)
struct gidenBelgeleriListele {
    using Reply = gidenBelgeleriListeleResponse;
    SOAP_RECORD(gidenBelgeleriListele, (Opt<gidenBelgeleriListeleParametreleri>)(parametreler))
};

QNB_LIST_REPLY(cokluGidenBelgeDurumSorgulaResponse, gidenBelgeDurum)
struct cokluGidenBelgeDurumSorgula {
    using Reply = cokluGidenBelgeDurumSorgulaResponse;
    SOAP_RECORD(cokluGidenBelgeDurumSorgula, (Opt<QString>)(vergiTcKimlikNo),
                (Opt<gidenBelgeDurumParametreleri>)(parametreler))
};

QNB_REPLY(gidenBelgeDurumSorgulaExtResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgulaExt {
    using Reply = gidenBelgeDurumSorgulaExtResponse;
    SOAP_RECORD(gidenBelgeDurumSorgulaExt, (Opt<QString>)(vergiTcKimlikNo),
                (Opt<gidenBelgeDurumParametreleri>)(parametreler))
};

QNB_REPLY(gidenBelgeDurumSorgulaYerelBelgeNoResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgulaYerelBelgeNo {
    using Reply = gidenBelgeDurumSorgulaYerelBelgeNoResponse;
    SOAP_RECORD(gidenBelgeDurumSorgulaYerelBelgeNo, (Opt<QString>)(vergiTcKimlikNo, yerelBelgeNo))
};

QNB_REPLY(gelenBelgeDurumSorgulaExtResponse, gelenBelgeDurum)
struct gelenBelgeDurumSorgulaExt {
    using Reply = gelenBelgeDurumSorgulaExtResponse;
    SOAP_RECORD(gelenBelgeDurumSorgulaExt, (Opt<gelenBelgeParametreleri>)(parametreler))
};

QNB_LIST_REPLY(yereleAktarilacakBelgeleriAlExtResponse, belge)
struct yereleAktarilacakBelgeleriAlExt {
    using Reply = yereleAktarilacakBelgeleriAlExtResponse;
    SOAP_RECORD(yereleAktarilacakBelgeleriAlExt, (Opt<gelenBelgeParametreleri>)(parametreler))
};

QNB_LIST_REPLY(gelenBelgeleriAlExtResponse, belge)
struct gelenBelgeleriAlExt {
    using Reply = gelenBelgeleriAlExtResponse;
    SOAP_RECORD(gelenBelgeleriAlExt, (Opt<gelenBelgeParametreleri>)(parametreler))
};

QNB_LIST_REPLY(gelenBelgeleriAlExt2Response, belge)
struct gelenBelgeleriAlExt2 {
    using Reply = gelenBelgeleriAlExt2Response;
    SOAP_RECORD(gelenBelgeleriAlExt2, (Opt<QString>)(vergiTcKimlikNo, belgeTuru), (Map)(parametreler))
};

QNB_REPLY(belgeGonderExtInternalResponse, QString)
struct belgeGonderExtInternal {
    using Reply = belgeGonderExtInternalResponse;
    SOAP_RECORD(belgeGonderExtInternal, (Opt<gidenBelgeParametreleri>)(arg0), (int)(arg1), (Opt<QString>)(arg2))
};

QNB_REPLY(gelenBelgeXmlleriniAlExtResponse, QByteArray)
struct gelenBelgeXmlleriniAlExt {
    using Reply = gelenBelgeXmlleriniAlExtResponse;
    SOAP_RECORD(gelenBelgeXmlleriniAlExt, (Opt<gelenBelgeParametreleri>)(parametreler))
};

QNB_REPLY(gelenBelgeleriIndirExtResponse, QByteArray)
struct gelenBelgeleriIndirExt {
    using Reply = gelenBelgeleriIndirExtResponse;
    SOAP_RECORD(gelenBelgeleriIndirExt, (Opt<gelenBelgeParametreleri>)(parametreler))
};

/// The request is the list of numbers itself.
QNB_LIST_REPLY(efaturaKullaniciListesiResponse, mukellefEFaturaKayit)
struct efaturaKullaniciListesi {
    using Reply = efaturaKullaniciListesiResponse;
    SOAP_RECORD(efaturaKullaniciListesi, (List<QString>)(vergiTcKimlikNoListesi))
};

QNB_EMPTY_REPLY(belgelerAlindiResponse)
struct belgelerAlindi {
    using Reply = belgelerAlindiResponse;
    SOAP_RECORD(belgelerAlindi, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(ettn), (Opt<QString>)(belgeTuru))
};

QNB_REPLY(belgeleriTekrarGonderResponse, bool)
struct belgeleriTekrarGonder {
    using Reply = belgeleriTekrarGonderResponse;
    SOAP_RECORD(belgeleriTekrarGonder, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(ettn),
                (Opt<QString>)(belgeTuru))
};

QNB_REPLY(belgeleriTekrarGonderBelgeOidResponse, bool)
struct belgeleriTekrarGonderBelgeOid {
    using Reply = belgeleriTekrarGonderBelgeOidResponse;
    SOAP_RECORD(belgeleriTekrarGonderBelgeOid, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(belgeOid),
                (Opt<QString>)(belgeTuru))
};

QNB_REPLY(belgeleriTekrarGonderYerelBelgeNoResponse, bool)
struct belgeleriTekrarGonderYerelBelgeNo {
    using Reply = belgeleriTekrarGonderYerelBelgeNoResponse;
    SOAP_RECORD(belgeleriTekrarGonderYerelBelgeNo, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(yerelBelgeNo),
                (Opt<QString>)(belgeTuru))
};

QNB_EMPTY_REPLY(gelenFaturalariArsiveKaldirResponse)
struct gelenFaturalariArsiveKaldir {
    using Reply = gelenFaturalariArsiveKaldirResponse;
    SOAP_RECORD(gelenFaturalariArsiveKaldir, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(invoiceEttnListesi))
};

QNB_EMPTY_REPLY(gidenFaturalariArsiveKaldirResponse)
struct gidenFaturalariArsiveKaldir {
    using Reply = gidenFaturalariArsiveKaldirResponse;
    SOAP_RECORD(gidenFaturalariArsiveKaldir, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(invoiceEttnListesi))
};

QNB_REPLY(kontorBilgisiGetirResponse, kalanKontorBilgisi)
struct kontorBilgisiGetir {
    using Reply = kontorBilgisiGetirResponse;
    SOAP_RECORD(kontorBilgisiGetir, (Opt<QString>)(vknTckn), (Opt<qnb::kontorTipi>)(kontorTipi),
                (Opt<qnb::kontorBirimi>)(kontorBirimi))
};

struct temelKontrollerIleBelgeGonderResponse {
    SOAP_RECORD(temelKontrollerIleBelgeGonderResponse, (Opt<QString>)(belgeOid))
};

struct temelKontrollerIleBelgeGonder {
    using Reply = temelKontrollerIleBelgeGonderResponse;
    SOAP_RECORD(temelKontrollerIleBelgeGonder, (Opt<QString>)(vergiTcKimlikNo, belgeNo), (Opt<QByteArray>)(veri),
                (Opt<QString>)(belgeHash, mimeType, belgeVersiyon))
};

QNB_REPLY(csXmlOnizlemeResponse, QByteArray)
struct csXmlOnizleme {
    using Reply = csXmlOnizlemeResponse;
    SOAP_RECORD(csXmlOnizleme, (Opt<QString>)(vergiTcKimlikNo, belgeVersiyon), (Opt<QByteArray>)(veri),
                (Opt<QString>)(belgeFormati, xsltAdi))
};

QNB_REPLY(ublOnizlemeResponse, QByteArray)
struct ublOnizleme {
    using Reply = ublOnizlemeResponse;
    SOAP_RECORD(ublOnizleme, (Opt<QString>)(vergiTcKimlikNo), (Opt<QByteArray>)(veri), (Opt<QString>)(belgeFormati))
};

QNB_EMPTY_REPLY(erpBilgileriBelirleResponse)
struct erpBilgileriBelirle {
    using Reply = erpBilgileriBelirleResponse;
    SOAP_RECORD(erpBilgileriBelirle, (Opt<QString>)(vergiTcKimlikNo), (Opt<qnb::erpBilgileri>)(erpBilgileri))
};

QNB_REPLY(gelenTasinanBelgeleriIndirResponse, QByteArray)
struct gelenTasinanBelgeleriIndir {
    using Reply = gelenTasinanBelgeleriIndirResponse;
    SOAP_RECORD(gelenTasinanBelgeleriIndir, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(ettnler),
                (Opt<QString>)(belgeFormati))
};

QNB_REPLY(gidenTasinanBelgeleriIndirResponse, QByteArray)
struct gidenTasinanBelgeleriIndir {
    using Reply = gidenTasinanBelgeleriIndirResponse;
    SOAP_RECORD(gidenTasinanBelgeleriIndir, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(ettnler),
                (Opt<QString>)(belgeFormati))
};

} // namespace kavrel::qnb
