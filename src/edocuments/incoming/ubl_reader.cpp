// A UBL-TR document into the document tables.
#include "core/edocuments/values.h"
#include "edocuments/incoming/document_tables.h"

#include <span>

namespace kavrel {

const std::array<XmlField, 14> ublPartyAddressFields{{
    {"sehir", "PostalAddress/CityName"},
    {"ilce", "PostalAddress/CitySubdivisionName"},
    {"caddeSokak", "PostalAddress/StreetName"},
    {"kasabaKoy", "PostalAddress/Region"},
    {"binaAdi", "PostalAddress/BuildingName"},
    {"binaNo", "PostalAddress/BuildingNumber"},
    {"kapiNo", "PostalAddress/Room"},
    {"postaKodu", "PostalAddress/PostalZone"},
    {"tel", "Contact/Telephone"},
    {"fax", "Contact/Telefax"},
    {"eposta", "Contact/ElectronicMail"},
    {"webSitesi", "WebsiteURI"},
    {"adi", "Person/FirstName"},
    {"soyadi", "Person/FamilyName"},
}};

namespace {

constexpr int IdentityNumberLength = 11;

struct Elements {
    const char *typeCode, *seller, *buyer, *secondBuyer, *line, *quantity;
};

/// By `TDocumentType`.
constexpr Elements elementsOfKind[] = {
    {"InvoiceTypeCode", "AccountingSupplierParty", "BuyerCustomerParty", "AccountingCustomerParty", "InvoiceLine",
     "InvoicedQuantity"},
    {"InvoiceTypeCode", "AccountingSupplierParty", "AccountingCustomerParty", "", "InvoiceLine", "InvoicedQuantity"},
    {"DespatchAdviceTypeCode", "DespatchSupplierParty", "DeliveryCustomerParty", "", "DespatchLine",
     "DeliveredQuantity"},
    {"", "AccountingSupplierParty", "AccountingCustomerParty", "", "CreditNoteLine", "CreditedQuantity"},
};

using Mapping = XmlField;

constexpr Mapping headerFields[] = {
    {"faturaId", "UUID"},
    {"faturaNo", "ID"},
    {"faturaTarihi", "IssueDate"},
    {"faturaZamani", "IssueTime"},
    {"faturaTuru", "ProfileID"},
    {"paraBirimi", "DocumentCurrencyCode"},
    {"toplamMalHizmetMiktari", "LegalMonetaryTotal/LineExtensionAmount"},
    {"toplamIskontoTutari", "LegalMonetaryTotal/AllowanceTotalAmount"},
    {"toplamArtirimTutari", "LegalMonetaryTotal/ChargeTotalAmount"},
    {"vergiHaricToplam", "LegalMonetaryTotal/TaxExclusiveAmount"},
    {"vergiDahilTutar", "LegalMonetaryTotal/TaxInclusiveAmount"},
    {"yuvarlamaTutari", "LegalMonetaryTotal/PayableRoundingAmount"},
    {"odenecekTutar", "LegalMonetaryTotal/PayableAmount"},
};

constexpr Mapping partyFields[] = {
    {"vergiDairesi", "PartyTaxScheme/TaxScheme/Name"},
    {"unvan", "PartyName/Name"},
    {"ulke", "PostalAddress/Country/Name"},
};

constexpr Mapping lineFields[] = {
    {"not", "Note"},
    {"malHizmetMiktari", "LineExtensionAmount"},
    {"birimFiyat", "Price/PriceAmount"},
    {"urunAdi", "Item/Name"},
    {"markaAdi", "Item/BrandName"},
    {"modelAdi", "Item/ModelName"},
    {"Tanim", "Item/Description"},
    {"aliciUrunKodu", "Item/BuyersItemIdentification/ID"},
    {"ureticiUrunKodu", "Item/ManufacturersItemIdentification/ID"},
    {"saticiUrunKodu", "Item/SellersItemIdentification/ID"},
    {"toplamVergiTutari", "TaxTotal/TaxAmount"},
    {"iskontoOrani", "AllowanceCharge/MultiplierFactorNumeric"},
    {"iskontoTutari", "AllowanceCharge/Amount"},
};

constexpr Mapping taxFields[] = {
    {"ad", "TaxCategory/TaxScheme/Name"},
    {"kod", "TaxCategory/TaxScheme/TaxTypeCode"},
    {"matrah", "TaxableAmount"},
    {"oran", "Percent"},
    {"vergiTutari", "TaxAmount"},
    {"muafiyetSebebi", "TaxCategory/TaxExemptionReason"},
    {"hesapOnceligi", "CalculationSequenceNumeric"},
};

/// Leaves the new record being edited. A missing element gives an empty text or 0.
void appendFrom(DataSet& table, XmlNode node, std::span<const Mapping> fields) {
    table.Append();
    for (const auto& [field, path] : fields)
        SetFieldFromText(table, field, node[path].text());
}

void readParty(DataSet& table, XmlNode role) {
    const XmlNode party = role["Party"];
    appendFrom(table, party, partyFields);
    for (const auto& [field, path] : ublPartyAddressFields)
        SetFieldFromText(table, field, party[path].text());
    for (const char* scheme : {"VKN", "TCKN", "TICARETSICILNO"}) {
        SetFieldFromXMLChildByAttribute(table, "vergiNo", "ID", party["PartyIdentification"], "schemeID", scheme);
        if (const QString number = table["vergiNo"].AsString(); !number.isEmpty()) {
            table["sahis"] = number.size() == IdentityNumberLength && scheme != QString("TICARETSICILNO");
            break;
        }
    }
    if (table["unvan"].AsString().isEmpty())
        table["unvan"] = (table["adi"].AsString() + ' ' + table["soyadi"].AsString()).trimmed();
    table.Post();
}

void readTaxes(DataSet& table, XmlNode owner, int line = 0) {
    for (const XmlNode tax : owner["TaxTotal"].children("TaxSubtotal")) {
        appendFrom(table, tax, taxFields);
        if (line > 0)
            table["parent_id"] = line;
        table.Post();
    }
}

void readLines(DocumentTables& tables, XmlNode document, const Elements& elements) {
    DataSet& lines = tables.qDetay_;
    int number = 0;
    for (const XmlNode line : document.children(elements.line)) {
        appendFrom(lines, line, lineFields);
        lines["UNIID"] = lines["siraNo"] = ++number;
        lines["STOCKID"] = -1;
        SetFieldFromXMLAttribute(lines, "birimKodu", "unitCode", line, elements.quantity);
        SetFieldFromXMLChild(lines, "miktar", elements.quantity, line);
        if (lines["miktar"].AsFloat() <= 0)
            lines["miktar"] = 1;
        lines.Post();
        readTaxes(tables.qDetayVergi_, line, number);
    }
}

void readNotes(DataSet& table, XmlNode document) {
    QString notes;
    for (const XmlNode note : document.children("Note"))
        notes += note.text().replace("#CR#", "\r\n") + '\n';
    if (!notes.isEmpty())
        table.append({{"Notlar", notes}});
}

void readReferences(DataSet& table, XmlNode document, const QString& element) {
    for (const XmlNode reference : document.children(element)) {
        if (const QString id = reference["ID"].text().trimmed(); !id.isEmpty()) {
            const Value date = NormaliseDateVariant(reference["IssueDate"].text().trimmed());
            table.append({{"ID", id}, {"ISSUEDATE", date}, {"RECORDED", false}});
        }
    }
}

} // namespace

void readUblDocument(DocumentTables& tables, XmlNode document, TDocumentType kind) {
    const Elements& elements = elementsOfKind[kind];
    tables.emptyDocumentTables();
    appendFrom(tables.qBaslik_, document, headerFields);
    SetFieldFromXMLChild(tables.qBaslik_, "faturaTipi", elements.typeCode, document);
    tables.qBaslik_.Post();

    readParty(tables.qSatici_, document[elements.seller]);
    readParty(tables.qAlici_, document[document[elements.buyer] ? elements.buyer : elements.secondBuyer]);
    readNotes(tables.qNotlar_, document);
    if (kind != dteDespatch)
        readReferences(tables.qIrsaliyeler_, document, "DespatchDocumentReference");
    readReferences(tables.qSiparisler_, document, "OrderReference");
    if (kind != dteDespatch)
        readReferences(tables.qMalKabul_, document, "ReceiptDocumentReference");
    for (const XmlNode billing : document.children("BillingReference"))
        readReferences(tables.qIadeFatura_, billing, "InvoiceDocumentReference");
    readLines(tables, document, elements);
    readTaxes(tables.qBaslikVergi_, document);
}

} // namespace kavrel
