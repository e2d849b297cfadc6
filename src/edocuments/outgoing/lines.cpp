// The lines of an outgoing document, with their taxes.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "edocuments/outgoing/builder.h"
#include "edocuments/routines/codes.h"
#include "platform/data/formats.h"

#include <map>

namespace kavrel::outgoing {
namespace {

constexpr int DiscountCount = 6;
/// The program's transport modes are the international ones, counted from here.
constexpr int TransportModeBase = 8000;

struct Deduction {
    const char *code, *name, *rateColumn, *totalColumn;
};

/// What is kept back from a producer.
constexpr Deduction producerDeductions[] = {
    {"0003", "G. V. Stopaj", "STOPPAGERATE", "STOPPAGETOTAL"},
    {"SGK_PRIM", "SGK Prim Kesintisi", "INSURANCERATE", "INSURANCETOTAL"},
    {"9040", "Mera Fonu", "PASTUREFUNDRATE", "PASTUREFUNDTOTAL"},
    {"8001", "Borsa Tescil Ücreti", "BORSARATE", "BORSATOTAL"},
};

class LineBuilder {
public:
    LineBuilder(TUBLDocument& doc, const Source& source) : doc(doc), source(source) {}

    void run() {
        if (doc.isEIhracat)
            deliveryAddress = requireDeliveryAddress();
        for (rows.First(); !rows.Eof(); rows.Next())
            doc.Kalemler.push_back(currentLine());
        if (source.stored.isInvoice() && source.number("SHIPPING") > 0)
            doc.Kalemler.push_back(shippingLine());
    }

private:
    const Value& column(const QString& name) const { return rows.has(name) ? rows[name].value() : Null; }
    QString text(const QString& name) const { return column(name).toString(); }
    double number(const QString& name) const { return column(name).toDouble(); }
    int id(const QString& name) const { return column(name).toInt(); }

    /// STOCK, EXPREV or FIXTURE.
    QString cardTable() const {
        const QString code = text("ACTIONCODE").trimmed();
        return code == "EXPREV" || code == "FIXTURE" ? code : "STOCK";
    }

    QString ofCard(const QString& name) const {
        const QString table = cardTable();
        return GetCompanyFieldValue(table, name, table + "ID", id(table + "ID"));
    }

    TAddress requireDeliveryAddress() const {
        const Address address(source, source.id("DELIVERYADDRESSID"));
        if (address.IsEmpty())
            throw Error(
                "İhracat veya Yolcu Beraber Faturaların Teslimat adresi zorunludur\nİlgili Faturayı düzenleyiniz");
        return address.toUbl();
    }

    TKalem nextLine() const { return {.KalemNo = static_cast<int>(doc.Kalemler.size()) + 1}; }

    TKalem currentLine() {
        TKalem line = nextLine();
        fillItem(line);
        fillQuantities(line);
        fillAmounts(line);
        if (doc.DokumanTipi == dteDespatch)
            fillSourceOrder(line);
        if (doc.isEIhracat)
            fillExportData(line);
        if (doc.KamuFaturasi && cardTable() != "FIXTURE")
            fillOrigin(line);
        line.Vergiler = doc.Senaryo == TFaturaSenaryo::EARSIVBELGE ? deductions() : taxes();
        return line;
    }

    /// The header's shipping charge is part of the total and of the VAT, so the buyer must see it.
    TKalem shippingLine() const {
        const double amount = source.number("SHIPPING");
        const double rate = GetDocumentTypeValue(source.id("RECEIPTTYPE"), "SHIPPINGVAT").toDouble();
        TKalem line = nextLine();
        line.UrunAdi = line.UrunAdi2 = "Nakliye";
        line.Miktar = 1;
        line.BirimFiyat = line.Tutar = amount / source.rate;
        const double tax = SimpleRoundTo(source.number("VATSUM") - rows.sum("VATTOTAL"));
        line.Vergiler = {vat(amount, tax == 0 ? 0 : rate, tax)};
        return line;
    }

    // The item

    void fillItem(TKalem& line) {
        const QString table = cardTable();
        line.UrunKodu = text("STOCKNO");
        line.UrunAdi = text("DESCRIPTION").trimmed();
        if (line.UrunAdi.isEmpty())
            line.UrunAdi = table == "STOCK" ? text("STOCKNAME") : ofCard(table + "NAME");
        line.UrunAdi2 = line.UrunKodu + " - " + line.UrunAdi;
        if (const QString note = text("DESCRIPTION2").trimmed(); !note.isEmpty()) {
            line.Notlar = QStringList{note};
            doc.DocumentLineNote = true;
        }
    }

    void fillOrigin(TKalem& line) const {
        line.SinifKodu = ofCard("CLASSIFICATIONCODE");
        line.Mensei.UlkeAd = cardTable() == "STOCK" ? ofCard("ORIGIN") : "Türkiye";
        line.Mensei.UlkeKod = CountryNameToCode(line.Mensei.UlkeAd);
    }

    /// `place` counts from 1: the stock's own unit, then its alternatives. One that it lacks gives its last.
    QString unitCodeOfStock(int place) {
        const auto [known, isNew] = stockUnits.try_emplace(id("STOCKID"));
        if (isNew) {
            TupQuery units(R"(
                SELECT TOP 3 U.UNITCODE FROM (
                    SELECT COMPANYID, STOCKID, UNITID, 0 ITEMNO FROM STOCK
                    UNION ALL SELECT COMPANYID, STOCKID, UNITID, ITEMNO FROM STOCKUNITS) S
                LEFT JOIN STOCKUNIT U ON U.COMPANYID = S.COMPANYID AND U.UNITID = S.UNITID
                WHERE S.COMPANYID = :CI AND S.STOCKID = :ID ORDER BY S.ITEMNO)",
                           id("COMPANYID"), id("STOCKID"));
            for (DataSet& unit : units)
                known->second << unit["UNITCODE"].AsString();
        }
        return known->second.value(std::min<qsizetype>(place, known->second.size()) - 1);
    }

    QString unitCode(int place) {
        if (id("STOCKID") > 0)
            return unitCodeOfStock(place);
        if (id("EXPREVID") > 0)
            return GetCompanyFieldValue("STOCKUNIT", "UNITCODE", "UNITID", id("UNITID"));
        return db()
            .scalar("SELECT UNITCODE FROM STOCKUNIT WHERE " + CompanyCond() + " AND LOWER(UNITNAME) = 'adet'")
            .toString();
    }

    void fillQuantities(TKalem& line) {
        const int place = std::clamp(text("QTYSELECT").toInt(), 1, 3);
        line.Miktar = number(place == 1 ? "QUANTITY" : "QUANTITY" + QString::number(place));
        line.Miktar2 = std::max(number("QUANTITY2"), 0.0);
        line.Miktar3 = std::max(number("QUANTITY3"), 0.0);

        const QString code = unitCode(place).trimmed();
        if (code.isEmpty())
            return;
        const std::optional<TOlcuBirimleri> unit = TOlcuBirimleri::of(code);
        if (!unit)
            throw Error(QString("'%1' satırının birim kodu ('%2') e-belgelerde kullanılamaz.").arg(line.UrunAdi, code));
        line.OlcuBirimi = *unit;
    }

    void fillSourceOrder(TKalem& line) const {
        const TupQuery order(QString(R"(
            SELECT TOP 1 OI.QUANTITY - ISNULL(OI.DQUANTITY, 0) OUTSTANDINGQUANTITY, O.RECEIPTNO
            FROM ORDERSITEM OI
            JOIN ORDERS O ON O.COMPANYID = OI.COMPANYID AND O.CPERIODID = OI.CPERIODID AND O.RECEIPTID = OI.RECEIPTID
            WHERE %1 AND OI.%2 = :CARD AND :CARD > 0
              AND OI.RECEIPTID IN (SELECT RECEIPTID FROM ORDERSTRANS WHERE %3 AND ROOT = :ROOT AND ROOTID = :ID)
            ORDER BY OI.RECEIPTID, OI.ITEMNO)")
                                 .arg(AliasCompanyPeriodCond("OI"), cardTable() == "EXPREV" ? "EXPREVID" : "STOCKID",
                                      CompanyPeriodCond()),
                             id(cardTable() == "EXPREV" ? "EXPREVID" : "STOCKID"), source.id("TRANSTYPE"),
                             source.stored.receiptId);
        line.OutstandingQuantity = order["OUTSTANDINGQUANTITY"].AsFloat();
        line.OrderId = order["RECEIPTNO"].AsString();
    }

    // Amounts

    /// A line may be priced in another currency than its document.
    double inDocumentCurrency(const QString& name) const {
        const bool pricedInIt = source.rate != 1 && text("CURRCODE") == source.text("CURRCODE");
        return pricedInIt ? number("CURR" + name) : number(name) / source.rate;
    }

    /// UBL's amounts are without VAT, also where the price was typed with it.
    void fillAmounts(TKalem& line) const {
        const bool vatIncluded = column("VATINOUT").toBool() && number("VAT") > 0;
        const double netShare = vatIncluded ? 100 / (100 + number("VAT")) : 1;
        const double discount = SimpleRoundTo(number("DISCOUNTTOTAL") * netShare);
        line.Tutar = (vatIncluded ? number("NETTOTAL") + discount : number("TOTAL")) / source.rate;
        line.BirimFiyat = inDocumentCurrency("PRICE") * netShare;
        line.IndirimTutar = discount / source.rate;
        line.IndirimCarpan = line.Tutar > 0 ? number("DISCOUNT1") / 100 : 0;

        QStringList others;
        for (int place = 2; place <= DiscountCount; ++place) {
            if (const double rate = number("DISCOUNT" + QString::number(place)); rate > 0)
                others << '%' + formatNumber(rate);
        }
        line.DigerIndOranlari = others.join('+');
    }

    void fillExportData(TKalem& line) const {
        const double total = inDocumentCurrency("TOTAL"), freeOnBoard = total - std::max(number("FOBTOTAL"), 0.0);
        line.FOBTutar = freeOnBoard == 0 ? total : freeOnBoard;
        // Of the lines' sum, so that the shares come to the whole.
        const double share = SafeDivide(number("TOTAL"), source.number("PRODUCTSUM"));
        line.SigortaTutari = source.number("INSURANCEAMOUNT") * share;
        line.NavlunTutari = source.number("TRANSPORTAMOUNT") * share;

        const Value customsCode = db().scalar(
            "SELECT G.GTYPENO FROM STOCK S JOIN GTYPE G ON G.COMPANYID = S.COMPANYID AND G.GTYPEID = S.GTYPEID WHERE " +
                AliasCompanyCond("S") + " AND S.STOCKID = :ID",
            id("STOCKID"));
        line.IHRACAT = {.PackagingTypeCode = text("PACKINGTYPECODE"),
                        .PackagingID = text("PACKINGID"),
                        .Quantity = id("PQUANTITY"),
                        .TransportModeCode =
                            QString::number(std::max(source.id("TRANSPORTMODE") - TransportModeBase, 0)),
                        .IncoTerms = source.text("INCOTERMS"),
                        .RequiredCustomsID = customsCode.toString(),
                        .TeslimAdresi = deliveryAddress};
    }

    // Taxes; the amounts given are in lira.

    TVergi tax(const QString& code, const QString& name, double base, double rate, double amount) const {
        return {code, name, base / source.rate, rate, amount / source.rate, amount};
    }

    TVergi vat(double base, double rate, double amount) const {
        const bool exported = doc.Senaryo == TFaturaSenaryo::IHRACAT;
        if (exported)
            rate = amount = 0;
        else if (recomputesVat)
            amount = rate * base / 100;

        TVergi entry = tax("0015", "KDV", base, rate, amount);
        const auto exempt = [&](const QString& code, const QString& reason) {
            entry.MuafiyetKodu = code;
            entry.MuafiyetAciklama = reason;
        };
        if (doc.Senaryo == TFaturaSenaryo::YOLCUBERABERFATURA)
            exempt("501", "Türkiye'de İkamet Etmeyenlere KDV Hesaplanarak Yapılan Satışlar(Yolcu Beraberi Eşya");
        else if (amount == 0 && !exemption.isEmpty())
            exempt(source.text("EXCLUDEREASON"), exemption);
        else if (exported)
            exempt("301", "11/1-a Mal ihracatı");
        return entry;
    }

    TVergiler taxes() const {
        const double net = number("NETTOTAL"), excise = number("TAXPRIVATETOTAL"), total = number("TOTAL");
        if (doc.isEIhracat)
            return {vat(net, number("VAT"), number("VATTOTAL"))};

        TVergiler all;
        if (number("TAXPRIVATE") > 0 || excise > 0)
            all.push_back(tax(source.text("OTVTURU"), exciseName, net, number("TAXPRIVATE"), excise));
        all.push_back(vat(net + excise, number("VAT"), number("VATTOTAL")));
        if (const double rate = source.number("STOPAJRATE"); rate > 0)
            all.push_back(tax("0003", "GELİR VERGİSİ STOPAJI", total, rate, MyRound(total * rate / 100, RoundToKurus)));
        return all;
    }

    TVergiler deductions() const {
        TVergiler all;
        for (const auto& [code, name, rateColumn, totalColumn] : producerDeductions) {
            if (number(rateColumn) > 0)
                all.push_back(tax(code, name, number("TOTAL"), number(rateColumn), number(totalColumn)));
        }
        return all;
    }

    TUBLDocument& doc;
    const Source& source;
    DataSet& rows = source.stored.qryDetay_;
    const QString exemption = describeCode("EXCLUDEREASON", source.text("EXCLUDEREASON"));
    const QString exciseName = firstFilled({describeCode("OTVTURU", source.text("OTVTURU")), "ÖTV"});
    const bool recomputesVat =
        !doc.isEIhracat && !doc.Alici.VKNTCKN.isEmpty() && doc.Alici.VKNTCKN == SpecialBuyerTaxNo();
    TAddress deliveryAddress;
    std::map<int, QStringList> stockUnits;
};

} // namespace

void fillLines(TUBLDocument& doc, const Source& source) { LineBuilder(doc, source).run(); }

} // namespace kavrel::outgoing
