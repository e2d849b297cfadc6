#include "finance/declarations/declaration_values.h"
#include "finance/declarations/vat_rates.h"
#include "forms/definitions/definition_form.h"
#include "platform/os/files.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(DeclarationNumber, IsPlainWithoutTrailingZeros) {
    EXPECT_EQ(declarationNumber(1500), "1500");
    EXPECT_EQ(declarationNumber(1234.5), "1234.5");
    EXPECT_EQ(declarationNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(declarationNumber(-250.75), "-250.75");
    EXPECT_EQ(declarationNumber(0), "0");
}

class Declarations : public CompanyTest {
protected:
    static constexpr int Sales = 9201, AdditionalVat = 9202, Exports = 9203, Profit = 9204, Staff = 9205;
    QTemporaryDir folder;

    Declarations() {
        for (const auto& [id, number] : std::vector<std::pair<int, QString>>{{Sales, "600.X"},
                                                                             {Sales + 100, "600.X.01"},
                                                                             {AdditionalVat, "391.X"},
                                                                             {Exports, "601.X"},
                                                                             {Profit, "690.X"},
                                                                             {Staff, "X.PERS"}})
            insert("ACC", {{"ACCID", id}, {"ACCNO", number}, {"ACCNAME", "Hesap " + number}, {"STATUS", 2}});
        db().execute("UPDATE COMPANY SET TAXNO = '1234567890', COMPANYNAME = 'Kavrel & Ortakları', COMPANYNAME2 = "
                     "'Ticaret', TAXOFFICECODE = '034250', PHONEAREACODE = '212', PHONE1 = '2125550101', "
                     "MMVERGINO = '9876543210', MMSOYADI = 'Yılmaz' WHERE COMPANYID = :CI",
                     CompanyId);
        setParameter("EBEYANDIZIN", folder.path() + "/");
        // March's vouchers: a cancelled one counts nowhere.
        voucher(1, 2, {2026, 3, 10}, {{Sales + 100, 0, 1000}, {AdditionalVat, 0, 40}, {Exports, 0, 300}});
        voucher(2, 4, {2026, 3, 12}, {{Sales + 100, 0, 5000}});
        voucher(3, 2, {2026, 3, 20}, {{AdditionalVat, 15, 0}, {Profit, 0, 8000}, {Staff, 12, 0}});
        voucher(4, 2, {2026, 4, 1}, {{Sales + 100, 0, 700}});
    }

    static void voucher(int id, int status, const QDate& day,
                        const std::vector<std::tuple<int, double, double>>& lines) {
        insert("ACCRECEIPT", {{"RECEIPTID", id},
                              {"RECEIPTNO", QString::number(id)},
                              {"STATUS", status},
                              {"TRANSDATE", QDateTime(day, {10, 0})}});
        int item = 0;
        for (const auto& [account, debit, credit] : lines)
            insert("ACCRECEIPTITEM",
                   {{"RECEIPTID", id}, {"ITEMNO", ++item}, {"ACCID", account}, {"DEBIT", debit}, {"CREDIT", credit}});
    }

    CardDriver prepare(const QString& form, int code) {
        CardDriver declaration = openCard(form, code);
        declaration.add().enter({{"BASTARIH", "01.03.2026"}, {"BITTARIH", "31.03.2026"}});
        answer(Yes).to("Eminmisiniz?");
        declaration.click("btnBeyannameHazirla");
        return declaration;
    }

    /// Writes the file of the saved declaration, and answers it.
    QString written(CardDriver& declaration, const QString& fileName) {
        expectMessage("Adlı dosya oluşturuldu.");
        declaration.click("btnCreateXML");
        return QString::fromUtf8(readFile(folder.path() + "/1234567890/2026/3/" + fileName));
    }

    /// The elements of a part of a file on one line, without indentation.
    static QString block(const QString& xml, const QString& element) {
        const qsizetype start = xml.indexOf('<' + element + '>'), end = xml.indexOf("</" + element + '>');
        return xml.mid(start, end - start + element.size() + 3).remove(QRegularExpression("\\n\\s*"));
    }
};

TEST_F(Declarations, TheVatReturnTakesItsLinesFromTheBooksAndWritesThemInTheirOrder) {
    insert("EBEYANKDV1AYAR", {{"EBEYANKDV1AYARID", 1}, {"TKDV18_ACCID", Sales}});
    insert("EBEYANKDV1ILAVEKDV", {{"EBEYANKDV1ILAVEKDVID", 1}, {"ACCID", AdditionalVat}});
    db().execute("UPDATE EBEYANKDV1COMBO SET ACCID = :ACC WHERE COMPANYID = :CI AND TIP = 4 AND KOD = '301'", Exports,
                 CompanyId);

    CardDriver kdv = prepare("frmEBeyanKdv1", 935);
    EXPECT_THAT(kdv.rows("grdTUI", {"MATRAH", "ORAN", "VERGI"}), ElementsAre("1.000,00|20|200,00"));
    EXPECT_EQ(kdv["ILAVEKDV"].AsFloat(), -25); // not made absolute
    EXPECT_EQ(kdv["M_VERGINO"].AsString(), "1234567890");
    EXPECT_EQ(kdv["BD_SOYADI"].AsString(), "Yılmaz");
    EXPECT_EQ(kdv["M_TELALANKODU"].AsString(), "212");
    EXPECT_THAT(kdv.rows("grdIstisna2", {"ISTISNATURU", "MATRAH"}), ElementsAre("301 - Mal İhracatı|300,00"));
    EXPECT_TRUE(kdv.rows("grdIndirim").isEmpty()); // no deduction code has an account

    kdv.save().click("Matrah").screenshot("vat_return");
    kdv.click("İstisnalar").screenshot("vat_return_exemptions");
    EXPECT_THAT(rows("SELECT TOPLAMMATRAH, HESAPKDV, TOPLAMKDV, TOPLAMISTISNA FROM EBEYANKDV1"),
                ElementsAre("1000|200|175|300"));
    EXPECT_THAT(rows("SELECT TIP, ITEMNO, ISTISNATURU FROM EBEYANKDV1ISTISNA"), ElementsAre("2|1|301"));

    const QString xml = written(kdv, "EKDV1_22.xml");
    EXPECT_THAT(xml.toStdString(), HasSubstr(R"(<beyanname kodVer="KDV1_22" paraBirimi="TL">)"));
    EXPECT_EQ(block(xml, "idari"), "<idari><vdKodu>034250</vdKodu><donem><tip>aylik</tip><yil>2026</yil><ay>3</ay>"
                                   "</donem></idari>");
    EXPECT_THAT(block(xml, "mukellef").toStdString(), HasSubstr("<soyadi>Kavrel &amp; Ortakları</soyadi>"));
    EXPECT_EQ(block(xml, "ozel"),
              "<ozel><tevkifatUygulanmayanlar><tevkifatUygulanmayan><matrah>1000</matrah><oran>20</oran>"
              "</tevkifatUygulanmayan></tevkifatUygulanmayanlar><kismiTevkifatUygulananlar/>"
              "<ilaveEdilecekKDV>-25</ilaveEdilecekKDV><digerIslemler/><indirimler/><ihracKaydiylaTeslimler/>"
              "<kismiIstisnalar/><tamIstisnalar><tamIstisna><islemTuru>301</islemTuru>"
              "<teslimVeHizmetTutari>300</teslimVeHizmetTutari><yuklenilenKDV>0</yuklenilenKDV></tamIstisna>"
              "</tamIstisnalar><digerIadeler/><matrahaDahilOlmayanBedel>0</matrahaDahilOlmayanBedel>"
              "<teslimVeHizmetleriTeskilEdenBedelKumulatif>0</teslimVeHizmetleriTeskilEdenBedelKumulatif>"
              "<krediKarti>0</krediKarti></ozel>");

    // Prepared again, a line that the user typed keeps its code and takes that code's value.
    kdv.change().addRow("grdIndirim", {{"INDIRIMTURU", "102 - Yurtiçi Alımlara İlişkin KDV"}, {"VERGI", "55"}});
    answer(Yes).to("Eminmisiniz?");
    kdv.click("btnBeyannameHazirla");
    EXPECT_THAT(kdv.rows("grdIndirim", {"INDIRIMTURU", "VERGI"}),
                ElementsAre("102 - Yurtiçi Alımlara İlişkin KDV|0,00"));
    EXPECT_EQ(kdv.rows("grdTUI").size(), 1);

    // A delivery registered for export names its kind as invoices do.
    kdv.addRow("grdIKTAB",
               {{"ISLEMTURU", "701 - 3065 Sayılı KDV Kanununun 11/1-c Maddesi Kapsamındaki İhraç Kayıtlı Satış"},
                {"TESLIMBEDELI", "400"},
                {"ORAN", "20"},
                {"HKDV", "80"}});
    kdv.save().click("İndirim ve İhraç Kaydıyla Teslimler").screenshot("vat_return_exports");
    EXPECT_EQ(block(written(kdv, "EKDV1_22.xml"), "ihracKaydiylaTeslimler"),
              "<ihracKaydiylaTeslimler><ihracKaydiylaTeslim><teslimBedeli>400</teslimBedeli><oran>20</oran>"
              "<hesaplananKDV>80</hesaplananKDV><ihracKayitliTeslimlerIslemTuru>701</ihracKayitliTeslimlerIslemTuru>"
              "</ihracKaydiylaTeslim></ihracKaydiylaTeslimler>");
}

TEST_F(Declarations, TheVatWithholdingReturnNamesTheTaxedBaseOfEachDeduction) {
    insert("EBEYANKDV2AYAR", {{"EBEYANKDV2AYARID", 1}, {"KDV18_ACCID", Sales}});
    CardDriver kdv2 = prepare("frmEBeyanKdv2", 928);
    kdv2.addRow("grdKDVMAB",
                {{"SOYADI", "Demir İnşaat"}, {"VERGINO", "1111111111"}, {"MATRAH", "5000"}, {"TUTAR", "450"}});
    kdv2.save().click("Kesinti Yapılan Mükellefler").screenshot("vat_withholding_return");
    EXPECT_EQ(block(written(kdv2, "EKDV2_3.xml"), "kesintiler"),
              "<kesintiler><kesinti><soyadi>Demir İnşaat</soyadi><adi></adi><tcKimlikNo></tcKimlikNo>"
              "<vergiNo>1111111111</vergiNo><vergiyeTabiMatrah>5000</vergiyeTabiMatrah><tutar>450</tutar></kesinti>"
              "</kesintiler>");
}

TEST_F(Declarations, TheWithholdingReturnTakesTaxesAndHeadCounts) {
    insert("EBEYANMUHTASARAYAR", {{"EBEYANMUHTASARAYARID", 1}, {"VBAU1_ACCID", Staff}, {"VTI4_ACCID", Exports}});
    CardDriver muhtasar = prepare("frmEBeyanMuhtasar", 929);
    muhtasar.addRow("grdOdemeler", {{"SOYADI", "Demir"}, {"TURKODU", "021"}, {"GSTUTAR", "1000"}, {"KGVTUTAR", "200"}});
    muhtasar.save().click("Vergi Bildirimi").screenshot("withholding_return");
    EXPECT_EQ(muhtasar["VBT1"].AsFloat(), 12);
    const QString xml = written(muhtasar, "EMUH_29.xml");
    EXPECT_THAT(block(xml, "odemeBildirimleri").toStdString(), HasSubstr("<vkno></vkno><turKodu>021</turKodu>"));
    EXPECT_THAT(block(xml, "calisanIsciler").toStdString(), HasSubstr("<asgariUcretli>12</asgariUcretli>"));
    EXPECT_THAT(xml.toStdString(), HasSubstr("<tahakkukEden>300</tahakkukEden>"));
    EXPECT_THAT(xml.toStdString(), HasSubstr(R"(<hsv sifat="kendisi">)"));
    EXPECT_EQ(muhtasar["M_TELALANKODU"].AsString(), "212");
    EXPECT_EQ(muhtasar["M_TELNO"].AsString(), "5550101");
}

/// The income tax withheld on wages is written off under the incentive; what is left accrues, and the taxes to set
/// off come off it.
TEST_F(Declarations, TheWithholdingReturnSummarisesWhatAccruesAndIsPaid) {
    insert("EBEYANMUHTASARAYAR", {{"EBEYANMUHTASARAYARID", 1}, {"VTI1_ACCID", AdditionalVat}, {"VTI4_ACCID", Exports}});
    CardDriver muhtasar = prepare("frmEBeyanMuhtasar", 929);
    const auto summary = [&] {
        QStringList shown;
        for (const char* figure : {"VTIC1", "VTIC2", "VBMATRAH", "VBTAHAKKUK", "VBMAHSUP", "VBODENECEKVERGI",
                                   "VBIADEEDILECEK", "VBODENECEKDV"})
            shown += muhtasar.text(QString("edt") + figure);
        return shown.join(' ');
    };
    muhtasar.addRow("grdMMVB", {{"OTKODU", "011"}, {"GSTUTAR", "10000"}, {"VKTUTAR", "1500"}});
    muhtasar.addRow("grdMMVB", {{"OTKODU", "021"}, {"GSTUTAR", "2000"}, {"VKTUTAR", "400"}});
    muhtasar.save();
    EXPECT_EQ(summary(), "0,00 1.900,00 12.000,00 1.900,00 25,00 1.875,00 0,00 300,00");
    muhtasar.change().click("Vergi Bildirimi").fill("VBTT", "I Seri No'lu Tebliğ Kapsamında Teşvik");
    muhtasar.save();
    muhtasar.click("Vergiye Tabi İşlemler").screenshot("withholding_summary");
    EXPECT_EQ(summary(), "1.500,00 400,00 12.000,00 400,00 25,00 375,00 0,00 300,00");
}

TEST_F(Declarations, TheProvisionalTaxReturnTakesTheProfitAndNamesItsFiler) {
    insert("EBEYANKGECICIAYAR", {{"EBEYANKGECICIAYARID", 1}, {"TKAR_ACCID", Profit}});
    CardDriver gecici = prepare("frmEBeyanKGecici", 930);
    EXPECT_EQ(gecici["TICARIKAR"].AsFloat(), 8000);
    gecici.click("Düzenleme Bilgileri").click("edtBV_TIP").press("Right");
    EXPECT_EQ(gecici["BV_TIP"].AsInteger(), 2);
    gecici.save();
    const QString xml = written(gecici, "KGECICI_19.xml");
    EXPECT_THAT(xml.toStdString(), HasSubstr(R"(<hsv sifat="temsilci">)"));
    EXPECT_EQ(block(xml, "ozel"), "<ozel><bilancoTip>703</bilancoTip><kazancinTespitYontemi>1</kazancinTespitYontemi>"
                                  "<matrahBildirimi><ticariKazancZarar>0</ticariKazancZarar></matrahBildirimi></ozel>");
}

/// From the commercial profit to the tax payable, at the year's rate of the settings; the two choices of the return go
/// into its file.
TEST_F(Declarations, TheProvisionalTaxReturnWorksOutItsTax) {
    insert("EBEYANKGECICIAYAR", {{"EBEYANKGECICIAYARID", 1},
                                 {"TKAR_ACCID", Profit},
                                 {"GIDER_ACCID", AdditionalVat},
                                 {"GECICIVERGIORANI", 25},
                                 {"DAMGAVERGISI", 1092.4}});
    CardDriver gecici = prepare("frmEBeyanKGecici", 930);
    const auto shown = [&](std::initializer_list<const char*> figures) {
        QStringList texts;
        for (const char* figure : figures)
            texts += gecici.text(QString("edt") + figure);
        return texts.join(' ');
    };
    // 8,000 of profit, 25 of expenses that the law does not accept, 1,025 of deductions: a base of 7,000.
    gecici.click("Matrah");
    gecici.addRow("grdIndirim", {{"VERGI", "1025"}});
    gecici.click("Vergi Bildirimi");
    gecici.enter({{"ODHGV", "1000"}, {"KAZANCTESPITYONTEMI", "İşletme Hesabı Özeti"}});
    gecici.save();
    EXPECT_EQ(shown({"KIT", "ZIT", "IET", "DZ", "GVM"}), "8.025,00 0,00 8.025,00 0,00 7.000,00");
    EXPECT_EQ(shown({"GVM_I", "GECICIVERGIORANI", "HGV", "ISHGV", "OGGV", "MEGVYUOVTTT", "OGV", "DV"}),
              "7.000,00 25 1.750,00 1.750,00 750,00 1.000,00 750,00 1.092,40");
    gecici.screenshot("provisional_tax");
    gecici.click("Matrah").screenshot("provisional_tax_base");
    EXPECT_THAT(block(written(gecici, "KGECICI_19.xml"), "ozel").toStdString(),
                HasSubstr("<bilancoTip>703</bilancoTip><kazancinTespitYontemi>2</kazancinTespitYontemi>"));
}

TEST_F(Declarations, SettingsPagesKeepAccountsAndNumberCodesWithinTheirKind) {
    Screen settings = open("TfrmEBeyanAyarlari");
    auto& form = settings.as<TfrmupSablonTanim>();
    form.SayfaGoster("EBeyanKdv1Ayar");
    settings.click("BTNYeni").fill("edtTKDV18_ACCNO", "600.X").click("BTNKaydet").screenshot("declaration_settings");
    EXPECT_THAT(rows("SELECT TKDV18_ACCID FROM EBEYANKDV1AYAR"), ElementsAre("9201"));
    EXPECT_EQ(settings.text("edtTKDV18_ACCNAME"), "Hesap 600.X");
    // Each column's title names the rate that the returns write for it, whatever rate its name still carries.
    for (const VatRateAccounts& rate : declarationVatRates)
        EXPECT_THAT(rows("SELECT CAPTION FROM GLBFIELDTITLES WHERE FIELDNAME = :NAME", {rate.partial}),
                    ElementsAre(QString("%%1 KDV Hesabı").arg(rate.rate)));
    // The provisional tax's rate starts at that of the corporate tax.
    form.SayfaGoster("EBeyanKGeciciAyar");
    settings.click("BTNYeni").fill("edtTKAR_ACCNO", "690.X").fill("DAMGAVERGISI", "1092,40").click("BTNKaydet");
    settings.screenshot("provisional_tax_settings");
    EXPECT_THAT(rows("SELECT TKAR_ACCID, GECICIVERGIORANI, DAMGAVERGISI FROM EBEYANKGECICIAYAR"),
                ElementsAre("9204|25|1092.40"));

    const int highest = db().scalar("SELECT MAX(EBEYANKDV1COMBOID) FROM EBEYANKDV1COMBO WHERE TIP = 2").toInt();
    form.SayfaGoster("EBEYANKDV1COMBO_2");
    CardDriver(settings).addRow("grdEBEYANKDV1COMBO_2", {{"KOD", "190"}, {"ACIKLAMA", "Deneme"}});
    settings.click("BTNKaydet").screenshot("declaration_codes");
    EXPECT_THAT(rows("SELECT TIP, EBEYANKDV1COMBOID FROM EBEYANKDV1COMBO WHERE KOD = '190'"),
                ElementsAre(QString("2|%1").arg(highest + 1)));

    // A code list's page is headed by its own name, which may differ from the tree's.
    const std::pair<const char*, const char*> headings[] = {{"EBEYANKDV1COMBO_1", "Matrah > İşlem Türü"},
                                                            {"EBEYANKDV1COMBO_3", "Kısmi İstisna Türleri"},
                                                            {"EBEYANKDV1COMBO_5", "Diğer  İstisna Türleri"},
                                                            {"EBeyanMuhOdemeTuru", "Muhtasar Ödeme Türü"}};
    for (const auto& [page, heading] : headings) {
        form.SayfaGoster(page);
        EXPECT_EQ(form.get<Control>("lblPage").Caption(), heading) << page;
    }
}

} // namespace
} // namespace kavrel
