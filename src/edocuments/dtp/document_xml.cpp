#include "edocuments/dtp/document_xml.h"

#include "edocuments/routines/texts.h"

namespace kavrel::dtp {
namespace {

// Reading

/// A column and the path of the element that fills it.
using Mapping = std::initializer_list<std::pair<const char*, const char*>>;

constexpr int MostNotes = 99;

void copy(DataSet& table, XmlNode element, Mapping mapping) {
    for (const auto& [column, path] : mapping)
        SetFieldFromXMLChild(table, column, path, element);
}

void readHeader(DataSet& header, XmlNode info, bool isDispatch) {
    header.Append();
    copy(header, info,
         {{"faturaId", "UUID"},
          {"faturaNo", isDispatch ? "DespatchID" : "InvoiceID"},
          {"faturaTarihi", "IssueDate"},
          {"faturaZamani", "IssueTime"},
          {"faturaTipi", isDispatch ? "DespatchAdviceTypeCode" : "InvoiceTypeCode"},
          {"faturaTuru", "Scenario"}});
    if (!isDispatch) {
        copy(header, info,
             {{"paraBirimi", "Currency/Value"},
              {"toplamMalHizmetMiktari", "LineExtensionAmount/Amount"},
              {"toplamIskontoTutari", "AllowanceTotalAmount/Amount"},
              {"toplamArtirimTutari", "ChargeTotalAmount/Amount"},
              {"vergiHaricToplam", "TaxExclusiveAmount/Amount"},
              {"vergiDahilTutar", "TaxInclusiveAmount/Amount"},
              {"yuvarlamaTutari", "PayableRoundingAmount/Amount"},
              {"odenecekTutar", "PayableAmount/Amount"}});
        if (header["paraBirimi"].AsString() == "TRL")
            header["paraBirimi"] = "TRY";
    }
    header.Post();
}

XmlNode FindIdentification(XmlNode party, const QString& scheme) {
    for (const XmlNode identification : party["Identifications"].children("Identification")) {
        if (identification["Attribute"].text() == scheme)
            return identification;
    }
    return XmlNode();
}

QString readIdentification(DataSet& table, XmlNode party) {
    static const std::pair<QString, QString> captions[]{
        {"VKN", "VerigNo"}, {"TCKN", "vergiTcKimlikNo"}, {"TICARETSICILNO", "Tic.Sicil"}};
    for (const auto& [scheme, caption] : captions) {
        if (const XmlNode identification = FindIdentification(party, scheme)) {
            copy(table, identification, {{"vergiNo", "Value"}});
            table["sahis"] = scheme == "TCKN";
            return caption;
        }
    }
    return "??";
}

/// Answers the caption of the party's number.
QString ReadPartyInfo(DataSet& table, XmlNode party) {
    if (!party)
        return "???";
    table.Append();
    const QString caption = readIdentification(table, party);
    SetFieldFromXMLChild(table, "vergiDairesi",
                         party["PartyTaxScheme/Name"].text().isEmpty() ? "PartyTaxScheme" : "PartyTaxScheme/Name",
                         party);
    ReadPartyDetails(table, party);
    table.Post();
    return caption;
}

void ReadNotes(DataSet& table, XmlNode document) {
    QStringList notes;
    for (const XmlNode note : (document["Notes"] ? document["Notes"] : document).children("Note"))
        notes << note.text() + '\n';
    if (!notes.isEmpty())
        table.append({{"Notlar", notes.mid(0, MostNotes).join("")}});
}

void ReadDocumentReference(DataSet& table, XmlNode reference) {
    const QString id = reference["ID"].text(), date = reference["IssueDate"].text().trimmed();
    if (!id.isEmpty())
        table.append({{"ID", id}, {"ISSUEDATE", date.isEmpty() ? QDate() : ParseXMLDate(date)}, {"RECORDED", false}});
}

/// `line` is 0 for the taxes of the header.
void readTaxes(DataSet& table, XmlNode taxes, int line = 0) {
    for (const XmlNode tax : taxes.children("TaxSubTotals")) {
        table.Append();
        copy(table, tax,
             {{"ad", "TaxCategory/TaxScheme/Name"},
              {"kod", "TaxCategory/TaxScheme/TaxTypeCode"},
              {"matrah", "TaxableAmount/Amount"},
              {"oran", "Percent"},
              {"vergiTutari", "TaxAmount/Amount"},
              {"muafiyetSebebi", "TaxExemptionReason"}});
        if (line > 0) {
            table["parent_id"] = line;
            copy(table, tax, {{"hesapOnceligi", "CalculationSequenceNumeric"}});
        }
        table.Post();
    }
}

void readLine(DataSet& lines, XmlNode line, int number, bool isDispatch) {
    lines.Append();
    lines["UNIID"] = number;
    lines["siraNo"] = number;
    lines["STOCKID"] = -1;
    if (isDispatch) {
        copy(lines, line,
             {{"SIPARISNO", "OrderLineReference/LineID"},
              {"birimFiyat", "Shipment/GoodsItem/InvoiceLine/Price/PriceAmount/Amount"},
              {"saticiUrunKodu", "Item/SellersItemIdentification/ID"},
              {"ureticiUrunKodu", "Item/BuyersItemIdentification/ID"}});
    }
    const XmlNode quantity = line[isDispatch ? "DeliveredQuantity" : "InvoicedQuantity"];
    copy(lines, quantity, {{"birimKodu", "UnitCode"}, {"miktar", "Quantity"}});
    if (quantity["Quantity"] && lines["miktar"].AsFloat() <= 0)
        lines["miktar"] = 1;
    copy(lines, line,
         {{"not", "Note"},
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
    lines.Post();
}

} // namespace

std::optional<QString> readDocumentXml(DocumentTables& tables, const XmlDocument& xml, TDocumentType kind) {
    const bool isDispatch = kind == dteDespatch;
    const XmlNode document = xml.root()[isDispatch ? "DespatchAdvice" : "Invoice"];
    const XmlNode info = document[isDispatch ? "DespatchInfo" : "InvoiceInfo"];
    if (!info)
        return {};

    readHeader(tables.qBaslik_, info, isDispatch);
    const QString caption = ReadPartyInfo(tables.qSatici_, document["SenderInfo"]);
    ReadPartyInfo(tables.qAlici_, document["ReceipentInfo"]);
    ReadNotes(tables.qNotlar_, document);
    for (const XmlNode reference : document.children("DocumentReference")) {
        if (reference["Type"].text() == "DespatchDocumentReference")
            ReadDocumentReference(tables.qIrsaliyeler_, reference);
    }
    for (const XmlNode reference : document.children("OrderReference"))
        ReadDocumentReference(tables.qSiparisler_, reference);

    int number = 0;
    for (const XmlNode line : document[isDispatch ? "DespatchLines" : "InvoiceLines"].children("Line")) {
        readLine(tables.qDetay_, line, ++number, isDispatch);
        readTaxes(tables.qDetayVergi_, line["TaxTotal"], number);
    }
    readTaxes(tables.qBaslikVergi_, document["Taxes"]);
    return caption;
}

} // namespace kavrel::dtp
