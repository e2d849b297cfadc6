// The files that the integrator's module reads: a UBL-TR invoice, and the integrator's own two layouts.
#include "edocuments/qnb/qnb_module.h"
#include "platform/os/files.h"

#include <libxml/tree.h>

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
    // The captions of this layout are its own, and differ from those of the UBL reader.
    QString caption = "??";
    XmlNode number;
    if ((number = identified("VKN"))) {
        caption = "VerigNo";
    } else if ((number = identified("TCKN"))) {
        caption = "vergiTcKimlikNo";
        table["sahis"] = true;
    } else if ((number = identified("TICARETSICILNO"))) {
        caption = "Tic.Sicil";
    }
    if (number)
        SetFieldFromXMLChild(table, "vergiNo", "Value", number);
    const XmlNode taxOffice = party["PartyTaxScheme"];
    SetFieldFromText(table, "vergiDairesi",
                     taxOffice["Name"].text().isEmpty() ? taxOffice.text() : taxOffice["Name"].text());
    ReadPartyDetails(table, party);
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

const QString AggregateNamespace = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2",
              BasicNamespace = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

bool holdsOnlyText(xmlNode* node) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)
            return false;
    }
    return true;
}

/// The first child of the name in the namespace, and whether it holds anything: it is there and, when it holds only
/// text, that text is not empty.
std::pair<XmlNode, bool> FindUBLChild(XmlNode node, const QString& name, const QString& nameSpace) {
    if (!node)
        return {XmlNode(), false};
    const QByteArray wanted = name.toUtf8(), space = nameSpace.toUtf8();
    for (xmlNode* child = xmlFirstElementChild(node.raw()); child; child = xmlNextElementSibling(child)) {
        if (!xmlStrEqual(child->name, reinterpret_cast<const xmlChar*>(wanted.constData())) || !child->ns ||
            !xmlStrEqual(child->ns->href, reinterpret_cast<const xmlChar*>(space.constData())))
            continue;
        const XmlNode found(child);
        return {found, !holdsOnlyText(child) || !found.text().isEmpty()};
    }
    return {XmlNode(), false};
}

XmlNode aggregate(XmlNode node, const QString& name) { return FindUBLChild(node, name, AggregateNamespace).first; }
XmlNode basic(XmlNode node, const QString& name) { return FindUBLChild(node, name, BasicNamespace).first; }

/// The elements of a name in the aggregate namespace that follow one another from the first.
std::vector<XmlNode> aggregateRun(XmlNode parent, const QString& name) {
    std::vector<XmlNode> found;
    for (XmlNode next = aggregate(parent, name); next && next.name() == name;
         next = XmlNode(xmlNextElementSibling(next.raw())))
        found.push_back(next);
    return found;
}

/// The value on a path of steps "cac:Name" or "cbc:Name", the last of which may name an attribute:
/// "cbc:InvoicedQuantity[unitCode]". Empty when a step finds nothing.
QString ReadUBLPath(XmlNode node, const QString& path) {
    const QStringList steps = path.split('/');
    for (const QString& step : steps) {
        const QString prefix = step.section(':', 0, 0).toLower();
        QString name = step.section(':', 1);
        QString attribute;
        if (const qsizetype bracket = name.indexOf('['); bracket >= 0) {
            attribute = name.mid(bracket + 1).chopped(1);
            name.truncate(bracket);
        }
        const auto [child, found] = FindUBLChild(node, name, prefix == "cac" ? AggregateNamespace : BasicNamespace);
        if (!found)
            return {};
        if (!attribute.isEmpty())
            return child.attribute(attribute);
        node = child;
    }
    if (node.raw()->children && node.raw()->children->next)
        throw Error("Geçersiz UBL düğümü.(İlgili Bağlantı : " + path + ")");
    return node.text();
}

/// A number that the document must give.
QString required(XmlNode node, const QString& path) {
    const QString value = ReadUBLPath(node, path);
    if (value.trimmed().isEmpty())
        throw Error("UBL belgesinde " + path + " boş.");
    return value;
}

/// A number that stands as 0 when the document leaves it out.
QString orZero(const QString& value) { return value.trimmed().isEmpty() ? "0" : value; }

void readUblPaths(DataSet& row, XmlNode node, std::initializer_list<std::pair<const char*, const char*>> paths) {
    for (const auto& [field, path] : paths)
        SetFieldFromText(row, field, ReadUBLPath(node, path));
}

/// The party's row, posted; answers how its number is to be labelled.
QString ReadUBLParty(TupMemoryData& table, XmlNode party) {
    table.Open();
    table.Append();
    QString caption = "??";
    const QString scheme = ReadUBLPath(party, "cac:PartyIdentification/cbc:ID[schemeID]");
    if (scheme == "VKN") {
        caption = "VergiNo";
    } else if (scheme == "TCKN") {
        caption = "TcKno";
        table["sahis"] = true;
    } else if (scheme == "TICARETSICILNO") {
        caption = "Tic.Sicil";
    }
    readUblPaths(table, party,
                 {{"vergiNo", "cac:PartyIdentification/cbc:ID"},
                  {"vergiDairesi", "cac:PartyTaxScheme/cac:TaxScheme/cbc:Name"},
                  {"unvan", "cac:PartyName/cbc:Name"},
                  {"subeAdi", "cac:AgentParty/cbc:Name"},
                  {"ulke", "cac:PostalAddress/cac:Country/cbc:Name"},
                  {"sehir", "cac:PostalAddress/cbc:CityName"},
                  {"ilce", "cac:PostalAddress/cbc:CitySubdivisionName"},
                  {"caddeSokak", "cac:PostalAddress/cbc:StreetName"},
                  {"kasabaKoy", "cac:PostalAddress/cbc:Region"},
                  {"binaAdi", "cac:PostalAddress/cbc:BuildingName"},
                  {"binaNo", "cac:PostalAddress/cbc:BuildingNumber"},
                  {"kapiNo", "cac:PostalAddress/cbc:Room"},
                  {"postaKodu", "cac:PostalAddress/cbc:PostalZone"},
                  {"tel", "cac:Contact/cbc:Telephone"},
                  {"eposta", "cac:Contact/cbc:ElectronicMail"},
                  {"webSitesi", "cbc:WebsiteURI"},
                  {"adi", "cac:Person/cbc:FirstName"},
                  {"soyadi", "cac:Person/cbc:FamilyName"}});
    if (table["unvan"].AsString().isEmpty())
        table["unvan"] = (table["adi"].AsString() + ' ' + table["soyadi"].AsString()).trimmed();
    table.Post();
    return caption;
}

void readUblReference(TupMemoryData& table, XmlNode reference) {
    table.Append();
    SetFieldFromText(table, "ID", basic(reference, "ID").text());
    SetFieldFromText(table, "ISSUEDATE", basic(reference, "IssueDate").text());
    table["RECORDED"] = false;
    table.Post();
}

} // namespace

void TdmFINANSBANK::readUblInvoice(XmlNode invoice) {
    qBaslik_.Append();
    // The number, date and time are the invoice's own, not those of a document it refers to.
    readUblPaths(qBaslik_, invoice,
                 {{"faturaId", "cbc:UUID"},
                  {"faturaNo", "cbc:ID"},
                  {"faturaTarihi", "cbc:IssueDate"},
                  {"faturaZamani", "cbc:IssueTime"},
                  {"faturaTipi", "cbc:InvoiceTypeCode"},
                  {"faturaTuru", "cbc:ProfileID"},
                  {"paraBirimi", "cbc:DocumentCurrencyCode"}});
    const auto total = [&](const char* field, const QString& element, bool mandatory) {
        const QString path = "cac:LegalMonetaryTotal/cbc:" + element;
        SetFieldFromText(qBaslik_, field, mandatory ? required(invoice, path) : orZero(ReadUBLPath(invoice, path)));
    };
    total("toplamMalHizmetMiktari", "LineExtensionAmount", true);
    total("toplamIskontoTutari", "AllowanceTotalAmount", true);
    total("toplamArtirimTutari", "ChargeTotalAmount", false);
    total("vergiHaricToplam", "TaxExclusiveAmount", true);
    total("vergiDahilTutar", "TaxInclusiveAmount", true);
    total("yuvarlamaTutari", "PayableRoundingAmount", false);
    total("odenecekTutar", "PayableAmount", false);

    VergiTckCaption = "???";
    if (const XmlNode seller = aggregate(aggregate(invoice, "AccountingSupplierParty"), "Party"))
        VergiTckCaption = ReadUBLParty(qSatici_, seller);
    GenerateSenderACTID();
    qSatici_.CheckBrowseMode();
    // An invoice without a buyer of its own names the one who books it.
    XmlNode buyer = aggregate(aggregate(invoice, "BuyerCustomerParty"), "Party");
    if (!buyer)
        buyer = aggregate(aggregate(invoice, "AccountingCustomerParty"), "Party");
    if (buyer)
        ReadUBLParty(qAlici_, buyer);

    QString notes;
    int noted = 0;
    for (XmlNode note = basic(invoice, "Note"); note && note.name() == "Note" && noted < MostNotes;
         note = XmlNode(xmlNextElementSibling(note.raw())), ++noted)
        notes += note.text();
    if (noted > 0)
        qNotlar_.append({{"Notlar", notes}});

    for (const XmlNode reference : aggregateRun(invoice, "DespatchDocumentReference"))
        readUblReference(qIrsaliyeler_, reference);
    if (const XmlNode order = aggregate(invoice, "OrderReference")) {
        readUblReference(qSiparisler_, order);
        for (const XmlNode reference : aggregateRun(order, "DocumentReference"))
            readUblReference(qSiparisler_, reference);
    }

    for (const XmlNode line : aggregateRun(invoice, "InvoiceLine")) {
        qDetay_.Append();
        const int number = orZero(ReadUBLPath(line, "cbc:ID")).trimmed().toInt();
        qDetay_["UNIID"] = number;
        qDetay_["siraNo"] = number;
        qDetay_["STOCKID"] = -1;
        readUblPaths(qDetay_, line,
                     {{"not", "cbc:Note"},
                      {"birimKodu", "cbc:InvoicedQuantity[unitCode]"},
                      {"urunAdi", "cac:Item/cbc:Name"},
                      {"aliciUrunKodu", "cac:Item/cac:BuyersItemIdentification/cbc:ID"},
                      {"ureticiUrunKodu", "cac:Item/cac:ManufacturersItemIdentification/cbc:ID"},
                      {"saticiUrunKodu", "cac:Item/cac:SellersItemIdentification/cbc:ID"},
                      {"markaAdi", "cac:Item/cbc:BrandName"},
                      {"modelAdi", "cac:Item/cbc:ModelName"},
                      {"Tanim", "cac:Item/cbc:Description"},
                      {"iskontoArtirimNedeni", "cac:AllowanceCharge/cbc:AllowanceChargeReason"}});
        SetFieldFromText(qDetay_, "miktar", required(line, "cbc:InvoicedQuantity"));
        if (qDetay_["miktar"].AsFloat() <= 0)
            qDetay_["miktar"] = 1;
        SetFieldFromText(qDetay_, "malHizmetMiktari", required(line, "cbc:LineExtensionAmount"));
        SetFieldFromText(qDetay_, "birimFiyat", required(line, "cac:Price/cbc:PriceAmount"));
        SetFieldFromText(qDetay_, "toplamVergiTutari", required(line, "cac:TaxTotal/cbc:TaxAmount"));
        // A line without a discount has no rate either.
        SetFieldFromText(qDetay_, "iskontoOrani",
                         orZero(ReadUBLPath(line, "cac:AllowanceCharge/cbc:MultiplierFactorNumeric")));
        SetFieldFromText(qDetay_, "iskontoTutari", orZero(ReadUBLPath(line, "cac:AllowanceCharge/cbc:Amount")));

        for (const XmlNode tax : aggregateRun(aggregate(line, "TaxTotal"), "TaxSubtotal")) {
            qDetayVergi_.Append();
            qDetayVergi_["parent_id"] = qDetay_["siraNo"].AsInteger();
            readUblPaths(qDetayVergi_, tax,
                         {{"ad", "cac:TaxCategory/cac:TaxScheme/cbc:Name"},
                          {"kod", "cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode"},
                          {"muafiyetSebebi", "cac:TaxCategory/cbc:TaxExemptionReason"}});
            SetFieldFromText(qDetayVergi_, "matrah", orZero(ReadUBLPath(tax, "cbc:TaxableAmount")));
            SetFieldFromText(qDetayVergi_, "oran", orZero(ReadUBLPath(tax, "cac:TaxCategory/cbc:Percent")));
            SetFieldFromText(qDetayVergi_, "vergiTutari", orZero(ReadUBLPath(tax, "cbc:TaxAmount")));
            if (const QString order = ReadUBLPath(tax, "cbc:CalculationSequenceNumeric"); !order.trimmed().isEmpty())
                SetFieldFromText(qDetayVergi_, "hesapOnceligi", order);
            qDetayVergi_.Post();
        }
        qDetay_.Post();
    }
    qBaslik_.Post();
}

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
        // A note is ended by a line feed when anything follows it, so that the last one also takes one when the
        // layout goes on after its notes.
        notes << note.text() + (xmlNextElementSibling(note.raw()) ? "\n" : "");
    }
    qNotlar_.append({{"Notlar", notes.join("")}});
    return 0;
}

} // namespace kavrel
