// Stored documents become UBL-TR that the official schemas accept, with the stored totals.
#include "edocuments/outgoing/builder.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/xml/xml_document.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/ubl/ubl_check.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Outgoing : public EDocumentTest {
protected:
    Outgoing() {
        for (const char* code : {"DTP", "DTP_eArsiv", "DTP_eIrsaliye", "DTP_eMustahsil"})
            addIntegrator(code);
        update("ACT", "1 = 1", {{"COUNTRY", "Türkiye"}, {"ADDRESS1", "Atatürk Bulvarı 5"}, {"POSTALCODE", "06420"}});
    }

    /// Writes, validates and renders the document. With $KAVREL_SCREENSHOTS, its files are kept there.
    void write(int id, TDocumentType kind = dteInvoice) {
        const QString folder = withTrailingSlash(qEnvironmentVariable("KAVREL_SCREENSHOTS", dataFolder()));
        // A test that writes several documents keeps each under a name of its own.
        const QString name = folder + testing::UnitTest::GetInstance()->current_test_info()->name() +
                             (written++ > 0 ? QString("_%1").arg(written) : QString());
        // Numbered as an e-document is, by its series, year and counter.
        const QString table = kind == dteDespatch ? "DELIVERY" : kind == dteGrowers ? "MUSTAHSIL" : "INVOICE";
        const QString number = db().scalar("SELECT RECEIPTNO FROM " + table + " WHERE RECEIPTID = :ID", id).toString();
        if (!QRegularExpression("^[A-Z0-9]{3}20[0-9]{11}$").match(number).hasMatch())
            seedDocuments([&] {
                db().execute("UPDATE " + table + " SET RECEIPTNO = :NO WHERE RECEIPTID = :ID",
                             QString("KVR%1%2").arg(QDate::currentDate().year()).arg(id, 9, 10, QChar('0')), id);
            });
        writeEDocumentFile(kind, id, name + ".xml");
        const QByteArray xml = readFile(name + ".xml");
        if (hasUblSchemas()) {
            EXPECT_EQ(ublViolations(xml), "");
            EXPECT_EQ(schematronViolations(xml), "");
        }
        document.emplace(xml);
        root = document->root();
        if (kind == dteInvoice || kind == dteArchiveInvoice) {
            expectStoredTotal(id);
            expectTotalsAddUp();
        }
        EXPECT_EQ(RenderEDocumentPdf(name + ".xml", {}), "");
        view = pdfPages(name + ".pdf").join('\n').simplified().toStdString();
    }
    /// A purchase return that takes the whole of the invoice's first line.
    CardDriver returnOf(const CardDriver& invoice, const CardDriver::Entries& header = {}) {
        auto back = draft(204, invoice.text("ACTNO"), {}, header);
        whenShown("TfrmFaturaSelect",
                  [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
        back.chooseFromMenu("DBGDetail", "miFatura");
        EXPECT_FALSE(back.save().editing());
        return back;
    }
    void write(const CardDriver& saved, TDocumentType kind = dteInvoice) {
        write(saved["RECEIPTID"].AsInteger(), kind);
    }

    /// What the receiver is asked to pay is what the books hold, in the document's currency. Free and
    /// export-registered sales pay less; their own test says how much.
    void expectStoredTotal(int id) const {
        const TupQuery stored("SELECT TOTAL, CURRTOTAL, CURRCODE, ISFREEINVOICE, EXPORTENTRY FROM INVOICE "
                              "WHERE RECEIPTID = :ID",
                              id);
        if (stored["ISFREEINVOICE"].AsBoolean() || stored["EXPORTENTRY"].AsBoolean())
            return;
        const QString currency = stored["CURRCODE"].AsString();
        const bool foreign = !currency.isEmpty() && currency != "TL" && currency != "TRY";
        // A total in another currency is held with more decimals.
        EXPECT_EQ(std::llround(payable() * 100), std::llround(stored[foreign ? "CURRTOTAL" : "TOTAL"].AsFloat() * 100));
    }

    static qint64 kurus(XmlNode amount) { return std::llround(amount.text().toDouble() * 100); }
    static qint64 sumOf(XmlNode parent, const QString& name, const QString& path) {
        qint64 sum = 0;
        for (const XmlNode node : parent.children(name))
            sum += kurus(node[path]);
        return sum;
    }

    /// The sums that a receiver's software recomputes, to the kuruş.
    void expectTotalsAddUp() const {
        const XmlNode total = root["LegalMonetaryTotal"];
        EXPECT_EQ(sumOf(root, "InvoiceLine", "LineExtensionAmount"), kurus(total["LineExtensionAmount"]));
        EXPECT_EQ(sumOf(root["TaxTotal"], "TaxSubtotal", "TaxAmount"), kurus(root["TaxTotal/TaxAmount"]));
        EXPECT_EQ(kurus(total["LineExtensionAmount"]) - kurus(total["AllowanceTotalAmount"]) +
                      kurus(total["ChargeTotalAmount"]),
                  kurus(total["TaxExclusiveAmount"]));
        EXPECT_EQ(kurus(total["TaxExclusiveAmount"]) + kurus(root["TaxTotal/TaxAmount"]),
                  kurus(total["TaxInclusiveAmount"]));
    }

    static QString texts(XmlNode node, const QStringList& paths) {
        QStringList found;
        for (const QString& path : paths)
            found << node[path].text();
        return found.join('|');
    }
    static QStringList each(XmlNode parent, const QString& name, const QStringList& paths) {
        QStringList found;
        for (const XmlNode node : parent.children(name))
            found << texts(node, paths);
        return found;
    }

    /// Goods, discount, without tax, with tax, payable.
    QString totals() const {
        return texts(root["LegalMonetaryTotal"], {"LineExtensionAmount", "AllowanceTotalAmount", "TaxExclusiveAmount",
                                                  "TaxInclusiveAmount", "PayableAmount"});
    }
    /// Code, base, rate, amount, exemption.
    QStringList taxes(const QString& total = "TaxTotal") const {
        return each(root[total], "TaxSubtotal",
                    {"TaxCategory/TaxScheme/TaxTypeCode", "TaxableAmount", "Percent", "TaxAmount",
                     "TaxCategory/TaxExemptionReasonCode"});
    }
    QString type() const { return texts(root, {"ProfileID", "InvoiceTypeCode", "DocumentCurrencyCode"}); }
    double payable() const { return root["LegalMonetaryTotal/PayableAmount"].text().toDouble(); }

    static int store(int kind, Row header, const std::vector<Row>& lines) {
        header.insert(header.begin(), {"ACTID", firm::Customer});
        return StoredDocument(kind, header, lines).id();
    }
    static Row pens(double quantity, double price, Row more = {}) {
        more.insert(more.begin(), {{"STOCKID", firm::Pen}, {"QUANTITY", quantity}, {"PRICE", price}, {"VAT", 20}});
        return more;
    }
    static int addAddress() {
        insert("GLBADDRESS", {{"GLBADDRESSID", 7},
                              {"CARDID", firm::Customer},
                              {"ADDRESS1", "Hafenstraße"},
                              {"ADDRESS2", "8"},
                              {"TOWN", "Altona"},
                              {"CITY", "Hamburg"},
                              {"POSTALCODE", "22767"},
                              {"COUNTRY", "Almanya"}});
        return 7;
    }
    static void makeExportType() { setDocumentType(101, {{"INVEXPORT", true}}); }

    int written = 0;
    std::optional<XmlDocument> document;
    XmlNode root;
    std::string view;
};

TEST_F(Outgoing, Sale) {
    update("ACT", "ACTNO = '120.001'", {{"ACTNAME", "Ak & Kara <Ltd>"}});
    insert("COMPANYBANK", {{"BANKA_ID", 1},
                           {"BANKA_ADI", "Deneme Bankası"},
                           {"CURRCODE", "TL"},
                           {"IBAN_NO", "TR330006100519786457841326"}});
    const auto invoice = sell("120.001", {{"KALEM", 3}, {"DEFTER", 2, 22.5, {{"DISCOUNT1", "10"}}}, {"KAGIT", 1.255}});
    insert("NOTES", {{"NOTESID", 5}, {"NOTES", "Birinci & not\r\nİkinci not"}});
    update("INVOICE", "1 = 1", {{"NOTEID", 5}, {"EINVTYPE", 2}, {"DESCRIPTION1", "Kapıda teslim"}});
    write(invoice);

    EXPECT_EQ(type(), "TICARIFATURA|SATIS|TRY");
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM INVOICE"), ElementsAre(root["ID"].text()));
    EXPECT_EQ(totals(), "120.70|0|120.70|140.79|140.79");
    EXPECT_EQ(payable(), invoice["TOTAL"].AsFloat());
    EXPECT_THAT(taxes(), ElementsAre("0015|40.50|10|4.05|", "0015|80.20|20|16.04|"));
    QStringList notes;
    for (const XmlNode note : root.children("Note"))
        notes << note.text();
    // Each rate's base follows the first note.
    EXPECT_THAT(notes.mid(1, 2), ElementsAre("20:80.20", "10:40.50"));
    EXPECT_EQ(root.children("InvoiceLine").back()["InvoicedQuantity"].attribute("unitCode"), "KGM");
    EXPECT_EQ(root["AccountingSupplierParty/Party/PartyIdentification/ID"].text(), OwnTaxNo);
    EXPECT_THAT(view, AllOf(HasSubstr("Ak & Kara <Ltd>"), HasSubstr("140,79"), HasSubstr("TR330006100519786457841326"),
                            HasSubstr("YALNIZ YÜZKIRK"), HasSubstr("Birinci & not İkinci not Kapıda teslim")));
}

TEST_F(Outgoing, ALineIsWorthWhatRemainsAfterItsDiscount) {
    write(sell("120.001", {{"KALEM", 12, 400, {{"DISCOUNT1", "10"}}}}));
    EXPECT_EQ(
        texts(root["InvoiceLine"], {"LineExtensionAmount", "AllowanceCharge/Amount", "AllowanceCharge/BaseAmount"}),
        "4320.00|480.00|4800.00");
    EXPECT_EQ(totals(), "4320.00|0|4320.00|5184.00|5184.00");
    EXPECT_THAT(view, HasSubstr("4.320,00"));
    EXPECT_THAT(view, Not(HasSubstr("4.800,00")));
}

TEST_F(Outgoing, ALineThatComesToNoTaxAddsNoSubtotal) {
    // Priced at nothing, discounted to nothing, and at no rate: none of them says why it bears no VAT.
    write(sell("120.001", {{"KALEM", 2, 10},
                           {"DEFTER", 1, 0},
                           {"KAGIT", 3, 10, {{"DISCOUNT1", "100"}}},
                           {"DEFTER", 1, 5, {{"VAT", "0"}}}}));
    EXPECT_THAT(taxes(), ElementsAre("0015|20.00|20|4.00|"));
    EXPECT_EQ(totals(), "25.00|0|25.00|29.00|29.00");
    // The lines still carry their own.
    EXPECT_THAT(
        each(root, "InvoiceLine", {"LineExtensionAmount", "AllowanceCharge/Amount", "TaxTotal/TaxSubtotal/Percent"}),
        ElementsAre("20.00|0|20", "0|0|10", "0|30.00|20", "5.00|0|0"));
}

TEST_F(Outgoing, TheSenderNamesOnlyTheRegistryNumbersThatItsCardHolds) {
    const auto identifiers = [this] {
        QStringList schemes;
        for (const XmlNode id : root["AccountingSupplierParty/Party"].children("PartyIdentification"))
            schemes << id["ID"].attribute("schemeID") + '=' + id["ID"].text();
        return schemes;
    };
    const auto invoice = sell("120.001", {{"KALEM", 1}});
    write(invoice);
    EXPECT_EQ(identifiers(), QStringList{"VKN=" + OwnTaxNo});
    update("COMPANY", "COMPANYID = " + QString::number(session().CompanyId),
           {{"MERSISNO", "0123456789000015"}, {"TICSICILNO", "123456-5"}});
    write(invoice);
    EXPECT_EQ(identifiers(), QStringList({"VKN=" + OwnTaxNo, "MERSISNO=0123456789000015", "TICARETSICILNO=123456-5"}));
    // The view captions them in words.
    EXPECT_THAT(view, AllOf(HasSubstr("Mersis No: 0123456789000015"), HasSubstr("Ticaret Sicil No: 123456-5"),
                            Not(HasSubstr("MERSISNO")), Not(HasSubstr("TICARETSICILNO"))));
}

TEST_F(Outgoing, AwkwardPricesStillAddUpToThePennyOfTheBooks) {
    write(sell("120.001", {{"KALEM", 3, 0.335},
                           {"DEFTER", 7, 1.115, {{"DISCOUNT1", "12,5"}}},
                           {"KAGIT", 1.333, 2.99},
                           {"KALEM", 11, 0.045}}));
    EXPECT_EQ(root.children("InvoiceLine").size(), 4u);
}

TEST_F(Outgoing, Return) {
    const auto back = returnOf(buy("320.001", {{"KALEM", 5, 6}}, {{"DOCUMENTNO", "ABC2026000000123"}}));
    write(back);
    EXPECT_EQ(type(), "TEMELFATURA|IADE|TRY");
    EXPECT_EQ(totals(), "30.00|0|30.00|36.00|36.00");
    EXPECT_EQ(payable(), back["TOTAL"].AsFloat());
    const XmlNode returned = root["BillingReference/InvoiceDocumentReference"];
    EXPECT_EQ(returned["ID"].text() + ' ' + returned["DocumentTypeCode"].text(), "ABC2026000000123 İADE");
}

TEST_F(Outgoing, Withholding) {
    const auto invoice =
        sell("120.001", {{"KALEM", 10, 100}}, {{"TAKEUPMULT", "7"}, {"TAKEUPDIV", "10"}, {"TAKEUPCODE", "603"}});
    write(invoice);
    EXPECT_EQ(type(), "TEMELFATURA|TEVKIFAT|TRY");
    EXPECT_EQ(totals(), "1000.00|0|1000.00|1200.00|1060.00");
    EXPECT_EQ(payable(), invoice["TOTAL"].AsFloat());
    EXPECT_THAT(taxes(), ElementsAre("0015|1000.00|20|200.00|"));
    EXPECT_THAT(taxes("WithholdingTaxTotal"), ElementsAre("603|200.00|70|140.00|"));
    EXPECT_THAT(view, HasSubstr("Makine, Teçhizat"));
}

TEST_F(Outgoing, AWithheldInvoiceCountsItsDiscountOnce) {
    write(sell("120.001", {{"KALEM", 10, 100, {{"DISCOUNT1", "10"}}}},
               {{"TAKEUPMULT", "7"}, {"TAKEUPDIV", "10"}, {"TAKEUPCODE", "603"}}));
    EXPECT_EQ(totals(), "900.00|0|900.00|1080.00|954.00");
    EXPECT_THAT(taxes("WithholdingTaxTotal"), ElementsAre("603|180.00|70|126.00|"));
}

TEST_F(Outgoing, WithholdingOfOneLineOnly) {
    write(store(101, {{"TAKEUPTAXSUM", 10}}, {pens(10, 10, {{"TAKEUPTAXSUMITEM", 10}}), pens(5, 10)}));
    EXPECT_THAT(taxes("WithholdingTaxTotal"), ElementsAre("650|20.00|50|10.00|"));
    EXPECT_EQ(totals(), "150.00|0|150.00|180.00|170.00");
}

TEST_F(Outgoing, AWithholdingCodeAmongTheExemptionReasonsNamesTheWithholding) {
    write(store(101, {{"TAKEUPTAXSUM", 18}, {"TAKEUPMULT", 9}, {"TAKEUPDIV", 10}, {"EXCLUDEREASON", " 602 "}},
                {pens(10, 10)}));
    EXPECT_THAT(taxes("WithholdingTaxTotal"), ElementsAre("602|20.00|90|18.00|"));
    EXPECT_EQ(root["WithholdingTaxTotal/TaxSubtotal/TaxCategory/TaxScheme/Name"].text(),
              "Etüt, Plan-Proje, Danışmanlık, Denetim ve Benzeri Hizmetler");
}

TEST_F(Outgoing, AWithheldReturnHoldsBackWithoutAWithholdingTotal) {
    const CardDriver::Entries withheld{{"TAKEUPMULT", "7"}, {"TAKEUPDIV", "10"}, {"TAKEUPCODE", "603"}};
    expectMessage("Olarak Değiştirildi");
    const auto back = returnOf(buy("320.001", {{"KALEM", 10, 100}}, withheld), withheld);
    write(back);
    EXPECT_EQ(type(), "TEMELFATURA|TEVKIFATIADE|TRY");
    EXPECT_EQ(totals(), "1000.00|0|1000.00|1200.00|1060.00");
    EXPECT_EQ(payable(), back["TOTAL"].AsFloat());
    EXPECT_FALSE(root["WithholdingTaxTotal"]);
    EXPECT_EQ(root["BillingReference/InvoiceDocumentReference/DocumentTypeCode"].text(), "İADE");
}

TEST_F(Outgoing, Exemption) {
    write(store(101, {{"EXCLUDEREASON", "223"}}, {pens(10, 10, {{"VAT", 0}})}));
    EXPECT_EQ(type(), "TEMELFATURA|ISTISNA|TRY");
    EXPECT_THAT(taxes(), ElementsAre("0015|100.00|0|0|223"));
    EXPECT_THAT(view, HasSubstr("223 Geçici 20/1"));
}

TEST_F(Outgoing, ForeignCurrency) {
    const auto invoice =
        sell("120.001", {{"KALEM", 3, {}, {{"CURRCODE", "USD"}, {"CURRPRICE", "2,5"}}}}, {{"CURRCODE", "USD"}});
    write(invoice);
    EXPECT_EQ(type(), "TEMELFATURA|SATIS|USD");
    EXPECT_EQ(root["PricingExchangeRate/CalculationRate"].text().toDouble(), firm::UsdRate);
    EXPECT_EQ(totals(), "7.50|0|7.50|9.00|9.00");
    EXPECT_EQ(payable(), invoice["CURRTOTAL"].AsFloat());
    EXPECT_EQ(root["InvoiceLine/Price/PriceAmount"].text().toDouble(), 2.5);
    EXPECT_THAT(view, HasSubstr("360,00 TL"));
}

TEST_F(Outgoing, AwkwardForeignAmountsStillAddUpToTheCent) {
    const auto usd = [](const char* price, CardDriver::Entries more = {}) {
        more.insert(more.begin(), {{"CURRCODE", "USD"}, {"CURRPRICE", price}});
        return more;
    };
    const auto invoice = sell("120.001",
                              {{"KALEM", 3, {}, usd("0,33")},
                               {"DEFTER", 7, {}, usd("1,17", {{"DISCOUNT1", "12,5"}})},
                               {"KAGIT", 1.333, {}, usd("2,99")}},
                              {{"CURRCODE", "USD"}, {"CURREXC", "38,1234"}});
    write(invoice);
    EXPECT_EQ(totals(), "12.15|0|12.15|13.86|13.86");
    EXPECT_THAT(taxes(), ElementsAre("0015|7.17|10|0.72|", "0015|4.98|20|0.99|"));
}

TEST_F(Outgoing, ARoundingTypedOnTheInvoiceIsPaidButNotTaxed) {
    write(sell("120.001", {{"KALEM", 3}, {"KAGIT", 1.255}}, {{"ROTATETOTAL", "0,03"}}));
    EXPECT_EQ(totals(), "80.20|0|80.20|96.24|96.27");
    EXPECT_EQ(root["LegalMonetaryTotal/PayableRoundingAmount"].text(), "0.03");
    EXPECT_THAT(view, AllOf(HasSubstr("Yuvarlama 0,03"), HasSubstr("96,27")));
}

TEST_F(Outgoing, Export) {
    makeExportType();
    insert("GTYPE", {{"GTYPEID", 3}, {"GTYPENO", "960810100000"}});
    update("STOCK", "1 = 1", {{"GTYPEID", 3}});
    const int id = store(
        101, {{"CURRCODE", "USD"}, {"CURREXC", 40}, {"CURRTOTAL", 250}, {"INCOTERMS", "FOB"}, {"TRANSPORTMODE", 8001}},
        {pens(100, 100, {{"VAT", 0}, {"CURRPRICE", 2.5}, {"CURRTOTAL", 250}, {"PACKINGTYPECODE", "CT"}})});
    EXPECT_THAT([&] { write(id); }, testing::ThrowsMessage<Error>(HasSubstr("Teslimat adresi zorunludur")));

    update("INVOICE", "1 = 1", {{"DELIVERYADDRESSID", addAddress()}});
    write(id);
    EXPECT_EQ(type(), "IHRACAT|ISTISNA|USD");
    EXPECT_EQ(totals(), "250.00|0|250.00|250.00|250.00");
    EXPECT_THAT(taxes(), ElementsAre("0015|250.00|0|0|301"));
    EXPECT_EQ(root["AccountingCustomerParty/Party/PartyIdentification/ID"].text(), "1460415308");
    EXPECT_EQ(texts(root["InvoiceLine/Delivery"], {"DeliveryAddress/CityName", "Shipment/GoodsItem/RequiredCustomsID",
                                                   "Shipment/ShipmentStage/TransportModeCode"}),
              "Hamburg|960810100000|1");
}

TEST_F(Outgoing, AnExportsFreightAndInsuranceArePartOfItsGoods) {
    makeExportType();
    const auto invoice = issue(
        101, "120.001", {{"KALEM", 100}, {"KAGIT", 25}},
        {{"INCOTERMS", "CIF"}, {"TRANSPORTMODE", "Denizyolu"}, {"TRANSPORTAMOUNT", "60"}, {"INSURANCEAMOUNT", "20"}});
    update("INVOICE", "1 = 1", {{"DELIVERYADDRESSID", addAddress()}});
    // What the rules of an export want is refused empty, with its field named, before anything is written.
    EXPECT_THAT([&] { write(invoice); }, testing::ThrowsMessage<Error>(HasSubstr("1. satırın Kap Cinsini")));
    update("INVOICEITEM", "1 = 1", {{"PACKINGTYPECODE", "CT"}});
    EXPECT_THAT([&] { write(invoice); }, testing::ThrowsMessage<Error>(HasSubstr("stoğunun GTİP Numarasını")));
    insert("GTYPE", {{"GTYPEID", 3}, {"GTYPENO", "960810100000"}});
    update("STOCK", "1 = 1", {{"GTYPEID", 3}});
    write(invoice);
    EXPECT_EQ(totals(), "2000.00|0|2000.00|2000.00|2000.00");
    // Each line's price is its value on board, its freight and its insurance.
    EXPECT_THAT(each(root, "InvoiceLine",
                     {"LineExtensionAmount", "Delivery/Shipment/GoodsItem/FreeOnBoardValueAmount",
                      "Delivery/Shipment/GoodsItem/DeclaredForCarriageValueAmount",
                      "Delivery/Shipment/GoodsItem/InsuranceValueAmount"}),
                ElementsAre("1000.00|960.00|30.00|10.00", "1000.00|960.00|30.00|10.00"));
    EXPECT_THAT(view, AllOf(HasSubstr("NAVLUN : 60"), HasSubstr("2.000,00")));
}

TEST_F(Outgoing, Traveller) {
    makeExportType();
    const int id = store(101,
                         {{"EXWITHPASSENGER", true},
                          {"DELIVERYADDRESSID", addAddress()},
                          {"PASSANGERFIRSTNAME", "Anna"},
                          {"PASSANGERFAMILYNAME", "Berg"},
                          {"NATIONALITYID", "Almanya"},
                          {"PASSPORTNO", "C01X"},
                          {"PASSPORTDATE", QDate(2022, 3, 4)},
                          {"ACTIDBROKER", firm::OtherCustomer},
                          {"INCOTERMS", "EXW"}},
                         {pens(10, 10, {{"PACKINGTYPECODE", "CT"}})});
    EXPECT_THAT([&] { write(id); }, testing::ThrowsMessage<Error>(HasSubstr("Aracı kurumun GİB Etiketini")));
    update("ACT", "ACTID = " + QString::number(firm::OtherCustomer),
           {{"GIBETIKET", "urn:mail:defaultpk@araci.com.tr"}});
    write(id);
    EXPECT_THAT(taxes(), ElementsAre("0015|100.00|20|20.00|501"));
    EXPECT_EQ(texts(root["BuyerCustomerParty/Party/Person"], {"NationalityID", "IdentityDocumentReference/IssueDate"}),
              "DE|2022-03-04");
    EXPECT_THAT(view, HasSubstr("04.03.2022"));
}

TEST_F(Outgoing, Archive) {
    write(store(101,
                {{"RECEIVER_NAME", "Can Er"},
                 {"RECEIVER_TAXNO", "11111111111"},
                 {"RECEIVER_CITY", "İzmir"},
                 {"EARCHGUID", "0A0B0C0D-1111-4222-8333-444455556666"}},
                {pens(1, 50, {{"VAT", 0}})}),
          dteArchiveInvoice);
    EXPECT_EQ(type(), "EARSIVFATURA|ISTISNA|TRY");
    EXPECT_EQ(root["UUID"].text(), "0A0B0C0D-1111-4222-8333-444455556666");
    EXPECT_EQ(root["AccountingCustomerParty/Party/Person/FamilyName"].text(), "Er");
    EXPECT_THAT(taxes(), ElementsAre("0015|50.00|0|0|350"));
    EXPECT_THAT(view, AllOf(HasSubstr("e-ARŞİV FATURA"), HasSubstr("350 - Diğerleri")));
}

TEST_F(Outgoing, PublicBody) {
    const auto invoice = [] {
        return store(
            101, {{"ISGOVINVOICE", true}, {"ACTID_GOV", firm::OtherCustomer}},
            {{{"ACTIONCODE", "EXPREV"}, {"EXPREVID", firm::Service}, {"QUANTITY", 2}, {"PRICE", 50}, {"VAT", 20}}});
    };
    EXPECT_THAT([&] { write(invoice()); },
                testing::ThrowsMessage<Error>(HasSubstr("Şirketin banka hesabının IBAN'ını belirtmelisiniz.")));
    insert("COMPANYBANK",
           {{"BANKA_ID", 1}, {"ITEMNO", 1}, {"IBAN_NO", "TR020001000999901234567890"}, {"CURRCODE", "TL"}});
    insert("COMPANYBANK", {{"BANKA_ID", 2},
                           {"ITEMNO", 2},
                           {"IBAN_NO", "TR420004600012345678901234"},
                           {"CURRCODE", "TL"},
                           {"PUBLICUSE", true}});
    write(invoice());
    EXPECT_EQ(type(), "KAMU|SATIS|TRY");
    EXPECT_EQ(texts(root["PaymentMeans/PayeeFinancialAccount"], {"ID", "CurrencyCode"}),
              "TR420004600012345678901234|TRY");
    EXPECT_EQ(root["BuyerCustomerParty/Party/PartyIdentification/ID"].text(), "2345678901");
    EXPECT_EQ(texts(root["InvoiceLine"], {"InvoicedQuantity", "Item/Name", "Item/OriginCountry/IdentificationCode"}),
              "2.0000|Hizmet Gelirleri|TR");
}

TEST_F(Outgoing, TheTotalsAddUpWithIncludedVatExciseAndShipping) {
    setDocumentType(101, {{"SHIPPINGVAT", 20}});
    write(store(101, {{"SHIPPING", 50}, {"VATSUM", 52}, {"OTVTURU", "0074"}},
                {pens(10, 12, {{"VATINOUT", true}, {"DISCOUNT1", 10}, {"DISCOUNTTOTAL", 12}}),
                 pens(10, 10, {{"TAXPRIVATE", 20}, {"TAXPRIVATETOTAL", 20}})}));
    EXPECT_THAT(each(root, "InvoiceLine", {"Price/PriceAmount", "LineExtensionAmount", "AllowanceCharge/Amount"}),
                ElementsAre("10.00000|90.00|10.00", "10.00000|100.00|0", "50.00000|50.00|"));
    EXPECT_THAT(taxes(), ElementsAre("0015|260.00|20|52.00|", "0074|100.00|20|20.00|"));
    EXPECT_EQ(totals(), "240.00|0|240.00|312.00|312.00");
}

TEST_F(Outgoing, FreeAndExportRegisteredSalesPayLess) {
    write(store(101, {{"ISFREEINVOICE", true}}, {pens(10, 10)}));
    EXPECT_EQ(totals(), "100.00|0|100.00|120.00|0");
    write(store(101, {{"EXPORTENTRY", true}, {"IHRACATREASON", "701"}}, {pens(10, 10)}));
    EXPECT_EQ(type(), "TEMELFATURA|IHRACKAYITLI|TRY");
    EXPECT_EQ(totals(), "100.00|0|100.00|120.00|100.00");
    EXPECT_THAT(view, HasSubstr("İhracat Nedeni : 701 3065"));
}

TEST_F(Outgoing, ALineIsCountedInItsChosenUnit) {
    const int id = store(101, {}, {pens(20, 100, {{"QTYSELECT", "2"}, {"QUANTITY2", 2}, {"TOTAL", 200}})});
    write(id);
    EXPECT_EQ(root["InvoiceLine/InvoicedQuantity"].text().toDouble(), 2);
    EXPECT_EQ(root["InvoiceLine/InvoicedQuantity"].attribute("unitCode"), "BX");

    update("STOCKUNIT", "UNITCODE = 'BX'", {{"UNITCODE", "XYZ"}});
    EXPECT_THAT([&] { write(id); }, testing::ThrowsMessage<Error>(HasSubstr("'XYZ'")));
}

TEST_F(Outgoing, Dispatch) {
    insert("CARRIER", {{"CARRIERID", 4}, {"ACTID", firm::Supplier}});
    insert("CARRIERITEM", {{"CARRIERID", 4},
                           {"ITEMNO", 1},
                           {"SURUCUTCNO", "10000000146"},
                           {"SURUCUADI", "Ali"},
                           {"SURUCUSOYADI", "Yol"}});
    for (const auto& [item, plate] : {std::pair(2, "34ABC12"), {3, "34DRS34"}, {4, "06YOK06"}})
        insert("CARRIERITEM", {{"CARRIERID", 4}, {"ITEMNO", item}, {"PLATENUMBER", plate}});
    const int order = store(103, {{"RECEIPTNO", "SIP1"}, {"DOCUMENTNO", "M-77"}}, {pens(10, 10, {{"DQUANTITY", 4}})});
    const int dispatch = store(102,
                               {{"RECEIPTNO", "IRS2026000000001"},
                                {"CARRIERID", 4},
                                {"DRIVERIDS", "1"},
                                {"VECHICLEIDS", "2"},
                                {"DORSEIDS", "3"},
                                {"ACTUALDESPATCHTIME", QDateTime(QDate(2026, 5, 6), QTime(14, 30))}},
                               {pens(4, 10)});
    insert("ORDERSTRANS", {{"RECEIPTID", order}, {"ROOT", 102}, {"ROOTID", dispatch}});
    write(dispatch, dteDespatch);
    EXPECT_EQ(texts(root["DespatchLine"], {"DeliveredQuantity", "OutstandingQuantity", "OrderLineReference/LineID"}),
              "4.0000|6.0000|SIP1");
    EXPECT_THAT(view, AllOf(HasSubstr("34ABC12"), HasSubstr("34DRS34"), Not(HasSubstr("06YOK06")), HasSubstr("Ali Yol"),
                            HasSubstr("Cem Kağıtçılık"), HasSubstr("14:30:00"), HasSubstr("M-77")));

    const int invoice = store(101, {}, {pens(4, 10)});
    insert("DELIVERYTRANS", {{"RECEIPTID", dispatch}, {"ROOT", 101}, {"ROOTID", invoice}});
    StoredEDocument stored(dteInvoice, invoice);
    const TUBLDocument model = buildUblDocument(stored, companyAsSender(), TFaturaSenaryo::TEMELFATURA);
    EXPECT_THAT(model.Irsaliyeler, ElementsAre(testing::Field(&TUBLIrsaliye::IrsaliyeNo, "IRS2026000000001")));
    EXPECT_THAT(model.Siparisler, ElementsAre(testing::Field(&TUBLSiparis::EvrakNo, "M-77")));
}

TEST_F(Outgoing, ADispatchWithoutACarrierNamesItsOwnDriver) {
    const int id =
        store(220, {{"DEFDRVNAME", "Ece"}, {"DEFDRVSURNAME", "Tan"}, {"DEFDRVTCNO", "10000000146"}}, {pens(1, 6)});
    EXPECT_THAT([&] { write(id, dteDespatch); }, testing::ThrowsMessage<Error>(HasSubstr("Fiili Sevk Tarihini")));
    update("DELIVERY", "1 = 1", {{"ACTUALDESPATCHTIME", QDateTime(QDate(2026, 5, 6), QTime(9, 15))}});
    write(id, dteDespatch);
    EXPECT_THAT(each(root["Shipment/ShipmentStage"], "DriverPerson", {"FirstName", "Title"}), ElementsAre("Ece|Şoför"));
    EXPECT_EQ(root["Shipment/Delivery/DeliveryAddress/CityName"].text(), "Ankara");
}

TEST_F(Outgoing, ADispatchGoesWithItsCarrierOrADriver) {
    insert("CARRIER", {{"CARRIERID", 4}, {"ACTID", firm::Supplier}});
    const int id = store(102, {{"ACTUALDESPATCHTIME", QDateTime(QDate(2026, 5, 6), QTime(9, 15))}}, {pens(1, 6)});
    const auto refusal = [](const char* text) { return testing::ThrowsMessage<Error>(HasSubstr(text)); };
    EXPECT_THAT([&] { write(id, dteDespatch); }, refusal("Taşıyıcıyı ya da Şoförü belirtmelisiniz."));
    update("DELIVERY", "1 = 1", {{"DEFDRVNAME", "Ece"}, {"DEFDRVSURNAME", "Tan"}});
    EXPECT_THAT([&] { write(id, dteDespatch); }, refusal("Şoför TC Numarasını belirtmelisiniz."));

    // A carrier that names no driver of its own takes the goods alone.
    update("DELIVERY", "1 = 1", {{"DEFDRVNAME", ""}, {"DEFDRVSURNAME", ""}, {"CARRIERID", 4}});
    write(id, dteDespatch);
    EXPECT_FALSE(root["Shipment/ShipmentStage/DriverPerson"]);
    EXPECT_EQ(root["Shipment/Delivery/CarrierParty/PartyName/Name"].text(), "Cem Kağıtçılık");
}

TEST_F(Outgoing, ProducerReceipt) {
    update("ACT", "ACTNO = '320.001'", {{"TAXNO", ""}, {"TCNO", "10000000146"}, {"ACTNAME", "Hasan Ali Çiftçi"}});
    insert("MUSTAHSIL", {{"RECEIPTID", 9},
                         {"RECEIPTNO", "MUS2026000000001"},
                         {"TRANSDATE", QDate::currentDate()},
                         {"ACTID", firm::Supplier},
                         {"CURRCODE", "TL"},
                         {"PRODUCTSUM", 1000},
                         {"TOTAL", 970}});
    insert("MUSTAHSILITEM", {{"RECEIPTID", 9},
                             {"ITEMNO", 1},
                             {"STOCKID", firm::Paper},
                             {"QUANTITY", 100},
                             {"PRICE", 10},
                             {"TOTAL", 1000},
                             {"NETTOTAL", 1000},
                             {"STOPPAGERATE", 2},
                             {"STOPPAGETOTAL", 20},
                             {"INSURANCERATE", 1},
                             {"INSURANCETOTAL", 10}});
    write(9, dteGrowers);
    EXPECT_EQ(totals(), "1000.00|0|1000.00|1000.00|970.00");
    EXPECT_THAT(taxes(), ElementsAre("SGK_PRIM|1000.00|1|10.00|", "0003|1000.00|2|20.00|"));
    EXPECT_THAT(view, AllOf(HasSubstr("MÜSTAHSİL"), HasSubstr("Hasan Ali Çiftçi")));
}

TEST_F(Outgoing, ALongInvoiceRunsOverPages) {
    write(store(101, {}, std::vector(120, pens(1, 10))));
    EXPECT_THAT(view, AllOf(HasSubstr("120 KALEM"), HasSubstr("1.440,00")));
}

TEST_F(Outgoing, WhatCannotBeSentIsRefused) {
    const auto refusal = [](const char* text) { return testing::ThrowsMessage<Error>(HasSubstr(text)); };
    EXPECT_THAT([&] { write(404); }, refusal("bulunamadı"));
    EXPECT_THAT([&] { write(store(201, {}, {pens(1, 1)})); }, refusal("gönderilemez"));
    EXPECT_THAT([&] { write(store(101, {{"CURRCODE", "USD"}, {"CURREXC", 0}}, {pens(1, 1)})); }, refusal("kuru"));
    // The rules know an excise by its kind.
    EXPECT_THAT(
        [&] {
            write(store(101, {}, {pens(1, 1, {{"TAXPRIVATE", 20}, {"TAXPRIVATETOTAL", 0.2}})}));
        },
        refusal("ÖTV Türünü belirtmelisiniz."));
    update("ACT", "1 = 1", {{"TAXNO", ""}});
    EXPECT_THAT([&] { write(store(101, {}, {pens(1, 1)})); }, refusal("10 veya 11 hane"));
}

} // namespace
} // namespace kavrel
