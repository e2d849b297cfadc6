#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/slips/duplicate_vouchers.h"
#include "documents/slips/money_slip.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class MoneySlip : public TradingTest {
protected:
    static constexpr int CashReceipt = 406, OutgoingTransfer = 603;

    static CardDriver openSlip(int kind) { return openCard(QString("frmFISPARACLASS_%1").arg(kind), kind); }

    static CardDriver typeReceipt() {
        CardDriver slip = openSlip(CashReceipt);
        slip.add().enter({{"ACTNO", "120.001"}, {"DESCRIPTION", "Aralık tahsilatı"}});
        slip.addLine({{"CASHNO", "100.001"}, {"TOTAL", "1.000,25"}, {"DESCRIPTION", "Elden"}});
        slip.addLine({{"CASHNAME", "Şube Kasa"}, {"TOTAL", "200"}});
        return slip;
    }
};

TEST_F(MoneySlip, PostsWhenSavedAndTakesItBackWhenChangedOrDeleted) {
    setDocumentType(CashReceipt, {{"RECEIPTNO", "TH0041"}, {"NOTES", "Makbuz verildi"}});
    CardDriver slip = typeReceipt();
    slip.save().screenshot("money_slip");
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, TRANSTYPE, TOTAL, CURRTOTAL FROM ACTRECEIPT"),
                ElementsAre("TH0042|TH0042|406|1200.25|1200.25"));
    EXPECT_EQ(balanceOf("120.001"), -1200.25);
    EXPECT_EQ(balanceOf("100.002"), 200);

    EXPECT_THAT(slip.listed({"RECEIPTNO", "ACTNAME", "TOTAL"}), ElementsAre("TH0042|Akın Kırtasiye|1.200,25"));
    slip.screenshot("money_slip_list");
    slip.change();
    EXPECT_THAT(slip.lines({"CASHNO", "TOTAL"}), ElementsAre("100.001|1.000,25", "100.002|200,00"));
    slip.clickCell("DBGDetail", 1, "TOTAL").type("50\n");
    slip.fill("memoNot", "İki makbuz").click("Başlık Bilgileri").screenshot("money_slip_header_page");
    slip.save();
    EXPECT_EQ(balanceOf("120.001"), -1050.25);
    EXPECT_THAT(rows("SELECT R.RECEIPTNO, N.NOTES FROM ACTRECEIPT R JOIN NOTES N ON N.NOTESID = R.NOTEID"),
                ElementsAre("TH0042|İki makbuz"));

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(count("ACTRECEIPTITEM") + count("ACTTRANS") + count("CASHTRANS") + count("NOTES"), 0);
}

TEST_F(MoneySlip, EveryKindMovesMoneyBetweenItsTwoCards) {
    const std::map<QString, QString> firstCard{
        {"ACT", "120.001"}, {"CASH", "100.001"}, {"BANK", "102.001"}, {"EXPREV", "770.001"}, {"WORKER", "335.001"}};
    const std::map<QString, QString> secondCard{{"ACT", "120.002"}, {"CASH", "100.002"}};
    db().execute("UPDATE BANK SET BILLTYPE = 1410");
    for (const int kind : {403, 404, 406, 407, 408, 605, 703, 704, 707, 708, 710, 882, 883, 884}) {
        SCOPED_TRACE(kind);
        CardDriver slip = openSlip(kind);
        const TRootRecord& root = slip.as<TfrmFISPARACLASS>().Root;
        const QString lineCard = (root.BaslikCard == root.DetayCard ? secondCard : firstCard).at(root.DetayCard);
        const double before = balanceOf(lineCard);
        slip.add().enter({{"EDTCARDNO", firstCard.at(root.BaslikCard)}});
        slip.addLine({{root.DetayCard + "NO", lineCard}, {"TOTAL", "75"}}).save();
        EXPECT_EQ(std::abs(balanceOf(lineCard) - before), 75);
        slip.click("Bağlı Evrak Detayı").close();
    }
}

TEST_F(MoneySlip, AFailedPostingKeepsTheEntriesAndGivesTheNumberBack) {
    setDocumentType(CashReceipt, {{"RECEIPTNO", "TH0041"}, {"NOTES", "Makbuz verildi"}});
    db().execute("CREATE TRIGGER REFUSE ON CASHTRANS AFTER INSERT AS RAISERROR('kasa kapalı', 16, 1)");
    CardDriver slip = typeReceipt();
    for (const char* message : {"kasa kapalı", "Entegrasyonda", "Tekrar deneyiniz"})
        expectMessage(message);
    slip.save();
    ASSERT_TRUE(slip.editing());
    EXPECT_EQ(slip.text("EDTNO"), "");
    EXPECT_THAT(slip.lines({"CASHNO", "TOTAL"}), ElementsAre("100.001|1.000,25", "100.002|200,00"));
    EXPECT_EQ(count("ACTRECEIPT") + count("ACTRECEIPTITEM") + count("ACTTRANS") + count("NOTES"), 0);

    db().execute("DROP TRIGGER REFUSE");
    slip.save();
    EXPECT_THAT(rows("SELECT R.RECEIPTNO, N.NOTES FROM ACTRECEIPT R JOIN NOTES N ON N.NOTESID = R.NOTEID"),
                ElementsAre("TH0042|Makbuz verildi"));
    EXPECT_EQ(count("ACTRECEIPTITEM"), 2);
    EXPECT_EQ(balanceOf("120.001"), -1200.25);
}

TEST_F(MoneySlip, TheHeadersRateReachesTheLines) {
    db().execute("UPDATE ACT SET CURRCODE = 'USD' WHERE ACTNO = '120.002'");
    CardDriver slip = openSlip(CashReceipt);
    slip.add().enter({{"ACTNO", "120.001"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", "400"}});
    slip.enter({{"ACTNO", "120.002"}});
    EXPECT_THAT(slip.lines({"TOTAL", "CURRCODE", "CURRTOTAL"}), ElementsAre("400,00|USD|10,00"));
    slip.enter({{"CURREXC", "41"}});
    EXPECT_THAT(slip.lines({"TOTAL", "CURRTOTAL"}), ElementsAre("410,00|10,00"));

    slip.as<TfrmFISPARACLASS>().AskAboutPriceChange = true;
    answer(No).to("fiyatlar değiştirilsin mi");
    slip.enter({{"CURREXC", "50"}}).enter({{"CURREXC", "20"}}).save();
    EXPECT_THAT(rows("SELECT TOTAL, CURRTOTAL FROM ACTRECEIPT"), ElementsAre("410.00|20.5"));
}

TEST_F(MoneySlip, TheDocumentTypeSetsDefaultsAndLimitsTheAccount) {
    insert("DOCUMENTTYPE", {{"ROOT", CashReceipt},
                            {"DOCUMENTTYPEID", 7},
                            {"DOCUMENTTYPE", "BAYİ"},
                            {"GROUPCODEACT", "BAYİ"},
                            {"CASHID", firm::OtherCashBox},
                            {"DEFAULTDESC", "Bayi tahsilatı"},
                            {"NOTES", "Bayi notu"}});
    db().execute("UPDATE ACT SET GROUPCODE = N'BAYİ' WHERE ACTNO = '120.002'");
    CardDriver slip = openSlip(CashReceipt);
    slip.add().enter({{"ACTNO", "120.001"}, {"memoNot", "Kendi notum"}});
    expectMessage("Grup Kodlu Cari");
    answer(No).to("Not bilgisi");
    slip.enter({{"RECEIPTTYPE", "BAYİ"}});
    EXPECT_EQ(slip.text("EDTCARDNAME"), "");
    EXPECT_EQ(slip.text("memoNot"), "Kendi notum");

    slip.enter({{"ACTNO", "120.002"}}).addLine({{"TOTAL", "5"}}).save();
    EXPECT_THAT(slip.lines({"CASHNO", "DESCRIPTION"}), ElementsAre("100.002|Bayi tahsilatı"));
}

TEST_F(MoneySlip, IncompleteEntriesAreNotSaved) {
    CardDriver slip = openSlip(CashReceipt);
    slip.add().addLine({{"CASHNO", "100.001"}, {"TOTAL", "10"}}).addLine({{"TOTAL", "99"}});
    expectMessage("Cari Ref.");
    slip.save();
    EXPECT_EQ(count("ACTRECEIPT"), 0);
    slip.enter({{"ACTNO", "120.001"}}).save();
    EXPECT_THAT(rows("SELECT CASHID, TOTAL FROM ACTRECEIPTITEM"), ElementsAre("71|10.00"));
}

TEST_F(MoneySlip, TheVoucherFollowsTheSaveAndLocksTheDocument) {
    setDocumentType(CashReceipt, {{"AUTOACC", true}});
    CardDriver slip = typeReceipt();
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    slip.save();
    EXPECT_EQ(ledgerBalanceOf("120.001"), -1200.25);

    expectMessage("Muhasebeleşmiş");
    slip.change();
    answer(Yes).to("Muhasebe Fişi Silinsin mi");
    slip.click("btnMuhKayitSil");
    EXPECT_EQ(count("ACCRECEIPTITEM"), 0);

    slip.change().enter({{"STATUS", "İptal"}}).save();
    EXPECT_EQ(count("ACTTRANS") + count("CASHTRANS"), 0);
    expectMessage("İptal Edilmiş İşleme");
    slip.click("btnMuhKayitAt");
}

TEST_F(MoneySlip, ADocumentBookedTwiceHoldsBackTheNextVoucherUntilItIsMendedOrClosed) {
    setDocumentType(CashReceipt, {{"AUTOACC", true}});
    const auto acceptVoucher = [this] {
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    };
    acceptVoucher();
    CardDriver first = typeReceipt();
    first.save();
    const QString booked = first["RECEIPTID"].AsString();
    // A second voucher with the same rows, as posting the receipt twice leaves it. The server computes the number's
    // value, which no copy writes.
    seedDocuments([&] {
        db().execute(R"(
        SELECT * INTO #VOUCHER FROM ACCRECEIPT
        ALTER TABLE #VOUCHER DROP COLUMN RECEIPTNOVALUE
        SELECT * INTO #ROWS FROM ACCRECEIPTITEM
        UPDATE #VOUCHER SET RECEIPTID = RECEIPTID + 100
        UPDATE #ROWS SET RECEIPTID = RECEIPTID + 100
        INSERT INTO ACCRECEIPT SELECT * FROM #VOUCHER
        INSERT INTO ACCRECEIPTITEM SELECT * FROM #ROWS)");
    });

    CardDriver second = typeReceipt();
    expectMessage("Ekran:406 Ref.No:" + booked);
    second.save();
    EXPECT_TRUE(messages().last().startsWith("          Mükerrer Muhasebe Kayıtları Var. \rFiş Kaynaklarından"));
    const QString ofSecond = "ROOT = 406 AND ROOTID = " + second["RECEIPTID"].AsString();
    EXPECT_EQ(count("ACCRECEIPTITEM", ofSecond), 0);

    // A closing voucher puts what lies before it out of the check's reach.
    seedDocuments([&] {
        db().execute(
            "INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSDATE, TRANSTYPE, STATUS) "
            "SELECT COMPANYID, CPERIODID, 900, 'K1', TRANSDATE, 4204, 2 FROM ACCRECEIPT WHERE RECEIPTID < 100");
    });
    // The check reads nothing of the document, and goes to the server with the reading of its record.
    acceptVoucher();
    qint64 firstExchange = -1, checkExchange = -2;
    db().observeEmittedSql([&](const QString& text) {
        if (firstExchange < 0)
            firstExchange = db().statementCount();
        if (text.contains(R"(FROM dbo."ACCRECEIPTDUPLICATE")"))
            checkExchange = db().statementCount();
    });
    second.click("btnMuhKayitAt");
    db().observeEmittedSql({});
    EXPECT_GT(count("ACCRECEIPTITEM", ofSecond), 0);
    EXPECT_EQ(checkExchange, firstExchange);

    seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPT WHERE RECEIPTID = 900"); });
    expectMessage("Ekran:406 Ref.No:" + booked);
    EXPECT_TRUE(MukerrerMuhasebeVarmi());
    seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPTITEM WHERE RECEIPTID BETWEEN 101 AND 899"); });
    EXPECT_FALSE(MukerrerMuhasebeVarmi());
    EXPECT_EQ(count("ACCRECEIPTDUPLICATE"), 0);
    seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPT WHERE RECEIPTID BETWEEN 101 AND 899"); });
}

TEST_F(MoneySlip, AnInstructionIsClosedWhileALineCarriesItOut) {
    for (const auto& [id, bank] : {std::pair{1, firm::Bank}, {2, firm::PosBank}}) {
        insert("BANKDIRECTION",
               {{"RECEIPTID", id}, {"RECEIPTNO", id}, {"TRANSDATE", ServerDate()}, {"STATUS", 2}, {"BANKID", bank}});
        insert("BANKDIRECTIONITEM", {{"RECEIPTID", id},
                                     {"ITEMNO", 5},
                                     {"ACTID", firm::Supplier},
                                     {"TOTAL", 300},
                                     {"CURRTOTAL", 300},
                                     {"CURRCODE", "TL"},
                                     {"CURREXC", 1}});
    }
    CardDriver slip = openSlip(OutgoingTransfer);
    slip.add().enter({{"BANKNO", "102.001"}});
    whenShown("TfrmBankaTalimatSecim", [](Screen picker) {
        EXPECT_THAT(picker.rows({}, {"RECEIPTNO"}), ElementsAre("1"));
        picker.screenshot("bank_instructions");
        picker.click("btnOk");
    });
    slip.focus("DBGDetail").chooseFromMenu("DBGDetail", "miBankaTalimat");
    slip.save().change().save();
    EXPECT_EQ(balanceOf("320.001"), 300);
    EXPECT_THAT(rows("SELECT STATUS FROM BANKDIRECTION ORDER BY RECEIPTID"), ElementsAre("3", "2"));

    // Saved from code, a change that carries out the other instruction instead opens the first again.
    DocumentDraft changed = loadDraft(OutgoingTransfer, slip["RECEIPTID"].AsInteger());
    changed.lines.front().set("GLBALERTID", 2);
    saveDocument(changed);
    EXPECT_THAT(rows("SELECT STATUS FROM BANKDIRECTION ORDER BY RECEIPTID"), ElementsAre("2", "3"));

    answer(Yes).to("Silmek");
    slip.toList();
    slip.remove();
    EXPECT_EQ(count("BANKDIRECTION", "STATUS = 2"), 2);
}

TEST_F(MoneySlip, RepostingTheListIsAllOrNothingForEachDocument) {
    CardDriver slip = typeReceipt();
    slip.save().toList();
    const auto repost = [&] {
        answer(Yes).to("Eminmisiniz");
        slip.chooseFromMenu("pnlNav", "opluHareketOlutur1");
    };
    db().execute("CREATE TRIGGER REFUSE ON CASHTRANS AFTER INSERT AS RAISERROR('kasa kapalı', 16, 1)");
    expectMessage("kasa kapalı");
    repost();
    EXPECT_EQ(balanceOf("100.001"), 1000.25);

    db().execute("DROP TRIGGER REFUSE");
    db().execute("DELETE FROM ACTTRANS");
    repost();
    EXPECT_EQ(balanceOf("120.001"), -1200.25);
    EXPECT_EQ(balanceOf("100.001"), 1000.25);
}

TEST_F(MoneySlip, RepostingTheListKeepsToTheDatesThatTheSaveAccepts) {
    CardDriver slip = typeReceipt();
    slip.save().toList();
    const QStringList movements = rows("SELECT * FROM ACTTRANS ORDER BY 1");
    const Override closed(session().glbLastProcessDate, session().glbLastProcessDate);
    session().glbLastProcessDate = slip.form().get<DataSet>("qryMaster")["TRANSDATE"].AsDateTime();
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Tarihi Son İşlem Tarihinden Önce!");
    slip.chooseFromMenu("pnlNav", "opluHareketOlutur1");
    EXPECT_EQ(rows("SELECT * FROM ACTTRANS ORDER BY 1"), movements);
}

} // namespace
} // namespace kavrel
