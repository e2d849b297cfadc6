#include "core/documents/document_kinds.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "forms/slips/slip_form.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class MoneySlips : public TradingTest {
protected:
    MoneySlips() { addDefaultDocumentType(414, "Dekont"); }

    static int idOf(const CardDriver& slip) { return slip["RECEIPTID"].AsInteger(); }
    static QStringList movements(const CardDriver& slip) { return movementsOf(slip.card().ARoot, idOf(slip)); }

    std::string printed(CardDriver& slip) {
        QString text;
        whenShown("TfrmReportPreview", [&](Screen preview) {
            text = exportedPages(*this, preview, QString("slip_%1").arg(slip.card().ARoot)).join(u' ');
            preview.close();
        });
        slip.card().miKayitYazdirClick(true);
        return text.simplified().toStdString();
    }

    static CardDriver typeNote() {
        CardDriver note = openCard("frmCariDekont", 414);
        note.add().addLine({{"ACTNO", "120.001"}, {"DEBIT", "300"}, {"DESCRIPTION", "Vade farkı"}});
        return note.addLine({{"ACCNO", "602.001"}, {"CREDIT", "300"}});
    }

    /// The carry-over of each ledger: its screen and kind, the card that its lines name, and a card of the firm.
    struct CarryOver {
        const char* form;
        int code;
        QString card, number;
    };
    static const std::vector<CarryOver>& carryOvers() {
        static const std::vector<CarryOver> ledgers{{"frmCariDevir", 415, "ACT", "120.001"},
                                                    {"frmBankaDevir", 612, "BANK", "102.001"},
                                                    {"frmKasaDevir", 711, "CASH", "100.001"},
                                                    {"frmPersonelDevir", 887, "WORKER", "335.001"}};
        return ledgers;
    }

    void remove(CardDriver& slip) {
        answer(Yes).to("Silmek");
        slip.remove();
    }
};

TEST_F(MoneySlips, ANoteKeepsItsMovementsAndItsVoucherInStep) {
    setDocumentType(414, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    insert("PROJECT", {{"PROJECTID", 9}, {"PROJECTNO", "P9"}, {"STATUS", 2}});
    CardDriver note = typeNote().enter({{"PROJECTNO", "P9"}}).save();
    EXPECT_EQ(count("ACTRECEIPTDCITEM", "PROJECTID = 9"), 2);
    note.screenshot("debit_credit_note");
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, DEBITSUM, CREDITSUM FROM ACTRECEIPTDC"),
                ElementsAre("414-00001|414-00001|300.00|300.00"));
    EXPECT_THAT(movements(note), ElementsAre("ACT 120.001 B 300 3545"));
    EXPECT_THAT(voucherOf(414, idOf(note)), ElementsAre("120.001 B 300", "602.001 A 300"));
    EXPECT_THAT(printed(note), HasSubstr("120.001 Akın Kırtasiye Vade farkı 300,00 602.001 Hizmet Gelirleri 300,00"));

    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    note.click("btnMuhKayitSil");
    setDocumentType(414, {{"AUTOACC", false}});
    note.change().clickCell("DBGDetail", 0, "CREDIT").type("50\n");
    answer(No).to("Borç Alacak Eşit Değil");
    EXPECT_TRUE(note.save().editing());
    answer(Yes).to("Borç Alacak Eşit Değil");
    EXPECT_THAT(movements(note.save()), ElementsAre("ACT 120.001 A 50 3545"));

    answer(Yes).to("Borç Alacak Eşit Değil");
    note.change().enter({{"STATUS", "İptal"}}).save();
    EXPECT_EQ(balanceOf("120.001"), 0);
    remove(note);
    EXPECT_EQ(count("ACTRECEIPTDC") + count("ACTRECEIPTDCITEM") + count("ACCRECEIPTITEM"), 0);
}

TEST_F(MoneySlips, ANoteIsNotSavedWithoutItsMovements) {
    db().execute("CREATE TRIGGER REFUSE ON ACTTRANS AFTER INSERT AS RAISERROR('olmaz', 16, 1)");
    expectMessage("olmaz");
    CardDriver note = typeNote().save();
    ASSERT_TRUE(note.editing());
    EXPECT_EQ(count("ACTRECEIPTDC") + count("ACTRECEIPTDCITEM"), 0);

    db().execute("DROP TRIGGER REFUSE");
    note.addLine({{"DESCRIPTION", "boş satır"}}).save();
    EXPECT_EQ(note.text("EDTNO"), "414-00001");
    EXPECT_EQ(count("ACTRECEIPTDCITEM"), 2);
    EXPECT_EQ(balanceOf("120.001"), 300);

    note.copy().save();
    EXPECT_EQ(balanceOf("120.001"), 600);
}

TEST_F(MoneySlips, ALineFollowsTheCurrencyOfItsCardAndItsRate) {
    db().execute("UPDATE WORKER SET CURRCODE = 'USD'");
    CardDriver slip = openCard("frmPersonelDevir", 887);
    const QStringList amounts{"CURRCODE", "DEBIT", "CREDIT", "CURRDEBIT", "CURRCREDIT"};
    slip.add().addLine({{"WORKERNO", "335.001"}, {"CREDIT", "80"}});
    EXPECT_THAT(slip.lines(amounts), ElementsAre("USD|0,00|80,00|0,00|2,00"));
    slip.clickCell("DBGDetail", 0, "CURRDEBIT").type("10\n");
    EXPECT_THAT(slip.lines(amounts), ElementsAre("USD|400,00|0,00|10,00|0,00"));
    slip.clickCell("DBGDetail", 0, "CURREXC").type("41\n");
    slip.save();
    EXPECT_THAT(rows("SELECT DEBIT, CURRDEBIT FROM WORKERTRANS"), ElementsAre("410.00|10.00"));
}

TEST_F(MoneySlips, AnAmountInCurrencyIsKeptToTheKurus) {
    db().execute("UPDATE WORKER SET CURRCODE = 'USD'");
    CardDriver slip = openCard("frmPersonelDevir", 887).add();
    for (int line = 0; line < 3; ++line) {
        slip.addLine({{"WORKERNO", "335.001"}, {"CURRDEBIT", "1"}});
        slip.clickCell("DBGDetail", line, "CURREXC").type("10,004\n");
    }
    slip.addLine({{"WORKERNO", "335.001"}, {"CURRCREDIT", "1"}});
    slip.clickCell("DBGDetail", 3, "CURREXC").type("10,006\n");
    EXPECT_THAT(slip.lines({"DEBIT", "CREDIT"}), ElementsAre("10,00|0,00", "10,00|0,00", "10,00|0,00", "0,00|10,01"));
    slip.save();
    // The totals are those of the lines and of the movements, as they are stored.
    EXPECT_THAT(rows("SELECT DEBITSUM, CREDITSUM FROM WORKERPASS"), ElementsAre("30.00|10.01"));
    EXPECT_THAT(rows("SELECT SUM(DEBIT), SUM(CREDIT) FROM WORKERTRANS"), ElementsAre("30.00|10.01"));
}

TEST_F(MoneySlips, EachLedgerHasItsCarryOver) {
    for (const auto& [form, code, card, number] : carryOvers()) {
        SCOPED_TRACE(form);
        CardDriver slip = openCard(form, code).add();
        EXPECT_EQ(slip.text("DEBITSUM") + ' ' + slip.text("CREDITSUM"), QString("0,00 0,00"));
        slip.addLine({{card + "NO", number}, {"DEBIT", "100"}}).addLine({{"DEBIT", "7"}});
        slip.addLine({{card + "NO", number}, {"CREDIT", "30,5"}}).save().change().save();
        slip.screenshot(form);
        EXPECT_EQ(slip["DEBITSUM"].AsFloat(), 107);
        EXPECT_THAT(rows("SELECT ITEMNO, ROOTRECEIPTITEMNO, TRANSTYPE FROM " + card + "TRANS ORDER BY ITEMNO"),
                    ElementsAre("1|1|3544", "2|3|3544"));
        EXPECT_EQ(balanceOf(number), 69.5);
        EXPECT_THAT(printed(slip), HasSubstr(number.toStdString()));
        if (card == "BANK") {
            db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 1");
            expectMessage("Fiş Virman Yapılmış");
            EXPECT_FALSE(slip.change().editing());
            expectMessage("Fiş Virman Yapılmış");
            remove(slip);
            EXPECT_EQ(count("BANKPASS"), 1);
            db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 0");
        }
        if (card == "ACT")
            answer(Yes).to("Detayındaki cari bilgiler");
        remove(slip);
        EXPECT_EQ(count(card + "TRANS") + count(card + "PASSITEM"), 0);
    }
}

// A carry-over loaded again by code, changed and saved, moves its card as the one changed on its screen.
TEST_F(MoneySlips, EachCarryOverIsChangedByCodeFromItsStoredDraft) {
    for (const auto& [form, code, card, number] : carryOvers()) {
        SCOPED_TRACE(form);
        CardDriver slip = openCard(form, code).add().addLine({{card + "NO", number}, {"DEBIT", "100"}}).save();
        DocumentDraft change = loadDraft(code, idOf(slip));
        change.lines[0]["DEBIT"] = 120;
        change.lines[0]["CURRDEBIT"] = 120;
        saveDocument(change);
        EXPECT_EQ(balanceOf(number), 120);
        EXPECT_THAT(rows("SELECT DEBITSUM FROM " + card + "PASS"), ElementsAre("120.00"));
    }
}

TEST_F(MoneySlips, ACarryOverThatCannotBePostedIsToldAndStaysAsTyped) {
    db().execute("CREATE TRIGGER REFUSE ON CASHTRANS AFTER INSERT AS RAISERROR('Kasa kapalı', 16, 1)");
    CardDriver slip = openCard("frmKasaDevir", 711).add().addLine({{"CASHNO", "100.001"}, {"DEBIT", "250"}});
    expectMessage("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\nKasa kapalı");
    EXPECT_TRUE(slip.save().editing());
    EXPECT_EQ(count("CASHPASS") + count("CASHPASSITEM") + count("CASHTRANS"), 0);
    EXPECT_THAT(slip.lines({"CASHNO", "DEBIT"}), ElementsAre("100.001|250,00"));

    db().execute("DROP TRIGGER REFUSE");
    EXPECT_FALSE(slip.save().editing());
    EXPECT_EQ(balanceOf("100.001"), 250);
}

TEST_F(MoneySlips, ADocumentTypeTurnsATransferRound) {
    Screen types = open("TfrmCariTanimlar");
    types.clickCell("trlModul", 5, "ACIKLAMA")
        .click("BTNYeni")
        .type("TERS\n")
        .clickCell("grdDocumentType_408", 1, "REVERSETRANS");
    types.click("BTNKaydet");
    ASSERT_THAT(rows("SELECT ROOT, REVERSETRANS FROM DOCUMENTTYPE WHERE DOCUMENTTYPE = 'TERS'"), ElementsAre("408|1"));

    CardDriver transfer = openCard("frmCariVirman_408", 408);
    transfer.add()
        .enter({{"RECEIPTTYPE", "TERS"}, {"ACTNO", "120.001"}})
        .addLine({{"ACTNO", "120.002"}, {"TOTAL", "40"}});
    EXPECT_THAT(movements(transfer.save()), ElementsAre("ACT 120.001 A 40 3538", "ACT 120.002 B 40 3538"));
    transfer.change().enter({{"RECEIPTTYPE", "408"}});
    EXPECT_THAT(movements(transfer.save()), ElementsAre("ACT 120.001 B 40 3538", "ACT 120.002 A 40 3538"));
}

TEST_F(MoneySlips, EachPageOfDocumentTypesHasItsOwnSettings) {
    setDocumentType(403, {{"CASHID", firm::OtherCashBox}});
    const struct {
        const char* form;
        int page, root;
        QStringList fields;
        QString shown;
    } pages[] = {{"TfrmCariTanimlar", 1, 403, {"CASHNAME", "CASHNO"}, "Şube Kasa|100.002"},
                 {"TfrmBankaTanimlari", 4, 611, {"PAYMENTTYPE"}, "Açık"},
                 {"TfrmKasaTanimlari", 7, 710, {"RECEIPTNO"}, "710-00000"},
                 {"TfrmPersonelTanim", 2, 883, {"DOCUMENTTYPE"}, "883"}};
    for (const auto& page : pages) {
        Screen types = open(page.form).clickCell("trlModul", page.page, "ACIKLAMA");
        EXPECT_THAT(types.rows(QString("grdDocumentType_%1").arg(page.root), page.fields), ElementsAre(page.shown));
        types.screenshot(page.form);
    }
    open("TfrmCariTanimlar")
        .clickCell("trlModul", 1, "ACIKLAMA")
        .click("BTNDuzelt")
        .clickCell("grdDocumentType_403", 0, "CASHNO")
        .type("100.001\n")
        .click("BTNKaydet");
    EXPECT_THAT(rows("SELECT CASHID FROM DOCUMENTTYPE WHERE ROOT = 403"), ElementsAre("71"));
}

TEST_F(MoneySlips, TheFeeOfARemittanceLeavesTheBankToo) {
    EXPECT_FALSE(openCard("frmBankaHavale_602", 602).card().FindComponent("gbGider"));
    CardDriver slip = openCard("frmBankaHavale_603", 603);
    slip.add().enter({{"BANKNO", "102.001"}}).addLine({{"ACTNO", "320.001"}, {"TOTAL", "1000"}});
    slip.addLine({{"ACTNO", "120.002"}, {"TOTAL", "500"}}).enter({{"EXPREVTOTAL", "7,5"}});
    expectMessage("gider kartı seçiniz");
    slip.save().enter({{"EXPREVNO", "770.001"}}).save().screenshot("outgoing_remittance");
    EXPECT_THAT(rows("SELECT TOTAL, CURRTOTAL FROM BANKRECEIPT"), ElementsAre("1507.50|1507.5"));
    EXPECT_EQ(balanceOf("770.001"), 7.5);
    EXPECT_EQ(balanceOf("102.001"), -1507.5);
    EXPECT_THAT(printed(slip), HasSubstr("7,50 Genel Toplam: 1.507,50"));

    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    slip.click("btnMuhKayitAt");
    EXPECT_EQ(ledgerBalanceOf("102.001"), -1507.5);
}

TEST_F(MoneySlips, ABankTransferLetsGoOfItsInstalmentsAndCardCollections) {
    db().execute("UPDATE BANK SET BILLTYPE = 1410");
    CardDriver collection = openCard("frmBankaPosIslem_605", 605);
    collection.add().enter({{"BANKNO", "108.001"}}).addLine({{"ACTNO", "120.001"}, {"TOTAL", "90"}});
    collection.enter({{"PARTCOUNT", "1"}}).save().screenshot("card_collection");
    EXPECT_THAT(movements(collection), ElementsAre("ACT 120.001 A 90 3572", "BANK 108.001 B 90 3572"));
    EXPECT_EQ(collection["DUEAVG"].AsDate(), QDate::currentDate().addDays(30));

    CardDriver transfer = openCard("frmBankaVirman_604", 604);
    transfer.add().enter({{"BANKNO", "102.001"}}).addLine({{"BANKNO", "108.001"}, {"TOTAL", "60"}});
    transfer.addLine({{"BANKNO", "108.001"}, {"TOTAL", "30"}}).save();
    seedDocuments([&] {
        db().execute("UPDATE BANKRECEIPTITEM SET BANKCREDITPERITEMNO = ITEMNO + 3 WHERE RECEIPTID = :ID",
                     idOf(transfer));
    });
    for (const int instalment : {4, 5})
        insert("BANKCREDITPER",
               {{"BANKID", 7}, {"ITEMNO", instalment}, {"STATUS", 3}, {"BANKRECEIPTID", idOf(transfer)}});
    db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 1 WHERE ROOT = 605");
    db().execute(R"(
        INSERT INTO BANKPOSVIRMAN (COMPANYID, BANKID, TRANSDATE, ITEMNO, ROOT, ROOTID, ROOTRECEIPTITEMNO, TRANSITEMNO,
                                   BANKROOT, BANKROOTID)
        SELECT COMPANYID, BANKID, TRANSDATE, 1, ROOT, ROOTID, ROOTRECEIPTITEMNO, ITEMNO, 604, :ID
        FROM BANKTRANS WHERE ROOT = 605)",
                 idOf(transfer));
    expectMessage("Fiş Virman Yapılmış");
    EXPECT_FALSE(openCard("frmBankaPosIslem_605", 605).change().editing());
    // Its money is on the bank account now: the transfer goes first.
    expectMessage("Fiş Virman Yapılmış");
    collection.remove();
    EXPECT_THROW(withdrawDocument({.kind = 605, .id = idOf(collection)}), SaveRefused);
    EXPECT_EQ(count("BANKRECEIPT", "TRANSTYPE = 605"), 1);

    transfer = openCard("frmBankaVirman_604", 604);
    transfer.change().slip().tmpDetail.Delete();
    transfer.save();
    EXPECT_THAT(rows("SELECT STATUS FROM BANKCREDITPER ORDER BY ITEMNO"), ElementsAre("2", "3"));
    // Saved from code, a change whose line no longer pays lets go of its instalment just the same.
    DocumentDraft changed = loadDraft(604, idOf(transfer));
    changed.lines.front().set("BANKCREDITPERITEMNO", 0);
    saveDocument(changed);
    EXPECT_THAT(rows("SELECT STATUS FROM BANKCREDITPER ORDER BY ITEMNO"), ElementsAre("2", "2"));
    transfer = openCard("frmBankaVirman_604", 604);
    remove(transfer);
    EXPECT_EQ(count("BANKCREDITPER", "STATUS = 2 AND BANKRECEIPTID = 0"), 2);
    EXPECT_EQ(count("BANKPOSVIRMAN") + count("BANKTRANS", "SENDVIRMAN = 1"), 0);
}

TEST_F(MoneySlips, ThePosClosingMovesPaidCollectionsOnAndBooksTheirCommission) {
    db().execute("UPDATE BANK SET BANKIDOPPOSITE = :BANK, EXPREVID = :RENT, POSPAYMENTDAY = 0 WHERE BANKID = :POS",
                 firm::Bank, firm::Rent, firm::PosBank);
    insert("BANKPOSINFO", {{"BANKID", firm::PosBank}, {"MONTH", 1}, {"RATE", 2}, {"OTHERRATE", 0.5}});
    for (const char* total : {"1000", "500", "80"}) {
        CardDriver collection = openCard("frmBankaPosIslem_605", 605);
        collection.add().enter({{"BANKNO", "108.001"}}).addLine({{"ACTNO", "120.001"}, {"TOTAL", total}});
        collection.enter({{"PARTCOUNT", "1"}}).save().close();
    }
    // The bank pays the last one next year, when this period is over.
    db().execute(
        "UPDATE BANKTRANS SET CUTTOTAL = 0, DUEDATE = DATEADD(YEAR, 1, DUEDATE) WHERE ROOT = 605 AND DEBIT = 80");
    const QString due = rows("SELECT CONVERT(VARCHAR(10), MIN(DUEDATE), 120) FROM BANKTRANS WHERE ROOT = 605").value(0);

    whenShown("TfrmPosIslemKapama", [this](Screen closing) {
        EXPECT_THAT(closing.rows("grdVirmanOlusacak", {"TOTAL", "KESINTI"}),
                    ElementsAre("1.000,00|25,00", "500,00|12,50", "80,00|0,00"));
        expectMessage("İşlem Tarihi Dönem Aralığında Değil");
        closing.clickCell("grdVirmanOlusacak", 2, "TOTAL").click("btnEkle").click("btnKaydet");
        EXPECT_EQ(closing.rows("grdVirmanOlusacak", {"TOTAL"}).size(), 3);
        closing.clickCell("grdVirmanOlusacak", 2, "TOTAL").click("BitBtn1");
        closing.clickCell("grdVirmanOlusacak", 0, "TOTAL").click("btnEkle").click("btnEkle");
        closing.screenshot("pos_closing");
        closing.click("btnKaydet");
        EXPECT_TRUE(closing.rows("grdVirmanOlusacak", {"TOTAL"}).isEmpty());
        closing.close();
    });
    CardDriver banks = openCard("frmBANKA", 601);
    banks.goTo("BANKNO", "108.001").chooseFromMenu("dbgSorgula", "miPosBankaOtoVirman");

    EXPECT_THAT(
        rows(
            "SELECT TRANSTYPE, CONVERT(VARCHAR(10), TRANSDATE, 120), BANKID, TOTAL FROM BANKRECEIPT WHERE TRANSTYPE = 604"),
        ElementsAre(QString("604|%1|%2|1462.50").arg(due).arg(firm::Bank)));
    EXPECT_THAT(rows("SELECT I.BANKID, I.TOTAL FROM BANKRECEIPTITEM I JOIN BANKRECEIPT R ON R.RECEIPTID = I.RECEIPTID "
                     "WHERE R.TRANSTYPE = 604 ORDER BY I.ITEMNO"),
                ElementsAre(QString("%1|975.00").arg(firm::PosBank), QString("%1|487.50").arg(firm::PosBank)));
    EXPECT_THAT(rows("SELECT R.TRANSTYPE, R.BANKID, I.EXPREVID, I.TOTAL FROM EXPREVRECEIPT R "
                     "JOIN EXPREVRECEIPTITEM I ON I.RECEIPTID = R.RECEIPTID ORDER BY I.ITEMNO"),
                ElementsAre(QString("611|%1|%2|25.00").arg(firm::PosBank).arg(firm::Rent),
                            QString("611|%1|%2|12.50").arg(firm::PosBank).arg(firm::Rent)));
    EXPECT_EQ(count("BANKTRANS", "ROOT = 605 AND SENDVIRMAN = 1"), 3);
    EXPECT_EQ(count("BANKPOSVIRMAN", "BANKROOT = 604 AND EXPREVROOT = 611"), 2);
    EXPECT_EQ(balanceOf("108.001"), 80 + 37.5 - 37.5);

    // Withdrawn by code as from its screen, the transfer gives back the collections that it moved on.
    withdrawDocument({.kind = kind::BankTransfer,
                      .id = db().scalar("SELECT RECEIPTID FROM BANKRECEIPT WHERE TRANSTYPE = 604").toInt()});
    EXPECT_EQ(count("BANKTRANS", "ROOT = 605 AND SENDVIRMAN = 1"), 1);
}

TEST_F(MoneySlips, ACollectionIsNotMovedOnWhenItWasMeanwhileOrHasNowhereToGo) {
    db().execute("UPDATE BANK SET POSPAYMENTDAY = 0 WHERE BANKID = :POS", firm::PosBank);
    CardDriver collection = openCard("frmBankaPosIslem_605", 605);
    collection.add().enter({{"BANKNO", "108.001"}}).addLine({{"ACTNO", "120.001"}, {"TOTAL", "1000"}});
    collection.enter({{"PARTCOUNT", "1"}}).save().close();

    const struct {
        int bank, expense;
        const char* anotherClosing;
        const char* refusal;
    } cases[] = {
        {firm::Bank, firm::Rent, "UPDATE BANKTRANS SET SENDVIRMAN = 1 WHERE ROOT = 605", "bu arada virman yapılmış"},
        {0, firm::Rent, "", "virman yapılacak banka hesabı tanımlı değil"},
        {firm::Bank, 0, "", "komisyonun gider kartı tanımlı değil"},
    };
    for (const auto& [bank, expense, anotherClosing, refusal] : cases) {
        SCOPED_TRACE(refusal);
        db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 0, CUTTOTAL = 25 WHERE ROOT = 605");
        db().execute("UPDATE BANK SET BANKIDOPPOSITE = :BANK, EXPREVID = :RENT, POSPAYMENTDAY = 0 WHERE BANKID = :POS",
                     bank, expense, firm::PosBank);
        whenShown("TfrmPosIslemKapama", [&](Screen closing) {
            closing.clickCell("grdVirmanOlusacak", 0, "TOTAL").click("btnEkle");
            if (*anotherClosing)
                db().execute(anotherClosing);
            expectMessage(refusal);
            closing.click("btnKaydet");
            closing.close();
        });
        openCard("frmBANKA", 601).goTo("BANKNO", "108.001").chooseFromMenu("dbgSorgula", "miPosBankaOtoVirman");
        EXPECT_EQ(count("BANKRECEIPT", "TRANSTYPE = 604") + count("EXPREVRECEIPT") + count("BANKPOSVIRMAN") +
                      count("BANKTRANS", "ROOT = 604"),
                  0);
    }
}

TEST_F(MoneySlips, EveryReceiptPrintsBothItsCards) {
    const std::map<QString, std::pair<QString, std::string>> cards{{"ACT", {"120.001", "Akın Kırtasiye"}},
                                                                   {"CASH", {"100.001", "Merkez Kasa"}},
                                                                   {"BANK", {"102.001", "Vadesiz Hesap"}},
                                                                   {"EXPREV", {"770.001", "Kira Giderleri"}},
                                                                   {"WORKER", {"335.001", "Deniz Usta"}}};
    db().execute("UPDATE BANK SET BILLTYPE = 1410");
    for (DataSet& kind : TupQuery(R"(
            SELECT K.KAYNAK, K.BASLIKCARD, K.DETAYCARD FROM ISLEMLER K
            WHERE K.KAYNAK IN (SELECT FORMID FROM REPORTSCR WHERE REPORTNAME = 'ParaFisi.fr3'))")) {
        const QString code = kind["KAYNAK"].AsString(), lineCard = kind["DETAYCARD"].AsString().trimmed();
        SCOPED_TRACE(code.toStdString());
        const auto &ofHeader = cards.at(kind["BASLIKCARD"].AsString().trimmed()), &ofLine = cards.at(lineCard);
        CardDriver slip = openCard("frmFISPARACLASS_" + code, code.toInt());
        slip.add()
            .enter({{"EDTCARDNO", ofHeader.first}})
            .addLine({{lineCard + "NO", ofLine.first}, {"TOTAL", "1075,5"}});
        EXPECT_THAT(
            printed(slip.save()),
            testing::AllOf(HasSubstr(ofHeader.second), HasSubstr(ofLine.second + " 1.075,50"), HasSubstr("YETMİŞBEŞ")));
        slip.close();
    }
}

} // namespace
} // namespace kavrel
