#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/slips/money_slip.h"
#include "documents/slips/slip_ports.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QElapsedTimer>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// The least that a document of goods adds to the bases.
class TfrmGoodsSlip final : public TfrmFISPARACLASS {
    void define() override {
        TfrmFISPARACLASS::define();
        lines({{"QUANTITY", "Miktar"}, {"PRICE", "Fiyat"}}, "TOTAL");
        tmpDetail["TOTAL"].Required = false;
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        TfrmFISPARACLASS::TmpDetailSatirAlanDegisti(field);
        DetayTutarIslemleri(field);
    }
};

const RegisterForm<TfrmGoodsSlip> goodsSlip{"TfrmGoodsSlip"};

class DocumentSlip : public TradingTest {
protected:
    static constexpr int Invoice = 101, Dispatch = 102, Order = 103, Return = 104, Entry = 302, Exit = 303;

    static CardDriver begin(int kind) {
        CardDriver slip = openCard(QString("frmGoodsSlip_%1").arg(kind), kind);
        slip.add().enter({{"ACTNO", "120.001"}});
        return slip;
    }
    static TfrmFISCLASS& formOf(const CardDriver& slip) { return slip.as<TfrmFISCLASS>(); }

    static void addTrackedStock(const char* flag) {
        insert("STOCK", {{"STOCKID", 44},
                         {"STOCKNO", "TONER"},
                         {"STOCKNAME", "Toner"},
                         {"STATUS", 2},
                         {"UNITID", 1},
                         {"FOLLOWSTOCK", true},
                         {"VATSALES", 0},
                         {flag, true},
                         {"SHELFLIFE", 0}});
    }
};

TEST_F(DocumentSlip, NumbersComeFromTheFirstSourceThatHasOne) {
    const auto saved = [](int kind, const QString& typed = {}) {
        CardDriver slip = begin(kind);
        slip.enter({{"EDTNO", typed}}).addLine({{"CARDNO", "KALEM"}}).save();
        return slip["RECEIPTNO"].AsString();
    };
    setCounter("RECEIPTNO_101", "F0099");
    setCounter("RECEIPTNO_104", "I0009");
    setDocumentType(Return, {{"RECEIPTNO", ""}});
    EXPECT_EQ(saved(Return, "ELLE-1"), "ELLE-1");
    EXPECT_EQ(saved(Return), "I0010");
    setDocumentType(Return, {{"RECEIPTNO", "T0001"}});
    EXPECT_EQ(saved(Return), "T0002");
    setSwitch("YESNO_SATISFATFISNO");
    EXPECT_EQ(saved(Return), "F0100");
    setSwitch("YESNO_SATISFATFISNO", false);
    EXPECT_EQ(saved(Return), "T0003");
}

TEST_F(DocumentSlip, EachLineChoosesItsKindOfCard) {
    CardDriver slip = begin(Invoice);
    slip.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "3"}});
    slip.addLine({{"ACTIONCODE", "Gelir"}, {"CARDNO", "602.001"}, {"PRICE", "50"}});
    slip.addLine({{"ACTIONCODE", "Gelir"}});
    answer(No).to("Bulunamadı"); // an expense is no income
    slip.clickCell("DBGDetail", 2, "CARDNO").type("770.001\n").screenshot("document_slip");
    slip.save();
    EXPECT_THAT(
        rows("SELECT ACTIONCODE, STOCKID, EXPREVID, DESCRIPTION, QUANTITY, TOTAL FROM INVOICEITEM ORDER BY ITEMNO"),
        ElementsAre("STOCK|41|0|Kurşun Kalem|3|30.00", "EXPREV|0|92|Hizmet Gelirleri|1|50.00"));
    slip.toList().change();
    EXPECT_THAT(slip.lines({"CARDNO"}), ElementsAre("KALEM", "602.001"));
}

TEST_F(DocumentSlip, AShortageRefusesTheSaveAndTheDelete) {
    setParameter("STOKMIKTARKONTROL_SMK", "921");
    CardDriver entry = begin(Entry);
    entry.addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "10"}}).save();

    CardDriver exit = begin(Exit);
    exit.addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "61"}});
    whenShown("TfrmEldekiStokMiktarlari", [](Screen shortages) { shortages.close(); });
    exit.save();
    ASSERT_TRUE(exit.editing());
    exit.clickCell("DBGDetail", 0, "QUANTITY").type("55\n");
    exit.save();

    whenShown("TfrmEldekiStokMiktarlari", [](Screen shortages) { shortages.close(); });
    entry.remove();
    EXPECT_EQ(onHand("DEFTER"), 5);
}

TEST_F(DocumentSlip, AnOpenBlockageRefusesTheSaveAndTheMinimumWarns) {
    insert("ORDERS", {{"RECEIPTID", 1}, {"TRANSTYPE", Order}, {"STATUS", 2}});
    insert("ORDERSITEM", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"STOCKID", 42}, {"QUANTITY", 45}, {"STATUS", 2}});
    insert("STOCKBLOCKAGE", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"STOCKID", 42}, {"QUANTITY", 45}});
    CardDriver exit = begin(Exit);
    exit.addLine({{"CARDNO", "DEFTER"}, {"QUANTITY", "6"}});
    expectMessage("'DEFTER' Stoğun Bakiye Yetersiz. \nBakiye : 50,0\nBloklanan : 45,0\nÇıkılacak : 6,0\nFark : -1,0");
    exit.save();
    ASSERT_TRUE(exit.editing());
    EXPECT_EQ(onHand("DEFTER"), 50);

    db().execute("UPDATE STOCK SET QUANTITYMIN = 48 WHERE STOCKID = 42");
    setSwitch("YESNO_STKMINMIKTARKONTROL");
    expectMessage("'DEFTER' Stok Seviyesi Min Miktar (48) Altına Düşüyor");
    exit.clickCell("DBGDetail", 0, "QUANTITY").type("5\n");
    exit.save();
    EXPECT_FALSE(exit.editing());
    EXPECT_EQ(onHand("DEFTER"), 45) << "the minimum only warns";
}

TEST_F(DocumentSlip, ALineFromADispatchIsGuardedAndClosesIt) {
    CardDriver dispatch = begin(Dispatch);
    dispatch.enter({{"EDTNO", "IRS1"}}).addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "4"}}).save();
    CardDriver invoice = begin(Invoice);
    invoice.enter({{"EDTNO", "FAT1"}}).addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "4"}}).focus("EDTNO");
    formOf(invoice).tmpDeliveryTrans.append({{"RECEIPTID", dispatch["RECEIPTID"]},
                                             {"ITEMNO", 1},
                                             {"ROOT", Invoice},
                                             {"ROOTID", 0},
                                             {"ROOTRECEIPTITEMNO", 1},
                                             {"QUANTITY", 4}});
    expectMessage("İrsaliye'den geliyor");
    invoice.clickCell("DBGDetail", 0, "QUANTITY").type("9\n");
    invoice.save();
    answer(Yes).to("İrsaliyeden Gelen Satırlar var");
    invoice.change().save();
    EXPECT_EQ(onHand("KALEM"), 96);
    EXPECT_THAT(rows("SELECT D.STATUS, T.ROOTRECEIPTNO, T.QUANTITY FROM DELIVERY D, DELIVERYTRANS T"),
                ElementsAre("3|FAT1|4"));

    EXPECT_THAT(invoice.click("Bağlı Evrak Detayı").rows("grdBagliDosya", {"YERI", "RECEIPTNO"}),
                ElementsAre("İrsaliye|IRS1"));
    invoice.screenshot("linked_documents");
    EXPECT_THAT(dispatch.click("Bağlı Evrak Detayı").rows("grdBagliEvrak", {"RECEIPTNO"}), ElementsAre("FAT1"));

    answer(Yes).to("İrsaliyeden Gelen Satırlar var");
    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_THAT(rows("SELECT STATUS FROM DELIVERY"), ElementsAre("2"));
}

TEST_F(DocumentSlip, TheLinkedDocumentsOfEveryKindCanBeRead) {
    for (const int kind : {103, 104, 111, 120, 201, 202, 203, 213, 220}) {
        SCOPED_TRACE(kind);
        CardDriver slip = begin(kind);
        slip.click("Bağlı Evrak Detayı");
        EXPECT_TRUE(slip.grid("grdBagliEvrak").dataSet()->Active());
    }
}

TEST_F(DocumentSlip, LotsComeInAndGoOutWithTheirLines) {
    addTrackedStock("FOLLOWLOT");
    setCounter("STOCKLOTNO", "L007");
    CardDriver entry = begin(Entry);
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    entry.addLine({{"CARDNO", "TONER"}, {"QUANTITY", "10"}}).addLine({{"CARDNO", "KALEM"}}).save();
    entry.change().clickCell("DBGDetail", 0, "PRICE").type("7\n"); // asks nothing: the quantity stays
    expectMessage("'Toner' adlı stoğun fiyatı GÜNCELLENMEDİ");     // it has no purchase price to take the new one
    entry.save();
    EXPECT_THAT(rows("SELECT LOTNO, STOCKID FROM STOCKLOTS"), ElementsAre("L008|44"));

    CardDriver exit = begin(Exit);
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnCancel"); });
    expectMessage("Satır Miktarı Kadar Lot");
    exit.addLine({{"CARDNO", "TONER"}, {"QUANTITY", "4"}}).save();
    EXPECT_TRUE(formOf(exit).tmpDetail.IsEmpty());
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    exit.addLine({{"CARDNO", "TONER"}, {"QUANTITY", "4"}}).addLine({{"CARDNO", "KALEM"}}).save();
    EXPECT_THAT(rows("SELECT ROOT, ENTRYEXIT, DEPOTID, QUANTITY FROM STOCKLOTSTRANS ORDER BY ROOT"),
                ElementsAre("302|1|31|10", "303|2|31|4"));
    EXPECT_EQ(count("STOCKRECEIPTITEM", "GLBALERTID = 1"), 0);
    EXPECT_EQ(onHand("TONER"), 6);

    exit.change().clickCell("DBGDetail", 0, "QUANTITY");
    answer(Yes).to("Lot Bilgileri Mevcut");
    formOf(exit).tmpDetail.Delete();
    exit.save();
    EXPECT_EQ(count("STOCKLOTSTRANS"), 1);
}

TEST_F(DocumentSlip, ASerialNumberThatHasLeftHoldsItsEntry) {
    addTrackedStock("FOLLOWSERIAL");
    CardDriver entry = begin(Entry);
    whenShown("TfrmStockSeriGir",
              [](Screen serials) { serials.fill("edSeriBaslangic", "SN10").click("btnNumarala").click("btnOk"); });
    entry.addLine({{"CARDNO", "TONER"}, {"QUANTITY", "2"}}).save();
    EXPECT_THAT(rows("SELECT DATEDIFF(MONTH, WARRANTYSTART, WARRANTYEND), DEPOTID FROM STOCKSERIESTRANS"),
                ElementsAre("24|31", "24|31"));

    CardDriver exit = begin(Exit);
    whenShown("TfrmStockSeriCik",
              [](Screen serials) { serials.doubleClickCell("dbgSeri", 0, "SERIESNO").click("btnOk"); });
    exit.addLine({{"CARDNO", "TONER"}, {"QUANTITY", "1"}}).save().change().save();
    entry.change().save();
    EXPECT_THAT(rows("SELECT STATUS FROM STOCKSERIES ORDER BY SERIESNO"), ElementsAre("3", "2"));

    expectMessage("Kullanılan Seriler Var");
    entry.remove();
    answer(Yes).to("Silmek");
    exit.remove();
    EXPECT_EQ(count("STOCKSERIES", "STATUS = 2"), 2);
}

TEST_F(DocumentSlip, ShelfMovementsGoOnlyWithTheDocument) {
    CardDriver slip = begin(Entry);
    slip.addLine({{"CARDNO", "KALEM"}}).save();
    insert("STOREHOUSETRANS", {{"STOREHOUSEID", 1},
                               {"ITEMNO", 1},
                               {"ROOT", Entry},
                               {"ROOTID", slip["RECEIPTID"]},
                               {"STOCKID", firm::Pen},
                               {"TRANSDATE", ServerDate()},
                               {"QENTRY", 1}});
    for (const TModalResult confirmation : {No, Yes}) {
        EXPECT_EQ(count("STOREHOUSETRANS"), 1);
        answer(Yes).to("Raf hareketleri mevcut");
        answer(confirmation).to("Silmek");
        slip.remove();
    }
    EXPECT_EQ(count("STOREHOUSETRANS"), 0);
}

TEST_F(DocumentSlip, CratesAreAskedForWhenAStockTravelsInThem) {
    struct TwoCrates : CrateEntry {
        void enterCrates(DataSet& crates) override {
            crates["PSTRONGBOXID"] = 3;
            crates["QUANTITY"] = 2;
            crates.append({{"DESCRIPTION", "kasasız"}});
        }
    };
    const Override<Port<CrateEntry>> replaced(crateEntry, crateEntry);
    crateEntry.connect<TwoCrates>();
    insert("PSTRONGBOXSTOCK", {{"PSTRONGBOXID", 3}, {"STOCKID", firm::Paper}});
    begin(Dispatch).addLine({{"CARDNO", "KALEM"}}).save();
    begin(Dispatch).addLine({{"CARDNO", "KAGIT"}}).save();
    EXPECT_THAT(rows("SELECT ROOT, ACTID, ENTRYEXIT, QUANTITY FROM PSTRONGBOXTRANS"), ElementsAre("102|61|2|2"));
}

TEST_F(DocumentSlip, TheHeadersProjectIsOfferedToTheLinesAndCopiesGetANewNumber) {
    insert("PROJECT", {{"PROJECTID", 6}, {"PROJECTNO", "P6"}, {"STATUS", 2}});
    CardDriver slip = begin(Entry);
    slip.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "2"}}).addLine({{"CARDNO", "KAGIT"}});
    answer(Yes).to("Detaydaki Projeler");
    slip.enter({{"PROJECTNO", "P6"}}).save();
    slip.copy().save();
    EXPECT_EQ(count("STOCKRECEIPTITEM", "PROJECTID = 6"), 4);
    EXPECT_EQ(onHand("KALEM"), 104);
}

TEST_F(DocumentSlip, ApprovalsKeepTheirOrder) {
    session().EmployeeId = 9;
    CardDriver slip = begin(Order);
    slip.card().qryMaster.declare("APPROVEEMPLOYEE2", ftInteger); // as requests have it
    const auto set = [&](const char* level, bool approved) {
        slip[level] = approved;
        formOf(slip).OnayKontrol(slip[level]);
        return slip[level].AsBoolean();
    };
    expectMessage("Önceki Onay");
    EXPECT_FALSE(set("APPROVE3", true));
    EXPECT_TRUE(set("APPROVE2", true) && set("APPROVE3", true));
    session().EmployeeId = 10;
    expectMessage("Sonraki Onay");
    EXPECT_TRUE(set("APPROVE2", false));
    EXPECT_EQ(slip["APPROVEEMPLOYEE2"].AsInteger(), 9);
}

TEST_F(DocumentSlip, AnAnswerForAllLinesIsNotAskedAgain) {
    CardDriver slip = begin(Invoice);
    for (int line = 0; line < 3; ++line)
        slip.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", "2"}});
    insert("ACTSTOCKCONT", {{"ACTID", firm::Customer},
                            {"STOCKID", firm::Pen},
                            {"GRADEID", 0},
                            {"PRICE", 8},
                            {"CONTSTARTDATE", ServerDate().addDays(-1)},
                            {"CONTFINISHDATE", ServerDate().addDays(1)}});
    TfrmFISCLASS& form = formOf(slip);
    answer(No).to("Sözleşme Fiyatı");
    answer(mrNoToAll).to("Sözleşme Fiyatı"); // the third button, "Tümünü Güncelle"
    TModalResult answerForAllLines = mrNone;
    form.tmpDetail.forEach([&] { form.SozlesmeFiyatDegisikligiKontrolEt(form.tmpDetail, answerForAllLines); });
    EXPECT_THAT(slip.lines({"TOTAL"}), ElementsAre("20,00", "16,00", "16,00"));

    EXPECT_FALSE(form.CheckPriceWithCurrPrice());
    change(form.tmpDetail, {{"CURRPRICE", 8.01}});
    expectMessage("Uyarı Listesi");
    EXPECT_TRUE(form.CheckPriceWithCurrPrice());
}

TEST_F(DocumentSlip, EachLevelOffersThePlacesOfTheLayoutThatItLaysOut) {
    const std::vector<Slot> ofEveryDocument{Slot::ReceiptType,   Slot::TransDate, Slot::Number,
                                            Slot::Description,   Slot::Status,    Slot::HeaderGroups,
                                            Slot::HeaderDetails, Slot::Movements, Slot::Totals};
    const std::vector<Slot> ofMoneySlips{Slot::DocumentNumber, Slot::CardNo, Slot::CardName,       Slot::CurrencyCode,
                                         Slot::CurrencyDate,   Slot::Rate,   Slot::DocumentTotals, Slot::CurrencyGroup};
    const std::vector<Slot> ofItemDocuments{Slot::PaymentType, Slot::PaymentTerms, Slot::Cash,
                                            Slot::CardAccount, Slot::CardAmount,   Slot::CardInstalments};
    struct Document {
        const char* name;
        std::function<CardDriver()> open;
        std::vector<const std::vector<Slot>*> has, lacks;
    };
    for (const Document& document :
         {Document{"a transfer",
                   [] { return openCard("frmStokTransfer", 304); },
                   {&ofEveryDocument},
                   {&ofMoneySlips, &ofItemDocuments}},
          Document{"a money slip", [] { return begin(Entry); }, {&ofEveryDocument, &ofMoneySlips}, {&ofItemDocuments}},
          Document{"an invoice",
                   [] {
                       return draft(Invoice, "120.001", {{"KALEM", 1}});
                   },
                   {&ofEveryDocument, &ofMoneySlips, &ofItemDocuments},
                   {}}}) {
        SCOPED_TRACE(document.name);
        CardDriver slip = document.open();
        const TfrmFISCLASS& form = formOf(slip);
        for (const auto* places : document.has) {
            for (const Slot place : *places) {
                EXPECT_TRUE(form.hasSlot(place)) << int(place);
                EXPECT_EQ(form.slot(place).form(), &form) << int(place);
            }
        }
        for (const auto* places : document.lacks) {
            for (const Slot place : *places) {
                EXPECT_FALSE(form.hasSlot(place)) << int(place);
                EXPECT_THROW(form.slot(place), Error) << int(place);
            }
        }
    }
}

TEST_F(DocumentSlip, ALongDocumentIsSavedWhole) {
    for (const int length : {10, 10, 1000}) {
        CardDriver slip = begin(Entry);
        TfrmFISCLASS& form = formOf(slip);
        for (const Quiet quiet(form.tmpDetail); form.tmpDetail.RecordCount() < length;)
            form.tmpDetail.append(
                {{"STOCKID", firm::Pen + form.tmpDetail.RecordCount() % 3}, {"QUANTITY", 1}, {"TOTAL", 2}});
        const auto timed = [length](const char* step, const std::function<void()>& work) {
            QElapsedTimer clock;
            clock.start();
            work();
            RecordProperty(step + std::to_string(length), int(clock.elapsed()));
        };
        timed("saveMs", [&] { form.BTNKaydet.Click(); });
        timed("editMs", [&] { form.BTNDuzelt.Click(); });
        slip.clickCell("DBGDetail", 0, "QUANTITY");
        timed("lineChangeMs", [&] { slip.type("2").press("Down"); });
        timed("saveAgainMs", [&] { form.BTNKaydet.Click(); });
    }
    EXPECT_EQ(onHand("KALEM") + onHand("DEFTER") + onHand("KAGIT"), 350 + 1020 + 3);
}

/// A subcontracting dispatch of a type that merges lots: what each line sends arrives at the subcontractor's as one lot
/// of its own, numbered after the dispatch and the line, and it follows the line when the line changes.
TEST_F(DocumentSlip, ASubcontractingDispatchSendsEachLineAsALotOfItsOwnThatFollowsTheLine) {
    addTrackedStock("FOLLOWLOT");
    setParameter("DEPOTID_FASON_IMALAT", QString::number(firm::BranchDepot));
    insert(
        "DOCUMENTTYPE",
        {{"ROOT", 102}, {"DOCUMENTTYPEID", 71}, {"DOCUMENTTYPE", "FASON"}, {"CUTINGTYPE", true}, {"LOTMERGE", true}});
    setCounter("STOCKLOTNO", "L007");
    whenShown("TfrmStockLotGir", [](Screen lots) { lots.click("btnOk"); });
    issue(Entry, "", {{"TONER", 10}});

    auto dispatch = draft(102, "120.001", {{"KALEM", 3, 10}}, {{"RECEIPTTYPE", "FASON"}});
    whenShown("TfrmStockLotCik", [](Screen lots) { lots.click("btnFifoAyarla").click("btnOk"); });
    dispatch.addLine({{"CARDNO", "TONER"}, {"QUANTITY", "4"}});
    EXPECT_FALSE(dispatch.save().editing());
    const QString lots =
        "SELECT L.LOTNO, T.ENTRYEXIT, T.DEPOTID, T.QUANTITY FROM STOCKLOTSTRANS T JOIN STOCKLOTS L "
        "ON L.STOCKLOTSID = T.STOCKLOTSID WHERE T.ROOT = 102 ORDER BY T.ROOTRECEIPTITEMNO, T.ENTRYEXIT";
    EXPECT_THAT(rows(lots), ElementsAre("000001-1|1|32|3", "000001-2|1|32|4", "L008|2|31|4"));
    EXPECT_EQ(onHand("TONER", firm::MainDepot), 6) << "our lot went out";

    dispatch.change().clickCell("DBGDetail", 0, "QUANTITY").type("5\t");
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(rows(lots), ElementsAre("000001-1|1|32|5", "000001-2|1|32|4", "L008|2|31|4"));
    EXPECT_EQ(count("STOCKLOTS"), 3) << "the line's lot is the same lot";
}

} // namespace
} // namespace kavrel
