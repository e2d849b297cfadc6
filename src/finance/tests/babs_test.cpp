#include "core/lookups/countries.h"
#include "finance/declarations/babs_lines.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"
#include "tests/support/mail/smtp_server.h"
#include "tests/support/printing/printed_pdf.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

BabsDocument document(const QString& number, double amount, double vat = 0, const QString& documentNo = "A-1") {
    return {.side = "BA",
            .date = {2026, 3, 5},
            .documentNo = documentNo,
            .amount = amount,
            .vat = vat,
            .country = "Türkiye",
            .countryCode = "052",
            .number = number};
}

QStringList linesOf(const std::vector<BabsDocument>& documents, double threshold = 5000) {
    QStringList lines;
    for (const BabsLine& line :
         babsLines(documents, 2026, 3, threshold, [](const QString& number) { return "Cari " + number; }))
        lines << QString("%1 %2/%3 %4 %5: %6x%7 e %8x%9 = %10")
                     .arg(line.side)
                     .arg(line.group)
                     .arg(line.serial)
                     .arg(line.name, line.number)
                     .arg(line.paperCount)
                     .arg(line.paperAmount)
                     .arg(line.eCount)
                     .arg(line.eAmount)
                     .arg(line.allCount);
    return lines;
}

TEST(BabsLines, SumAMonthPerCounterpartyWithoutVatAndCutToWholeLiras) {
    EXPECT_THAT(linesOf({document("111", 11800, 1800)}), ElementsAre("BA 0/1 Cari 111 111: 1x10000 e 0x0 = 1"));
    EXPECT_THAT(linesOf({document("222", 3000), document("222", 4000, 0, "ABC2026000000001")}),
                ElementsAre("BA 0/1 Cari 222 222: 1x3000 e 1x4000 = 2"));
    EXPECT_THAT(linesOf({document("333", 999.60), document("333", 0.70)}, 0),
                ElementsAre("BA 0/1 Cari 333 333: 2x1000 e 0x0 = 2"));

    BabsDocument foreign = document("DE123", 9000);
    foreign.country = "Almanya";
    foreign.countryCode = "004";
    foreign.accountName = "Müller GmbH";
    BabsDocument nowhere = document("444", 9000);
    nowhere.countryCode.clear();
    BabsDocument april = document("555", 9000);
    april.date = {2026, 4, 1};
    EXPECT_THAT(linesOf({foreign, nowhere, april, document("666", 100), document("777", 200)}),
                ElementsAre("BA 0/1 Müller GmbH 1111111111: 1x9000 e 0x0 = 1", "BA 1/1 Cari 666 666: 1x100 e 0x0 = 1",
                            "BA 1/2 Cari 777 777: 1x200 e 0x0 = 1"));

    EXPECT_TRUE(isEDocumentNumber("ABC2024000000001"));
    EXPECT_FALSE(isEDocumentNumber("ABC-2024-000001"));
    EXPECT_FALSE(isEDocumentNumber("ABC202400000001"));
}

class Babs : public CompanyTest {
protected:
    QTemporaryDir folder;

    Babs() {
        db().execute(
            "UPDATE COMPANY SET TAXNO = '1234567890', TAXOFFICECODE = '034250', COMPANYNAME = 'Kavrel Şirketi' "
            "WHERE COMPANYID = :CI",
            CompanyId);
        insert(
            "GLBSPECDEF",
            {{"ROOT", "GENEL"}, {"ROOTFIELD", "COUNTRY"}, {"ITEMNO", 1}, {"CODE", "Türkiye"}, {"DESCRIPTION", "052"}});
        for (const auto& [id, name, taxNo] : std::vector<std::tuple<int, QString, QString>>{
                 {701, "Işık Ltd", "1111100001"}, {702, "Bora A.Ş.", "2222200002"}})
            insert("ACT", {{"ACTID", id},
                           {"ACTNO", "320." + QString::number(id)},
                           {"ACTNAME", name},
                           {"TAXNO", taxNo},
                           {"COUNTRY", "Türkiye"},
                           {"STATUS", 2}});
        insert("ACTCONTACTS",
               {{"ACTID", 701}, {"ACTCONTACTID", 1}, {"EMAIL", "muhasebe@isik.example"}, {"SEND_BABS", true}});
        invoice(1, 201, 701, 11800, 1800, 2);
        invoice(2, 201, 701, 5900, 900, 4); // cancelled
        invoice(3, 101, 702, 7080, 1080, 2);
    }

    static void invoice(int id, int kind, int account, double total, double vat, int status) {
        insert("INVOICE", {{"RECEIPTID", id},
                           {"TRANSTYPE", kind},
                           {"ACTID", account},
                           {"STATUS", status},
                           {"BABSTOTAL", total},
                           {"VATSUM", vat},
                           {"DOCUMENTNO", QString("F-%1").arg(id)},
                           {"TRANSDATE", QDateTime({2026, 3, 10 + id}, {9, 0})}});
    }
};

TEST_F(Babs, AMonthsFormsComeFromItsInvoicesAndAreWrittenInTheTurkishCodePage) {
    setParameter("EBEYANDIZIN", folder.path() + "/");
    CardDriver babs = openCard("frmeBeyanBABS", 927);
    babs.add().enter({{"YIL", "2026"}, {"AY", "3"}}).click("btnHazirla");
    EXPECT_THAT(
        babs.lines({"BABS", "GRP", "UNVAN", "VKNO", "BELGESAYISI", "MALHIZMETBEDELI", "SENDEDMAILS"}),
        ElementsAre("BA|0|Işık Ltd|1111100001|1|10.000|muhasebe@isik.example", "BS|0|Bora A.Ş.|2222200002|1|6.000|"));
    babs.save().screenshot("babs");
    EXPECT_EQ(count("EBEYANBABSITEM"), 2);

    expectMessage("kaydedildi.");
    babs.click("btnCreateXML");
    const QString base = folder.path() + "/1234567890/2026/";
    const QByteArray bytes = readFile(base + "3_FORMBA_5.xml");
    EXPECT_EQ(bytes, readFile(base + "034250_1234567890_FORMBA_5_01032026-31032026.xml"));
    const QString xml = fromCodePage(bytes);
    EXPECT_TRUE(xml.startsWith(R"(<?xml version="1.0" encoding="ISO-8859-9"?>)"));
    EXPECT_TRUE(bytes.contains("<unvan>I\xfe\xfdk Ltd</unvan>")); // one byte a letter
    EXPECT_THAT(xml.toStdString(),
                HasSubstr("<alisBildirimi>\r\n<ba>\r\n<siraNo>1</siraNo>\r\n<unvan>Işık Ltd</unvan>"));
    EXPECT_THAT(xml.toStdString(), HasSubstr("<toplamAlimBedeli>10000</toplamAlimBedeli>"));
    EXPECT_THAT(fromCodePage(readFile(base + "3_FORMBS_5.xml")).toStdString(),
                HasSubstr("<vkno>2222200002</vkno>\r\n<belgeSayisi>1</belgeSayisi>\r\n<malHizmetBedeli>6000"));

    // Prepared again, the list is asked about first.
    babs.change();
    answer(No).to("Daha Önce Hazırlanmış Liste Silinecek");
    babs.click("btnHazirla");
    EXPECT_EQ(babs.lines({"UNVAN"}).size(), 2);
}

TEST_F(Babs, ReconciliationLettersAreMailedAndOnlyWhatTheServerTookIsMarkedSent) {
    SmtpServer server;
    useMailServer(server.address());
    storeMailAccount("Ofis", "ofis@firma.test", SmtpServer::password);
    insert("ACTCONTACTS", {{"ACTID", 702}, {"ACTCONTACTID", 2}, {"EMAIL", "finans@bora.example"}, {"SEND_BABS", true}});
    invoice(4, 201, 702, 2360, 360, 2); // Bora's purchase stays below the threshold: group 1, no letter
    CardDriver babs = openCard("frmeBeyanBABS", 927);
    babs.add().enter({{"YIL", "2026"}, {"AY", "3"}}).click("btnHazirla");

    // Without the service's address the user may stop, and nothing is saved.
    answer(No).to("eMutabakat Onay URL'si");
    expectMenuChoice("Gönderilmeyenlere Gönder");
    babs.click("btnRaporHazirla");
    EXPECT_EQ(count("EBEYANBABSITEM"), 0);
    db().execute("UPDATE COMPANY SET ERECONCILEURL = 'https://mutabakat.example/onay' WHERE COMPANYID = :CI",
                 CompanyId);

    // Filtered to one counterparty, the whole list is that one's letter only.
    GridView& lines = babs.grid("DBGDetailBand");
    lines.setFilterText(lines.column("UNVAN"), "Işık");
    expectMenuChoice("Tüm Listeyi Gönder");
    babs.click("btnRaporHazirla");
    Screen preview(*findForm("TfrmReportPreview"));
    const QString letter = exportedPages(*this, preview, "babs_letter").join(' ').simplified();
    EXPECT_TRUE(letter.contains("FORM BA MUTABAKAT MEKTUBU")) << letter.toStdString();
    EXPECT_TRUE(letter.contains("Işık Ltd") && letter.contains("10.000") && !letter.contains("Bora"));
    preview.close();
    EXPECT_EQ(count("EBEYANBABSITEM", "MARKED = 1"), 1);

    // Unfiltered, both letters; the first mail goes, the second is refused and stops the run.
    lines.ClearFilter();
    expectMenuChoice("Gönderilmeyenlere Gönder");
    babs.click("btnRaporHazirla");
    answer(Yes).to("gönderilsin mi");
    answer(No).to("gönderilsin mi");
    expectMessage("Işık Ltd için mutabakat mektubu gönderilemedi");
    Screen letters(*findForm("TfrmReportPreview"));
    letters.screenshot("babs_letters");
    letters.click("btnEposta").close();
    ASSERT_EQ(server.deliveries().size(), 1);
    EXPECT_THAT(server.deliveries().front().to, ElementsAre("finans@bora.example"));
    EXPECT_THAT(rows("SELECT UNVAN, SENDED, EBABS_STATUS FROM EBEYANBABSITEM WHERE GRP = 0 ORDER BY UNVAN"),
                ElementsAre("Bora A.Ş.|1|3", "Işık Ltd|0|0"));
    EXPECT_THAT(babs.lines({"GRP", "UNVAN", "EBABS_STATUS"}), Contains("0|Bora A.Ş.|Eposta Gönderildi"));

    // An answer is typed on the line; a resend leaves out approved, rejected and checked lines.
    babs.change().clickCell("DBGDetailBand", 0, "MMESSAGE").type("Tutar farklı\t");
    babs.clickCell("DBGDetailBand", 0, "EBABS_STATUS").type("Rededildi\t");
    babs.save().screenshot("babs_answers");
    EXPECT_THAT(rows("SELECT UNVAN, EBABS_STATUS, MMESSAGE FROM EBEYANBABSITEM WHERE GRP = 0 ORDER BY UNVAN"),
                ElementsAre("Bora A.Ş.|3|", "Işık Ltd|2|Tutar farklı"));
    expectMenuChoice("Dönüş Olmayanları Tekrar Gönder");
    babs.click("btnRaporHazirla");
    Screen resend(*findForm("TfrmReportPreview"));
    const QString resent = exportedPages(*this, resend).join(' ');
    EXPECT_TRUE(resent.contains("Bora A.Ş.") && !resent.contains("Işık")) << resent.toStdString();
    resend.close();
}

TEST_F(Babs, CountryCodesAreSeededOnceFromTheListThatEDocumentsUseToo) {
    CardDriver babs = openCard("frmeBeyanBABS", 927);
    babs.click("btnUlkeKodlari").click("btnUlkeKodlari");
    const QString countries = "COMPANYID = 11 AND ROOT = 'GENEL' AND ROOTFIELD = 'COUNTRY'";
    EXPECT_EQ(count("GLBSPECDEF", countries), 258);
    EXPECT_THAT(
        rows("SELECT CODE, DESCRIPTION FROM GLBSPECDEF WHERE " + countries +
             " AND DESCRIPTION IN ('052', '465', '400', '048') ORDER BY DESCRIPTION"),
        ElementsAre("Yugoslavya (eskiYugoslavyaCumh|048", "Türkiye|052", "Birleşik Devletler|400", "Saint Lucia|465"));
    EXPECT_EQ(countryList().size(), 267); // the countries of either list
}

} // namespace
} // namespace kavrel
