#pragma once
// QNB Finansbank's connector service for e-invoices. Requests and replies are the body's elements themselves, in the
// service's namespace; their members are unqualified. Every request carries a WS-Security user name token.

#include "edocuments/soap/members.h"

namespace kavrel::qnb {

template <class T>
using Opt = std::optional<T>;
template <class T>
using List = soap::Repeated<T>;

SOAP_ENUM(kontorBirimi, ADET, TL, MB)
SOAP_ENUM(kontorTipi, FATURA, DEFTER, KEP, KEPSMS, ARSIV, ARSIVSMS)

/// The detail of the service's faults, whose text is the fault's.
struct Exception {
    Opt<QString> message_;
    SOAP_RECORD(Exception, message_)
};

struct entry {
    Opt<QString> key, value;
    SOAP_RECORD(entry, key, value)
};

/// Pairs of a key and a value, inside one element.
struct Map {
    soap::Repeated<qnb::entry, soap::AnyName> entries;
    SOAP_RECORD(Map, entries)
};

struct gidenBelgeParametreleri {
    Opt<QString> alanEtiket, belgeHash, belgeNo, belgeTuru, belgeVersiyon, donusTipiVersiyon, erpKodu, gonderenEtiket,
        mimeType, subeKodu, vergiTcKimlikNo;
    Opt<QByteArray> veri;
    Opt<QString> xsltAdi;
    Opt<QByteArray> xsltVeri;
    SOAP_RECORD(gidenBelgeParametreleri, alanEtiket, belgeHash, belgeNo, belgeTuru, belgeVersiyon, donusTipiVersiyon,
                erpKodu, gonderenEtiket, mimeType, subeKodu, vergiTcKimlikNo, veri, xsltAdi, xsltVeri)
};

struct gelenBelgeParametreleri {
    List<QString> alanEtiket;
    Opt<QString> belgeFormati, belgeTuru, belgeVersiyon, donusTipiVersiyon, entegrasyonHedefi, erpKodu;
    List<QString> ettn;
    Opt<QString> faturaTarihiBaslangic, faturaTarihiBitis, gelisTarihiBaslangic, gelisTarihiBitis;
    List<QString> gonderenEtiket;
    Opt<QString> onayDurum, sonAlinanBelgeSiraNumarasi, subeKodu, vergiTcKimlikNo;
    SOAP_RECORD(gelenBelgeParametreleri, alanEtiket, belgeFormati, belgeTuru, belgeVersiyon, donusTipiVersiyon,
                entegrasyonHedefi, erpKodu, ettn, faturaTarihiBaslangic, faturaTarihiBitis, gelisTarihiBaslangic,
                gelisTarihiBitis, gonderenEtiket, onayDurum, sonAlinanBelgeSiraNumarasi, subeKodu, vergiTcKimlikNo)
};

struct gidenBelgeleriListeleParametreleri {
    Opt<QString> baslangicGonderimTarihi, belgeTuru, bitisGonderimTarihi, vkn;
    SOAP_RECORD(gidenBelgeleriListeleParametreleri, baslangicGonderimTarihi, belgeTuru, bitisGonderimTarihi, vkn)
};

struct gidenBelgeDurumParametreleri {
    Opt<QString> belgeNo;
    List<QString> belgeNoList;
    Opt<QString> belgeNoTipi, belgeTuru, donusTipiVersiyon;
    SOAP_RECORD(gidenBelgeDurumParametreleri, belgeNo, belgeNoList, belgeNoTipi, belgeTuru, donusTipiVersiyon)
};

struct erpBilgileri {
    Opt<QString> aciklama, kod;
    SOAP_RECORD(erpBilgileri, aciklama, kod)
};

struct kalanKontorBilgisi {
    Opt<QString> kalan;
    Opt<qnb::kontorBirimi> kontorBirimi;
    Opt<qnb::kontorTipi> kontorTipi;
    Opt<QString> limitAsimMiktari, toplamAlinan, vknTckn;
    SOAP_RECORD(kalanKontorBilgisi, kalan, kontorBirimi, kontorTipi, limitAsimMiktari, toplamAlinan, vknTckn)
};

// What queries return. Each extension repeats its base's members first.

/// The state of a document that the company sent.
struct gidenBelgeDurum {
    Opt<QString> aciklama, alimTarihi, belgeNo;
    int durum = 0;
    Opt<QString> ettn, gonderimCevabiDetayi;
    int gonderimCevabiKodu = 0, gonderimDurumu = 0;
    Opt<QString> gonderimTarihi, olusturulmaTarihi, yanitDetayi;
    int yanitDurumu = 0;
    Opt<QString> yanitTarihi;
    // gidenBelgeDurumv2 to v4
    Opt<bool> ulastiMi, yenidenGonderilebilirMi;
    Opt<QString> yerelBelgeOid, gtbFiiliIhracatTarihi, gtbGcbTescilNo, gtbRefNo;
    SOAP_RECORD(gidenBelgeDurum, aciklama, alimTarihi, belgeNo, durum, ettn, gonderimCevabiDetayi, gonderimCevabiKodu,
                gonderimDurumu, gonderimTarihi, olusturulmaTarihi, yanitDetayi, yanitDurumu, yanitTarihi, ulastiMi,
                yenidenGonderilebilirMi, yerelBelgeOid, gtbFiiliIhracatTarihi, gtbGcbTescilNo, gtbRefNo)
};

/// A document of a list; `belgev2` adds the members after the first eight.
struct belge {
    Opt<QString> belgeNo, belgeSiraNo, belgeTarihi, belgeTuru, belgeVerisi, ettn, gonderenEtiket, gonderenVknTckn;
    Opt<QString> alanEtiket, aliciUnvan, belgeVersiyon;
    Opt<QByteArray> belgeXmlZipped;
    Opt<Map> ekBilgiler;
    Opt<QString> saticiUnvan, subeKodu, zarfId;
    Opt<QByteArray> zarfVerisi;
    Opt<QString> zarfXml;
    SOAP_RECORD(belge, belgeNo, belgeSiraNo, belgeTarihi, belgeTuru, belgeVerisi, ettn, gonderenEtiket, gonderenVknTckn,
                alanEtiket, aliciUnvan, belgeVersiyon, belgeXmlZipped, ekBilgiler, saticiUnvan, subeKodu, zarfId,
                zarfVerisi, zarfXml)
};

/// The state of a document that the company received; `gelenBelgeDurumv2` adds the last two.
struct gelenBelgeDurum {
    Opt<QString> alimTarihi, belgeNo, ettn, yanitDetayi;
    int yanitDurumu = 0;
    Opt<QString> yanitGonderimCevabiDetayi;
    int yanitGonderimCevabiKodu = 0, yanitGonderimDurumu = 0;
    Opt<QString> yanitGonderimTarihi;
    Opt<qint64> siraNo;
    Opt<int> yereleAktarimDurumu;
    SOAP_RECORD(gelenBelgeDurum, alimTarihi, belgeNo, ettn, yanitDetayi, yanitDurumu, yanitGonderimCevabiDetayi,
                yanitGonderimCevabiKodu, yanitGonderimDurumu, yanitGonderimTarihi, siraNo, yereleAktarimDurumu)
};

struct eFaturaKullanici {
    Opt<QString> etiket;
    bool kamuKurulusu = false;
    Opt<QString> kayitZamani, unvan, vergiTcKimlikNo;
    SOAP_RECORD(eFaturaKullanici, etiket, kamuKurulusu, kayitZamani, unvan, vergiTcKimlikNo)
};

struct eFaturaKayitliKullaniciHistory {
    Opt<QString> etiket, etiketOlusturulmaZamani, silinmeZamani;
    SOAP_RECORD(eFaturaKayitliKullaniciHistory, etiket, etiketOlusturulmaZamani, silinmeZamani)
};

struct eFaturaKullaniciExtended {
    Opt<QString> etiket, etiketOlusturulmaZamani;
    Opt<int> hesapTipi;
    bool kamuKurulusu = false;
    Opt<QString> kayitZamani;
    Opt<int> tip;
    Opt<QString> unvan, vergiTcKimlikNo;
    List<eFaturaKayitliKullaniciHistory> eFaturaKayitliKullaniciHistoryList;
    SOAP_RECORD(eFaturaKullaniciExtended, etiket, etiketOlusturulmaZamani, hesapTipi, kamuKurulusu, kayitZamani, tip,
                unvan, vergiTcKimlikNo, eFaturaKayitliKullaniciHistoryList)
};

struct mukellefEFaturaKayit {
    List<eFaturaKullanici> efaturaKullaniciListesi;
    Opt<QString> vergiTcKimlikNo;
    SOAP_RECORD(mukellefEFaturaKayit, efaturaKullaniciListesi, vergiTcKimlikNo)
};

struct faturaTarihcesiData {
    Opt<QString> bagliKayitId, faturaEttn;
    int islem = 0;
    Opt<QString> islemAciklama;
    int islemKanali = 0;
    Opt<QString> islemKanaliAciklama, islemSonucu, islemZamani, kullanici, kullaniciIp, zarfEttn;
    SOAP_RECORD(faturaTarihcesiData, bagliKayitId, faturaEttn, islem, islemAciklama, islemKanali, islemKanaliAciklama,
                islemSonucu, islemZamani, kullanici, kullaniciIp, zarfEttn)
};

struct gidenBelgeleriListeleData {
    Opt<QString> alimDurumu, alimZamani, belgeOid, ettn, hataMesaji, islemYapanVkn, kaynak, kullaniciKodu, yerelBelgeNo;
    SOAP_RECORD(gidenBelgeleriListeleData, alimDurumu, alimZamani, belgeOid, ettn, hataMesaji, islemYapanVkn, kaynak,
                kullaniciKodu, yerelBelgeNo)
};

// The operations that the module calls

/// A reply that is a list: one `return` a document.
#define QNB_LIST_REPLY(Name, Item)                                                                                     \
    struct Name {                                                                                                      \
        soap::Repeated<Item> return_;                                                                                  \
        SOAP_RECORD(Name, return_)                                                                                     \
    };

/// A reply of one `return`.
#define QNB_REPLY(Name, Type)                                                                                          \
    struct Name {                                                                                                      \
        Opt<Type> return_;                                                                                             \
        SOAP_RECORD(Name, return_)                                                                                     \
    };

struct belgeGonderResponse {
    Opt<QString> belgeOid;
    SOAP_RECORD(belgeGonderResponse, belgeOid)
};

struct belgeGonder {
    using Reply = belgeGonderResponse;
    Opt<QString> vergiTcKimlikNo, belgeTuru, belgeNo;
    Opt<QByteArray> veri;
    Opt<QString> belgeHash, mimeType, belgeVersiyon;
    SOAP_RECORD(belgeGonder, vergiTcKimlikNo, belgeTuru, belgeNo, veri, belgeHash, mimeType, belgeVersiyon)
};

struct belgeGonderExtResponse {
    Opt<QString> belgeOid;
    SOAP_RECORD(belgeGonderExtResponse, belgeOid)
};

struct belgeGonderExt {
    using Reply = belgeGonderExtResponse;
    Opt<gidenBelgeParametreleri> parametreler;
    SOAP_RECORD(belgeGonderExt, parametreler)
};

QNB_LIST_REPLY(gelenBelgeleriListeleExtResponse, belge)
struct gelenBelgeleriListeleExt {
    using Reply = gelenBelgeleriListeleExtResponse;
    Opt<gelenBelgeParametreleri> parametreler;
    SOAP_RECORD(gelenBelgeleriListeleExt, parametreler)
};

QNB_REPLY(gidenBelgeDurumSorgulaResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgula {
    using Reply = gidenBelgeDurumSorgulaResponse;
    Opt<QString> vergiTcKimlikNo, belgeOid;
    SOAP_RECORD(gidenBelgeDurumSorgula, vergiTcKimlikNo, belgeOid)
};

QNB_REPLY(gidenBelgeDurumSorgulaEttnResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgulaEttn {
    using Reply = gidenBelgeDurumSorgulaEttnResponse;
    Opt<QString> vergiTcKimlikNo, ettn;
    SOAP_RECORD(gidenBelgeDurumSorgulaEttn, vergiTcKimlikNo, ettn)
};

QNB_LIST_REPLY(eFaturaKayitliKullaniciListeleResponse, eFaturaKullanici)
struct eFaturaKayitliKullaniciListele {
    using Reply = eFaturaKayitliKullaniciListeleResponse;
    Opt<QString> kayitZamani;
    SOAP_RECORD(eFaturaKayitliKullaniciListele, kayitZamani)
};

QNB_LIST_REPLY(efaturaKullaniciBilgisiResponse, eFaturaKullanici)
struct efaturaKullaniciBilgisi {
    using Reply = efaturaKullaniciBilgisiResponse;
    Opt<QString> vergiTcKimlikNo;
    SOAP_RECORD(efaturaKullaniciBilgisi, vergiTcKimlikNo)
};

QNB_REPLY(gidenBelgeleriIndirResponse, QByteArray)
struct gidenBelgeleriIndir {
    using Reply = gidenBelgeleriIndirResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> belgeOidListesi;
    Opt<QString> belgeTuru, belgeFormati;
    SOAP_RECORD(gidenBelgeleriIndir, vergiTcKimlikNo, belgeOidListesi, belgeTuru, belgeFormati)
};

QNB_REPLY(gelenBelgeleriIndirResponse, QByteArray)
struct gelenBelgeleriIndir {
    using Reply = gelenBelgeleriIndirResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> ettnler;
    Opt<QString> belgeTuru, belgeFormati;
    SOAP_RECORD(gelenBelgeleriIndir, vergiTcKimlikNo, ettnler, belgeTuru, belgeFormati)
};

QNB_REPLY(gidenBelgeleriIndirEttnResponse, QByteArray)
struct gidenBelgeleriIndirEttn {
    using Reply = gidenBelgeleriIndirEttnResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> belgeEttnListesi;
    Opt<QString> belgeTuru, belgeFormati;
    SOAP_RECORD(gidenBelgeleriIndirEttn, vergiTcKimlikNo, belgeEttnListesi, belgeTuru, belgeFormati)
};

/// One XML text a document.
QNB_LIST_REPLY(gelenBelgeXmlleriniAlResponse, QString)
struct gelenBelgeXmlleriniAl {
    using Reply = gelenBelgeXmlleriniAlResponse;
    Opt<QString> vergiTcKimlikNo;
    List<QString> ettnler;
    Opt<QString> belgeTuru;
    SOAP_RECORD(gelenBelgeXmlleriniAl, vergiTcKimlikNo, ettnler, belgeTuru)
};

} // namespace kavrel::qnb
