#pragma once
// An outgoing e-document between the database and its XML.

#include "core/edocuments/document_kinds.h"

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

namespace kavrel {

// The names of these values are what UBL-TR writes.
enum class TFaturaSenaryo {
    TEMELFATURA,
    TICARIFATURA,
    IHRACAT,
    YOLCUBERABERFATURA,
    TEMELIRSALIYE,
    EARSIVFATURA,
    EARSIVBELGE,
    KAMU
};
enum class TBelgeTipi { SATIS, IADE, TEVKIFAT, TEVKIFATIADE, ISTISNA, OZELMATRAH, IHRACKAYITLI, SGK, SEVK };

QString FaturaSenaryoName(TFaturaSenaryo scenario);
QString BelgeTipiName(TBelgeTipi type);
std::optional<TFaturaSenaryo> StrToFaturaSenaryo(const QString& name);
std::optional<TBelgeTipi> StrToBelgeTipi(const QString& name);

/// One of the UN/ECE units of measure that e-documents may name; a piece unless said otherwise.
class TOlcuBirimleri {
public:
    /// Nothing for a code that is not among them.
    static std::optional<TOlcuBirimleri> of(const QString& code);
    const QString& code() const { return unitCode; }

private:
    QString unitCode = "C62";
};

struct TSubeBilgisi {
    QString BranchName, Address, PostalZone, Town, City, Country, Phone, Fax, EMail, TicSicNo;
};

struct TPhysicalLocation {
    QString Id, BranchName, StreetName, BuildingNumber, PostalZone, Town, City, Country;
};

struct TAddress {
    QString StreetName, BuildingName, BuildingNumber, CitySubdivisionName, CityName, PostalZone, CountryName;
    bool isSameAddrDeliveryAndInv = false;
};

struct TDriverPerson {
    QString FirstName, FamilyName, Title, NationalityID;
};

struct TPlateNumber {
    static constexpr char Vehicle = 'A', Trailer = 'D';
    QString PlateNumber;
    char Type = Vehicle;
};

/// How a dispatch travels.
struct TShipment {
    QString Id;
    QString TCNO, TAXNO, DeliveryFirmName; ///< of the carrier
    TPhysicalLocation Addres;              ///< of the carrier
    std::optional<TAddress> DeliveryAddress;
    QString ActualDespatchDate, ActualDespatchTime;
    QString TransportEquipmentPlate, LicensePlateIDPlate;
    std::vector<TDriverPerson> DriverPersons;
    std::vector<TPlateNumber> PlateNumbers;
};

struct TIban {
    QString Iban, KurKod;
};

struct TBank {
    QString Name, CurrType, Iban, Branch, AccountNo;
};

/// The export data of a line.
struct TDelivery {
    QString PackagingTypeCode, PackagingID;
    int Quantity = 0; ///< of packages
    QString TransportModeCode, IncoTerms, RequiredCustomsID;
    TAddress TeslimAdresi;
};

/// A country of origin.
struct TMensei {
    QString UlkeKod, UlkeAd;
};

/// The fiscal receipt that an e-archive invoice replaces.
struct TCashRegisterInfo {
    QString Id, IssueDate, StartDate, StartTime, DocumentDescription, URI, EndpointID;
};

/// A party.
struct TMuhatap {
    QString Name;    ///< its role, for messages: "Gönderici", "Alıcı", "Gümrük"
    QString VKNTCKN; ///< ten digits for a company, eleven for a person
    QString Unvan;   ///< of a person: the first names, a blank, the family name
    QString VergiDairesi, TicSicNo, MerSisNo;
    QString Id, StreetName, BinaNo, Ilce, Il, PostalZone, Ulke, UlkeKodu;
    QString WebURI, Telephone, Fax, EMail;

    // The tourist of a tax-free invoice, and the institution that refunds the tax
    QString TuristAdi, TuristSoyadi, TuristUyruk, PasaportNo, PasaportTarihi, TuristUlke;
    QString TuristAraciUnvan, TuristAraciIlce, TuristAraciIl, TuristAraciUlke, TuristAraciGibetiket, TuristAraciVergiNo;

    bool SGK = false; ///< it is the social-security institution
    QString SGKDosyaNo;

    // A separate receiver of the goods, shown on the view only
    QString Receiver_Name, Receiver_GibEtiket, Receiver_Taxno, Receiver_Taxoffice, Receiver_Email, Receiver_Phone,
        Receiver_Gsm, Receiver_Address, Receiver_Postcode, Receiver_Town, Receiver_City, Receiver_Region,
        Receiver_State, Receiver_Country;
    bool TeslimatAdresiniKullan = false;

    QString TeslimEdenAlan; ///< who hands the goods over
    TSubeBilgisi SubeBilgisi;
    TPhysicalLocation PhysicalLocation;
};

/// A tax of a line or of the document, in the document's currency.
struct TVergi {
    QString Kodu, Adi; ///< "0015", "KDV"
    std::optional<double> Matrah, Oran;
    double Tutar = 0;
    double TRTutar = 0; ///< `Tutar` in lira
    QString MuafiyetKodu, MuafiyetAciklama;
    bool isTevkifat = false; ///< a withholding, whose base is the VAT
};

struct TVergiler : std::vector<TVergi> {
    using vector::vector;

    double ToplamVergi() const;
    double TRToplamVergi() const;
    /// The tax with the same code, rate and exemption, or null.
    TVergi* MevcutMu(const TVergi& tax);
};

/// A line.
struct TKalem {
    int KalemNo = 0;
    QStringList Notlar;
    QString UrunKodu, UrunAdi, UrunAdi2;
    double Miktar = 0, Miktar2 = 0, Miktar3 = 0;
    TOlcuBirimleri OlcuBirimi, OlcuBirimi2, OlcuBirimi3;
    double BirimFiyat = 0, Tutar = 0;
    double IndirimCarpan = 0; ///< the discount rate as a factor
    std::optional<double> IndirimTutar;
    /// What UBL calls the line's amount: `Tutar` less the line's own allowance.
    double netTutar() const { return Tutar - IndirimTutar.value_or(0); }
    QString DigerIndOranlari;
    TVergiler Vergiler;

    std::optional<TDelivery> IHRACAT;
    double FOBTutar = 0, SigortaTutari = 0, NavlunTutari = 0;

    QString SinifKodu; ///< its commodity class, for a public administration
    TMensei Mensei;

    double OutstandingQuantity = 0;
    QString OrderId;
};

struct TUBLSiparis {
    QString EvrakNo;
    QDate Tarih;
};

struct TUBLIrsaliye {
    QString IrsaliyeNo;
    QDate Tarih;
};

/// An invoice that a return gives goods back of.
struct TReturnedInvoice {
    QString number;
    QDate date;
};

struct TUBLDocument {
    /// Without an existing ETTN it gets a new one.
    explicit TUBLDocument(TDocumentType kind, const QString& existingETTN = {});

    /// Sums the lines' taxes into `Vergiler`.
    void BaslikVergileriHesapla();

    TDocumentType DokumanTipi;
    TFaturaSenaryo Senaryo = TFaturaSenaryo::TEMELFATURA;
    TBelgeTipi Tipi = TBelgeTipi::SATIS;
    int IrsaliyeTipi = 0;
    bool isEArchive, isEIhracat = false, iseDocOffLine = false, KamuFaturasi = false;

    QString No, ETTN;
    QDate Tarih, Vade;
    QTime Saat{0, 0};
    int VadeGun = 0;

    TMuhatap Gonderici{"Gönderici"}, Alici{"Alıcı"}, Gumruk_Mustesarligi{"Gümrük"};
    std::optional<TMuhatap> KamuOYK; ///< the paying unit of a public administration

    std::vector<TKalem> Kalemler;
    TVergiler Vergiler;
    std::optional<TVergi> Tevkifat;
    QString MuafiyetKodu, MuafiyetNedeni;
    double StopajRate = 0, StopajTutar = 0;

    QString BelgeParaBirimi = "TRY";
    double CurrExchange = 1;
    double KalemToplamTutar = 0, VergiDahilTutar = 0, VergiHaricTutar = 0, ToplamIndirim = 0, OdenecekTutar = 0;
    double YuvarlamaTutari = 0; ///< typed on the invoice, paid with it, and no part of its goods or taxes
    double TLKalemToplamTutar = 0, TLVergiDahilTutar = 0, TLVergiHaricTutar = 0, TLToplamIndirim = 0,
           TLOdenecekTutar = 0;
    double Navlun = 0, Sigorta = 0;

    QStringList Notlar;
    std::vector<TUBLSiparis> Siparisler;
    std::vector<TUBLIrsaliye> Irsaliyeler;
    std::vector<TReturnedInvoice> ReturnedInvoices; ///< of a return
    std::vector<TIban> SirketIban;
    std::optional<TCashRegisterInfo> YazarKasaBilgisi;
    TShipment Shipment;

    QString ProviderName;       ///< "EDM", "FIT_eArsiv", ...
    QString ProviderCode;       ///< its `UNIID`
    bool forFinansbank = false; ///< that provider has skeletons of its own

    // For the view only
    QStringList Not2;
    QString YazileBelgeTutari, MasterDescription1, MasterDescription2;
    QString DescriptionToQRCodeValue; ///< for the second QR code of a dispatch
    QString CompanyLogo, SignLogo;    ///< JPEG pictures as Base64
    bool DocumentLineNote = false;
    std::vector<TBank> Banks;
};

} // namespace kavrel
