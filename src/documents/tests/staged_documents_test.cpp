#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "tests/support/trading/trading_test.h"

#include <QScopeGuard>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class StagedDocuments : public TradingTest {
protected:
    /// A staged line of document `receipt`.
    static void stage(int kind, int receipt, int itemNo, int account, int stock, double quantity, double price) {
        static int id = 0;
        insert("IMPORTDATA", {{"ID", ++id},
                              {"ROOT", kind},
                              {"RECEIPTID", receipt},
                              {"RECEIPTNO", QString("AL-%1").arg(receipt)},
                              {"DOCUMENTNO", QString("AL-%1").arg(receipt)},
                              {"TRANSDATE", ServerToday()},
                              {"ITEMNO", itemNo},
                              {"ACTID", account},
                              {"STOCKID", stock},
                              {"QUANTITY", quantity},
                              {"PRICE", price}});
    }
    static QDate ServerToday() { return QDate::currentDate(); }
};

// The second purchase is not ticked; the sale after the purchases needs a screen of its own.
TEST_F(StagedDocuments, EachTickedDocumentIsSavedThroughTheScreenOfItsKind) {
    stage(201, 1, 1, firm::Supplier, firm::Pen, 2, 6);
    stage(201, 1, 2, firm::Supplier, firm::Notebook, 1, 15);
    stage(201, 2, 1, firm::Supplier, firm::Pen, 5, 6);
    stage(201, 3, 1, firm::Supplier, firm::Pen, 3, 6);
    stage(101, 4, 1, firm::Customer, firm::Pen, 1, 10);
    insert("IMPORTDATACARD", {{"ID", 1}, {"ROOT", 401}, {"CARDNO", "120.900"}, {"CARDNAME", "Yeni Müşteri"}});

    // The screens of the two kinds, as the main menu names them.
    mnuMenu().item("actfrmFaturalar_201", "Satınalma Faturaları").tag(201);
    mnuMenu().item("actfrmFaturalar_101", "Satış Faturaları").tag(101);
    const auto unlisted = qScopeGuard([] { mnuMenu().Clear(); });
    ExecuteForm(nullptr, "frmEvrakAl", 50);
    Screen staged(*dispatcher().lastOpened);
    EXPECT_THAT(staged.rows("grdHareketler", {"RECEIPTNO", "STOCKNO", "QUANTITY"}),
                ElementsAre("AL-1|KALEM|2", "AL-1|DEFTER|1", "AL-2|KALEM|5", "AL-3|KALEM|3", "AL-4|KALEM|1"));
    for (const int row : {0, 3, 4})
        staged.clickCell("grdHareketler", row, "SEC");
    staged.screenshot("staged_documents");
    staged.click("btnHareketAktar");

    EXPECT_THAT(
        rows("SELECT TRANSTYPE, DOCUMENTNO, (SELECT COUNT(*) FROM INVOICEITEM L WHERE L.RECEIPTID = I.RECEIPTID)"
             " FROM INVOICE I ORDER BY RECEIPTID"),
        ElementsAre("201|AL-1|2", "201|AL-3|1", "101|AL-4|1"));
    EXPECT_EQ(onHand("KALEM"), 104);
    EXPECT_EQ(onHand("DEFTER"), 51);

    // What was taken over is not offered again.
    staged.click("btnHareketAktar");
    EXPECT_EQ(count("INVOICE"), 3);
    EXPECT_THAT(staged.click("Kartlar").rows("grdKartlar", {"CARDNO", "CARDNAME"}),
                ElementsAre("120.900|Yeni Müşteri"));
    staged.close();
}

/// The discount of a staged line is that line's: the document is not discounted by it once more.
TEST_F(StagedDocuments, ALinesDiscountStaysOnItsLine) {
    stage(201, 1, 1, firm::Supplier, firm::Pen, 2, 6);
    stage(201, 1, 2, firm::Supplier, firm::Notebook, 1, 15);
    db().execute("UPDATE IMPORTDATA SET DISCOUNT1 = 10 WHERE ITEMNO = 1");
    mnuMenu().item("actfrmFaturalar_201", "Satınalma Faturaları").tag(201);
    const auto unlisted = qScopeGuard([] { mnuMenu().Clear(); });
    ExecuteForm(nullptr, "frmEvrakAl", 50);
    Screen staged(*dispatcher().lastOpened);
    staged.clickCell("grdHareketler", 0, "SEC");
    // Its lines take the purchase prices' type, as typed lines do, and pass their net prices on to it.
    expectMessage("'Kurşun Kalem' adlı stoğun 'Alış Fiyatı' fiyat tipi : 5,4 TL");
    staged.click("btnHareketAktar");

    EXPECT_THAT(rows("SELECT STOCKID, DISCOUNT1, VAT, STOCKPRICETYPEID FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre(QString("%1|10.00000|20.00|52").arg(firm::Pen),
                            QString("%1|0.00000|10.00|52").arg(firm::Notebook)));
    EXPECT_THAT(rows("SELECT ISNULL(DISCOUNT1, 0), TOTAL FROM INVOICE"), ElementsAre("0.00000|29.46"))
        << "10.80 and 15 with their VAT";
    EXPECT_THAT(rows("SELECT DCTYPE, TOTAL FROM DCPLAN"), ElementsAre("B|29.46"));
    staged.close();
}

/// A purchase return is taken over as its screen saves it: with no payment plan, which that screen keeps none of.
TEST_F(StagedDocuments, AReturnIsTakenOverWithoutAPaymentPlanAsItsScreenKeepsNone) {
    stage(204, 6, 1, firm::Supplier, firm::Pen, 2, 6);
    mnuMenu().item("actfrmFatIrsIade_204", "Satınalma İade Faturaları").tag(204);
    const auto unlisted = qScopeGuard([] { mnuMenu().Clear(); });
    ExecuteForm(nullptr, "frmEvrakAl", 50);
    Screen staged(*dispatcher().lastOpened);
    staged.clickCell("grdHareketler", 0, "SEC");
    staged.click("btnHareketAktar");

    EXPECT_THAT(rows("SELECT TRANSTYPE, RECEIPTNO FROM INVOICE"), ElementsAre("204|AL-6"));
    EXPECT_EQ(count("DCPLAN"), 0);
    staged.close();
}

/// A staged line is checked as its screen checks a typed one: a line of no quantity is refused with the screen's words,
/// and nothing of its document is stored.
TEST_F(StagedDocuments, ALineOfNoQuantityIsRefusedAsOnItsScreen) {
    stage(201, 1, 1, firm::Supplier, firm::Pen, 2, 6);
    stage(201, 1, 2, firm::Supplier, firm::Notebook, 0, 15);
    mnuMenu().item("actfrmFaturalar_201", "Satınalma Faturaları").tag(201);
    const auto unlisted = qScopeGuard([] { mnuMenu().Clear(); });
    ExecuteForm(nullptr, "frmEvrakAl", 50);
    Screen staged(*dispatcher().lastOpened);
    staged.clickCell("grdHareketler", 0, "SEC");
    expectMessage("Satır Miktar 0 Olamaz");
    staged.click("btnHareketAktar");

    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_EQ(count("INVOICEITEM"), 0);
    EXPECT_EQ(onHand("DEFTER"), 50);
    staged.close();
}

/// A sender that does not know a stock's key gives its code: the line takes that stock, with what its card gives a new
/// line, as the screen's line takes the stock of a code typed in; a code that names no stock is refused with the
/// screen's words, and nothing of its document is stored.
TEST_F(StagedDocuments, ALineThatGivesItsStocksCodeAloneTakesThatStock) {
    stage(201, 1, 1, firm::Supplier, firm::Pen, 2, 6);
    stage(201, 1, 2, firm::Supplier, 0, 1, 15);
    stage(201, 2, 1, firm::Supplier, 0, 4, 15);
    db().execute("UPDATE IMPORTDATA SET STOCKID = NULL, STOCKCARDNO = 'DEFTER' WHERE RECEIPTID = 1 AND ITEMNO = 2");
    db().execute("UPDATE IMPORTDATA SET STOCKID = NULL, STOCKCARDNO = 'YOK-1' WHERE RECEIPTID = 2");
    mnuMenu().item("actfrmFaturalar_201", "Satınalma Faturaları").tag(201);
    const auto unlisted = qScopeGuard([] { mnuMenu().Clear(); });
    ExecuteForm(nullptr, "frmEvrakAl", 50);
    Screen staged(*dispatcher().lastOpened);
    EXPECT_THAT(staged.rows("grdHareketler", {"STOCKNO", "STOCKNAME"}),
                ElementsAre("KALEM|Kurşun Kalem", "DEFTER|", "YOK-1|"))
        << "the code of a stock that the sender named by it";
    staged.clickCell("grdHareketler", 0, "SEC");
    staged.screenshot("staged_by_code");
    staged.click("btnHareketAktar");
    EXPECT_THAT(rows("SELECT ITEMNO, STOCKID, UNITID, VAT, QUANTITY FROM INVOICEITEM ORDER BY ITEMNO"),
                ElementsAre(QString("1|%1|1|20.00|2").arg(firm::Pen), QString("2|%1|1|10.00|1").arg(firm::Notebook)));
    EXPECT_EQ(onHand("DEFTER"), 51);

    staged.clickCell("grdHareketler", 2, "SEC");
    expectMessage("Tanımlı Kayıt Bulunamadı.");
    staged.click("btnHareketAktar");
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(count("INVOICEITEM"), 2);
    staged.close();
}

/// A money slip, which has no stock lines, is entered and saved on the screen of its kind, each line working out its
/// amounts from what was staged.
TEST_F(StagedDocuments, AMoneySlipIsSavedOnTheScreenOfItsKind) {
    insert("IMPORTDATA", {{"ID", 1},
                          {"ROOT", 406},
                          {"RECEIPTID", 5},
                          {"RECEIPTNO", "AL-5"},
                          {"TRANSDATE", ServerToday()},
                          {"ITEMNO", 1},
                          {"ACTID", firm::Customer},
                          {"CASHID", firm::CashBox},
                          {"DESCRIPTION", "Alınan tahsilat"},
                          {"TOTAL", 40}});
    mnuMenu().item("actfrmFISPARACLASS_406", "Nakit Tahsilat").tag(406);
    const auto unlisted = qScopeGuard([] { mnuMenu().Clear(); });
    ExecuteForm(nullptr, "frmEvrakAl", 50);
    Screen staged(*dispatcher().lastOpened);
    staged.clickCell("grdHareketler", 0, "SEC");
    staged.click("btnHareketAktar");

    EXPECT_THAT(rows("SELECT CASHID, ACTID, DEBIT FROM CASHTRANS"),
                ElementsAre(QString("%1|%2|40.00").arg(firm::CashBox).arg(firm::Customer)));
    EXPECT_THAT(rows("SELECT TRANSTYPE, DESCRIPTION FROM ACTRECEIPT"), ElementsAre("406|Alınan tahsilat"));
    EXPECT_EQ(balanceOf("120.001"), -40);
    staged.click("btnHareketAktar");
    EXPECT_EQ(count("ACTRECEIPT"), 1);
    staged.close();
}

} // namespace
} // namespace kavrel
