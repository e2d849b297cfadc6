// Who sends, receives, pays for and carries an outgoing document.
#include "core/data/conditions.h"
#include "core/session/session.h"
#include "edocuments/outgoing/builder.h"
#include "edocuments/routines/codes.h"

namespace kavrel::outgoing {
namespace {

constexpr int IdentityNumberLength = 11;

QString joined(const QStringList& parts) { return parts.join(' ').simplified(); }

QString streetOf(const DataSet& row) {
    return joined({row["ADDRESS1"].AsString(), row["ADDRESS2"].AsString(), row["ADDRESS3"].AsString()});
}

QString numberOf(const DataSet& account) {
    return firstFilled({account["TAXNO"].AsString(), account["TCNO"].AsString()});
}

QString titleOf(const DataSet& account) {
    return firstFilled({account["ACTNAME"].AsString(), account["ACTNAME2"].AsString()});
}

QString accountSelect() { return "SELECT * FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID"; }

void setPlace(TMuhatap& party, const QString& town, const QString& city, const QString& country) {
    party.Ilce = town;
    party.Il = city;
    party.Ulke = country;
    party.UlkeKodu = CountryNameToCode(country);
}

void takeAddress(TMuhatap& party, const DataSet& row) {
    setPlace(party, row["TOWN"].AsString(), row["CITY"].AsString(), row["COUNTRY"].AsString());
    party.StreetName = streetOf(row);
    party.PostalZone = row["POSTALCODE"].AsString();
}

void takeAccount(TMuhatap& party, const DataSet& account) {
    party.VKNTCKN = numberOf(account);
    party.Unvan = titleOf(account);
    party.WebURI = account["WEB"].AsString();
    party.VergiDairesi = account["TAXOFFICE"].AsString();
    party.Telephone = account["PHONE1"].AsString();
    party.Fax = account["FAX"].AsString();
    party.EMail = account["EMAIL"].AsString();
    takeAddress(party, account);
}

QString typedStreet(const Source& source) {
    return joined({source.text("RECEIVER_ADDRESS1"), source.text("RECEIVER_ADDRESS2")});
}

void takeTypedReceiver(TMuhatap& party, const Source& source) {
    party.VKNTCKN = source.text("RECEIVER_TAXNO").trimmed();
    party.Unvan = source.text("RECEIVER_NAME").trimmed();
    setPlace(party, source.text("RECEIVER_TOWN"), source.text("RECEIVER_CITY"), source.text("RECEIVER_COUNTRY"));
    party.VergiDairesi = source.text("RECEIVER_TAXOFFICE");
    party.StreetName = typedStreet(source);
    party.PostalZone = source.text("RECEIVER_POSTCODE");
    QStringList phones{source.text("RECEIVER_PHONE"), source.text("RECEIVER_GSM")};
    phones.removeAll("");
    party.Telephone = phones.join('/');
    party.EMail = source.text("RECEIVER_EMAIL");
}

/// An e-invoice goes to its account; a typed receiver without a mailbox only takes the goods.
void takeTypedConsignee(TMuhatap& party, const Source& source) {
    party.Receiver_Taxno = source.text("RECEIVER_TAXNO");
    party.Receiver_Name = source.text("RECEIVER_NAME").trimmed();
    party.Receiver_Town = source.text("RECEIVER_TOWN");
    party.Receiver_City = source.text("RECEIVER_CITY");
    party.Receiver_Country = source.text("RECEIVER_COUNTRY");
    party.Receiver_Taxoffice = source.text("RECEIVER_TAXOFFICE");
    party.Receiver_Address = typedStreet(source);
    party.Receiver_Postcode = source.text("RECEIVER_POSTCODE");
    party.Receiver_Phone = source.text("RECEIVER_PHONE");
    party.Receiver_Email = source.text("RECEIVER_EMAIL");
}

void takeDeliveryAddress(TMuhatap& party, const Address& address) {
    if (address.IsEmpty())
        return;
    party.TeslimatAdresiniKullan = true;
    party.Receiver_Name = firstFilled({address["CONTACTNAME"].AsString(), party.Unvan});
    party.Receiver_Town = address["TOWN"].AsString();
    party.Receiver_City = address["CITY"].AsString();
    party.Receiver_Country = address["COUNTRY"].AsString();
    party.Receiver_Address = address.street();
    party.Receiver_Postcode = address["POSTALCODE"].AsString();
}

void takeTourist(TMuhatap& party, const Source& source) {
    party.TuristAdi = source.text("PASSANGERFIRSTNAME");
    party.TuristSoyadi = source.text("PASSANGERFAMILYNAME");
    party.TuristUlke = source.text("NATIONALITYID");
    party.TuristUyruk = CountryNameToCode(party.TuristUlke);
    party.PasaportNo = source.text("PASSPORTNO");
    party.PasaportTarihi = source.stored.optional("PASSPORTDATE").toDate().toString(Qt::ISODate);

    const TupQuery broker(accountSelect(), source.id("ACTIDBROKER"));
    party.TuristAraciVergiNo = firstFilled({numberOf(broker), UnknownTaxNo});
    party.TuristAraciUnvan = broker["ACTNAME"].AsString() + broker["ACTNAME2"].AsString();
    party.TuristAraciIlce = broker["TOWN"].AsString();
    party.TuristAraciIl = broker["CITY"].AsString();
    party.TuristAraciUlke = broker["COUNTRY"].AsString();
    party.TuristAraciGibetiket = firstFilled({broker["GIBETIKET"].AsString(), source.sender.Etiket});
}

void fillReceiver(TMuhatap& party, const Source& source, TFaturaSenaryo scenario) {
    const StoredEDocument& stored = source.stored;
    if ((stored.isUseManualAddreInv && stored.kind != dteArchiveInvoice) ||
        (stored.isUseManualAddreArch && stored.kind != dteInvoice)) {
        takeTypedReceiver(party, source);
    } else {
        takeAccount(party, stored.qryAct);
        if (const Address address(source, source.id("ADDRESSID")); address["CARDID"].AsInteger() == source.id("ACTID"))
            takeAddress(party, address);
    }
    if (stored.kind == dteDespatch && source.id("CARRIERID") == 0)
        party.TeslimEdenAlan = joined({source.text("DEFDRVNAME"), source.text("DEFDRVSURNAME")});
    if (scenario == TFaturaSenaryo::YOLCUBERABERFATURA)
        takeTourist(party, source);
    party.SGK = party.VKNTCKN == SgkTaxNo();
    if (party.SGK)
        party.SGKDosyaNo = source.text("FILENUMBER");
    if (stored.kind == dteInvoice && stored.isUseManualAddreArch)
        takeTypedConsignee(party, source);
    if (stored.kind != dteGrowers && source.id("DELIVERYADDRESSID") != source.id("ADDRESSID"))
        takeDeliveryAddress(party, Address(source, source.id("DELIVERYADDRESSID")));
}

QString phone(const QString& areaCode, const QString& number) { return number.isEmpty() ? "" : areaCode + number; }

void fillSender(TMuhatap& party, const Source& source) {
    const tEProvider& from = source.sender;
    party.TeslimEdenAlan = source.text("EMPLOYEENAME");
    party.VKNTCKN = from.GetTCKVKN();
    party.Unvan = (party.VKNTCKN.size() == IdentityNumberLength ? from.A_ContactName : from.CompanyName).trimmed();
    party.WebURI = from.A_WEB;
    setPlace(party, from.A_Town, from.A_City, from.A_Country);
    party.VergiDairesi = from.A_TaxOffice;
    party.BinaNo = from.A_Address3;
    party.StreetName = joined({from.A_Address1, from.A_Address2});
    party.PostalZone = from.A_PostCode;
    party.Telephone = phone(from.A_PhoneAreaCode, from.A_Phone1);
    party.Fax = phone(from.A_PhoneAreaCode, from.A_Fax);
    party.EMail = from.A_Email;
    party.TicSicNo = from.TICSICNO;
    party.MerSisNo = from.MERSISNO;
    party.SubeBilgisi = {.BranchName = from.S_BranchName,
                         .Address = joined({from.S_Address1, from.S_Address2}),
                         .PostalZone = from.S_PostCode,
                         .Town = from.S_Town,
                         .City = from.S_City,
                         .Country = from.S_Country,
                         .Phone = phone(from.S_PhoneAreaCode, from.S_Phone1),
                         .Fax = phone(from.S_PhoneAreaCode, from.S_Fax),
                         .EMail = from.S_Email,
                         .TicSicNo = from.S_TicSicNo};
}

TMuhatap payingBody(const Source& source) {
    TMuhatap party{"KamuOYK"};
    takeAccount(party, TupQuery(accountSelect(), source.id(source.id("ACTID_GOV") > 0 ? "ACTID_GOV" : "ACTID")));
    party.VKNTCKN = firstFilled({source.text("TAXNO_GOV"), party.VKNTCKN});
    return party;
}

/// The revenue administration's rules make it the receiver of every export invoice.
TMuhatap customsMinistry() {
    return {.Name = "Gümrük",
            .VKNTCKN = "1460415308",
            .Unvan = "Gümrük ve Ticaret Bakanlığı",
            .VergiDairesi = "Ulus",
            .StreetName = "Üniversiteler Mahallesi Dumlupınar Bulvarı",
            .BinaNo = "151",
            .Ilce = "Çankaya",
            .Il = "Ankara",
            .Ulke = "Türkiye"};
}

void fillCarrier(TShipment& shipment, const Source& source) {
    const TupQuery carrier(R"(
        SELECT A.TAXNO, A.TCNO, A.ACTNAME, A.ACTNAME2,
               ISNULL(G.TOWN, A.TOWN) TOWN, ISNULL(G.CITY, A.CITY) CITY, ISNULL(G.COUNTRY, A.COUNTRY) COUNTRY
        FROM CARRIER C
        JOIN ACT A ON A.COMPANYID = C.COMPANYID AND A.ACTID = C.ACTID
        LEFT JOIN GLBADDRESS G ON G.COMPANYID = A.COMPANYID AND G.CARDID = A.ACTID AND G.GLBADDRESSID = A.ADDRESSID
        WHERE C.COMPANYID = :CI AND C.CARRIERID = :ID)",
                           session().CompanyId, source.id("CARRIERID"));
    const QString number = numberOf(carrier);
    (number.size() == IdentityNumberLength ? shipment.TCNO : shipment.TAXNO) = number;
    shipment.DeliveryFirmName = titleOf(carrier);
    shipment.Addres.Town = carrier["TOWN"].AsString();
    shipment.Addres.City = carrier["CITY"].AsString();
    shipment.Addres.Country = carrier["COUNTRY"].AsString();
}

void fillDriversAndPlates(TShipment& shipment, const Source& source) {
    TupQuery items;
    items.sql("SELECT * FROM CARRIERITEM WHERE " + CompanyCond() +
              " AND CARRIERID = :ID AND ITEMNO IN (SELECT ID FROM _STRSPLITTOLIST(:ITEMS))"
              " ORDER BY SURUCUTCNO, SURUCUADI, SURUCUSOYADI, PLATENUMBER");
    const auto chosen = [&](const char* list) -> DataSet& {
        return items.open(source.id("CARRIERID"), source.text(list));
    };

    const QString title = "Şoför";
    for (DataSet& driver : chosen("DRIVERIDS")) {
        shipment.DriverPersons.push_back({driver["SURUCUADI"].AsString(), driver["SURUCUSOYADI"].AsString(), title,
                                          driver["SURUCUTCNO"].AsString()});
    }
    // A carrier may take the goods without a driver of its own named; then none is written.
    const TDriverPerson typed{source.text("DEFDRVNAME"), source.text("DEFDRVSURNAME"), title,
                              source.text("DEFDRVTCNO")};
    if (shipment.DriverPersons.empty() && !joined({typed.FirstName, typed.FamilyName, typed.NationalityID}).isEmpty())
        shipment.DriverPersons = {typed};

    for (const auto& [list, type] :
         {std::pair("VECHICLEIDS", TPlateNumber::Vehicle), {"DORSEIDS", TPlateNumber::Trailer}}) {
        for (DataSet& vehicle : chosen(list))
            shipment.PlateNumbers.push_back({vehicle["PLATENUMBER"].AsString(), type});
    }
}

} // namespace

Address::Address(const Source& source, int addressId)
    : TupQuery("SELECT TOP 1 * FROM GLBADDRESS WHERE " + CompanyCond() +
                   " AND GLBADDRESSID = :ID AND GLBADDRESSID > 0 ORDER BY CASE WHEN CARDID = :ACTID THEN 0 ELSE 1 END",
               addressId, source.id("ACTID")) {}

QString Address::street() const { return streetOf(*this); }

TAddress Address::toUbl() const {
    const auto text = [this](const char* column) { return FindField(column)->AsString(); };
    return {.StreetName = text("ADDRESS3"),
            .BuildingName = text("ADDRESS1"),
            .BuildingNumber = text("ADDRESS2"),
            .CitySubdivisionName = text("TOWN"),
            .CityName = text("CITY"),
            .PostalZone = text("POSTALCODE"),
            .CountryName = text("COUNTRY")};
}

void fillParties(TUBLDocument& doc, const Source& source) {
    fillReceiver(doc.Alici, source, doc.Senaryo);
    fillSender(doc.Gonderici, source);
    if (doc.KamuFaturasi)
        doc.KamuOYK = source.id("ACTID") == source.id("ACTID_GOV") ? doc.Alici : payingBody(source);
    if (doc.isEIhracat)
        doc.Gumruk_Mustesarligi = customsMinistry();
}

void fillShipment(TUBLDocument& doc, const Source& source) {
    TShipment& shipment = doc.Shipment;
    fillCarrier(shipment, source);
    fillDriversAndPlates(shipment, source);
    const QDateTime leaves = source.stored.optional("ACTUALDESPATCHTIME").toDateTime();
    shipment.ActualDespatchDate = leaves.toString("yyyy-MM-dd");
    shipment.ActualDespatchTime = leaves.toString("hh:mm:ss");

    // Without an address of their own, the goods go to the receiver's.
    const Address address(source, source.id("DELIVERYADDRESSID"));
    const TMuhatap& to = doc.Alici;
    shipment.DeliveryAddress =
        address.IsEmpty() ? TAddress{to.StreetName, {}, {}, to.Ilce, to.Il, to.PostalZone, to.Ulke} : address.toUbl();
    shipment.DeliveryAddress->isSameAddrDeliveryAndInv = source.id("ADDRESSID") == source.id("DELIVERYADDRESSID");
}

} // namespace kavrel::outgoing
