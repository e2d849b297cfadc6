#include "core/documents/document_kinds.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "documents/saving/document_withdraw.h"
#include "finance/ledger/chart_of_accounts.h"
#include "finance/ledger/ledger_ports.h"
#include "platform/ui/screen.h"
#include "posting/vouchers/document_vouchers.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;

class Ledger : public TradingTest {
protected:
    static CardDriver typeVoucher(const QString& debit = "100", const QString& credit = "100") {
        CardDriver voucher = openCard("frmMUHFIS", 901);
        voucher.add()
            .addLine({{"ACCNO", "770.001"}, {"DEBIT", debit}})
            .addLine({{"ACCNO", "100.001"}, {"CREDIT", credit}});
        return voucher;
    }
    static Screen openScreen(const QString& name, int code) {
        ExecuteForm(nullptr, name, code);
        return *dispatcher().lastOpened.get();
    }
    static void postedSale() {
        const StoredDocument sale(101, {{"ACTID", Customer}}, {{{"STOCKID", Pen}, {"QUANTITY", 1}, {"PRICE", 10}}});
        FisParaMuhasebe(sale.root, true);
    }
};

TEST_F(Ledger, TheChartKeepsItsTree) {
    typeVoucher().save().close();
    CardDriver chart = openCard("frmMUHHesap", 902);
    chart.search("ACCNO", "770").goTo("ACCNO", "770.001").screenshot("chart_list");
    chart.add();
    EXPECT_EQ(chart.text("EDTNO"), "770.001.");
    expectMessage("Lütfen Kur tipi giriniz!");
    chart.enter({{"EDTNO", "770.001.1"}, {"EDTNAME", "Alt"}}).save();
    expectMessage("Üst Hesap İşlem Görmüş");
    expectMessage("Üst Hesap Çalışmıştır");
    chart.enter({{"CURREXCTYPE", "Döviz Satış"}}).save();
    expectMessage("Bu Hesap Kodu Kullanılmış");
    chart.enter({{"EDTNO", "770.001"}}).save();
    expectMessage("Tanımlı Üst Hesap Yok.");
    chart.enter({{"EDTNO", "770.9.1"}}).save();
    chart.enter({{"EDTNO", "770.002"}}).save();
    EXPECT_EQ(count("ACC", "ACCNO = '770.002' AND STATUS = 2"), 1);

    expectMessage("Alt Hesap Var.");
    chart.goTo("ACCNO", "770").remove();
    EXPECT_FALSE(chart.change().control("EDTNO").Enabled);
    answer(Yes).to("");
    chart.cancel();
    expectMessage("Hareket Görmüş. Silemezsiniz");
    chart.goTo("ACCNO", "770.001").remove();

    chart.change().screenshot("chart_card");
    chart.enter({{"EDTNO", "760.001"}, {"CURREXCTYPE", "Döviz Satış"}}).save();
    EXPECT_THAT(rows("SELECT MAINCODE1 FROM ACCRECEIPTITEM"), ElementsAre("760", "100"));
    EXPECT_EQ(ledgerBalanceOf("760"), 100);
    EXPECT_EQ(ledgerBalanceOf("770"), 0);
}

TEST_F(Ledger, AnySaveOfTheChartPutsTheLinesUnderTheirMainAccounts) {
    typeVoucher().save().close();
    seedDocuments(
        [&] { db().execute("UPDATE ACCRECEIPTITEM SET MAINCODE1 = CASE WHEN ITEMNO = 1 THEN NULL ELSE '999' END"); });
    seedDocuments([&] {
        db().execute("INSERT INTO ACCRECEIPTITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACCID, MAINCODE1) "
                     "SELECT COMPANYID, CPERIODID + 1, RECEIPTID, ITEMNO + 10, ACCID, '999' FROM ACCRECEIPTITEM "
                     "WHERE ITEMNO = 1");
    });
    CardDriver chart = openCard("frmMUHHesap", 902);
    chart.search("ACCNO", "120").goTo("ACCNO", "120").change();
    chart.enter({{"EDTNAME", "Alıcılar"}, {"CURREXCTYPE", "Döviz Satış"}}).save();
    EXPECT_THAT(rows("SELECT ISNULL(MAINCODE1, 'NULL') FROM ACCRECEIPTITEM ORDER BY ITEMNO"),
                ElementsAre("770", "100", "999"))
        << "another period's lines are its own";
}

TEST_F(Ledger, AnAccountThatNoLineReachedShowsZeroLikeItsParent) {
    ASSERT_TRUE(MuhAltHesapEkle("770.002", "Aidat Giderleri"));
    CardDriver chart = openCard("frmMUHHesap", 902);
    EXPECT_THAT(chart.search("ACCNO", "770").listed({"ACCNO", "DEBIT", "CREDIT", "REMTOTAL"}),
                ElementsAre("770|0,00|0,00|0,00", "770.001|0,00|0,00|0,00", "770.002|0,00|0,00|0,00"));
}

TEST_F(Ledger, ABlankSeparatesLevelsToo) {
    ASSERT_TRUE(MuhAltHesapEkle("760 01", "Reklam"));
    CardDriver voucher = openCard("frmMUHFIS", 901);
    voucher.add().addLine({{"ACCNO", "760 01"}, {"DEBIT", "5"}}).addLine({{"ACCNO", "100.001"}}).press("F9");
    voucher.save();
    EXPECT_EQ(ledgerBalanceOf("760"), 5);
}

TEST_F(Ledger, AVoucherMustBalanceToTheKurus) {
    CardDriver voucher = typeVoucher("1000000", "1000000,05");
    expectMessage("Fiş Bakiyesi Eşit Değil.");
    voucher.save().screenshot("voucher");
    EXPECT_EQ(voucher.text("REMAINDER") + voucher.text("REMAINDERNAME"), "0,05Alacak");

    voucher.focus("DBGDetail").press("F9");
    voucher.addLine({{"ACCNO", "120.001"}});
    expectMessage("Fişte Borç ve Alacağı 0 satır var!");
    voucher.save();
    voucher.form().get<DataSet>("tmpDetail").Delete();
    voucher.save();
    EXPECT_THAT(rows("SELECT TRANSTYPE, DEBIT, CREDIT FROM ACCRECEIPT"), ElementsAre("4203|1000000.00|1000000.00"));

    const QString number = voucher["RECEIPTNO"].AsString();
    voucher.add().enter({{"EDTNO", number}}).addLine({{"ACCNO", "100.001"}}).press("Alt+K");
    voucher.addLine({{"ACCNO", "102.001"}, {"CURREXC", "40"}, {"DEBIT", "1"}, {"CURRCREDIT", "25000"}});
    expectMessage("Yenisi veriliyor.");
    voucher.save();
    EXPECT_EQ(ledgerBalanceOf("100"), 0);
    EXPECT_EQ(ledgerBalanceOf("102"), -1000000);
}

/// A template line moves the balance of its account to the counter account when the balance is of the side it asks
/// for; the voucher being edited is not part of that balance.
TEST_F(Ledger, AReflectionTemplateMovesABalanceToItsCounterAccount) {
    typeVoucher("130", "130").save();
    CardDriver templates = openCard("frmMuhYansitTanim", 933);
    templates.add()
        .enter({{"RECEIPTNO", "Y1"}, {"DESCRIPTION", "Giderlerin yansıtılması"}})
        .addLine({{"FACCNO", "770.001"}, {"TACCNO", "320.001"}})
        .addLine({{"FACCNO", "770.001"}, {"TACCNO", "100.001"}})
        .save()
        .screenshot("reflection_template");
    db().execute("UPDATE MYANSTANIMITEM SET YANSOLUSTUR = CASE ITEMNO WHEN 1 THEN 1 ELSE 0 END, "
                 "YUZDE = CASE ITEMNO WHEN 1 THEN 50 ELSE 100 END");

    CardDriver voucher = openCard("frmMUHFIS", 901);
    voucher.add();
    const auto reflecting = [&] {
        whenShown("TfrmMuhYansSecim", [](Screen picker) {
            picker.screenshot("reflection_picker");
            EXPECT_THAT(picker.rows("grdSatirlar", {"FACCNO", "TACCNO"}),
                        ElementsAre("770.001|320.001", "770.001|100.001"));
            picker.clickCell("grdSablonlar", 0, "SELECT").click("btnOk");
        });
        reflectionTemplates->reflectInto(voucher.form().get<DataSet>("qryMaster"),
                                         voucher.form().get<DataSet>("tmpDetail"));
    };
    reflecting();
    EXPECT_EQ(voucher["DESCRIPTION"].AsString(), "Giderlerin yansıtılması");
    // Half of the debit balance moves; the line that asks for a credit balance makes nothing.
    EXPECT_THAT(voucher.rows("DBGDetail", {"ACCNO", "DEBIT", "CREDIT", "CURREXC", "CURRDEBIT", "CURRCREDIT"}),
                ElementsAre("770.001|0,00|65,00|1,0000|0,00|65,00", "320.001|65,00|0,00|1,0000|65,00|0,00"));
    voucher.save();
    voucher.change();
    reflecting();
    EXPECT_THAT(voucher.rows("DBGDetail", {"ACCNO", "DEBIT", "CREDIT"}),
                ElementsAre("770.001|0,00|65,00", "320.001|65,00|0,00", "770.001|0,00|65,00", "320.001|65,00|0,00"));
    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    voucher.cancel();
}

/// Each tab of the accounting checks lists what its check finds, and nothing else.
TEST_F(Ledger, TheAccountingChecksFindWhatIsWrong) {
    postedSale();
    const int sale = db().scalar("SELECT ROOTID FROM ACCRECEIPTITEM WHERE ROOT = 101").toInt();
    const auto accountId = [](const QString& number) {
        return db().scalar("SELECT ACCID FROM ACC WHERE CPERIODID = :P AND ACCNO = :NO", session().CPeriodId, number);
    };
    insert("ACCRECEIPT", {{"RECEIPTID", 900},
                          {"RECEIPTNO", "900"},
                          {"TRANSTYPE", 4203},
                          {"STATUS", 2},
                          {"TRANSDATE", ServerDate()},
                          {"DEBIT", 50},
                          {"CREDIT", 40}});
    for (const auto& [item, account, debit, root, rootId] : {std::tuple(1, accountId("100"), 40, 0, 0),
                                                             {2, accountId("600.001"), 0, 101, 99999},
                                                             {3, Value(7777), 0, 0, 0}})
        insert("ACCRECEIPTITEM", {{"RECEIPTID", 900},
                                  {"ITEMNO", item},
                                  {"ACCID", account},
                                  {"DEBIT", debit},
                                  {"CREDIT", item == 2 ? 40 : 0},
                                  {"ROOT", root},
                                  {"ROOTID", rootId}});
    insert("ACCRECEIPTITEM", {{"RECEIPTID", 901}, {"ITEMNO", 1}, {"ACCID", accountId("100.001")}, {"DEBIT", 1}});
    // The sale's voucher lines point elsewhere for a while.
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPTITEM SET ROOTID = ROOTID + 50000 WHERE ROOT = 101 AND ROOTID = :ID", sale);
    });
    insert("ACC", {{"ACCID", 8001}, {"ACCNO", "1.1"}, {"ACCNAME", "Kısa"}});
    insert("ACC", {{"ACCID", 8002}, {"ACCNO", "120.01"}, {"ACCNAME", "Kısa Alt"}});

    Screen checks = openScreen("frmMuhKontrol", 925);
    EXPECT_THAT(checks.form().Caption().toStdString(), testing::EndsWith("[925]"));
    int tab = 0; // the captions of the tabs are wider than the window
    const auto found = [&](const QString& caption, const QString& grid, const QStringList& fields) {
        SCOPED_TRACE(caption.toStdString());
        dynamic_cast<TupPageControl&>(checks.control("pcKontrol")).setActivePageIndex(tab++);
        checks.click("btnKontrol");
        return checks.rows(grid, fields);
    };
    EXPECT_THAT(found("1. Çalışan Üst Hesaplar", "grdKontrol1", {"RECEIPTID", "ACCNO"}), ElementsAre("900|100"));
    EXPECT_THAT(found("2. Hesap Planındaki Yanlış Tanımlamalar", "grdKontrol2", {"ACCNO"}),
                testing::IsSupersetOf({"1.1", "120.001", "120.01"}));
    EXPECT_THAT(found("3. Muhasebeleşmiş Görünüp Muhasebe Fişi Silinenler", "grdKontrol3", {"ROOT", "TABLENAME"}),
                ElementsAre("Satış Faturaları|Fatura Başlık"));
    checks.screenshot("accounting_checks");
    EXPECT_THAT(found("4. Başlık Fişi Silinip Detayı Silinmeyenler", "grdKontrol4", {"RECEIPTID"}), ElementsAre("901"));
    EXPECT_THAT(found("5. Hesap Silinmiş Hareketi Olanlar", "grdKontrol5", {"RECEIPTID"}), ElementsAre("900"));
    EXPECT_THAT(found("6. Muhasebe Fişi Görünüp Kaynağı Silinenler", "grdKontrol6", {"RECEIPTID", "ROOTID"}),
                testing::IsSupersetOf({QString("900|99999"), QString("2|%1").arg(sale + 50000)}));
    EXPECT_THAT(found("7. Bakiyesi Tutmayan Muhasebe Fişleri", "grdKontrol7", {"RECEIPTID", "DDEBIT", "DCREDIT"}),
                ElementsAre("900|40,00|40,00"));
    seedDocuments([&] {
        db().execute(
            "DELETE FROM ACCRECEIPTITEM WHERE RECEIPTID IN (900, 901); DELETE FROM ACCRECEIPT WHERE RECEIPTID = 900; "
            "DELETE FROM ACC WHERE ACCID IN (8001, 8002)");
    });
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPTITEM SET ROOTID = :ID WHERE ROOT = 101 AND ROOTID = :MOVED", sale, sale + 50000);
    });
}

/// Every line of the source account moves to the target, unless a voucher of it went into the e-ledger.
TEST_F(Ledger, AnAccountsRecordsMoveToAnother) {
    typeVoucher().save();
    Screen transfer = openScreen("frmMuhHesapAktar", 51);
    transfer.fill("CARDNOTARGET", "100.001").fill("CARDNO", "100.001");
    expectMessage("Bu hesaptaki kayıtlar aynı hesaba aktarılamaz.");
    transfer.click("BtnTamam");

    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1"); });
    transfer.fill("CARDNO", "100.002");
    expectMessage("Bu hesabın e-deftere gönderilmiş ya da onaylı yevmiyeye basılmış 1 fiş satırı var; aktarılamaz.");
    transfer.click("BtnTamam");
    EXPECT_EQ(ledgerBalanceOf("100.001"), -100);

    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 0"); });
    answer(Yes).to("Nolu Hesap Aşağıdaki hesapla değiştirilecek");
    answer(No).to("Bu Kart Hesabı Silinsinmi?");
    expectMessage("İşlem Başarıyla Tamamlandı");
    transfer.click("BtnTamam").screenshot("card_transfer");
    EXPECT_EQ(ledgerBalanceOf("100.001"), 0);
    EXPECT_EQ(ledgerBalanceOf("100.002"), -100);
    EXPECT_THAT(rows("SELECT C.ACCNO FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND C.CPERIODID = "
                     "I.CPERIODID ORDER BY I.ITEMNO"),
                ElementsAre("770.001", "100.002"));
}

TEST_F(Ledger, ANewVoucherShowsItsTotalsAsZero) {
    CardDriver voucher = openCard("frmMUHFIS", 901);
    voucher.add();
    EXPECT_EQ(voucher.text("DEBIT") + ' ' + voucher.text("CREDIT") + ' ' + voucher.text("REMAINDER"), "0,00 0,00 0,00");
}

TEST_F(Ledger, ALineNeedsItsCostCentre) {
    db().execute("UPDATE ACC SET ACCCOSTCENTERREQ = 1 WHERE ACCNO = '770.001'");
    CardDriver voucher = openCard("frmMUHFIS", 901);
    expectMessage("Masraf Merkezi Yazmanız Zorunlu");
    voucher.add().addLine({{"ACCNO", "770.001"}, {"DEBIT", "5"}}).save();
    expectMessage("Boş Fiş Kaydedemezsiniz!");
    voucher.save();
}

TEST_F(Ledger, WhatCameFromADocumentOrIsLockedStays) {
    postedSale();
    CardDriver voucher = openCard("frmMUHFIS", 901);
    expectMessage("Kaynaklarından Muhasebelerini Geri Alınız");
    voucher.remove().change();
    DataSet& line = voucher.form().get<DataSet>("tmpDetail");
    expectMessage("Değiştiremezsiniz");
    line.Edit();
    EXPECT_THROW(line["DEBIT"] = 11, Abort);
    line.Cancel();
    expectMessage("Silemezsiniz");
    EXPECT_THROW(line.Delete(), Abort);
    expectMessage("Fiş Türü Kapanış Olamaz!");
    voucher.enter({{"TRANSTYPE", "Kapanış"}}).save();
    voucher.enter({{"TRANSTYPE", "Tahsil"}}).save();
    EXPECT_THAT(rows("SELECT ROOT, DEBIT FROM ACCRECEIPTITEM"), ElementsAre("101|10.00", "101|0.00"));

    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1"); });
    expectMessage("E-Defter oluşturulmuş");
    EXPECT_FALSE(voucher.change().editing());
}

TEST_F(Ledger, ADeletedVoucherCanBeRestored) {
    CardDriver voucher = typeVoucher();
    voucher.enter({{"EDTDESCRIPTION", "Kira"}}).save();
    answer(Yes).to("sil");
    voucher.remove();
    EXPECT_EQ(ledgerBalanceOf("770"), 0);

    whenShown("TfrmMuhFisSilinen", [](Screen deleted) {
        deleted.screenshot("deleted_vouchers");
        deleted.click("BTNSec");
    });
    voucher.add().chooseFromMenu("DBGDetail", "miSilinenFisler");
    voucher.save();
    EXPECT_THAT(rows("SELECT DESCRIPTION, STATUS, DEBIT FROM ACCRECEIPT"), ElementsAre("Kira|2|100.00"));
    EXPECT_EQ(ledgerBalanceOf("770"), 100);

    // Deleted by code, it is kept among the deleted vouchers just the same.
    const int kept = count("DACCRECEIPT");
    withdrawDocument({.kind = kind::Voucher, .id = voucher["RECEIPTID"].AsInteger()});
    EXPECT_EQ(count("DACCRECEIPT"), kept + 1);
}

TEST_F(Ledger, AVatDefinitionIsKnownByRateAndKind) {
    CardDriver vat = openCard("frmMuhAccVat", 917);
    vat.screenshot("vat_list");
    expectMessage("zaten var");
    vat.add().enter({{"TRANSTYPE", "Satış Faturası"}, {"RATE", "20"}, {"ACCNO", "391.001"}}).save();
    vat.enter({{"RATE", "0"}, {"TAKEACCNO", "360.001"}}).save().screenshot("vat_card");
    vat.toList().change().enter({{"DESCRIPTION", "İstisna"}}).save();
    EXPECT_THAT(rows("SELECT RATE, TRANSTYPE, TAKEACCID FROM ACCVAT WHERE DESCRIPTION = 'İstisna'"),
                ElementsAre(QString("0.00|5501|%1").arg(account("360.001"))));

    vat.toList().form().get<DataSet>("qryMasterList").Locate("RATE;TRANSTYPE", {10, 5503});
    answer(Yes).to("sil");
    vat.remove();
    EXPECT_EQ(count("ACCVAT", "RATE = 10"), 13);
    EXPECT_EQ(count("ACCVAT", "RATE = 10 AND TRANSTYPE = 5503"), 0);
}

TEST_F(Ledger, ACostCentreKeepsItsShares) {
    insert("ACCCOSTCENTER",
           {{"ACCCOSTCENTERID", 4}, {"ACCCOSTCENTERNO", "M1"}, {"ACCCOSTCENTERNAME", "Atölye"}, {"STATUS", 2}});
    CardDriver centre = openCard("frmMASRAFMERKEZ", 903);
    centre.add().enter({{"EDTNO", "M2"}, {"EDTNAME", "Yemekhane"}, {"ACCNO", "770.001"}});
    centre.addRow("grdCostKey", {{"OPPACCCOSTCENTERNO", "M1"}, {"PERCENTAGE", "40"}}).save().screenshot("cost_centre");
    EXPECT_THAT(rows("SELECT ACCCOSTCENTERID, ACCCOSTCENTERIDOPP, PERCENTAGE FROM ACCCOSTCENTERCOSTKEY"),
                ElementsAre(centre["ACCCOSTCENTERID"].AsString() + "|4|40"));
}

TEST_F(Ledger, AccountsAndVouchersAreAssignedToKindsOfDocument) {
    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "ACCGROUPCODE"}, {"CODE", "BAYI"}});
    Screen codes = openScreen("frmMuhGrupKodlari", 919);
    codes.click("Cari").click("BTNYeni").type("BAYI\nSatış Faturaları\n");
    codes.fill("cbEvrakTuruCari", "101").fill("edtCariACCNO", "120.002").click("BTNKaydet").screenshot("group_codes");
    EXPECT_THAT(codes.rows("grdCari", {"EVRAKADI"}), ElementsAre("101-Satış Faturası"));
    codes.close();
    EXPECT_THAT(rows("SELECT ROOT, ITEMNO, ACCGROUPCODE, ROOTID, DOCUMENTTYPEID, ACCID FROM ACCGROUPCODES"),
                ElementsAre(QString("2|1|BAYI|101|10101|%1").arg(account("120.002"))));

    Screen defaults = openScreen("frmMuhKaynakFisTanim", 921);
    for (const ChoiceItem& kind : defaults.grid().column("ROOTID").Properties.Items())
        EXPECT_NE(kind.value, Value(102));
    defaults.click("BTNYeni").type("Satış Faturaları\n").fill("cbEvrakTuruRoots", "101").fill("edtRECEIPTID", "7");
    defaults.click("BTNKaydet").screenshot("default_vouchers");
    postedSale();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM ACCRECEIPT"), ElementsAre("7"));
}

TEST_F(Ledger, ABatchPostsWhatItCanAndUndoesIt) {
    const Row pens{{"STOCKID", Pen}, {"QUANTITY", 1}, {"PRICE", 10}};
    const StoredDocument sale(101, {{"ACTID", Customer}}, {pens}), withoutAccount(101, {}, {pens});
    const StoredDocument transfer(408, {{"ACTID", Customer}}, {{{"ACTID", Supplier}, {"TOTAL", 3}}});
    setDocumentType(408, {{"REVERSETRANS", true}});

    Screen batch = openScreen("frmMuhTopluIslem", 932);
    answer(Yes).to("Eminmisiniz");
    expectMessage("1 evrak muhasebeleştirilemedi");
    batch.click("btnMuhasebelestir").screenshot("batch_posting");
    EXPECT_EQ(batch.text("lbToplam"), "Toplam Kayıt : 3");
    EXPECT_EQ(ledgerBalanceOf("120.001"), 7);

    batch.edit("rg").setEditValue(0);
    answer(Yes).to("Eminmisiniz");
    whenShown("TfrmMuhFisTmp", [](Screen review) { review.click("BTNKapat"); });
    batch.click("btnMuhasebelestir");

    batch.edit("rg").setEditValue(1);
    answer(Yes).to("Eminmisiniz");
    batch.click("btnGeriAl");
    EXPECT_EQ(count("ACCRECEIPT"), 0);
}

} // namespace
} // namespace kavrel
