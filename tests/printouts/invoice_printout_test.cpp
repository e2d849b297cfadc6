#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/formats.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

class Printouts : public TradingTest {
protected:
    /// The pages of the document's usual template, by way of its print button.
    QStringList printed(CardDriver document, const QString& name) {
        QStringList pages;
        whenShown("TfrmReportScr", [](Screen choice) { choice.click("btnEkran").close(); });
        whenShown("TfrmReportPreview", [&](Screen preview) {
            pages = exportedPages(*this, preview, name);
            preview.close();
        });
        document.click("BTNYaz");
        return pages;
    }

    static void expectOn(const QString& page, const QStringList& texts) {
        for (const QString& text : texts)
            EXPECT_TRUE(page.contains(text)) << text << " is not on: " << page;
    }
};

TEST_F(Printouts, AShortInvoiceFitsOnePage) {
    const QStringList pages = printed(
        sell("120.001", {{"KALEM", 3}, {"DEFTER", 2, 22.5, {{"DISCOUNT1", "10"}}}, {"KAGIT", 1.5}}), "invoice_3");
    ASSERT_EQ(pages.size(), 1);
    expectOn(pages[0], {"Satış Faturası", "Akın Kırtasiye", "Kurşun Kalem", "135,00", "4,50", "22,05", "152,55",
                        "YÜZELLİİKİ", "ELLİBEŞ"});
}

TEST_F(Printouts, ALongInvoiceCarriesItsSumFromPageToPage) {
    const QStringList pages = printed(sell("120.001", TradeLines(300, {"KAGIT", 0.5})), "invoice_300");
    ASSERT_GT(pages.size(), 4);
    EXPECT_EQ(pages.join(' ').count("KAGIT"), 300);
    expectOn(pages[1],
             {"Birim Fiyat", "Nakli yekûn: " + formatNumber(pages[0].count("KAGIT") * 20.0, "#,##0.00"), "Sayfa 2 / "});
    expectOn(pages.back(), {"6.000,00", "1.200,00", "7.200,00", "YEDİBİNİKİYÜZ"});
}

TEST_F(Printouts, AnInvoiceNamesTheDeliveryAndTheSellersRegistry) {
    const auto invoice = sell("120.001", {{"DEFTER", 12, 400, {{"DISCOUNT1", "10"}}}});
    const QString day = invoice["TRANSDATE"].AsDate().toString("dd.MM.yyyy");
    QString page = printed(invoice, "invoice_on_paper").value(0);
    expectOn(page,
             {"Satış Faturası", "Teslim Tarihi: " + day, "İrsaliye yerine geçer.", "4.320,00", "4.800,00", "480,00"});
    EXPECT_FALSE(page.contains("Ticaret Sicil")) << page;
    EXPECT_FALSE(page.contains("MERSİS")) << page;
    EXPECT_FALSE(page.contains("ETTN")) << page;

    const auto dispatch = issue(102, "120.001", {{"DEFTER", 12, 400}});
    // A dispatch line keeps the link to the invoice line that bills it.
    insert("DELIVERYTRANS", {{"RECEIPTID", dispatch["RECEIPTID"].AsInteger()},
                             {"ITEMNO", 1},
                             {"TRANSITEMNO", 1},
                             {"ROOT", 101},
                             {"ROOTID", invoice["RECEIPTID"].AsInteger()},
                             {"ROOTRECEIPTITEMNO", 1},
                             {"QUANTITY", 12}});
    db().execute("UPDATE COMPANY SET TICSICILNO = '123456-5', TICSICILYERI = 'İstanbul', "
                 "MERSISNO = '0123456789000015' WHERE COMPANYID = :ID",
                 session().CompanyId);
    seedDocuments(
        [&] { db().execute("UPDATE INVOICE SET SALESTYPE = 5, EARCHGUID = '5F0C2A4E-1B7D-4C55-9A0E-3D2B1C4E5F60'"); });
    page = printed(invoice, "invoice_e_archive").value(0);
    expectOn(page, {"e-Arşiv Fatura", "ETTN: 5F0C2A4E-1B7D-4C55-9A0E-3D2B1C4E5F60",
                    "Düzenlenme Saati:", "İrsaliye No: " + dispatch["RECEIPTNO"].AsString(),
                    "İstanbul Ticaret Sicil No: 123456-5", "MERSİS No: 0123456789000015"});
    EXPECT_FALSE(page.contains("İrsaliye yerine geçer")) << page;
}

/// A withholding sale names its code and share and what is left of the VAT; an exempt one its reason.
TEST_F(Printouts, AnInvoiceNamesItsWithholdingAndItsExemption) {
    QString page = printed(sell("120.001", {{"KALEM", 10, 100}}, {{"TAKEUPCODE", "603"}}), "invoice_withholding")[0];
    expectOn(page, {"Mal / Hizmet Toplamı 1.000,00", "KDV 200,00", "KDV Tevkifatı (-) 140,00",
                    "Tevkifat Sonrası KDV 60,00", "Genel Toplam 1.060,00",
                    "KDV Tevkifatı: 603 Makine, Teçhizat, Demirbaş ve Taşıtlara Ait Tadil, Bakım ve Onarım Hizmetleri",
                    "Tevkifat Oranı: 7/10"});

    answer(Yes).to("bir ihracat istisnasıdır");
    page = printed(sell("120.001", {{"KALEM", 10, 100, {{"VAT", "0"}}}}, {{"EXCLUDEREASON", "301"}}),
                   "invoice_exemption")[0];
    expectOn(page, {"KDV İstisnası: 301 11/1-a Mal İhracatı", "Genel Toplam 1.000,00"});
    EXPECT_FALSE(page.contains("Tevkifat")) << page;
}

TEST_F(Printouts, EachKindOfGoodsDocumentHasItsTemplate) {
    const std::pair<int, const char*> kinds[] = {
        {201, "Satınalma Faturası"}, {102, "Satış İrsaliyesi"}, {302, "Stok Giriş Fişi"}};
    for (const auto& [kind, title] : kinds) {
        const auto document = issue(kind, kind == 102 ? "120.001" : "320.001", {{"DEFTER", 2, 15}});
        expectOn(printed(document, QString("document_%1").arg(kind)).value(0), {title, "Çizgili Defter", "ADET"});
    }
}

/// Orders, offers and the slips of cheques and notes print what their lists hold, as the invoice does.
TEST_F(Printouts, OrdersOffersAndPaperSlipsHaveTheirTemplates) {
    const QString due = ServerDate().addDays(15).toString("dd.MM.yyyy");
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", due}});
    enterLine(order, {"DEFTER", 4, 25});
    expectOn(
        printed(order.save(), "sales_order").value(0),
        {"Satış Siparişi", "Akın Kırtasiye", "Teslim Tarihi: " + due, "Çizgili Defter", "100,00", "110,00", "YÜZON"});

    CardDriver offer = openCard("frmTeklifler", 213);
    offer.add().enter({{"ACTNO", "320.001"}});
    enterLine(offer, {"KAGIT", 10, 3});
    expectOn(printed(offer.save(), "purchase_offer").value(0), {"Cem Kağıtçılık", "30,00", "36,00", "OTUZALTI"});

    CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MC-1"}, {"DUEDAY", "30"}, {"TOTAL", "1000"}})
        .addLine({{"CSNO", "MC-2"}, {"DUEDAY", "60"}, {"TOTAL", "250"}});
    expectOn(printed(entry.save(), "cheque_entry").value(0),
             {"Akın Kırtasiye", "MC-1", "MC-2", "1.250,00", "BİNİKİYÜZELLİ", "Teslim Alan"});
    CardDriver endorsement =
        openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}});
    endorsement.addLine({{"CSNO", "MC-2"}});
    expectOn(printed(endorsement.save(), "cheque_endorsement").value(0),
             {"Cem Kağıtçılık", "MC-2", ServerDate().addDays(60).toString("dd.MM.yyyy"), "250,00", "İKİYÜZELLİ"});

    CardDriver notes = openCard("frmSenMusGir", 511).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    notes.addLine({{"CSNO", "MS-1"}, {"DUEDAY", "90"}, {"TOTAL", "400"}});
    expectOn(printed(notes.save(), "note_entry").value(0), {"Akın Kırtasiye", "MS-1", "400,00", "DÖRTYÜZ"});
}

/// F5 prints at once the template that the document's type names, though the screen's default is another.
TEST_F(Printouts, F5PrintsTheTemplateOfTheDocumentType) {
    writeFile(session().ReportPath + "Ozel.fr3",
              R"(<Report><Page><Data dataset="QDetay"><Row><Text>Kendi şablonu</Text></Row></Data></Page></Report>)");
    insert("REPORTSCR", {{"FORMID", 101}, {"REPORTNAME", "Ozel.fr3"}, {"DESCRIPTION", "Özel"}});
    setDocumentType(101, {{"REPORTNAME", "Ozel.fr3"}});
    CardDriver invoice = sell("120.001", {{"KALEM", 3}});
    PrintedHome home;
    const QString printed = home.pagesOf(
                                    *this, [&] { invoice.press("F5"); }, "invoice_of_its_type")
                                .join(' ');
    EXPECT_TRUE(printed.contains("Kendi şablonu")) << printed;
    EXPECT_FALSE(printed.contains("Satış Faturası")) << printed;
}

/// F5 and the print button do nothing where a screen has no template; an administrator may open the list to design one.
TEST_F(Printouts, WithoutATemplateNothingOffersToPrint) {
    db().execute("DELETE FROM REPORTSCR WHERE FORMID = 103");
    session().AdminMode = false;
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(15).toString("dd.MM.yyyy")}});
    enterLine(order, {"DEFTER", 4, 25});
    order.save().press("F5");
    EXPECT_FALSE(order.control("BTNYaz").Enabled());
    EXPECT_FALSE(order.as<TfrmUpKartForm>().get<MenuItem>("miKayitYazdir").Enabled());
    order.close();

    session().AdminMode = true;
    EXPECT_TRUE(openCard("frmOrders", 103).control("BTNYaz").Enabled());
}

// The documents of prices agreed with a supplier print their own lines.
TEST_F(Printouts, ContractsAndPriceDifferencesPrintTheirLines) {
    const QString start = session().glbPeriodStart.toString("dd.MM.yyyy");
    auto contract = openCard("frmCariStokSozlesmeleri", 351);
    contract.add().enter({{"ACTNO", "320.001"}, {"DEFINITION", "Yıllık alış"}, {"SDATE", start}});
    contract.addLine({{"STOCKNO", "KALEM"}, {"AMOUNT", "5"}, {"PROFITRATE", "20"}}).save();
    expectOn(printed(contract, "stock_contract").value(0),
             {"Cari Stok Sözleşmesi", "Cem Kağıtçılık", "Yıllık alış", "Kurşun Kalem", "5,00", "7,20"});

    buy("320.001", {{"KALEM", 4, 6, {{"DISCOUNT1", "0"}}}});
    auto difference = openCard("frmManuelFF", 356);
    difference.add().enter({{"ACTNO", "320.001"}, {"STARTDATE", start}, {"ENDDATE", "31.12.2099"}});
    difference.click("btnHesapla");
    difference.save();
    expectOn(printed(difference, "manual_price_difference").value(0),
             {"Manuel Fiyat Farkı", "Cem Kağıtçılık", "Kurşun Kalem", "Yıllık alış", "6,00", "1,00", "4,00"});

    auto premium = openCard("frmCiroPrimTanimlari", 357);
    premium.add().enter({{"ACTNO", "320.001"}});
    premium
        .addLine({{"STOCKNO", "KALEM"},
                  {"SALESPRICE", "12"},
                  {"VAT", "20"},
                  {"PROFITRATE", "10"},
                  {"COSTPRICE", "9,5"},
                  {"QUANTITY", "40"}})
        .save();
    expectOn(printed(premium, "turnover_premium").value(0),
             {"Ciro Primi Fiyat Farkı", "Cem Kağıtçılık", "Kurşun Kalem", "9,00", "0,50", "20,00"});
}

} // namespace
} // namespace kavrel
