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
    Opt<QString> vergiTcKimlikNo, ettn, belgeTuru;
    SOAP_RECORD(gelenBelgeDurumSorgula, vergiTcKimlikNo, ettn, belgeTuru)
};

QNB_LIST_REPLY(gelenBelgeleriListeleResponse, belge)
struct gelenBelgeleriListele {
    using Reply = gelenBelgeleriListeleResponse;
    Opt<QString> vergiTcKimlikNo, sonAlinanBelgeSiraNumarasi, belgeTuru;
    SOAP_RECORD(gelenBelgeleriListele, vergiTcKimlikNo, sonAlinanBelgeSiraNumarasi, belgeTuru)
};

QNB_LIST_REPLY(yereleAktarilacakBelgeleriAlResponse, belge)
struct yereleAktarilacakBelgeleriAl {
    using Reply = yereleAktarilacakBelgeleriAlResponse;
    Opt<QString> vergiTcKimlikNo, entegrasyonHedefi, belgeTuru;
    SOAP_RECORD(yereleAktarilacakBelgeleriAl, vergiTcKimlikNo, entegrasyonHedefi, belgeTuru)
};

struct efaturaKullanicisiResponse {
    bool return_ = false;
    SOAP_RECORD(efaturaKullanicisiResponse, return_)
};

struct efaturaKullanicisi {
    using Reply = efaturaKullanicisiResponse;
    Opt<QString> vergiTcKimlikNo;
    SOAP_RECORD(efaturaKullanicisi, vergiTcKimlikNo)
};

QNB_LIST_REPLY(gelenBelgeleriAlResponse, belge)
struct gelenBelgeleriAl {
    using Reply = gelenBelgeleriAlResponse;
    Opt<QString> vergiTcKimlikNo, sonAlinanBelgeSiraNumarasi, belgeTuru;
    SOAP_RECORD(gelenBelgeleriAl, vergiTcKimlikNo, sonAlinanBelgeSiraNumarasi, belgeTuru)
};

QNB_LIST_REPLY(faturaTarihcesiSorgulaResponse, faturaTarihcesiData)
struct faturaTarihcesiSorgula {
    using Reply = faturaTarihcesiSorgulaResponse;
    Opt<QString> ettn, faturaYonu, vknTckn;
    SOAP_RECORD(faturaTarihcesiSorgula, ettn, faturaYonu, vknTckn)
};

QNB_REPLY(gelenBelgeEkleriAlResponse, QByteArray)
struct gelenBelgeEkleriAl {
    using Reply = gelenBelgeEkleriAlResponse;
    Opt<QString> uuid, vknTckn;
    SOAP_RECORD(gelenBelgeEkleriAl, uuid, vknTckn)
};

QNB_REPLY(gidenBelgeEkleriAlResponse, QByteArray)
struct gidenBelgeEkleriAl {
    using Reply = gidenBelgeEkleriAlResponse;
    Opt<QString> uuid, vknTckn;
    SOAP_RECORD(gidenBelgeEkleriAl, uuid, vknTckn)
};

QNB_REPLY(kayitliKullaniciListeleExtendedResponse, QByteArray)
struct kayitliKullaniciListeleExtended {
    using Reply = kayitliKullaniciListeleExtendedResponse;
    Opt<QString> urun;
    Opt<int> gecmisEklensin;
    SOAP_RECORD(kayitliKullaniciListeleExtended, urun, gecmisEklensin)
};

QNB_REPLY(kayitliKullaniciListeleExtendedVknTcknResponse, QByteArray)
struct kayitliKullaniciListeleExtendedVknTckn {
    using Reply = kayitliKullaniciListeleExtendedVknTcknResponse;
    Opt<QString> vknTckn, urun;
    SOAP_RECORD(kayitliKullaniciListeleExtendedVknTckn, vknTckn, urun)
};

QNB_REPLY(kayitliKullaniciListeleExtendedTimeResponse, QByteArray)
struct kayitliKullaniciListeleExtendedTime {
    using Reply = kayitliKullaniciListeleExtendedTimeResponse;
    Opt<QString> kayitZamani, urun;
    Opt<int> gecmisEklensin;
    SOAP_RECORD(kayitliKullaniciListeleExtendedTime, kayitZamani, urun, gecmisEklensin)
};

QNB_LIST_REPLY(gidenBelgeleriListeleResponse, gidenBelgeleriListeleData)
struct gidenBelgeleriListele {
    using Reply = gidenBelgeleriListeleResponse;
    Opt<gidenBelgeleriListeleParametreleri> parametreler;
    SOAP_RECORD(gidenBelgeleriListele, parametreler)
};

QNB_LIST_REPLY(cokluGidenBelgeDurumSorgulaResponse, gidenBelgeDurum)
struct cokluGidenBelgeDurumSorgula {
    using Reply = cokluGidenBelgeDurumSorgulaResponse;
    Opt<QString> vergiTcKimlikNo;
    Opt<gidenBelgeDurumParametreleri> parametreler;
    SOAP_RECORD(cokluGidenBelgeDurumSorgula, vergiTcKimlikNo, parametreler)
};

QNB_REPLY(gidenBelgeDurumSorgulaExtResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgulaExt {
    using Reply = gidenBelgeDurumSorgulaExtResponse;
    Opt<QString> vergiTcKimlikNo;
    Opt<gidenBelgeDurumParametreleri> parametreler;
    SOAP_RECORD(gidenBelgeDurumSorgulaExt, vergiTcKimlikNo, parametreler)
};

QNB_REPLY(gidenBelgeDurumSorgulaYerelBelgeNoResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgulaYerelBelgeNo {
    using Reply = gidenBelgeDurumSorgulaYerelBelgeNoResponse;
    Opt<QString> vergiTcKimlikNo, yerelBelgeNo;
    SOAP_RECORD(gidenBelgeDurumSorgulaYerelBelgeNo, vergiTcKimlikNo, yerelBelgeNo)
};

QNB_REPLY(gelenBelgeDurumSorgulaExtResponse, gelenBelgeDurum)
struct gelenBelgeDurumSorgulaExt {
    using Reply = gelenBelgeDurumSorgulaExtResponse;
    Opt<gelenBelgeParametreleri> parametreler;
    SOAP_RECORD(gelenBelgeDurumSorgulaExt, parametreler)
};

QNB_LIST_REPLY(yereleAktarilacakBelgeleriAlExtResponse, belge)
struct yereleAktarilacakBelgeleriAlExt {
    using Reply = yereleAktarilacakBelgeleriAlExtResponse;
    Opt<gelenBelgeParametreleri> parametreler;
    SOAP_RECORD(yereleAktarilacakBelgeleriAlExt, parametreler)
};

QNB_LIST_REPLY(gelenBelgeleriAlExtResponse, belge)
struct gelenBelgeleriAlExt {
    using Reply = gelenBelgeleriAlExtResponse;
    Opt<gelenBelgeParametreleri> parametreler;
    SOAP_RECORD(gelenBelgeleriAlExt, parametreler)
};

QNB_LIST_REPLY(gelenBelgeleriAlExt2Response, belge)
struct gelenBelgeleriAlExt2 {
    using Reply = gelenBelgeleriAlExt2Response;
    Opt<QString> vergiTcKimlikNo, belgeTuru;
    Map parametreler;
    SOAP_RECORD(gelenBelgeleriAlExt2, vergiTcKimlikNo, belgeTuru, parametreler)
};

QNB_REPLY(belgeGonderExtInternalResponse, QString)
struct belgeGonderExtInternal {
    using Reply = belgeGonderExtInternalResponse;
    Opt<gidenBelgeParametreleri> arg0;
    int arg1 = 0;
    Opt<QString> arg2;
    SOAP_RECORD(belgeGonderExtInternal, arg0, arg1, arg2)
};

QNB_REPLY(gelenBelgeXmlleriniAlExtResponse, QByteArray)
struct gelenBelgeXmlleriniAlExt {
    using Reply = gelenBelgeXmlleriniAlExtResponse;
    Opt<gelenBelgeParametreleri> parametreler;
    SOAP_RECORD(gelenBelgeXmlleriniAlExt, parametreler)
};

QNB_REPLY(gelenBelgeleriIndirExtResponse, QByteArray)
struct gelenBelgeleriIndirExt {
    using Reply = gelenBelgeleriIndirExtResponse;
    Opt<gelenBelgeParametreleri> parametreler;
    SOAP_RECORD(gelenBelgeleriIndirExt, parametreler)
};

/// The request is the list of numbers itself.
QNB_LIST_REPLY(efaturaKullaniciListesiResponse, mukellefEFaturaKayit)
struct efaturaKullaniciListesi {
    using Reply = efaturaKullaniciListesiResponse;
    List<QString> vergiTcKimlikNoListesi;
    SOAP_RECORD(efaturaKullaniciListesi, vergiTcKimlikNoListesi)
};

QNB_EMPTY_REPLY(belgelerAlindiResponse)
struct belgelerAlindi {
    using Reply = belgelerAlindiResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> ettn;
    Opt<QString> belgeTuru;
    SOAP_RECORD(belgelerAlindi, vergiTcKimlikNo, ettn, belgeTuru)
};

QNB_REPLY(belgeleriTekrarGonderResponse, bool)
struct belgeleriTekrarGonder {
    using Reply = belgeleriTekrarGonderResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> ettn;
    Opt<QString> belgeTuru;
    SOAP_RECORD(belgeleriTekrarGonder, vergiTcKimlikNo, ettn, belgeTuru)
};

QNB_REPLY(belgeleriTekrarGonderBelgeOidResponse, bool)
struct belgeleriTekrarGonderBelgeOid {
    using Reply = belgeleriTekrarGonderBelgeOidResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> belgeOid;
    Opt<QString> belgeTuru;
    SOAP_RECORD(belgeleriTekrarGonderBelgeOid, vergiTcKimlikNo, belgeOid, belgeTuru)
};

QNB_REPLY(belgeleriTekrarGonderYerelBelgeNoResponse, bool)
struct belgeleriTekrarGonderYerelBelgeNo {
    using Reply = belgeleriTekrarGonderYerelBelgeNoResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> yerelBelgeNo;
    Opt<QString> belgeTuru;
    SOAP_RECORD(belgeleriTekrarGonderYerelBelgeNo, vergiTcKimlikNo, yerelBelgeNo, belgeTuru)
};

QNB_EMPTY_REPLY(gelenFaturalariArsiveKaldirResponse)
struct gelenFaturalariArsiveKaldir {
    using Reply = gelenFaturalariArsiveKaldirResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> invoiceEttnListesi;
    SOAP_RECORD(gelenFaturalariArsiveKaldir, vergiTcKimlikNo, invoiceEttnListesi)
};

QNB_EMPTY_REPLY(gidenFaturalariArsiveKaldirResponse)
struct gidenFaturalariArsiveKaldir {
    using Reply = gidenFaturalariArsiveKaldirResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> invoiceEttnListesi;
    SOAP_RECORD(gidenFaturalariArsiveKaldir, vergiTcKimlikNo, invoiceEttnListesi)
};

QNB_REPLY(kontorBilgisiGetirResponse, kalanKontorBilgisi)
struct kontorBilgisiGetir {
    using Reply = kontorBilgisiGetirResponse;
    Opt<QString> vknTckn;
    Opt<qnb::kontorTipi> kontorTipi;
    Opt<qnb::kontorBirimi> kontorBirimi;
    SOAP_RECORD(kontorBilgisiGetir, vknTckn, kontorTipi, kontorBirimi)
};

struct temelKontrollerIleBelgeGonderResponse {
    Opt<QString> belgeOid;
    SOAP_RECORD(temelKontrollerIleBelgeGonderResponse, belgeOid)
};

struct temelKontrollerIleBelgeGonder {
    using Reply = temelKontrollerIleBelgeGonderResponse;
    Opt<QString> vergiTcKimlikNo, belgeNo;
    Opt<QByteArray> veri;
    Opt<QString> belgeHash, mimeType, belgeVersiyon;
    SOAP_RECORD(temelKontrollerIleBelgeGonder, vergiTcKimlikNo, belgeNo, veri, belgeHash, mimeType, belgeVersiyon)
};

QNB_REPLY(csXmlOnizlemeResponse, QByteArray)
struct csXmlOnizleme {
    using Reply = csXmlOnizlemeResponse;
    Opt<QString> vergiTcKimlikNo, belgeVersiyon;
    Opt<QByteArray> veri;
    Opt<QString> belgeFormati, xsltAdi;
    SOAP_RECORD(csXmlOnizleme, vergiTcKimlikNo, belgeVersiyon, veri, belgeFormati, xsltAdi)
};

QNB_REPLY(ublOnizlemeResponse, QByteArray)
struct ublOnizleme {
    using Reply = ublOnizlemeResponse;
    Opt<QString> vergiTcKimlikNo;
    Opt<QByteArray> veri;
    Opt<QString> belgeFormati;
    SOAP_RECORD(ublOnizleme, vergiTcKimlikNo, veri, belgeFormati)
};

QNB_EMPTY_REPLY(erpBilgileriBelirleResponse)
struct erpBilgileriBelirle {
    using Reply = erpBilgileriBelirleResponse;
    Opt<QString> vergiTcKimlikNo;
    Opt<qnb::erpBilgileri> erpBilgileri;
    SOAP_RECORD(erpBilgileriBelirle, vergiTcKimlikNo, erpBilgileri)
};

QNB_REPLY(gelenTasinanBelgeleriIndirResponse, QByteArray)
struct gelenTasinanBelgeleriIndir {
    using Reply = gelenTasinanBelgeleriIndirResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> ettnler;
    Opt<QString> belgeFormati;
    SOAP_RECORD(gelenTasinanBelgeleriIndir, vergiTcKimlikNo, ettnler, belgeFormati)
};

QNB_REPLY(gidenTasinanBelgeleriIndirResponse, QByteArray)
struct gidenTasinanBelgeleriIndir {
    using Reply = gidenTasinanBelgeleriIndirResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> ettnler;
    Opt<QString> belgeFormati;
    SOAP_RECORD(gidenTasinanBelgeleriIndir, vergiTcKimlikNo, ettnler, belgeFormati)
};

} // namespace kavrel::qnb
