#include "core/numbers/rounding.h"
#include "edocuments/ubl/writing.h"
#include "platform/data/formats.h"
#include "platform/sql/error.h"

namespace kavrel::ubl {
namespace {

constexpr int QuantityDecimals = 4;
constexpr int PriceDecimals = 5;
const TVergi NoVat{.Kodu = "0015", .Adi = "KDV"};

void WriteTaxSubtotal(XmlNode total, TVergi tax, const TUBLDocument& doc) {
    const bool exported = doc.isEIhracat && !tax.isTevkifat;
    if (exported) {
        tax.Matrah = tax.Matrah.value_or(doc.KalemToplamTutar);
        // A sale to a traveller keeps its rate and its own exemption.
        if (tax.Tutar == 0)
            tax.Oran = 0;
        if (!doc.MuafiyetKodu.isEmpty()) {
            tax.MuafiyetKodu = doc.MuafiyetKodu;
            tax.MuafiyetAciklama = doc.MuafiyetNedeni;
        }
    }

    const XmlNode node = total.add("cac:TaxSubtotal");
    if (tax.Matrah)
        addAmount(node, "cbc:TaxableAmount", *tax.Matrah, doc);
    addAmount(node, "cbc:TaxAmount", tax.Tutar, doc);
    if (exported)
        node.add("cbc:CalculationSequenceNumeric", "1");
    if (tax.Oran)
        node.add("cbc:Percent", tax.isTevkifat ? FloatToDotStr(*tax.Oran, 0) : rateText(*tax.Oran));

    const XmlNode category = node.add("cac:TaxCategory");
    if (!tax.MuafiyetKodu.isEmpty())
        category.add("cbc:TaxExemptionReasonCode", tax.MuafiyetKodu)
            .addAfter("cbc:TaxExemptionReason", tax.MuafiyetAciklama);
    category.add("cac:TaxScheme/cbc:Name", tax.Adi).addAfter("cbc:TaxTypeCode", tax.Kodu);
}

void addQuantity(XmlNode node, const QString& name, double quantity, const TKalem& line) {
    node.add(name, FloatToDotStr(quantity, QuantityDecimals)).setAttribute("unitCode", line.OlcuBirimi.code());
}

XmlNode addLineStart(XmlNode parent, const QString& name, const TKalem& line, const QStringList& firstNotes = {}) {
    const XmlNode node = parent.add(name);
    node.add("cbc:ID", QString::number(line.KalemNo));
    for (const QString& note : firstNotes + line.Notlar)
        node.add("cbc:Note", note);
    return node;
}

void writeDespatchLine(XmlNode root, const TKalem& line, const TUBLDocument& doc) {
    const XmlNode node = addLineStart(root, "cac:DespatchLine", line);
    addQuantity(node, "cbc:DeliveredQuantity", line.Miktar, line);
    addQuantity(node, "cbc:OutstandingQuantity", line.OutstandingQuantity, line);
    node.add("cac:OrderLineReference/cbc:LineID", line.OrderId);
    node.add("cac:Item/cbc:Name", line.UrunAdi).addAfter("cac:SellersItemIdentification/cbc:ID", line.UrunKodu);

    const XmlNode goods = node.add("cac:Shipment/cbc:ID").addAfter("cac:GoodsItem");
    goods.add("cbc:HazardousRiskIndicator", "false");
    goods.add("cbc:CustomsImportClassifiedIndicator", "false");
    const auto other = [](double quantity) { return quantity > 0 ? FloatToDotStr(quantity, QuantityDecimals) : "0.0"; };
    const XmlNode priced = addLineStart(goods, "cac:InvoiceLine", line,
                                        {"Quantity2:" + other(line.Miktar2), "Quantity3:" + other(line.Miktar3)});
    addQuantity(priced, "cbc:InvoicedQuantity", line.Miktar, line);
    addAmount(priced, "cbc:LineExtensionAmount", line.Tutar, doc);
    priced.add("cac:Item/cbc:Name", line.UrunAdi);
    addAmount(priced, "cac:Price/cbc:PriceAmount", line.BirimFiyat, doc, PriceDecimals);
}

void addExportDelivery(XmlNode node, const TKalem& line, const TUBLDocument& doc) {
    const TDelivery& data = *line.IHRACAT;
    const XmlNode delivery = node.add("cac:Delivery");
    writeAddress(delivery.add("cac:DeliveryAddress"), data.TeslimAdresi);
    delivery.add("cac:DeliveryTerms/cbc:ID", data.IncoTerms).setAttribute("schemeID", "INCOTERMS");

    const XmlNode shipment = delivery.add("cac:Shipment");
    const XmlNode goods = shipment.add("cbc:ID", "1").addAfter("cac:GoodsItem");
    addAmount(goods, "cbc:DeclaredForCarriageValueAmount", line.NavlunTutari, doc);
    addAmount(goods, "cbc:FreeOnBoardValueAmount", line.FOBTutar, doc);
    addAmount(goods, "cbc:InsuranceValueAmount", line.SigortaTutari, doc);
    goods.add("cbc:RequiredCustomsID", data.RequiredCustomsID);
    shipment.add("cac:ShipmentStage/cbc:TransportModeCode", data.TransportModeCode);
    shipment.add("cac:TransportHandlingUnit/cac:ActualPackage/cbc:ID", data.PackagingID)
        .addAfter("cbc:Quantity", QString::number(data.Quantity))
        .addAfter("cbc:PackagingTypeCode", data.PackagingTypeCode);
}

void addDiscount(XmlNode node, const TKalem& line, const TUBLDocument& doc) {
    const XmlNode discount = node.add("cac:AllowanceCharge");
    discount.add("cbc:ChargeIndicator", "false");
    discount.add("cbc:MultiplierFactorNumeric", formatNumber(line.IndirimCarpan, "0.00###").replace(',', '.'));
    addAmount(discount, "cbc:Amount", *line.IndirimTutar, doc);
    addAmount(discount, "cbc:BaseAmount", line.Tutar, doc);
}

void addItem(XmlNode node, const TKalem& line, const TUBLDocument& doc, const UblSettings& settings) {
    const bool park = providerIs(doc, "park");
    const bool growers = doc.DokumanTipi == dteGrowers;
    const XmlNode item = node.add("cac:Item");
    if (!line.IHRACAT && (park || !(growers || doc.ProviderName == "EFB" || providerIs(doc, "FIT"))))
        item.add("cbc:Description", line.DigerIndOranlari);
    item.add("cbc:Name", line.UrunAdi);
    if (park || !growers)
        item.add("cbc:ModelName", line.UrunAdi2);
    if (!settings.SpecialBuyerTaxNo.isEmpty() && doc.Alici.VKNTCKN == settings.SpecialBuyerTaxNo)
        item.add("cac:BuyersItemIdentification/cbc:ID", line.Notlar.join(""));
    if (!doc.KamuFaturasi && !line.UrunKodu.isEmpty())
        item.add("cac:SellersItemIdentification/cbc:ID", line.UrunKodu);
    if (doc.KamuFaturasi && !park && !growers) {
        item.add("cac:OriginCountry/cbc:IdentificationCode", line.Mensei.UlkeKod)
            .addAfter("cbc:Name", line.Mensei.UlkeAd);
        item.add("cac:CommodityClassification/cbc:ItemClassificationCode", line.SinifKodu)
            .setAttribute("listName", "CPA")
            .setAttribute("listVersionID", "Rev.2.1");
    }
}

} // namespace

void WriteLine(XmlNode root, const TKalem& line, const TUBLDocument& doc, const UblSettings& settings) {
    if (doc.DokumanTipi == dteDespatch)
        return writeDespatchLine(root, line, doc);

    const bool growers = doc.DokumanTipi == dteGrowers;
    const XmlNode node = addLineStart(root, growers ? "cac:CreditNoteLine" : "cac:InvoiceLine", line);
    addQuantity(node, growers ? "cbc:CreditedQuantity" : "cbc:InvoicedQuantity", line.Miktar, line);
    // The amount after the line's allowance, as UBL defines it; the allowance names `Tutar` as its base.
    addAmount(node, "cbc:LineExtensionAmount", growers ? line.Tutar : line.netTutar(), doc);
    if (line.IHRACAT)
        addExportDelivery(node, line, doc);
    if (line.IndirimTutar && !growers)
        addDiscount(node, line, doc);
    if (!line.Vergiler.empty())
        WriteTaxTotal(node.add("cac:TaxTotal"), line.Vergiler, doc);
    addItem(node, line, doc, settings);
    addAmount(node, "cac:Price/cbc:PriceAmount", line.BirimFiyat, doc, PriceDecimals);
}

TVergiler groupedTaxes(const TUBLDocument& doc) {
    TUBLDocument summed = doc;
    summed.BaslikVergileriHesapla();
    TVergiler& taxes = summed.Vergiler;
    // A tax that comes to nothing is left out, unless it tells why it does: the rules want a reason for each VAT of
    // nothing, and a line priced at nothing, discounted to nothing or at no rate gives none. An e-archive return or
    // exemption keeps them all.
    const bool keepsTaxesOfNothing =
        doc.DokumanTipi == dteArchiveInvoice && (doc.Tipi == TBelgeTipi::IADE || doc.Tipi == TBelgeTipi::ISTISNA);
    std::erase_if(
        taxes, [&](const TVergi& tax) { return tax.Tutar == 0 && tax.MuafiyetKodu.isEmpty() && !keepsTaxesOfNothing; });
    for (const TVergi& tax : taxes) {
        if (!tax.Oran || !tax.Matrah)
            throw Error(QString("%1 vergisinin oranı ya da matrahı yok.").arg(tax.Adi));
    }
    std::ranges::stable_sort(taxes, {}, [](const TVergi& tax) { return std::pair(*tax.Oran, tax.Kodu); });
    return taxes.empty() ? TVergiler{NoVat} : taxes;
}

namespace {

/// Amounts in another currency than the lira come with more decimals. Rounded one by one, the subtotals could
/// miss their rounded sum, which the receiver checks; those that rounding moved furthest take up the difference.
TVergiler withBalancedAmounts(TVergiler taxes) {
    const auto cents = [](double amount) { return std::llround(SimpleRoundTo(amount) * 100); };
    qint64 missing = cents(taxes.ToplamVergi());
    for (const TVergi& tax : taxes)
        missing -= cents(tax.Tutar);
    while (missing != 0) {
        const int step = missing > 0 ? 1 : -1;
        // How far the exact amount lies beyond its rounded one, in the direction of the step.
        const auto beyond = [&](const TVergi& tax) { return step * (tax.Tutar * 100 - cents(tax.Tutar)); };
        TVergi* furthest = nullptr;
        for (TVergi& tax : taxes) {
            if (tax.Tutar != 0 && (!furthest || beyond(tax) > beyond(*furthest)))
                furthest = &tax;
        }
        furthest->Tutar = (cents(furthest->Tutar) + step) / 100.0;
        missing -= step;
    }
    return taxes;
}

} // namespace

void WriteTaxTotal(XmlNode node, const TVergiler& taxes, const TUBLDocument& doc) {
    addAmount(node.clear(), "cbc:TaxAmount", taxes.ToplamVergi(), doc);
    for (const TVergi& tax : withBalancedAmounts(taxes))
        WriteTaxSubtotal(node, tax, doc);
}

} // namespace kavrel::ubl
