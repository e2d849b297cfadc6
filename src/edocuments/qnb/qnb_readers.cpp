// The files of the integrator's own layout, whose element names are the fields of the document tables.
#include "edocuments/qnb/qnb_module.h"
#include "platform/os/files.h"

namespace kavrel {
namespace {

constexpr int FileMissing = -1, NoDocument = -2;
constexpr int MostNotes = 99, ExtraFieldLength = 255;

/// A table takes every child's name as a field, and keeps the fields it has; it stays open and empty.
void addChildFields(TupMemoryData& table, XmlNode node) {
    QStringList missing;
    for (const XmlNode child : node.children()) {
        if (!table.FindField(child.name()) && !missing.contains(child.name()))
            missing << child.name();
    }
    if (missing.isEmpty())
        return;
    table.Close();
    for (const QString& name : missing)
        table.declare(name, ftString, ExtraFieldLength);
    table.Open();
}

void copyChildren(DataSet& row, XmlNode node, const QStringList& fields) {
    for (const QString& field : fields) {
        if (row.FindField(field))
            SetFieldFromSameNamedChild(row, field, node);
    }
}

void readTax(DataSet& taxes, XmlNode tax) {
    copyChildren(taxes, tax, {"ad", "kod", "muafiyetSebebi", "matrah", "oran", "vergiTutari"});
}

void readParty(TupMemoryData& table, XmlNode party) {
    if (!party)
        return;
    addChildFields(table, party);
    table.Append();
    copyChildren(table, party, {"vergiNo", "vergiDairesi", "unvan",     "subeAdi", "ulke",   "sehir",  "ilce",
                                "eposta",  "caddeSokak",   "kasabaKoy", "binaAdi", "binaNo", "kapiNo", "postaKodu",
                                "tel",     "fax",          "webSitesi", "adi",     "soyadi", "etiket"});
    table.Post();
}

/// The elements of a name that follow one another from the first.
std::vector<XmlNode> run(XmlNode parent, const QString& name) {
    std::vector<XmlNode> found;
    bool started = false;
    for (const XmlNode child : parent.children()) {
        if (child.name() == name) {
            started = true;
            found.push_back(child);
        } else if (started) {
            break;
        }
    }
    return found;
}

/// Each field from the child on its path, when there is one.
void copyPaths(DataSet& row, XmlNode node, std::initializer_list<std::pair<const char*, const char*>> paths) {
    for (const auto& [field, path] : paths)
        SetFieldFromXMLChild(row, field, path, node);
}

void readInfoTax(DataSet& taxes, XmlNode tax) {
    copyPaths(taxes, tax,
              {{"ad", "TaxCategory/TaxScheme/Name"},
               {"kod", "TaxCategory/TaxScheme/TaxTypeCode"},
               {"matrah", "TaxableAmount/Amount"},
               {"oran", "Percent"},
               {"vergiTutari", "TaxAmount/Amount"},
               {"muafiyetSebebi", "TaxExemptionReason"}});
}

/// The party's row, left appended; answers how its number is to be labelled.
QString readInfoParty(TupMemoryData& table, XmlNode party) {
    table.Append();
    const std::vector<XmlNode> identifications = party["Identifications"].children("Identification");
    const auto identified = [&](const QString& scheme) {
        const auto found = std::ranges::find_if(
            identifications, [&](XmlNode identification) { return identification["Attribute"].text() == scheme; });
        return found == identifications.end() ? XmlNode() : *found;
    };
    QString caption = "??";
    XmlNode number;
    if ((number = identified("VKN"))) {
        caption = "VergiNo";
    } else if ((number = identified("TCKN"))) {
        caption = "TcKno";
        table["sahis"] = true;
    } else if ((number = identified("TICARETSICILNO"))) {
        caption = "Tic.Sicil";
    }
    if (number)
        SetFieldFromXMLChild(table, "vergiNo", "Value", number);
    const XmlNode taxOffice = party["PartyTaxScheme"];
    SetFieldFromText(table, "vergiDairesi",
                     taxOffice["Name"].text().isEmpty() ? taxOffice.text() : taxOffice["Name"].text());
    copyPaths(table, party,
              {{"unvan", "PartyName"},
               {"subeAdi", "AgentParty/Identifications/Identification/PartyName"},
               {"ulke", "Address/Country"},
               {"sehir", "Address/CityName"},
               {"ilce", "Address/CitySubdivisionName"},
               {"caddeSokak", "Address/StreetName"},
               {"kasabaKoy", "Address/Region"},
               {"binaAdi", "Address/BuildingName"},
               {"binaNo", "Address/BuildingNumber"},
               {"kapiNo", "Address/Room"},
               {"postaKodu", "Address/PostalZone"},
               {"tel", "CommunicationChannels/Telephone"},
               {"fax", "CommunicationChannels/Telefax"},
               {"eposta", "CommunicationChannels/ElectronicMail"},
               {"webSitesi", "WebURL"},
               {"adi", "Person/FirstName"},
               {"soyadi", "Person/FamilyName"}});
    if (table["unvan"].AsString().isEmpty())
        table["unvan"] = (table["adi"].AsString() + ' ' + table["soyadi"].AsString()).trimmed();
    return caption;
}

void readReference(TupMemoryData& table, XmlNode reference) {
    if (reference["ID"].text().trimmed().isEmpty())
        return;
    table.Append();
    table["ID"] = reference["ID"].text().trimmed();
    SetFieldFromXMLChild(table, "ISSUEDATE", "IssueDate", reference);
    table["RECORDED"] = false;
    table.Post();
}

} // namespace

int TdmFINANSBANK::ReadInfoInvoice(const QString& file) {
    emptyDocumentTables();
    if (!fileExists(file))
        return FileMissing;
    const XmlDocument xml(readFile(file));
    const XmlNode invoice = xml.root()["Invoice"];
    const XmlNode info = invoice["InvoiceInfo"];
    if (!info)
        return NoDocument;

    qBaslik_.Append();
    copyPaths(qBaslik_, info,
              {{"faturaId", "UUID"},
               {"faturaNo", "InvoiceID"},
               {"faturaTarihi", "IssueDate"},
               {"faturaZamani", "IssueTime"},
               {"faturaTipi", "InvoiceTypeCode"},
               {"faturaTuru", "Scenario"},
               {"paraBirimi", "Currency/Value"}});
    copyPaths(qBaslik_, invoice["InvoiceTotals"],
              {{"toplamMalHizmetMiktari", "LineExtensionAmount/Amount"},
               {"toplamIskontoTutari", "AllowanceTotalAmount/Amount"},
               {"toplamArtirimTutari", "ChargeTotalAmount/Amount"},
               {"vergiHaricToplam", "TaxExclusiveAmount/Amount"},
               {"vergiDahilTutar", "TaxInclusiveAmount/Amount"},
               {"yuvarlamaTutari", "PayableRoundingAmount/Amount"},
               {"odenecekTutar", "PayableAmount/Amount"}});

    VergiTckCaption = invoice["SenderInfo"] ? readInfoParty(qSatici_, invoice["SenderInfo"]) : "???";
    GenerateSenderACTID();
    qSatici_.CheckBrowseMode();
    if (const XmlNode receiver = invoice["ReceipentInfo"]) {
        readInfoParty(qAlici_, receiver);
        qAlici_.CheckBrowseMode();
    }

    QStringList notes;
    for (const XmlNode note : run(invoice["Notes"], "Note")) {
        if (notes.size() == MostNotes)
            break;
        notes << note.text() + '\n';
    }
    if (!notes.isEmpty())
        qNotlar_.append({{"Notlar", notes.join("")}});

    for (const XmlNode reference : run(invoice, "DocumentReference")) {
        if (reference["Type"].text() == "DespatchDocumentReference")
            readReference(qIrsaliyeler_, reference);
    }
    for (const XmlNode reference : run(invoice, "OrderReference"))
        readReference(qSiparisler_, reference);

    int number = 0;
    for (const XmlNode line : run(invoice["InvoiceLines"], "Line")) {
        qDetay_.Append();
        qDetay_["UNIID"] = ++number;
        qDetay_["siraNo"] = number;
        qDetay_["STOCKID"] = -1;
        copyPaths(qDetay_, line,
                  {{"not", "Note"},
                   {"birimKodu", "InvoicedQuantity/UnitCode"},
                   {"miktar", "InvoicedQuantity/Quantity"},
                   {"malHizmetMiktari", "LineExtensionAmount/Amount"},
                   {"birimFiyat", "Price/Amount"},
                   {"aliciUrunKodu", "Item/BuyersItemIdentification"},
                   {"ureticiUrunKodu", "Item/ManufacturersItemIdentification"},
                   {"saticiUrunKodu", "Item/SellersItemIdentification"},
                   {"urunAdi", "Item/Name"},
                   {"markaAdi", "Item/BrandName"},
                   {"modelAdi", "Item/ModelName"},
                   {"Tanim", "Item/Description"},
                   {"toplamVergiTutari", "TaxTotal/TaxAmount/Amount"},
                   {"iskontoOrani", "AllowanceCharge/MultiplierFactorNumeric"},
                   {"iskontoArtirimNedeni", "AllowanceCharge/AllowanceChargeReason"},
                   {"iskontoTutari", "AllowanceCharge/ChargeAmount/Amount"}});
        if (qDetay_["miktar"].AsFloat() <= 0)
            qDetay_["miktar"] = 1;
        for (const XmlNode tax : run(line["TaxTotal"], "TaxSubTotals")) {
            qDetayVergi_.Append();
            qDetayVergi_["parent_id"] = number;
            readInfoTax(qDetayVergi_, tax);
            SetFieldFromXMLChild(qDetayVergi_, "hesapOnceligi", "CalculationSequenceNumeric", tax);
            qDetayVergi_.Post();
        }
        qDetay_.Post();
    }
    for (const XmlNode tax : run(invoice["Taxes"], "TaxSubTotals")) {
        qBaslikVergi_.Append();
        readInfoTax(qBaslikVergi_, tax);
        qBaslikVergi_.Post();
    }
    qBaslik_.Post();
    return 0;
}

int TdmFINANSBANK::ReadFaturaDocument(const QString& file) {
    emptyDocumentTables();
    if (!fileExists(file))
        return FileMissing;
    const XmlDocument xml(readFile(file));
    const XmlNode invoice = xml.root().name() == "fatura" ? xml.root() : xml.root()["fatura"];
    if (!invoice)
        return NoDocument;

    addChildFields(qBaslik_, invoice);
    qBaslik_.Append();
    copyChildren(qBaslik_, invoice,
                 {"faturaId", "faturaNo", "faturaTarihi", "faturaZamani", "faturaTipi", "faturaTuru", "paraBirimi",
                  "toplamMalHizmetMiktari", "toplamIskontoTutari", "toplamArtirimTutari", "vergiHaricToplam",
                  "vergiDahilTutar", "yuvarlamaTutari", "odenecekTutar"});

    readParty(qAlici_, invoice["alici"]);
    readParty(qSatici_, invoice["satici"]);
    GenerateSenderACTID();
    qSatici_.CheckBrowseMode();

    const std::vector<XmlNode> lines = run(invoice, "faturaSatir");
    if (!lines.empty())
        addChildFields(qDetay_, lines.front());
    int number = 0;
    for (const XmlNode line : lines) {
        qDetay_.Append();
        qDetay_["UNIID"] = ++number;
        qDetay_["STOCKID"] = -1;
        copyChildren(qDetay_, line,
                     {"siraNo", "aliciUrunKodu", "saticiUrunKodu", "ureticiUrunKodu", "markaAdi", "modelAdi", "urunAdi",
                      "Tanim", "birimKodu", "iskontoArtirimNedeni", "not", "birimFiyat", "miktar", "malHizmetMiktari",
                      "iskontoOrani", "iskontoTutari"});
        if (const XmlNode taxes = line["vergiler"]) {
            SetFieldFromSameNamedChild(qDetay_, "toplamVergiTutari", line);
            for (const XmlNode tax : run(taxes, "vergi")) {
                qDetayVergi_.Append();
                qDetayVergi_["parent_id"] = number;
                readTax(qDetayVergi_, tax);
                qDetayVergi_.Post();
            }
        }
        qDetay_.Post();
    }

    if (const XmlNode taxes = invoice["vergiler"]) {
        SetFieldFromSameNamedChild(qBaslik_, "toplamVergiTutari", taxes);
        for (const XmlNode tax : run(taxes, "vergi")) {
            qBaslikVergi_.Append();
            readTax(qBaslikVergi_, tax);
            qBaslikVergi_.Post();
        }
    }
    qBaslik_.Post();

    QStringList notes;
    for (const XmlNode note : run(invoice, "faturaNot")) {
        if (notes.size() == MostNotes)
            break;
        notes << note.text();
    }
    qNotlar_.append({{"Notlar", notes.join('\n')}});
    return 0;
}

} // namespace kavrel
