#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"
#include "tests/support/mail/smtp_server.h"
#include "tests/support/printing/printed_pdf.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class Reconciliation : public CompanyTest {
protected:
    Reconciliation() {
        db().execute("UPDATE COMPANY SET COMPANYNAME = 'Kavrel Şirketi' WHERE COMPANYID = :CI", CompanyId);
        for (const auto& [id, name, taxNo] :
             std::vector<std::tuple<int, QString, QString>>{{801, "Anadolu Gıda", "1234500001"},
                                                            {802, "Batı Yapı", "1234500002"},
                                                            {803, "Çınar Ltd", "1234500003"}})
            insert("ACT", {{"ACTID", id},
                           {"ACTNO", "120." + QString::number(id)},
                           {"ACTNAME", name},
                           {"TAXNO", taxNo},
                           {"TAXOFFICE", "Kadıköy"},
                           {"CURRCODE", "TL"},
                           {"STATUS", 2}});
        insert("ACTCONTACTS",
               {{"ACTID", 801}, {"ACTCONTACTID", 1}, {"EMAIL", "muhasebe@anadolu.example"}, {"SEND_EXTRE", true}});
        insert("ACTCONTACTS",
               {{"ACTID", 802}, {"ACTCONTACTID", 1}, {"EMAIL", "babs@bati.example"}, {"SEND_BABS", true}});
        // Anadolu: before March 1.000 TL and 100 USD owed; in March 500 TL more and 40 USD paid.
        move(801, {2026, 2, 10}, 1, "TL", 1000, 0);
        move(801, {2026, 2, 11}, 1, "USD", 100, 0);
        move(801, {2026, 3, 5}, 1, "TL", 500, 0);
        move(801, {2026, 3, 6}, 1, "USD", 0, 40);
        // Batı: 999 TL owed in March; Çınar: 2.000 TL to its credit.
        move(802, {2026, 3, 7}, 1, "TL", 999, 0);
        move(803, {2026, 3, 8}, 1, "TL", 0, 2000);
    }

    static void move(int account, const QDate& day, int item, const QString& currency, double debit, double credit) {
        const double rate = currency == "TL" ? 1 : 30;
        insert("ACTTRANS", {{"ACTID", account},
                            {"TRANSDATE", day.startOfDay()},
                            {"ITEMNO", item},
                            {"DEBIT", debit * rate},
                            {"CREDIT", credit * rate},
                            {"CURRCODE", currency},
                            {"CURREXC", rate},
                            {"CURRDEBIT", debit},
                            {"CURRCREDIT", credit}});
    }

    CardDriver prepare(const QString& limit = "0") {
        CardDriver list = openCard("frmCariMutabakat", 423);
        list.add()
            .enter({{"BEGINDATE", "01.03.2026"},
                    {"FINISHDATE", "31.03.2026"},
                    {"RECONCILEDATE", "02.04.2026"},
                    {"BALANCELIMIT", limit}})
            .click("btnHazirla");
        return list;
    }
};

TEST_F(Reconciliation, EachCurrencyCarriesItsOwnOpeningAndOnlyTheAccountsOwnGetsALetter) {
    CardDriver list = prepare();
    const QStringList fields{"ACTNAME",      "TRANSCURRCODE", "TRANSFEROR", "TRANSFERORREMTYPE",
                             "CURRREMTOTAL", "REMTYPE",       "SENDEDMAILS"};
    EXPECT_THAT(list.lines(fields),
                ElementsAre("Anadolu Gıda|TL|1.000,00|Borç|1.500,00|Borç|muhasebe@anadolu.example",
                            "Anadolu Gıda|USD|100,00|Borç|-40,00|Alacak|muhasebe@anadolu.example",
                            "Batı Yapı|TL|0,00||999,00|Borç|", "Çınar Ltd|TL|0,00||-2.000,00|Alacak|"));
    list.save().screenshot("reconciliation");
    EXPECT_THAT(rows("SELECT TAXOFFICE, REMTYPE FROM ACTRECONCILEITEM ORDER BY ITEMNO"),
                ElementsAre("Kadıköy|552", "Kadıköy|551", "Kadıköy|552", "Kadıköy|551"));

    // The limit counts a credit balance as negative: 999 and the credit are left out.
    list.close();
    CardDriver limited = prepare("1000");
    EXPECT_THAT(limited.lines({"ACTNAME", "TRANSCURRCODE"}), ElementsAre("Anadolu Gıda|TL"));
    answer(Yes).to("Vazgeçmek");
    limited.cancel();
}

TEST_F(Reconciliation, LettersGoByMailAndARebuildKeepsWhatWasSent) {
    SmtpServer server;
    useMailServer(server.address());
    storeMailAccount("Ofis", "ofis@firma.test", SmtpServer::password);
    CardDriver list = prepare();
    list.save();

    // Filtered to one account, only its letter prints.
    GridView& lines = list.grid("DBGDetailBand");
    lines.setFilterText(lines.column("ACTNAME"), "Batı");
    expectMenuChoice("Tüm Listeyi Gönder");
    list.click("btnMutabakat");
    Screen preview(*findForm("TfrmReportPreview"));
    const QString letter = exportedPages(*this, preview, "reconciliation_letter").join(' ').simplified();
    EXPECT_TRUE(letter.contains("CARİ HESAP MUTABAKAT MEKTUBU") && letter.contains("Batı Yapı") &&
                letter.contains("999,00 TL BORÇ") && !letter.contains("Anadolu"))
        << letter.toStdString();
    preview.close();
    EXPECT_EQ(count("ACTRECONCILEITEM", "MARKED = 1"), 1);

    // Unfiltered, the letters of the three accounts in their own currency; only Anadolu has an address.
    lines.ClearFilter();
    expectMenuChoice("Gönderilmeyenlere Gönder");
    list.click("btnMutabakat");
    answer(Yes).to("Epostası olmayan cariler var");
    answer(Yes).to("gönderilsin mi");
    expectMessage("Eposta gönderimi tamamlandı.");
    Screen letters(*findForm("TfrmReportPreview"));
    letters.click("btnEposta").close();
    ASSERT_EQ(server.deliveries().size(), 1);
    EXPECT_THAT(server.deliveries().front().to, ElementsAre("muhasebe@anadolu.example"));
    EXPECT_THAT(rows("SELECT TRANSCURRCODE, SENDED, RECONCILE_STATUS FROM ACTRECONCILEITEM WHERE ACTID = 801 "
                     "ORDER BY ITEMNO"),
                ElementsAre("TL|1|3", "USD|1|0"));

    // The answer is typed by hand; a rebuild keeps the sent mark of the account.
    list.change().clickCell("DBGDetailBand", 2, "RECONCILE_STATUS").type("Red Edildi\t");
    list.clickCell("DBGDetailBand", 2, "MMESSAGE").type("Bakiye farklı\t");
    list.save();
    EXPECT_THAT(rows("SELECT RECONCILE_STATUS, MMESSAGE FROM ACTRECONCILEITEM WHERE ACTID = 802"),
                ElementsAre("2|Bakiye farklı"));
    list.change();
    answer(Yes).to("Daha Önce Hazırlanmış Liste Silinecek");
    list.click("btnHazirla");
    list.save();
    EXPECT_THAT(rows("SELECT TRANSCURRCODE, SENDED FROM ACTRECONCILEITEM WHERE ACTID = 801 ORDER BY ITEMNO"),
                ElementsAre("TL|1", "USD|1"));
}

} // namespace
} // namespace kavrel
