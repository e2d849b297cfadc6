#include "edocuments/rendering/rendering.h"
#include "edocuments/routines/codes.h"
#include "edocuments/routines/texts.h"
#include "edocuments/ubl/writer.h"
#include "platform/report/barcode.h"
#include "platform/sql/error.h"
#include "tests/support/ubl/ubl_check.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QRegularExpression>

namespace kavrel {
namespace {

TKalem line(int number, double amount, double rate) {
    TKalem made{.KalemNo = number,
                .UrunKodu = "K" + QString::number(number),
                .UrunAdi = "Kurşun kalem",
                .Miktar = 4,
                .BirimFiyat = amount / 4,
                .Tutar = amount};
    made.Vergiler = {{.Kodu = "0015", .Adi = "KDV", .Matrah = amount, .Oran = rate, .Tutar = amount * rate / 100}};
    return made;
}

TUBLDocument sale(TDocumentType kind = dteInvoice) {
    TUBLDocument doc(kind);
    doc.No = "KVR2026000000001";
    doc.Tarih = {2026, 3, 5};
    doc.Gonderici = {"Gönderici", "1234567890", "Işık Kırtasiye A.Ş.", "Kadıköy"};
    doc.Alici = {"Alıcı", "12345678901", "Ayşe Nur Çelik", "Çankaya"};
    for (TMuhatap* party : {&doc.Gonderici, &doc.Alici}) {
        party->StreetName = "Gül Sokak";
        party->Ilce = "Merkez";
        party->Il = "Bolu";
        party->PostalZone = "14100";
        party->UlkeKodu = CountryNameToCode(party->Ulke = "Türkiye");
    }
    doc.Kalemler = {line(1, 100, 20), line(2, 50, 10), line(3, 12.5, 20)};
    doc.KalemToplamTutar = doc.VergiHaricTutar = 162.5;
    doc.VergiDahilTutar = doc.OdenecekTutar = 190;
    doc.YazileBelgeTutari = "YÜZDOKSAN TL";
    return doc;
}

void shipped(TUBLDocument& doc) {
    doc.Tipi = TBelgeTipi::SEVK;
    doc.Notlar = {"A", "B"};
    doc.Siparisler = {{"S1", doc.Tarih}, {"S2", doc.Tarih}};
    doc.Gonderici.SubeBilgisi.BranchName = "Şube";
    doc.Shipment = {.TAXNO = "1111111111",
                    .DeliveryAddress = TAddress{"Gül Sokak", {}, "5", "Merkez", "Bolu", "14100", "Türkiye"},
                    .ActualDespatchDate = "2026-03-05",
                    .ActualDespatchTime = "10:30:00",
                    .DriverPersons = {{"Ali", "Can", "Şoför", "10000000146"}},
                    .PlateNumbers = {{"34A1"}, {"34A2"}, {"34D1", 'D'}, {"34D2", 'D'}}};
}

QStringList textsOf(XmlNode node, const QString& name, const QString& path) {
    QStringList texts;
    for (const XmlNode child : node.children(name))
        texts << (path.isEmpty() ? child : child[path]).text();
    return texts;
}

TEST(UblWriter, EveryKindOfDocumentIsValid) {
    if (!hasUblSchemas())
        GTEST_SKIP() << "The UBL-TR schemas are not installed.";
    const auto abroad = [](TUBLDocument& doc, TFaturaSenaryo scenario) {
        doc.Senaryo = scenario;
        doc.isEIhracat = true;
        doc.Gumruk_Mustesarligi.VKNTCKN = "1460415308";
        doc.Gumruk_Mustesarligi.Unvan = "Gümrük ve Ticaret Bakanlığı Gümrükler Genel Müdürlüğü";
        doc.Gumruk_Mustesarligi.Ilce = "Çankaya";
        doc.Gumruk_Mustesarligi.Il = "Ankara";
        doc.Gumruk_Mustesarligi.Ulke = "Türkiye";
        const TAddress port{"Liman Caddesi", {}, "1", "Konak", "İzmir", "35210", "Türkiye"};
        for (TKalem& item : doc.Kalemler)
            item.IHRACAT = TDelivery{"BX", "1", 2, "3", "FOB", "960910000000", port};
        if (scenario == TFaturaSenaryo::YOLCUBERABERFATURA) {
            doc.Alici.TuristAdi = "Anna";
            doc.Alici.TuristSoyadi = "Berg";
            doc.Alici.TuristUyruk = "DE";
            doc.Alici.PasaportNo = "C01X00T47";
            doc.Alici.PasaportTarihi = "2020-02-01";
            doc.Alici.TuristAraciUnvan = "Vergi İade Aracı A.Ş.";
            doc.Alici.TuristAraciVergiNo = "1234567890";
            doc.Alici.TuristAraciGibetiket = "urn:mail:defaultpk@araci.com.tr";
        }
    };
    const std::tuple<const char*, TDocumentType, std::function<void(TUBLDocument&)>> cases[] = {
        {"with references", dteInvoice,
         [](TUBLDocument& doc) {
             doc.Vade = doc.Tarih.addDays(30);
             doc.Siparisler = {{"S1", doc.Tarih}, {"S2", doc.Tarih}};
             doc.Irsaliyeler = {{"I1", doc.Tarih}};
             doc.Kalemler[0].IndirimTutar = 5;
             doc.Alici.SGK = true;
         }},
        {"withholding", dteInvoice,
         [](TUBLDocument& doc) {
             doc.Tipi = TBelgeTipi::TEVKIFAT;
             doc.Tevkifat = {"603", "Tevkifat", 27.5, 70, 19.25};
         }},
        {"public", dteInvoice,
         [](TUBLDocument& doc) {
             doc.KamuFaturasi = true;
             doc.SirketIban = {{"TR330006100519786457841326", "TRY"}};
             for (TKalem& item : doc.Kalemler) {
                 item.Mensei = {"TR", "Türkiye"};
                 item.SinifKodu = "17.23.13";
             }
         }},
        {"export", dteInvoice, [&](TUBLDocument& doc) { abroad(doc, TFaturaSenaryo::IHRACAT); }},
        {"tourist", dteInvoice, [&](TUBLDocument& doc) { abroad(doc, TFaturaSenaryo::YOLCUBERABERFATURA); }},
        {"for a fiscal receipt", dteArchiveInvoice,
         [](TUBLDocument& doc) {
             doc.YazarKasaBilgisi = {"7", "2026-03-05", "2026-03-05", "10:00:00", "AVANS", "12", "AB123"};
             doc.Siparisler = {{"S1", doc.Tarih}};
         }},
        {"dispatch", dteDespatch, shipped},
        {"producer receipt", dteGrowers, [](TUBLDocument& doc) { doc.Notlar = {"Not"}; }},
    };
    for (const auto& [name, kind, change] : cases) {
        TUBLDocument doc = sale(kind);
        change(doc);
        const QByteArray xml = WriteUBLDocument(doc, {});
        EXPECT_EQ(ublViolations(xml), "") << name;
        EXPECT_EQ(schematronViolations(xml), "") << name;
        EXPECT_TRUE(embeddedViewOf(xml).contains("Kurşun kalem")) << name;
    }
}

TEST(UblWriter, MergesTaxesByRateAndKeepsAnExemption) {
    TUBLDocument doc = sale();
    doc.Notlar = {"A", "B"};
    doc.Kalemler.push_back(line(4, 30, 0));
    doc.Kalemler.back().Vergiler[0].MuafiyetKodu = "351";
    const XmlDocument xml(WriteUBLDocument(doc, {}));

    const XmlNode taxes = xml.root()["TaxTotal"];
    EXPECT_EQ(taxes["TaxAmount"].text(), "27.50");
    EXPECT_EQ(textsOf(taxes, "TaxSubtotal", "TaxableAmount"), QStringList({"30.00", "50.00", "112.50"}));
    EXPECT_EQ(textsOf(taxes, "TaxSubtotal", "TaxAmount"), QStringList({"0", "5.00", "22.50"}));
    EXPECT_EQ(taxes["TaxSubtotal/TaxCategory/TaxExemptionReasonCode"].text(), "351");
    EXPECT_EQ(textsOf(xml.root(), "Note", ""), QStringList({"B", "20:112.50", "10:50.00", "0:30.00", "A"}));
}

TEST(UblWriter, TheTaxSubtotalsComeToTheirTotalInAnyCurrency) {
    struct Case {
        std::vector<std::pair<double, double>> taxes; ///< rate and amount, a line each
        const char *total, *subtotals;
    };
    const Case cases[] = {
        {{{20, 4.05}, {10, 16.04}}, "20.09", "16.04|4.05"},
        {{{10, 0.7155}, {20, 0.9985}}, "1.71", "0.71|1.00"},
        {{{1, 0.0147}, {10, 0.0148}, {20, 0.0149}}, "0.04", "0.01|0.01|0.02"},
        {{{1, 0.3362}, {10, 0.3361}, {20, 0.3362}}, "1.01", "0.34|0.33|0.34"},
    };
    for (const auto& [taxes, total, subtotals] : cases) {
        TUBLDocument doc = sale();
        doc.BelgeParaBirimi = "USD";
        doc.Kalemler.clear();
        for (const auto& [rate, amount] : taxes) {
            doc.Kalemler.push_back(line(static_cast<int>(doc.Kalemler.size()) + 1, 10, rate));
            doc.Kalemler.back().Vergiler[0].Tutar = amount;
        }
        const XmlDocument xml(WriteUBLDocument(doc, {}));
        const XmlNode taxTotal = xml.root()["TaxTotal"];
        EXPECT_EQ(taxTotal["TaxAmount"].text(), total) << total;
        EXPECT_EQ(textsOf(taxTotal, "TaxSubtotal", "TaxAmount").join('|'), subtotals) << total;
    }
}

TEST(UblWriter, WritesTheWithheldAmountAsTheWithholdingTotal) {
    TUBLDocument doc = sale();
    doc.Tipi = TBelgeTipi::TEVKIFAT;
    doc.Tevkifat = {"603", "Tevkifat", 27.5, 70, 19.25};
    doc.VergiDahilTutar = doc.OdenecekTutar = 170.75;
    const XmlDocument xml(WriteUBLDocument(doc, {}));
    EXPECT_EQ(xml.root()["WithholdingTaxTotal/TaxAmount"].text(), "19.25");
    EXPECT_EQ(xml.root()["WithholdingTaxTotal/TaxSubtotal/TaxableAmount"].text(), "27.50");
    EXPECT_EQ(xml.root()["LegalMonetaryTotal/TaxInclusiveAmount"].text(), "190.00");
}

TEST(UblWriter, RefusesAPartyThatItCannotWrite) {
    for (const auto& [number, title] :
         {std::pair("123456789", "Firma"), {"12345678901", "Ayşe"}, {"1234567890", "A\x01"}}) {
        TUBLDocument doc = sale();
        doc.Alici.VKNTCKN = number;
        doc.Alici.Unvan = title;
        EXPECT_THROW(WriteUBLDocument(doc, {}), Error) << number;
    }
}

TEST(UblWriter, TextsCannotBreakIntoTheView) {
    TUBLDocument doc = sale();
    const QString hostile = "]]><xsl:value-of select='1'/> & co";
    doc.Banks = {{hostile, "TL", "TR12"}};
    doc.Not2 = {hostile};
    doc.Alici.Receiver_Name = hostile;
    doc.Alici.TeslimatAdresiniKullan = true;
    const QString html = embeddedViewOf(WriteUBLDocument(doc, {}));
    EXPECT_EQ(html.count(hostile.toHtmlEscaped()), 3);
    EXPECT_TRUE(html.contains("190,00"));
}

/// The picture of the QR code that the view draws; a null one when it draws none.
QImage qrPictureOf(const QString& html) {
    static const QRegularExpression picture(R"re(alt="Karekod" src="data:image/png;base64,([^"]+)")re");
    const QRegularExpressionMatch found = picture.match(drawQrCodes(html));
    return found.hasMatch() ? QImage::fromData(QByteArray::fromBase64(found.captured(1).toLatin1())) : QImage();
}

/// The modules of the QR code of that content that differ from the picture's, which has a quiet border of four.
int modulesDiffering(const QImage& shown, const QString& content) {
    const QImage symbol = report::barcodeImage("qr", content);
    constexpr int quiet = 4;
    const int scale = shown.width() / (symbol.width() + 2 * quiet);
    if (scale < 1 || shown.size() != (symbol.size() + QSize(2, 2) * quiet) * scale)
        return symbol.width() * symbol.height();
    int differing = 0;
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x)
            differing += shown.pixel((x + quiet) * scale, (y + quiet) * scale) != symbol.pixel(x, y);
    }
    return differing;
}

TEST(DispatchQrCode, HoldsTheSecondCodesPartsOrTheDescriptionsCodeInAsciiLetters) {
    const QChar gs(29);
    TUBLDocument withParts = sale(dteDespatch);
    shipped(withParts);
    withParts.Not2 = {"Beton sevkiyatı"};
    withParts.MasterDescription1 =
        QString(QString("Çimento C30") + gs + gs + "Işık's <1> & 2" + gs + "\r\n" + gs + "12 m3").toUtf8().toBase64();
    TUBLDocument described = sale(dteDespatch);
    shipped(described);
    described.DescriptionToQRCodeValue = "Şoför Ali'nin aracı";
    const struct {
        const char* name;
        TUBLDocument doc;
        QString content;
    } cases[] = {
        {"parts", withParts, QString("Cimento C30") + gs + gs + "Isik's <1> & 2" + gs + "12 m3" + gs},
        {"description", described, "Sofor Ali'nin araci"},
    };
    for (const auto& [name, doc, content] : cases) {
        const QImage shown = qrPictureOf(embeddedViewOf(WriteUBLDocument(doc, {})));
        ASSERT_FALSE(shown.isNull()) << name;
        EXPECT_EQ(modulesDiffering(shown, content), 0) << name;
    }
    EXPECT_TRUE(qrPictureOf(embeddedViewOf(WriteUBLDocument(sale(dteDespatch), {}))).isNull()) << "no content";
    EXPECT_TRUE(qrPictureOf(embeddedViewOf(WriteUBLDocument(sale(), {}))).isNull()) << "an invoice";

    EXPECT_EQ(qrCodeContent("'a\\\\b\\'c\\x3C' + String.fromCharCode(29, 65)"), QString("a\\b'c<") + gs + "A");
    // Texts that the writer never makes stand for no content.
    for (const char* script : {"'open", "alert(1)", "+ String.fromCharCode(29)", "'a' 'b'"})
        EXPECT_EQ(qrCodeContent(script), "") << script;
}

TEST(DispatchQrCode, IsDrawnOnThePagesOfTheView) {
    // The dark points of the page, which holds the same texts with or without the code.
    const auto darkInPage = [](const QString& content, const QString& picture) {
        TUBLDocument doc = sale(dteDespatch);
        shipped(doc);
        doc.DescriptionToQRCodeValue = content;
        QPdfDocument pdf;
        QBuffer bytes;
        bytes.setData(htmlToPdf(embeddedViewOf(WriteUBLDocument(doc, {}))));
        bytes.open(QIODevice::ReadOnly);
        pdf.load(&bytes);
        EXPECT_EQ(pdf.pageCount(), 1);
        const QImage page = pdf.render(0, pdf.pagePointSize(0).toSize() * 2);
        if (const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS"); !folder.isEmpty())
            page.save(folder + "/" + picture + ".png");
        int dark = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                dark += qAlpha(page.pixel(x, y)) > 128 && qGray(page.pixel(x, y)) < 128;
        }
        return dark;
    };
    const int without = darkInPage("", "dispatch_without_qr_code");
    // A code drawn 110 pixels wide, rendered at twice its points, is dark in a good part of its square.
    constexpr int side = 110 * 72 / 96 * 2;
    EXPECT_GT(darkInPage("34 KVR 2026", "dispatch_qr_code"), without + side * side / 4);
}

TEST(IncomingXml, MayNotNameOtherFiles) {
    EXPECT_THROW(XmlDocument(R"(<!DOCTYPE a [<!ENTITY x SYSTEM "file:///etc/passwd">]><a>&x;</a>)"), Error);
    EXPECT_THROW(XmlDocument("<a>"), Error);
}

TEST(IntegratorTexts, CountersAndDates) {
    EXPECT_EQ(IncAlphaNumeric("AB-9"), "AC-0");
    EXPECT_EQ(IncAlphaNumeric("7", 3), "008");
    EXPECT_EQ(ParseXMLDateTime("2021-03-05T14:22:10+03:00"), QDateTime({2021, 3, 5}, {14, 22, 10}));
    EXPECT_EQ(StrToDateByMask("05.03.2021", "DD.MM.YYYY"), QDate(2021, 3, 5));
    EXPECT_THROW(ParseXMLDate("2021-13-05"), Error);
}

} // namespace
} // namespace kavrel
