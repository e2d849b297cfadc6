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
    SOAP_RECORD(Exception, (Opt<QString>)(message_))
};

struct entry {
    SOAP_RECORD(entry, (Opt<QString>)(key, value))
};

/// Pairs of a key and a value, inside one element.
struct Map {
    SOAP_RECORD(Map, (soap::Repeated<qnb::entry, soap::AnyName>)(entries))
};

struct gidenBelgeParametreleri {
    SOAP_RECORD(gidenBelgeParametreleri,
                (Opt<QString>)(alanEtiket, belgeHash, belgeNo, belgeTuru, belgeVersiyon, donusTipiVersiyon, erpKodu,
                               gonderenEtiket, mimeType, subeKodu, vergiTcKimlikNo),
                (Opt<QByteArray>)(veri), (Opt<QString>)(xsltAdi), (Opt<QByteArray>)(xsltVeri))
};

struct gelenBelgeParametreleri {
    SOAP_RECORD(gelenBelgeParametreleri, (List<QString>)(alanEtiket),
                (Opt<QString>)(belgeFormati, belgeTuru, belgeVersiyon, donusTipiVersiyon, entegrasyonHedefi, erpKodu),
                (List<QString>)(ettn),
                (Opt<QString>)(faturaTarihiBaslangic, faturaTarihiBitis, gelisTarihiBaslangic, gelisTarihiBitis),
                (List<QString>)(gonderenEtiket),
                (Opt<QString>)(onayDurum, sonAlinanBelgeSiraNumarasi, subeKodu, vergiTcKimlikNo))
};

struct gidenBelgeleriListeleParametreleri {
    SOAP_RECORD(gidenBelgeleriListeleParametreleri,
                (Opt<QString>)(baslangicGonderimTarihi, belgeTuru, bitisGonderimTarihi, vkn))
};

struct gidenBelgeDurumParametreleri {
    SOAP_RECORD(gidenBelgeDurumParametreleri, (Opt<QString>)(belgeNo), (List<QString>)(belgeNoList),
                (Opt<QString>)(belgeNoTipi, belgeTuru, donusTipiVersiyon))
};

struct erpBilgileri {
    SOAP_RECORD(erpBilgileri, (Opt<QString>)(aciklama, kod))
};

struct kalanKontorBilgisi {
    SOAP_RECORD(kalanKontorBilgisi, (Opt<QString>)(kalan), (Opt<qnb::kontorBirimi>)(kontorBirimi),
                (Opt<qnb::kontorTipi>)(kontorTipi), (Opt<QString>)(limitAsimMiktari, toplamAlinan, vknTckn))
};

// What queries return. Each extension repeats its base's members first.

/// The state of a document that the company sent.
struct gidenBelgeDurum {
    SOAP_RECORD(gidenBelgeDurum, (Opt<QString>)(aciklama, alimTarihi, belgeNo), (int)(durum),
                (Opt<QString>)(ettn, gonderimCevabiDetayi), (int)(gonderimCevabiKodu, gonderimDurumu),
                (Opt<QString>)(gonderimTarihi, olusturulmaTarihi, yanitDetayi), (int)(yanitDurumu),
                (Opt<QString>)(yanitTarihi),
                // gidenBelgeDurumv2 to v4
                (Opt<bool>)(ulastiMi, yenidenGonderilebilirMi),
                (Opt<QString>)(yerelBelgeOid, gtbFiiliIhracatTarihi, gtbGcbTescilNo, gtbRefNo))
};

/// A document of a list; `belgev2` adds the members after the first eight.
struct belge {
    SOAP_RECORD(belge,
                (Opt<QString>)(belgeNo, belgeSiraNo, belgeTarihi, belgeTuru, belgeVerisi, ettn, gonderenEtiket,
                               gonderenVknTckn),
                (Opt<QString>)(alanEtiket, aliciUnvan, belgeVersiyon), (Opt<QByteArray>)(belgeXmlZipped),
                (Opt<Map>)(ekBilgiler), (Opt<QString>)(saticiUnvan, subeKodu, zarfId), (Opt<QByteArray>)(zarfVerisi),
                (Opt<QString>)(zarfXml))
};

/// The state of a document that the company received; `gelenBelgeDurumv2` adds the last two.
struct gelenBelgeDurum {
    SOAP_RECORD(gelenBelgeDurum, (Opt<QString>)(alimTarihi, belgeNo, ettn, yanitDetayi), (int)(yanitDurumu),
                (Opt<QString>)(yanitGonderimCevabiDetayi), (int)(yanitGonderimCevabiKodu, yanitGonderimDurumu),
                (Opt<QString>)(yanitGonderimTarihi), (Opt<qint64>)(siraNo), (Opt<int>)(yereleAktarimDurumu))
};

struct eFaturaKullanici {
    SOAP_RECORD(eFaturaKullanici, (Opt<QString>)(etiket), (bool)(kamuKurulusu),
                (Opt<QString>)(kayitZamani, unvan, vergiTcKimlikNo))
};

struct eFaturaKayitliKullaniciHistory {
    SOAP_RECORD(eFaturaKayitliKullaniciHistory, (Opt<QString>)(etiket, etiketOlusturulmaZamani, silinmeZamani))
};

struct eFaturaKullaniciExtended {
    SOAP_RECORD(eFaturaKullaniciExtended, (Opt<QString>)(etiket, etiketOlusturulmaZamani), (Opt<int>)(hesapTipi),
                (bool)(kamuKurulusu), (Opt<QString>)(kayitZamani), (Opt<int>)(tip),
                (Opt<QString>)(unvan, vergiTcKimlikNo),
                (List<eFaturaKayitliKullaniciHistory>)(eFaturaKayitliKullaniciHistoryList))
};

struct mukellefEFaturaKayit {
    SOAP_RECORD(mukellefEFaturaKayit, (List<eFaturaKullanici>)(efaturaKullaniciListesi),
                (Opt<QString>)(vergiTcKimlikNo))
};

struct faturaTarihcesiData {
    SOAP_RECORD(faturaTarihcesiData, (Opt<QString>)(bagliKayitId, faturaEttn), (int)(islem),
                (Opt<QString>)(islemAciklama), (int)(islemKanali),
                (Opt<QString>)(islemKanaliAciklama, islemSonucu, islemZamani, kullanici, kullaniciIp, zarfEttn))
};

struct gidenBelgeleriListeleData {
    SOAP_RECORD(gidenBelgeleriListeleData, (Opt<QString>)(alimDurumu, alimZamani, belgeOid, ettn, hataMesaji,
                                                          islemYapanVkn, kaynak, kullaniciKodu, yerelBelgeNo))
};

// The operations that the module calls

/// A reply that is a list: one `return` a document.
#define QNB_LIST_REPLY(Name, Item)                                                                                     \
    struct Name {                                                                                                      \
        SOAP_RECORD(Name, (soap::Repeated<Item>)(return_))                                                             \
    };

/// A reply of one `return`.
#define QNB_REPLY(Name, Type)                                                                                          \
    struct Name {                                                                                                      \
        SOAP_RECORD(Name, (Opt<Type>)(return_))                                                                        \
    };

struct belgeGonderResponse {
    SOAP_RECORD(belgeGonderResponse, (Opt<QString>)(belgeOid))
};

struct belgeGonder {
    using Reply = belgeGonderResponse;
    SOAP_RECORD(belgeGonder, (Opt<QString>)(vergiTcKimlikNo, belgeTuru, belgeNo), (Opt<QByteArray>)(veri),
                (Opt<QString>)(belgeHash, mimeType, belgeVersiyon))
};

struct belgeGonderExtResponse {
    SOAP_RECORD(belgeGonderExtResponse, (Opt<QString>)(belgeOid))
};

struct belgeGonderExt {
    using Reply = belgeGonderExtResponse;
    SOAP_RECORD(belgeGonderExt, (Opt<gidenBelgeParametreleri>)(parametreler))
};

QNB_LIST_REPLY(gelenBelgeleriListeleExtResponse, belge)
struct gelenBelgeleriListeleExt {
    using Reply = gelenBelgeleriListeleExtResponse;
    SOAP_RECORD(gelenBelgeleriListeleExt, (Opt<gelenBelgeParametreleri>)(parametreler))
};

QNB_REPLY(gidenBelgeDurumSorgulaResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgula {
    using Reply = gidenBelgeDurumSorgulaResponse;
    SOAP_RECORD(gidenBelgeDurumSorgula, (Opt<QString>)(vergiTcKimlikNo, belgeOid))
};

QNB_REPLY(gidenBelgeDurumSorgulaEttnResponse, gidenBelgeDurum)
struct gidenBelgeDurumSorgulaEttn {
    using Reply = gidenBelgeDurumSorgulaEttnResponse;
    SOAP_RECORD(gidenBelgeDurumSorgulaEttn, (Opt<QString>)(vergiTcKimlikNo, ettn))
};

QNB_LIST_REPLY(eFaturaKayitliKullaniciListeleResponse, eFaturaKullanici)
struct eFaturaKayitliKullaniciListele {
    using Reply = eFaturaKayitliKullaniciListeleResponse;
    SOAP_RECORD(eFaturaKayitliKullaniciListele, (Opt<QString>)(kayitZamani))
};

QNB_LIST_REPLY(efaturaKullaniciBilgisiResponse, eFaturaKullanici)
struct efaturaKullaniciBilgisi {
    using Reply = efaturaKullaniciBilgisiResponse;
    SOAP_RECORD(efaturaKullaniciBilgisi, (Opt<QString>)(vergiTcKimlikNo))
};

QNB_REPLY(gidenBelgeleriIndirResponse, QByteArray)
struct gidenBelgeleriIndir {
    using Reply = gidenBelgeleriIndirResponse;
    SOAP_RECORD(gidenBelgeleriIndir, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(belgeOidListesi),
                (Opt<QString>)(belgeTuru, belgeFormati))
};

QNB_REPLY(gelenBelgeleriIndirResponse, QByteArray)
struct gelenBelgeleriIndir {
    using Reply = gelenBelgeleriIndirResponse;
    SOAP_RECORD(gelenBelgeleriIndir, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(ettnler),
                (Opt<QString>)(belgeTuru, belgeFormati))
};

QNB_REPLY(gidenBelgeleriIndirEttnResponse, QByteArray)
struct gidenBelgeleriIndirEttn {
    using Reply = gidenBelgeleriIndirEttnResponse;
    SOAP_RECORD(gidenBelgeleriIndirEttn, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(belgeEttnListesi),
                (Opt<QString>)(belgeTuru, belgeFormati))
};

/// One XML text a document.
QNB_LIST_REPLY(gelenBelgeXmlleriniAlResponse, QString)
struct gelenBelgeXmlleriniAl {
    using Reply = gelenBelgeXmlleriniAlResponse;
    SOAP_RECORD(gelenBelgeXmlleriniAl, (Opt<QString>)(vergiTcKimlikNo), (List<QString>)(ettnler),
                (Opt<QString>)(belgeTuru))
};

} // namespace kavrel::qnb
