#include "core/session/passwords.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QImage>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class AccountCard : public TradingTest {
protected:
    CardDriver accounts = openCard("frmCARIKART", 401);

    CardDriver& begin(const QString& number, const QString& name) {
        return accounts.add().enter({{"ACTNO", number}, {"ACTNAME", name}});
    }
    static QStringList addressesOf(const QString& number) {
        return rows(R"(
            SELECT G.GLBADDRESSNAME, LEFT(G.ADDRESS1, 5), G.CITY, CASE WHEN G.GLBADDRESSID = A.ADDRESSID THEN 1 ELSE 0 END
            FROM ACT A JOIN GLBADDRESS G ON G.CARDTYPE = 1 AND G.CARDID = A.ACTID
            WHERE A.ACTNO = :NO ORDER BY G.GLBADDRESSID)",
                    {number});
    }
    static QStringList offered(CardDriver& list, const QString& number) {
        list.goTo("ACTNO", number);
        list.card().GridEnter(list.card().dbgSorgula);
        list.card().MainPopupMenuOnPopup();
        QStringList names;
        for (const MenuItem* item : list.card().all<MenuItem>()) {
            if (item->usable())
                names << item->Name;
        }
        return names;
    }
};

TEST_F(AccountCard, KeepsItsAddressAsTheInvoiceAddress) {
    const QString longerThanTheAddressTable = "Bağdat Caddesi, Çınarlı Sokak, Erguvan İş Merkezi B Blok No 12/4";
    begin("120.003", "Deniz Yapı Ltd. Şti.")
        .enter({{"ADDRESS1", longerThanTheAddressTable}, {"CITY", "İstanbul"}, {"WEBPASS", "gizli"}})
        .enter({{"SCURREXCTYPE", "Döviz Alış"}, {"PAYMENTPERIODDAY", "Cuma"}})
        .save();
    accounts.change().enter({{"CITY", "Ankara"}}).save();
    EXPECT_THAT(addressesOf("120.003"), ElementsAre("Fatura Adresi|Bağda|Ankara|1"));
    accounts.change().enter({{"ADDRESS1", "Liman Yolu 3"}}).save();
    EXPECT_THAT(addressesOf("120.003"), ElementsAre("Fatura Adresi|Bağda|Ankara|0", "Fatura Adresi|Liman|Ankara|1"));
    EXPECT_THAT(rows("SELECT ACTTYPE, SCURREXCTYPE, PAYMENTPERIODDAY FROM ACT WHERE ACTNO = '120.003'"),
                ElementsAre("500|9501|5"));
    EXPECT_TRUE(passwordMatches(rows("SELECT WEBPASS FROM ACT WHERE ACTNO = '120.003'").value(0), "gizli"));

    for (const char* page : {"Ayrıntılar", "Finans", "Adresler", "E-Belge", "Diğer"})
        accounts.click(page).screenshot(QString("account_card_") + page);
    accounts.toList().screenshot("account_list");
}

TEST_F(AccountCard, WarnsOfNamesakesAndWantsTheAddressOfAnEInvoiceUser) {
    begin("120.003", "Deniz Yapı").enter({{"TAXNO", "9876543217"}}).save();
    begin("120.004", "Deniz Yapı").enter({{"TAXNO", "9876543217"}});
    expectMessage("Vergi Numarası Daha Önce Kullanılmış.");
    answer(No).to("Cari Numarası : 120.003");
    EXPECT_TRUE(accounts.save().editing());

    accounts.enter({{"ACTNAME", "Deniz Gıda"}, {"TAXNO", ""}, {"CITY", "İzmir"}}).click("EFATURA");
    expectMessage("Şehir, İlçe, Ülke");
    accounts.save();
    EXPECT_EQ(count("ACT", "ACTNO = '120.004'"), 0);
    EXPECT_FALSE(accounts.enter({{"TOWN", "Konak"}, {"COUNTRY", "Türkiye"}}).save().editing());
}

TEST_F(AccountCard, OpensRenamesAndRemovesItsLedgerAccount) {
    setSwitch("YESNO_ACTAUTOACCCREATE");
    answer(Yes).to("Muhasebe Hesap Kaydı Yapılsın mı?");
    expectMessage("Üst Hesap");
    expectMessage("Otomatik Muhasebe Kodu Açılamadı");
    EXPECT_TRUE(begin("120.77.1", "Deniz Yapı").save().editing());
    EXPECT_EQ(count("ACT", "ACTNAME = 'Deniz Yapı'"), 0);

    answer(Yes).to("Muhasebe Hesap Kaydı Yapılsın mı?");
    accounts.enter({{"ACTNO", "120.003"}}).save();
    answer(Yes).to("Eşitlensinmi?");
    accounts.change().enter({{"ACTNAME", "Deniz Gıda"}}).save();
    EXPECT_EQ(accounts.text("ACCNAME"), "Deniz Gıda");

    begin("120.004", "Aynı Hesap").enter({{"ACCNO", "120.003"}}).save();
    answer(Yes).to("sil");
    accounts.goTo("ACTNO", "120.004").remove();
    EXPECT_EQ(count("ACC", "ACCNO = '120.003'"), 1);
    answer(Yes).to("sil");
    expectMessage("'120.003 - Deniz Gıda' Nolu Muhasebe Hesabı Silindi");
    accounts.goTo("ACTNO", "120.003").remove();
    EXPECT_EQ(count("ACC", "ACCNO = '120.003'") + count("GLBADDRESS"), 0);
}

TEST_F(AccountCard, ReconciliationsBecomeMovementsThatKeepTheCard) {
    begin("120.003", "Deniz Yapı")
        .addRow("grdActEvents", {{"PROCESS", "Mutabakat"}, {"EVENTDATE", "30.06"}})
        .addRow("grdActEvents", {{"EVENT", "Ziyaret"}, {"EVENTDATE", "01.07"}})
        .save();
    accounts.change().save().screenshot("account_events");
    EXPECT_THAT(rows("SELECT ROOT, TRANSTYPE, DESCRIPTION, DAY(TRANSDATE), DEBIT + CREDIT FROM ACTTRANS"),
                ElementsAre("401|331|Mutabakat Kaydı.|30|0.00"));

    answer(Yes).to("sil");
    expectMessage("Kart Hareket Grm. Silemezsiniz.");
    accounts.goTo("ACTNO", "120.003").remove();
    insert("STOCKSCALES", {{"ACTID", firm::Supplier}});
    expectMessage("Kantar Fişlerinde Bu Cari Var Silemezsiniz");
    accounts.goTo("ACTNO", "320.001").remove();
    EXPECT_EQ(count("ACT"), 4);
}

TEST_F(AccountCard, HasOneDefaultBankAndCopiesGetRowsOfTheirOwn) {
    begin("120.003", "Deniz Yapı")
        .addRow("grdActBank", {{"ACTBANKNAME", "Ege Bankası"}})
        .addRow("grdActBank", {{"ACTBANKNAME", "Toros Bankası"}})
        .save();
    accounts.change().clickCell("grdActBank", 0, "DEFAULTBANK").clickCell("grdActBank", 1, "DEFAULTBANK");
    accounts.save().screenshot("account_banks");
    EXPECT_THAT(rows("SELECT ITEMNO, DEFAULTBANK FROM ACTBANK"), ElementsAre("1|0", "2|1"));

    accounts.goTo("ACTNO", "120.003").copy().enter({{"ACTNO", "120.004"}, {"ACTNAME", "Deniz Gıda"}}).save();
    EXPECT_THAT(rows("SELECT COUNT(DISTINCT GLBADDRESSID), COUNT(DISTINCT CARDID) FROM GLBADDRESS"),
                ElementsAre("2|2"));
    EXPECT_EQ(count("ACTBANK"), 4);
}

TEST_F(AccountCard, NumbersTheVisitDaysOfEachAccountFromOne) {
    begin("120.003", "Deniz Yapı")
        .addRow("grdActVisit", {{"DESCRIPTION", "Sabah"}})
        .addRow("grdActVisit", {{"DESCRIPTION", "Öğle"}})
        .save();
    accounts.change().addRow("grdActVisit", {{"DESCRIPTION", "Akşam"}}).save();
    begin("120.004", "Deniz Gıda").addRow("grdActVisit", {{"DESCRIPTION", "Sabah"}}).save();
    EXPECT_THAT(rows("SELECT A.ACTNO, V.ITEMNO, V.DESCRIPTION FROM ACTVISIT V JOIN ACT A ON A.ACTID = V.ACTID"
                     " ORDER BY A.ACTNO, V.ITEMNO"),
                ElementsAre("120.003|1|Sabah", "120.003|2|Öğle", "120.003|3|Akşam", "120.004|1|Sabah"));
}

TEST_F(AccountCard, PicturesOfANewCardAreSavedWithIt) {
    const QTemporaryDir folder;
    QImage grey(40, 30, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    grey.save(folder.filePath("a.png"));

    answerFile(folder.filePath("a.png"));
    begin("120.003", "Deniz Yapı").click("btnResimEkle");
    accounts.save().change();
    answer(Yes).to("Siyah-Beyaz");
    accounts.click("btnMono");
    accounts.save().screenshot("account_pictures");
    const Value stored = db().scalar("SELECT ACTPICTURE FROM ACTPICTURE WHERE ACTID = :ID", accounts["ACTID"].value());
    EXPECT_EQ(QImage::fromData(stored.toBytes()).pixel(5, 5), qRgb(0, 0, 0));
}

TEST_F(AccountCard, TheListTotalsTheDebitsCreditsAndBalancesOfTheAccountsThatItShows) {
    sell("120.001", {{"KALEM", 3}});
    expectMessage("Olarak Değiştirildi");
    buy("320.001", {{"KALEM", 2, 5}});
    CardDriver list = openCard("frmCARIKART", 401);
    const GridView& shown = list.card().dbgSorgulaTv;
    const auto footer = [&](const char* field) {
        const GridColumn& column = shown.column(field);
        return shown.summaryText(column, shown.summary(column, column.Summary));
    };
    EXPECT_EQ(shown.column("DEBIT").Summary(), Footer::Sum);
    EXPECT_EQ(shown.sum("DEBIT"), db().scalar("SELECT SUM(DEBIT) FROM ACT").toDouble());
    EXPECT_EQ(shown.sum("CREDIT"), db().scalar("SELECT SUM(CREDIT) FROM ACT").toDouble());
    EXPECT_GT(shown.sum("CREDIT"), 0);

    // Balances are stored without their sign, beside their side: the total is their signed sum, with its side.
    const double debits = db().scalar("SELECT SUM(DEBIT) - SUM(CREDIT) FROM ACT").toDouble();
    ASSERT_NE(debits, 0);
    EXPECT_EQ(std::llround(shown.sum("REMTOTAL") * 100), std::llround(std::abs(debits) * 100));
    EXPECT_EQ(footer("REMTYPE"), debits > 0 ? "Borç" : "Alacak");
    EXPECT_EQ(footer("REMTOTAL"), shown.column("REMTOTAL").displayText(std::abs(debits)));
    list.screenshot("account_list_totals");

    // The side follows what the rows show.
    list.toList().search("ACTNO", "320");
    EXPECT_EQ(footer("REMTYPE"), "Alacak");
    EXPECT_EQ(shown.sum("REMTOTAL"), db().scalar("SELECT REMTOTAL FROM ACT WHERE ACTNO = '320.001'").toDouble());
}

TEST_F(AccountCard, ShowsTheBalancesThatDocumentsChangedOnceItIsActiveAgain) {
    accounts.goTo("ACTNO", "120.001").command("DetayAc");
    EXPECT_EQ(accounts.text("REMTOTAL"), "");
    sell("120.001", {{"KALEM", 3}});
    accounts.focus("ACTNAME");
    EXPECT_EQ(accounts.text("DEBIT"), "36,00");
    EXPECT_EQ(accounts.text("REMTOTAL"), "36,00");
    EXPECT_EQ(accounts.text("REMTYPE"), "Borç");

    accounts.toList();
    sell("120.001", {{"KALEM", 1}});
    accounts.focus("dbgSorgula");
    EXPECT_THAT(accounts.listed({"ACTNO", "REMTOTAL"}), Contains("120.001|48,00"));
}

TEST_F(AccountCard, CardAndConsoleStartTheDocumentsThatSuitTheAccount) {
    db().execute("UPDATE ACT SET ACTTYPE = CASE WHEN ACTID = :ID THEN 501 ELSE 500 END", firm::Supplier);
    CardDriver console = openCard("frmCariKonsol", 851);
    console.screenshot("account_console");
    for (CardDriver* list : {&accounts, &console}) {
        const QStringList ofCustomer = offered(*list, "120.001"), ofSupplier = offered(*list, "320.001");
        EXPECT_THAT(ofCustomer, AllOf(Contains("actfrmFaturalar_101"), Contains("actfrmFISPARACLASS_408"),
                                      Contains("miCariExtre"), Not(Contains("actOdeme"))));
        EXPECT_THAT(ofSupplier, AllOf(Contains("actfrmFISPARACLASS_403"), Not(Contains("actfrmFaturalar_101"))));
    }
    EXPECT_THAT(offered(console, "120.002"), Not(Contains("miKayitSil")));
    console.doubleClickCell("dbgSorgula", 1, "ACTNO");
    EXPECT_FALSE(console.card().isDetailPageShown());

    for (const auto& [entry, form] : {std::pair{"actfrmFaturalar_101", "TfrmFaturalar"},
                                      {"actfrmFISPARAMIKTARCLASS_102", "TfrmFISPARAMIKTARCLASS"},
                                      {"actfrmFatIrsIade_104", "TfrmFatIrsIade"},
                                      {"actfrmFISPARACLASS_406", "TfrmFISPARACLASS"},
                                      {"actfrmFISPARACLASS_408", "TfrmFISPARACLASS"}}) {
        console.chooseFromMenu("dbgSorgula", entry);
        EXPECT_EQ(CardDriver{*findForm(form)}["ACTNO"].AsString(), "120.002") << entry;
    }
}

TEST_F(AccountCard, ConsoleStatementAndCardLeadToEachOther) {
    CardDriver console = openCard("frmCariKonsol", 851);
    whenShown("TfrmCariKart", [](Screen card) {
        CardDriver{card}.enter({{"ACTNO", "120.003"}, {"ACTNAME", "Deniz Yapı"}}).save().close();
    });
    console.click("btnYeniCari");

    const auto expectTheCard = [](Screen card) {
        EXPECT_EQ(card.text("EDTNAME"), "Deniz Yapı");
        card.close();
    };
    whenShown("TfrmCariKart", expectTheCard);
    console.goTo("ACTNO", "120.003").click("btnCariBilgileri");
    whenShown("TfrmCariDurum", [&](Screen statement) {
        whenShown("TfrmCariKart", expectTheCard);
        statement.click("btnKartAc").click("btnKapat");
    });
    console.click("btnEkstre");

    whenShown("TfrmBakiyeKapama", [](Screen closing) { closing.close(); });
    accounts.goTo("ACTNO", "120.001").chooseFromMenu("dbgSorgula", "miBakiyeKapama");
}

} // namespace
} // namespace kavrel
