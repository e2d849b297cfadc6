// Fills the skeleton of a document kind, drops what does not apply, and adds what repeats.
#include "edocuments/ubl/writing.h"

#include "core/numbers/rounding.h"
#include "platform/sql/error.h"

#include <QFile>

namespace kavrel {
namespace {

using namespace ubl;

constexpr int PurchaseReturnDispatch = 220;
constexpr int RateDecimals = 5;

XmlDocument LoadUBLTemplate(const TUBLDocument& doc, const UblSettings& settings) {
    const QString builtIn = doc.DokumanTipi == dteDespatch  ? "Irsaliye.govde.xml"
                            : doc.DokumanTipi == dteGrowers ? "Mustahsil.govde.xml"
                                                            : "Fatura.Govde.xml";
    const QString suffix = !doc.forFinansbank ? "" : doc.isEArchive ? ".efb-earsiv" : ".efb";
    const QString name = QString(builtIn).replace("Govde", "Govde" + suffix);
    // An integrator's own skeleton comes with the program as well.
    const bool hasOwn = QFile::exists(":/edocuments/ubl/templates/" + name);
    const QByteArray skeleton = loadTemplate(settings, name, hasOwn ? name : builtIn);
    if (skeleton.trimmed().isEmpty())
        throw Error("KAYNAK " + name + " yüklenemedi! (" + settings.templateFolder + " Bulunamadı)");
    return XmlDocument(skeleton);
}

void SetOrRemoveChildText(XmlNode node, const QString& name, const QString& text) {
    if (text.isEmpty())
        node[name].remove();
    else
        node[name].setText(text);
}

void removeAll(XmlNode node, const QStringList& names) {
    for (const QString& name : names)
        node[name].remove();
}

XmlNode identified(XmlNode reference, const QString& id, const QString& date) {
    reference.add("cbc:ID", id).addAfter("cbc:IssueDate", date);
    return reference;
}

class Writer {
public:
    Writer(XmlNode root, const TUBLDocument& doc, const UblSettings& settings)
        : root(root), doc(doc), settings(settings) {}

    void write() {
        writeIdentity();
        if (!isDespatch) {
            writePaymentMeans();
            writeSendingType();
        }
        WriteSignature(root["Signature"], doc.Gonderici);
        writeParties();
        writeNotes();
        if (isInvoice)
            writeInvoiceReferences();
        if (isInvoice || isDespatch)
            WriteOrderReferences();
        if (!isDespatch)
            writeTotals();
        for (const TKalem& line : doc.Kalemler)
            WriteLine(root, line, doc, settings);
        EmbedXSLT(root, doc, settings);
    }

private:
    void writeIdentity() {
        if (providerIs(doc, "EDM"))
            root["UBLExtensions"].remove();
        // These providers number the document themselves.
        if (!doc.isEArchive && (doc.ProviderName == "FIT" || doc.ProviderName == "ING")) {
            root["ID"].remove();
            additionalReference(doc.No).add("cbc:DocumentTypeCode", "CUST_INV_ID");
        }
        SetOrRemoveChildText(root, "ID", doc.No);
        SetOrRemoveChildText(root, "UUID", doc.ETTN);
        SetOrRemoveChildText(root, "IssueDate", dateText(doc.Tarih));
        SetOrRemoveChildText(root, "IssueTime", doc.Saat.toString("hh:mm:ss"));
        root[isDespatch ? "DespatchAdviceTypeCode" : "InvoiceTypeCode"].setText(BelgeTipiName(doc.Tipi));
        if (isDespatch)
            return;
        root["ProfileID"].setText(doc.ProviderName == "FIT_eArsiv" ? "EARSIVFATURA" : FaturaSenaryoName(doc.Senaryo));
        root["DocumentCurrencyCode"].setText(doc.BelgeParaBirimi);
        root["LineCountNumeric"].setText(QString::number(doc.Kalemler.size()));
        if (doc.BelgeParaBirimi == "TRY")
            removeAll(root, {"TaxCurrencyCode", "PricingCurrencyCode", "PaymentCurrencyCode",
                             "PaymentAlternativeCurrencyCode"});
    }

    bool goesAbroad() const {
        return doc.Senaryo == TFaturaSenaryo::IHRACAT || doc.Senaryo == TFaturaSenaryo::YOLCUBERABERFATURA;
    }
    bool isDueLater() const { return !isDespatch && !goesAbroad() && !doc.KamuFaturasi && doc.Vade > doc.Tarih; }

    void writePaymentMeans() {
        const XmlNode means = root["PaymentMeans"];
        if (goesAbroad() && doc.ProviderName == "FIT")
            return means.remove();
        SetOrRemoveChildText(means, "PaymentDueDate", isDueLater() ? dateText(doc.Vade) : "");
        SetOrRemoveChildText(means, "InstructionNote", isDueLater() ? "Ödeme vadesinde yapılacaktır." : "");
        if (!doc.KamuFaturasi || goesAbroad() || doc.SirketIban.empty())
            return means["PayeeFinancialAccount"].remove();
        means["PayeeFinancialAccount/ID"].setText(doc.SirketIban.front().Iban);
        means["PayeeFinancialAccount/CurrencyCode"].setText(doc.SirketIban.front().KurKod);
    }

    void writeSendingType() {
        const QString type = doc.Alici.EMail.trimmed().isEmpty() ? "KAGIT" : "ELEKTRONIK";
        const bool hasElement =
            doc.isEArchive && !providerIs(doc, "FIT") && !providerIs(doc, "EDM") && doc.ProviderName != "PARK_eArsiv";
        SetOrRemoveChildText(root, "SendingType", hasElement ? type : "");
        if (!doc.isEArchive)
            return;
        if (doc.forFinansbank) {
            root.children().front().addAfter("cbc:Note", "Gönderim Şekli: " + type);
            return;
        }
        const XmlNode reference =
            additionalReference(QString::number(root.children("AdditionalDocumentReference").size() + 1));
        if (providerIs(doc, "FIT"))
            reference.add("cbc:DocumentTypeCode", "EREPSENDT");
        else
            reference.add("cbc:DocumentTypeCode", "SendingType").addAfter("cbc:DocumentType", type);
    }

    void writeParties() {
        WriteParty(root[isDespatch ? "DespatchSupplierParty" : "AccountingSupplierParty"], doc.Gonderici, doc);
        WriteParty(root[isDespatch ? "DeliveryCustomerParty" : "AccountingCustomerParty"],
                   doc.isEIhracat ? doc.Gumruk_Mustesarligi : doc.Alici, doc);
        const XmlNode buyer = root["BuyerCustomerParty"];
        if (doc.isEIhracat)
            WriteExportBuyerParty(buyer, doc);
        else if (doc.KamuFaturasi && !isDespatch && !providerIs(doc, "EDM"))
            WriteParty(buyer, doc.KamuOYK ? *doc.KamuOYK : doc.Alici, doc);
        else
            buyer.remove();
        if (isDespatch) {
            removeAll(root, {"SellerSupplierParty", "OriginatorCustomerParty"});
            writeShipment(root["Shipment"], doc.Shipment);
        }
    }

    void writeNotes() {
        QStringList notes = doc.Notlar;
        if (isDueLater())
            notes.prepend(QString("Vade Gün : %1").arg(doc.VadeGun));
        if (doc.IrsaliyeTipi == PurchaseReturnDispatch)
            notes << "* IADE *";
        if (doc.iseDocOffLine)
            notes << "** OFFL **";
        if (!QStringList{"TL", "TRL", "TRY"}.contains(doc.BelgeParaBirimi) &&
            !notes.join('\n').contains(" DÖVİZ KURU : "))
            notes << "Döviz Kuru : 1 " + doc.BelgeParaBirimi + " = " + FloatToDotStr(doc.CurrExchange, RateDecimals) +
                         " TL";

        // Each goes right after the anchor, so only a dispatch keeps them in their order.
        if (isDespatch)
            std::ranges::reverse(notes);
        const XmlNode anchor = root[isDespatch                   ? "DespatchAdviceTypeCode"
                                    : isInvoice                  ? "InvoiceTypeCode"
                                    : root["CreditNoteTypeCode"] ? "CreditNoteTypeCode"
                                                                 : "IssueTime"];
        for (const QString& note : notes) {
            if (!note.trimmed().isEmpty())
                anchor.addAfter("cbc:Note", note.trimmed()).setAttribute("languageID", "tr-TR");
        }
    }

    XmlNode additionalReference(const QString& id) {
        return identified(root["Signature"].addBefore("cac:AdditionalDocumentReference"), id, dateText(doc.Tarih));
    }

    void writeInvoiceReferences() {
        const XmlNode anchor = root["LineCountNumeric"];
        if (!anchor)
            throw Error("Hatalı UBL Fatura.govde (AI1)");
        if (doc.Alici.SGK) {
            anchor.addBefore("cbc:AccountingCost", "MAL_HIZMET");
            identified(anchor.addAfter("cac:AdditionalDocumentReference"), "1234", dateText(doc.Tarih))
                .add("cbc:DocumentTypeCode", "DOSYA_NO")
                .addAfter("cbc:DocumentType", doc.Alici.SGKDosyaNo)
                .addAfter("cbc:DocumentDescription", "Harcama Referans No");
        }
        for (const TUBLIrsaliye& dispatch : doc.Irsaliyeler)
            identified(anchor.addAfter("cac:DespatchDocumentReference"), dispatch.IrsaliyeNo, dateText(dispatch.Tarih));
        // A return names each invoice that it gives goods back of.
        for (const TReturnedInvoice& invoice : doc.ReturnedInvoices)
            identified(anchor.addAfter("cac:BillingReference/cac:InvoiceDocumentReference"), invoice.number,
                       dateText(invoice.date))
                .add("cbc:DocumentTypeCode", "İADE");
        if (doc.isEArchive && doc.YazarKasaBilgisi)
            writeFiscalReceipt(anchor.addAfter("cac:BillingReference/cac:AdditionalDocumentReference"),
                               *doc.YazarKasaBilgisi);
    }

    void writeFiscalReceipt(XmlNode reference, const TCashRegisterInfo& receipt) {
        // The revenue administration's rules want the receipt's kind named beside its code.
        identified(reference, receipt.Id, receipt.IssueDate)
            .add("cbc:DocumentTypeCode", "OKCBF")
            .addAfter("cbc:DocumentType", "OKCBilgiFisi");
        reference.add("cbc:DocumentDescription", receipt.DocumentDescription);
        reference.add("cac:Attachment/cac:ExternalReference/cbc:URI", receipt.URI);
        reference.add("cac:ValidityPeriod/cbc:StartDate", receipt.StartDate)
            .addAfter("cbc:StartTime", receipt.StartTime)
            .addAfter("cbc:EndDate", "0001-01-01")
            .addAfter("cbc:EndTime", "00:00:00");
        reference.add("cac:IssuerParty/cbc:EndpointID", receipt.EndpointID);
        ubl::writeIdentity(reference["IssuerParty"], doc.Gonderici);
    }

    void WriteOrderReferences() {
        XmlNode last = isDespatch ? root["DespatchAdviceTypeCode"] : root["LineCountNumeric"];
        if (!last)
            throw Error("Hatalı UBL e-Irsaliye-govde (ASS1)");
        if (doc.ProviderName == "EFB")
            return;
        if (isDespatch && root["Note"])
            last = root.children("Note").back();
        for (const TUBLSiparis& order : doc.Siparisler) {
            const bool nested = isInvoice && &order != &doc.Siparisler.front();
            const XmlNode reference =
                nested ? last.add("cac:DocumentReference") : last = last.addAfter("cac:OrderReference");
            identified(reference, order.EvrakNo, dateText(order.Tarih));
            if (doc.ProviderName == "EFB_eArsiv")
                break;
        }
    }

    void writeTotals() {
        // A return with withholding states it as a sale with withholding does, or its totals would not add up.
        const bool withheld = doc.Tipi == TBelgeTipi::TEVKIFAT || doc.Tipi == TBelgeTipi::TEVKIFATIADE;
        // The rules admit a withholding total on a sale with withholding, not on its return.
        if (doc.Tipi == TBelgeTipi::TEVKIFAT && doc.Tevkifat) {
            TVergi withholding = *doc.Tevkifat;
            withholding.isTevkifat = true;
            WriteTaxTotal(root["WithholdingTaxTotal"], {withholding}, doc);
        } else {
            root["WithholdingTaxTotal"].remove();
        }

        const double heldBack = withheld ? doc.StopajTutar + (doc.Tevkifat ? doc.Tevkifat->Tutar : 0) : 0;
        // The goods are the sum of the lines after their own allowances; what the document adds or takes off beyond
        // them is its charge or allowance, so that goods - allowance + charge is the amount without tax.
        const bool growers = doc.DokumanTipi == dteGrowers;
        double goods = 0;
        for (const TKalem& line : doc.Kalemler)
            goods += SimpleRoundTo(growers ? line.Tutar : line.netTutar());
        const double beyondLines = SimpleRoundTo(SimpleRoundTo(doc.VergiHaricTutar) - goods);
        const std::pair<const char*, double> amounts[] = {
            {"LineExtensionAmount", goods},
            {"TaxExclusiveAmount", doc.VergiHaricTutar},
            {"TaxInclusiveAmount", doc.VergiDahilTutar + heldBack},
            {"AllowanceTotalAmount", std::max(0.0, -beyondLines)},
            {"PayableAmount", doc.OdenecekTutar},
        };
        for (const auto& [name, amount] : amounts)
            root["LegalMonetaryTotal"][name]
                .setText(FloatToDotStr(amount, 2))
                .setAttribute("currencyID", doc.BelgeParaBirimi);
        if (beyondLines > 0)
            root["LegalMonetaryTotal/AllowanceTotalAmount"]
                .addAfter("cbc:ChargeTotalAmount", FloatToDotStr(beyondLines, 2))
                .setAttribute("currencyID", doc.BelgeParaBirimi);
        if (const XmlNode payable = root["LegalMonetaryTotal/PayableAmount"]; payable && doc.YuvarlamaTutari != 0)
            payable.addBefore("cbc:PayableRoundingAmount", FloatToDotStr(doc.YuvarlamaTutari, 2))
                .setAttribute("currencyID", doc.BelgeParaBirimi);

        root["TaxTotal"]
            .addBefore("cac:PricingExchangeRate/cbc:SourceCurrencyCode", doc.BelgeParaBirimi)
            .addAfter("cbc:TargetCurrencyCode", "TRY")
            .addAfter("cbc:CalculationRate", FloatToDotStr(doc.CurrExchange, RateDecimals));

        const TVergiler taxes = groupedTaxes(doc);
        WriteTaxTotal(root["TaxTotal"], taxes, doc);
        // Each rate's base as a note of its own, such as "20:7620.00", right after the first note.
        const XmlNode firstNote = root["Note"];
        for (const TVergi& tax : taxes) {
            if (firstNote && isInvoice && !doc.isEIhracat && tax.Oran)
                firstNote.addAfter("cbc:Note", rateText(*tax.Oran) + ':' + FloatToDotStr(tax.Matrah.value_or(0), 2));
        }
    }

    const XmlNode root;
    const TUBLDocument& doc;
    const UblSettings& settings;
    const bool isDespatch = doc.DokumanTipi == dteDespatch;
    const bool isInvoice = doc.DokumanTipi == dteInvoice || doc.DokumanTipi == dteArchiveInvoice;
};

} // namespace

QByteArray WriteUBLDocument(const TUBLDocument& doc, const UblSettings& settings) {
    if (doc.Kalemler.empty())
        throw Error("Fatura Ayrıntı kalemi bulunamadı!");
    const XmlDocument xml = LoadUBLTemplate(doc, settings);
    Writer(xml.root(), doc, settings).write();
    return (doc.iseDocOffLine ? "" : "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + xml.toBytes();
}

} // namespace kavrel
