// The header of an outgoing document: its identity, type, taxes and totals.
#include "edocuments/outgoing/builder.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/amount_in_words.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "edocuments/routines/codes.h"

namespace kavrel {
namespace {

using namespace outgoing;

constexpr int FirstSpecialBaseCode = 801, LastSpecialBaseCode = 812;

QString currencyOf(const DataSet& header) {
    return firstFilled({header["CURRCODE"].AsString(), session().SystemDoviz});
}

double exchangeRateOf(const DataSet& header) {
    if (isLocalCurrency(currencyOf(header)))
        return 1;
    if (header["CURREXC"].AsFloat() <= 0)
        throw Error("Belgenin döviz kuru girilmemiş.");
    return header["CURREXC"].AsFloat();
}

QString saleType(const DataSet& header) {
    const bool withheld = header["TAKEUPTAXSUM"].AsFloat() > 0;
    if (!withheld && header["TAXNO"].AsString() == SgkTaxNo())
        return "SGK";
    if (header["EXPORTENTRY"].AsBoolean())
        return "IHRACKAYITLI";
    if (withheld)
        return "TEVKIFAT";
    if (header["VATSUM"].AsFloat() != 0)
        return "SATIS";
    const int reason = header["EXCLUDEREASON"].AsString().remove(' ').toInt();
    return reason >= FirstSpecialBaseCode && reason <= LastSpecialBaseCode ? "OZELMATRAH" : "ISTISNA";
}

void fillIdentity(TUBLDocument& doc, const Source& source, TFaturaSenaryo scenario) {
    const DataSet& header = source.stored.qryBaslik;
    doc.No = source.text("RECEIPTNO");
    doc.Tarih = header["TRANSDATE"].AsDate();
    if (!header["INSERTDATE"].IsNull())
        doc.Saat = header["INSERTDATE"].AsDateTime().time();
    doc.Vade = header["DUEDATE"].AsDate();
    doc.VadeGun = source.id("DUEDAY");

    doc.Senaryo = scenario;
    doc.isEIhracat = scenario == TFaturaSenaryo::IHRACAT || scenario == TFaturaSenaryo::YOLCUBERABERFATURA;
    doc.KamuFaturasi = source.flag("ISGOVINVOICE");
    const std::optional<TBelgeTipi> type = StrToBelgeTipi(GetDocumentType(header));
    if (!type && doc.DokumanTipi != dteGrowers)
        throw Error(QString("%1 numaralı belge, türü nedeniyle e-belge olarak gönderilemez.").arg(doc.No));
    doc.Tipi = doc.isEIhracat ? TBelgeTipi::ISTISNA : type.value_or(TBelgeTipi::SATIS);
    if (doc.DokumanTipi == dteDespatch)
        doc.IrsaliyeTipi = source.id("TRANSTYPE");

    doc.BelgeParaBirimi = firstFilled({GetUniCodeByCurrCode(currencyOf(header)), currencyOf(header)});
    doc.CurrExchange = source.rate;

    doc.ProviderName = source.sender.Provider;
    doc.ProviderCode = QString::number(source.sender.UNIID);
    doc.forFinansbank = doc.ProviderName.startsWith("EFB");
}

void fillWithholding(TUBLDocument& doc, const Source& source) {
    if (source.number("STOPAJRATE") > 0) {
        doc.StopajRate = source.number("STOPAJRATE");
        doc.StopajTutar = source.number("STOPAJ") / source.rate;
    }
    if (doc.Tipi != TBelgeTipi::TEVKIFAT && doc.Tipi != TBelgeTipi::TEVKIFATIADE)
        return;

    const double withheld = source.number("TAKEUPTAXSUM");
    double vat = source.number("VATSUM");
    double share = SafeDivide(source.number("TAKEUPMULT"), source.number("TAKEUPDIV"));
    if (share == 0) { // the lines name their own shares
        vat = 0;
        for (DataRow line : source.stored.qryDetay_.rows())
            vat += line["TAKEUPTAXSUMITEM"].AsFloat() > 0 ? line["VATTOTAL"].AsFloat() : 0;
        share = SafeDivide(withheld, vat);
    }
    // The withholding field of its own names the code; an invoice that left it empty names it, as invoices did before
    // that field, among its exemption reasons.
    const QString code = firstFilled({source.text("TAKEUPCODE"), source.text("EXCLUDEREASON")});
    doc.Tevkifat = {.Kodu = code.isEmpty() ? "650" : code,
                    .Adi = code.isEmpty()
                               ? "Diğerleri"
                               : firstFilled({describeCode("TAKEUPCODE", code), describeCode("EXCLUDEREASON", code)}),
                    .Matrah = vat / source.rate,
                    .Oran = share * 100,
                    .Tutar = withheld / source.rate,
                    .TRTutar = withheld,
                    .isTevkifat = true};
}

/// An invoice without any tax must say why.
void explainMissingTax(TUBLDocument& doc, const Source& source) {
    QString code = source.text("EXCLUDEREASON"), reason = GetMuafiyetString(source.stored.qryBaslik);
    if (reason.isEmpty()) {
        code = "350";
        reason = firstFilled({source.text("DESCRIPTION2"), "Diğerleri"});
    } else if (doc.Senaryo != TFaturaSenaryo::YOLCUBERABERFATURA) {
        doc.MuafiyetKodu = code;
        doc.MuafiyetNedeni = reason;
    }
    for (TKalem& line : doc.Kalemler) {
        for (TVergi& tax : line.Vergiler) {
            if (tax.MuafiyetKodu.isEmpty())
                std::tie(tax.MuafiyetKodu, tax.MuafiyetAciklama) = std::tie(code, reason);
        }
    }
    doc.BaslikVergileriHesapla();
}

/// The goods' totals follow the lines: the header's sums hold the VAT of prices that include it.
void fillTotals(TUBLDocument& doc, const Source& source) {
    const bool isInvoice = source.stored.isInvoice(), growers = doc.DokumanTipi == dteGrowers;
    const double rate = source.rate;
    doc.TLVergiHaricTutar = source.stored.qryDetay_.sum("NETTOTAL") + (isInvoice ? source.number("SHIPPING") : 0);
    doc.VergiHaricTutar = doc.TLVergiHaricTutar / rate;
    for (const TKalem& line : doc.Kalemler)
        doc.ToplamIndirim += line.IndirimTutar.value_or(0);
    doc.TLToplamIndirim = doc.ToplamIndirim * rate;
    doc.KalemToplamTutar = doc.VergiHaricTutar + doc.ToplamIndirim;
    doc.TLKalemToplamTutar = doc.TLVergiHaricTutar + doc.TLToplamIndirim;

    doc.TLOdenecekTutar = source.number("TOTAL");
    doc.OdenecekTutar = rate == 1 ? doc.TLOdenecekTutar : source.number("CURRTOTAL");
    const double rounding = isInvoice ? source.number("ROTATETOTAL") : 0;
    doc.YuvarlamaTutari = rounding / rate + (isInvoice && rate != 1 ? source.number("ROTATECURRTOTAL") : 0);
    doc.VergiDahilTutar = growers ? doc.KalemToplamTutar : doc.OdenecekTutar - doc.YuvarlamaTutari;
    doc.TLVergiDahilTutar = growers ? doc.TLKalemToplamTutar : doc.TLOdenecekTutar - rounding;
    if (doc.Tipi == TBelgeTipi::TEVKIFAT || doc.Tipi == TBelgeTipi::TEVKIFATIADE) // as the writer raises its amount
        doc.TLVergiDahilTutar += source.number("TAKEUPTAXSUM") + doc.StopajTutar * rate;

    if (isInvoice && source.flag("ISFREEINVOICE")) {
        doc.OdenecekTutar = doc.TLOdenecekTutar = 0;
    } else if (isInvoice && source.flag("EXPORTENTRY")) {
        doc.OdenecekTutar -= source.number("VATSUM") / rate;
        doc.TLOdenecekTutar -= source.number("VATSUM");
    }

    // Under the terms that bear them, freight and insurance are part of the goods' prices, as the lines show.
    if (doc.isEIhracat) {
        doc.Navlun = std::max(source.number("TRANSPORTAMOUNT"), 0.0);
        doc.Sigorta = std::max(source.number("INSURANCEAMOUNT"), 0.0);
    }
    doc.YazileBelgeTutari =
        "YALNIZ " + TotalToStrParaBirim(SimpleRoundTo(doc.OdenecekTutar), currencyOf(source.stored.qryBaslik));
}

void fillBanks(TUBLDocument& doc) {
    TupQuery banks("SELECT * FROM COMPANYBANK WHERE " + CompanyCond() + " ORDER BY ITEMNO");
    std::vector<TIban> all;
    for (DataSet& bank : banks) {
        const QString iban = bank["IBAN_NO"].AsString(), currency = bank["CURRCODE"].AsString();
        doc.Banks.push_back(
            {bank["BANKA_ADI"].AsString(), currency, iban, bank["SUBE_ADI"].AsString(), bank["BANKCODE"].AsString()});
        if (!doc.KamuFaturasi)
            continue;
        all.push_back({iban, firstFilled({GetUniCodeByCurrCode(currency), currency})});
        if (bank["PUBLICUSE"].AsBoolean())
            doc.SirketIban.push_back(all.back());
    }
    if (doc.SirketIban.empty() && !all.empty())
        doc.SirketIban = {all.front()};
}

void fillPictures(TUBLDocument& doc) {
    const TupQuery company("SELECT COMPANYLOGO, COMPANYSIGNLOGO FROM COMPANY WHERE " + CompanyCond());
    doc.CompanyLogo = company["COMPANYLOGO"].AsBytes().toBase64();
    doc.SignLogo = company["COMPANYSIGNLOGO"].AsBytes().toBase64();
}

/// What the rules of an export, a passenger's invoice, a public administration's invoice and a dispatch want filled,
/// and the kind of each tax, is refused empty, before it is written, so that no receiver gets an empty element.
void refuseMissingFields(const TUBLDocument& doc) {
    const auto require = [](const QString& value, const QString& field) {
        if (value.trimmed().isEmpty())
            throw Error(field + " belirtmelisiniz.");
    };
    const bool exported = doc.Senaryo == TFaturaSenaryo::IHRACAT;
    int number = 0;
    for (const TKalem& line : doc.Kalemler) {
        const QString ofLine = QString("%1. satırın ").arg(++number);
        for (const TVergi& tax : line.Vergiler)
            require(tax.Kodu, tax.Adi + " Türünü");
        if (!doc.isEIhracat || !line.IHRACAT)
            continue;
        require(line.IHRACAT->PackagingTypeCode, ofLine + "Kap Cinsini");
        require(line.IHRACAT->IncoTerms, "Teslim Şartı");
        if (exported) {
            require(line.IHRACAT->RequiredCustomsID, ofLine + "stoğunun GTİP Numarasını");
            require(line.IHRACAT->TeslimAdresi.PostalZone, "Teslim adresinin Posta Kodunu");
        }
    }
    if (doc.Senaryo == TFaturaSenaryo::YOLCUBERABERFATURA)
        require(doc.Alici.TuristAraciGibetiket, "Aracı kurumun GİB Etiketini");
    // A public administration pays into the account that its invoice names.
    if (doc.KamuFaturasi)
        require(doc.SirketIban.empty() ? QString() : doc.SirketIban.front().Iban, "Şirketin banka hesabının IBAN'ını");
    if (doc.DokumanTipi == dteDespatch) {
        require(doc.Shipment.DeliveryAddress ? doc.Shipment.DeliveryAddress->PostalZone : QString(),
                "Teslim adresinin Posta Kodunu");
        require(doc.Shipment.ActualDespatchDate, "Fiili Sevk Tarihini");
        require(doc.Shipment.ActualDespatchTime, "Fiili Sevk Saatini");
        const TShipment& shipment = doc.Shipment;
        if (shipment.DriverPersons.empty())
            require(shipment.TCNO + shipment.TAXNO, "Taşıyıcıyı ya da Şoförü");
        for (const TDriverPerson& driver : shipment.DriverPersons) {
            require(driver.FirstName, "Şoför Adını");
            require(driver.FamilyName, "Şoför Soyadını");
            require(driver.NationalityID, "Şoför TC Numarasını");
        }
    }
}

} // namespace

TUBLDocument buildUblDocument(StoredEDocument& stored, const tEProvider& sender, TFaturaSenaryo scenario,
                              const QString& existingEttn) {
    const Source source{stored, sender, exchangeRateOf(stored.qryBaslik)};
    TUBLDocument doc(stored.kind,
                     firstFilled({existingEttn, stored.qryBaslik[kindOf(stored.kind).uuidColumn].AsString()}));
    fillIdentity(doc, source, scenario);
    fillParties(doc, source);
    fillLines(doc, source);
    doc.BaslikVergileriHesapla();
    if (stored.isInvoice()) {
        fillWithholding(doc, source);
        if (doc.Vergiler.ToplamVergi() == 0)
            explainMissingTax(doc, source);
        fillBanks(doc);
    }
    if (stored.kind == dteDespatch)
        fillShipment(doc, source);
    else
        fillTotals(doc, source);
    fillReferences(doc, source);
    fillNotes(doc, source);
    fillPictures(doc);
    refuseMissingFields(doc);
    return doc;
}

TFaturaSenaryo requireScenario(const QString& name) {
    const std::optional<TFaturaSenaryo> scenario = StrToFaturaSenaryo(name);
    if (!scenario)
        throw Error("Senaryo Algılanamadı.");
    return *scenario;
}

UblSettings ublSettingsOf(TDocumentType kind) {
    return {eDocumentPath(foldersOf(kind).XMLTempFolder), SpecialBuyerTaxNo()};
}

QString GetDocumentType(const DataSet& header) {
    switch (header["TRANSTYPE"].AsInteger()) {
    case kind::SalesInvoice:
        return saleType(header);
    case kind::PurchaseReturn:
        return header["TAKEUPTAXSUM"].AsFloat() > 0 ? "TEVKIFATIADE" : "IADE";
    case kind::SalesDispatch:
    case kind::PurchaseReturnDispatch:
        return "SEVK";
    default:
        return {};
    }
}

QString GetMuafiyetString(const DataSet& header) {
    return header.has("EXCLUDEREASON") ? describeCode("EXCLUDEREASON", header["EXCLUDEREASON"].AsString(), true) : "";
}

QString GetIhracatKayitString(const DataSet& header) {
    const QString code = header.has("IHRACATREASON") ? header["IHRACATREASON"].AsString() : "";
    const QString description = describeCode("IHRACATREASON", code);
    return description.isEmpty() ? "" : code + ' ' + description;
}

QString outgoing::firstFilled(std::initializer_list<QString> texts) {
    const auto found = std::ranges::find_if(texts, [](const QString& text) { return !text.trimmed().isEmpty(); });
    return found == texts.end() ? QString() : found->trimmed();
}

QString outgoing::describeCode(const char* column, const QString& code, bool withSecondLine) {
    if (code.trimmed().isEmpty())
        return {};
    const TupQuery row(R"(SELECT TOP 1 DESCRIPTION, DESCRIPTION2 FROM GLBSPECDEF
                          WHERE COMPANYID IN (:CI, 0) AND ROOT = 'VE_INVOICE' AND ROOTFIELD = :FIELD AND CODE = :CODE
                          ORDER BY COMPANYID DESC)",
                       session().CompanyId, column, code.trimmed());
    return (row["DESCRIPTION"].AsString() + ' ' + (withSecondLine ? row["DESCRIPTION2"].AsString() : "")).trimmed();
}

} // namespace kavrel
