#include "edocuments/routines/texts.h"
#include "edocuments/ubl/writing.h"
#include "platform/sql/error.h"

namespace kavrel::ubl {
namespace {

constexpr int CompanyNumberLength = 10;
constexpr int PersonNumberLength = 11;
const QString UnknownAddressId = "1234567890";

QString orElse(const QString& text, const QString& otherwise) { return text.trimmed().isEmpty() ? otherwise : text; }

bool isPerson(const TMuhatap& party) { return party.VKNTCKN.size() == PersonNumberLength; }

void addIdentification(XmlNode party, const QString& scheme, const QString& id) {
    party.add("cac:PartyIdentification/cbc:ID", id).setAttribute("schemeID", scheme);
}

/// A registry number that the company's card lacks is left out: an empty identifier is refused by receivers.
void addIdentificationIfKnown(XmlNode party, const QString& scheme, const QString& id) {
    if (!id.trimmed().isEmpty())
        addIdentification(party, scheme, id.trimmed());
}

void addNumber(XmlNode node, const TMuhatap& party) {
    if (party.VKNTCKN.size() != CompanyNumberLength && !isPerson(party)) {
        throw Error(QString("%1 vergi ya da kimlik numarası 10 veya 11 hane olmalı: '%2' (%3)")
                        .arg(party.Name, party.VKNTCKN, party.Unvan));
    }
    addIdentification(node, isPerson(party) ? "TCKN" : "VKN", party.VKNTCKN);
}

TAddress addressOf(const TMuhatap& party) {
    return {party.StreetName, {}, party.BinaNo, party.Ilce, party.Il, party.PostalZone, party.Ulke};
}

void addPostalAddress(XmlNode node, const TMuhatap& party, const QString& id = {}) {
    const XmlNode address = node.add("cac:PostalAddress");
    if (!id.isEmpty())
        address.add("cbc:ID", id);
    writeAddress(address, addressOf(party));
    if (!party.UlkeKodu.trimmed().isEmpty())
        address["Country/Name"].addBefore("cbc:IdentificationCode", party.UlkeKodu);
}

void addPlace(XmlNode party, const QString& town, const QString& city, const QString& country) {
    writeAddress(party.add("cac:PostalAddress"),
                 {.CitySubdivisionName = town, .CityName = city, .CountryName = country});
}

void addLocation(XmlNode node, const TPhysicalLocation& place) {
    const XmlNode location = node.add("cac:PhysicalLocation");
    location.add("cbc:ID", orElse(place.BranchName, "Merkez"));
    const XmlNode address = location.add("cac:Address");
    address.add("cbc:ID", orElse(place.Id, UnknownAddressId));
    writeAddress(address,
                 {place.StreetName, {}, place.BuildingNumber, place.Town, place.City, place.PostalZone, place.Country});
}

QString branchNote(const TSubeBilgisi& branch) {
    QString note =
        QString("%1|%2 %3 %4/%5/%6|")
            .arg(branch.BranchName, branch.Address, branch.PostalZone, branch.Town, branch.City, branch.Country);
    for (const auto& [label, value] : {std::pair(" Tel           : ", branch.Phone),
                                       {" Faks          : ", branch.Fax},
                                       {" Eposta        : ", branch.EMail},
                                       {"Ticaret Sicil : ", branch.TicSicNo}}) {
        if (!value.isEmpty())
            note += label + value + '|';
    }
    return note;
}

XmlNode addContact(XmlNode node, const TMuhatap& party) {
    const XmlNode contact = node.add("cac:Contact");
    contact.add("cbc:Telephone", party.Telephone);
    contact.add("cbc:Telefax", party.Fax);
    contact.add("cbc:ElectronicMail", party.EMail);
    return contact;
}

XmlNode addDespatchContact(XmlNode role, const TMuhatap& sender) {
    if (!role["DespatchContact"])
        role.add("cac:DespatchContact/cbc:Name");
    role["DespatchContact/Name"].setText(sender.TeslimEdenAlan);
    return role["DespatchContact"];
}

XmlNode addPerson(XmlNode node, const QString& element, const QString& firstName, const QString& familyName) {
    const XmlNode person = node.add(element);
    person.add("cbc:FirstName", firstName);
    person.add("cbc:FamilyName", familyName);
    return person;
}

void writeTourist(XmlNode role, const TMuhatap& buyer) {
    const XmlNode node = role["Party"].clear();
    addIdentification(node, "PARTYTYPE", "TAXFREE");
    addPlace(node, buyer.Ilce, buyer.Il, buyer.Ulke);
    const XmlNode person = addPerson(node, "cac:Person", buyer.TuristAdi, buyer.TuristSoyadi);
    person.add("cbc:NationalityID", buyer.TuristUyruk);
    person.add("cac:IdentityDocumentReference/cbc:ID", buyer.PasaportNo)
        .addAfter("cbc:IssueDate", orElse(buyer.PasaportTarihi, "2005-01-01"));

    const XmlNode intermediary = role.addAfter("cac:TaxRepresentativeParty");
    addIdentification(intermediary, "ARACIKURUMVKN", buyer.TuristAraciVergiNo);
    addIdentification(intermediary, "ARACIKURUMETIKET", buyer.TuristAraciGibetiket);
    intermediary.add("cac:PartyName/cbc:Name", buyer.TuristAraciUnvan);
    addPlace(intermediary, buyer.TuristAraciIlce, buyer.TuristAraciIl, buyer.TuristAraciUlke);
}

/// A stage holds one vehicle, so each further plate opens another.
void addStages(XmlNode node, const TShipment& shipment) {
    const XmlNode first = node.add("cac:ShipmentStage");
    for (const TPlateNumber& plate : shipment.PlateNumbers) {
        if (plate.Type != TPlateNumber::Vehicle)
            continue;
        const XmlNode stage = first["TransportMeans"] ? node.add("cac:ShipmentStage") : first;
        stage.add("cac:TransportMeans/cac:RoadTransport/cbc:LicensePlateID", plate.PlateNumber)
            .setAttribute("schemeID", "PLAKA");
    }
    for (const TDriverPerson& driver : shipment.DriverPersons) {
        const XmlNode person = addPerson(first, "cac:DriverPerson", driver.FirstName, driver.FamilyName);
        person.add("cbc:Title", driver.Title);
        person.add("cbc:NationalityID", driver.NationalityID);
    }
}

} // namespace

void writeAddress(XmlNode node, const TAddress& address) {
    node.add("cbc:Room");
    node.add("cbc:StreetName", address.StreetName);
    node.add("cbc:BuildingName", address.BuildingName);
    node.add("cbc:BuildingNumber", address.BuildingNumber);
    node.add("cbc:CitySubdivisionName", address.CitySubdivisionName);
    node.add("cbc:CityName", address.CityName);
    node.add("cbc:PostalZone", address.PostalZone);
    node.add("cbc:Region");
    node.add("cac:Country/cbc:Name", address.CountryName);
}

void writeIdentity(XmlNode party, const TMuhatap& who) {
    addNumber(party, who);
    addPostalAddress(party, who);
}

void WriteSignature(XmlNode signature, const TMuhatap& sender) {
    if (sender.VKNTCKN.size() < CompanyNumberLength)
        throw Error("Göndrici VKNTCKN biçimi geçersiz (10 veya 11 hane olmalı)!");
    signature.clear().add("cbc:ID", sender.VKNTCKN).setAttribute("schemeID", "VKN_TCKN");
    writeIdentity(signature.add("cac:SignatoryParty"), sender);
    signature.add("cac:DigitalSignatureAttachment/cac:ExternalReference/cbc:URI", "#Signature");
}

void WriteParty(XmlNode role, const TMuhatap& party, const TUBLDocument& doc) {
    const bool isSender = &party == &doc.Gonderici;
    const bool isDespatch = doc.DokumanTipi == dteDespatch;
    const XmlNode node = role["Party"].clear();

    node.add("cbc:WebsiteURI", party.WebURI);
    addNumber(node, party);
    if (isSender && !isDespatch) {
        addIdentificationIfKnown(node, "MERSISNO", party.MerSisNo);
        addIdentificationIfKnown(node, "TICARETSICILNO", party.TicSicNo);
    }
    if (!isPerson(party))
        node.add("cac:PartyName/cbc:Name", party.Unvan);
    addPostalAddress(node, party, isDespatch ? orElse(party.Id, UnknownAddressId) : "");
    if (isSender && isDespatch)
        addLocation(node, party.PhysicalLocation);
    node.add("cac:PartyTaxScheme/cac:TaxScheme/cbc:Name", party.VergiDairesi);

    const XmlNode contact = !isDespatch ? addContact(node, party)
                            : isSender  ? addDespatchContact(role, party)
                                        : XmlNode();
    if (isSender && !party.SubeBilgisi.BranchName.isEmpty())
        contact.add("cbc:Note", branchNote(party.SubeBilgisi));

    if (isPerson(party)) {
        const TAdSoyad name(party.Unvan);
        if (name.Soyadi().isEmpty())
            throw Error(QString("%1 bir kişi olduğu için adı ve soyadı yazılmalı: '%2'").arg(party.Name, party.Unvan));
        addPerson(node, "cac:Person", name.Adi(), name.Soyadi());
    }
}

void WriteExportBuyerParty(XmlNode role, const TUBLDocument& doc) {
    const TMuhatap& buyer = doc.Alici;
    if (doc.Senaryo == TFaturaSenaryo::YOLCUBERABERFATURA)
        return writeTourist(role, buyer);

    const XmlNode node = role["Party"].clear();
    addIdentification(node, "PARTYTYPE", "EXPORT");
    node.add("cac:PartyName/cbc:Name", buyer.Unvan);
    writeAddress(node.add("cac:PostalAddress"), addressOf(buyer));
    const XmlNode name = node.add("cac:PartyLegalEntity/cbc:RegistrationName", buyer.Unvan);
    if (!providerIs(doc, "park"))
        name.addAfter("cbc:CompanyID", buyer.VKNTCKN);
}

void writeShipment(XmlNode node, const TShipment& shipment) {
    node.clear().add("cbc:ID");
    addStages(node, shipment);

    const XmlNode delivery = node.add("cac:Delivery");
    if (shipment.DeliveryAddress)
        writeAddress(delivery.add("cac:DeliveryAddress"), *shipment.DeliveryAddress);
    if (!shipment.TCNO.isEmpty() || !shipment.TAXNO.isEmpty()) {
        const XmlNode carrier = delivery.add("cac:CarrierParty");
        addIdentification(carrier, shipment.TCNO.isEmpty() ? "VKN" : "TCKN", orElse(shipment.TCNO, shipment.TAXNO));
        carrier.add("cac:PartyName/cbc:Name", shipment.DeliveryFirmName);
        addPlace(carrier, shipment.Addres.Town, shipment.Addres.City, shipment.Addres.Country);
    }
    const XmlNode despatch = delivery.add("cac:Despatch");
    if (!shipment.ActualDespatchDate.isEmpty())
        despatch.add("cbc:ActualDespatchDate", shipment.ActualDespatchDate);
    if (!shipment.ActualDespatchTime.isEmpty())
        despatch.add("cbc:ActualDespatchTime", shipment.ActualDespatchTime);

    for (const TPlateNumber& plate : shipment.PlateNumbers) {
        if (plate.Type != TPlateNumber::Trailer)
            continue;
        const XmlNode unit =
            node["TransportHandlingUnit"] ? node["TransportHandlingUnit"] : node.add("cac:TransportHandlingUnit");
        unit.add("cac:TransportEquipment/cbc:ID", plate.PlateNumber).setAttribute("schemeID", "DORSEPLAKA");
    }
}

} // namespace kavrel::ubl
