#include "core/documents/root_record.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/engine/instalment_sales.h"
#include "posting/engine/undo.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int Sale = 4101;

class InstalmentPapers : public TradingTest {
protected:
    InstalmentPapers() {
        insert("INVOICE", {{"RECEIPTID", Sale},
                           {"RECEIPTNO", "TS-1"},
                           {"TRANSTYPE", 101},
                           {"ACTID", Customer},
                           {"TRANSDATE", QDateTime(QDate(2026, 3, 1), QTime())},
                           {"SALESTYPE", 2},
                           {"TOTAL", 1800},
                           {"PAYMENTTYPE", 5001},
                           {"CASHID", CashBox},
                           {"DESCRIPTION", "Koltuk"}});
        insert("INVOICEITEM", {{"RECEIPTID", Sale},
                               {"ITEMNO", 1},
                               {"STOCKID", Pen},
                               {"QUANTITY", 3},
                               {"NETPRICE", 600},
                               {"DEPOTID", MainDepot}});
        insert("INVOICEPAYMENT", {{"RECEIPTID", Sale}, {"TOTAL", 1800}, {"CASHTOTAL", 300}, {"BANKTOTAL", 600}});
        insert("INVOICEPAYMENTBANK",
               {{"RECEIPTID", Sale}, {"ITEMNO", 1}, {"BANKID", PosBank}, {"TOTAL", 600}, {"PARTCOUNT", 3}});
        // A cheque and two notes, the second in euro.
        paper(1, 1, 200, "TL", 200, 1, QDate(2026, 4, 1));
        paper(2, 2, 300, "TL", 300, 1, QDate(2026, 4, 1));
        paper(3, 2, 400.5, "EUR", 10, 40.05, QDate(2026, 5, 1));
        header.Requery();
        root.Root = 101;
        root.RootId = Sale;
        root.TableMaster = &header;
    }

    static void paper(int item, int type, double total, const QString& currency, double currTotal, double rate,
                      QDate due) {
        insert("INVOICEPAYMENTCS", {{"RECEIPTID", Sale},
                                    {"ITEMNO", item},
                                    {"CSTYPE", type},
                                    {"CASHID", CashBox},
                                    {"TOTAL", total},
                                    {"CURRCODE", currency},
                                    {"CURRTOTAL", currTotal},
                                    {"CURREXC", rate},
                                    {"DUEDATE", QDateTime(due, QTime())}});
    }

    TupQuery header{"SELECT * FROM VE_INVOICE WHERE RECEIPTID = :ID", Sale};
    TRootRecord root;
};

TEST_F(InstalmentPapers, ThePlansChequesAndNotesBecomeCardsInThePortfolioWithTheirMovements) {
    setCounter("CSNO_502", "MC000007");
    setCounter("CSNO_510", "MS000041");
    TaksitliSatisKapamaIslemleri(root, "Ekle");

    EXPECT_THAT(rows("SELECT CSNO, CSTYPE, TOTAL, CURRCODE, CURRTOTAL, DUEDAY, LASTPOSITION, SELFENDORSE, REVRISK,"
                     " STATUS, ACTID, CASHID, ROOT, ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO FROM CS ORDER BY CSID"),
                ElementsAre("MC000008|502|200.00|TL|200|31|1500|1600|1900|2|61|71|101|4101|TS-1|1",
                            "MS000042|510|300.00|TL|300|31|3300|3200|1900|2|61|71|101|4101|TS-1|1",
                            "MS000043|510|400.50|EUR|10|61|3300|3200|1900|2|61|71|101|4101|TS-1|1"));
    EXPECT_THAT(movementsOf(101, Sale),
                ElementsAre("ACT 120.001 A 200 3514", "ACT 120.001 A 300 3533", "ACT 120.001 A 400.5 3533",
                            "CASH 100.001 B 200 3514", "CASH 100.001 B 300 3533", "CASH 100.001 B 400.5 3533"));
    EXPECT_THAT(
        rows("SELECT C.CSNO, T.LASTPOSITION, T.TOTAL, T.ROOT, T.ROOTID FROM CSTRANS T"
             " JOIN CS C ON C.COMPANYID = T.COMPANYID AND C.CSID = T.CSID ORDER BY C.CSID"),
        ElementsAre("MC000008|1500|200.00|101|4101", "MS000042|3300|300.00|101|4101", "MS000043|3300|400.50|101|4101"));
    EXPECT_EQ(balanceOf("120.001"), -900.5);
    EXPECT_EQ(balanceOf("100.001"), 900.5);
}

TEST_F(InstalmentPapers, TheSalePostsItsWholeAmountItsPaymentAtOnceCardInstalmentsAndStockExits) {
    db().execute("UPDATE BANK SET PARTPAYMENT = 1, POSPAYMENTDAY = 30, POSOTHERPAYDAY = 30 WHERE BANKID = :ID",
                 PosBank);
    insert("BANKPOSINFO", {{"BANKID", PosBank}, {"MONTH", 3}, {"RATE", 2}, {"OTHERRATE", 1}});
    for (int pass = 0; pass < 2; ++pass) {
        EntegreGeriAl(101, Sale, {"ACTTRANS", "CASHTRANS", "BANKTRANS", "STOCKTRANS"});
        cmdTaksitliSatisEntegre(CompanyId, PeriodId, Sale);
    }
    EXPECT_THAT(movementsOf(101, Sale),
                ElementsAre("ACT 120.001 B 1800 3554", "ACT 120.001 A 300 3519", "ACT 120.001 A 600 3551",
                            "CASH 100.001 B 300 3519", "BANK 108.001 B 200 3554", "BANK 108.001 B 200 3554",
                            "BANK 108.001 B 200 3554"));
    EXPECT_THAT(rows("SELECT CONVERT(VARCHAR(10), DUEDATE, 104), CUTTOTAL FROM BANKTRANS ORDER BY DUEDATE"),
                ElementsAre("30.04.2026|6.00", "30.05.2026|6.00", "29.06.2026|6.00"));
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM ACTTRANS ORDER BY ITEMNO"),
                ElementsAre("Koltuk TS-1 Nolu TS - ", "Koltuk TS-1 Nolu TS -  TS-1 Nolu TS İstinaden - ",
                            "Koltuk TS-1 Nolu TS -  TS-1 Nolu TS İstinaden -  T"));
    EXPECT_EQ(onHand("KALEM"), 97);
    EXPECT_EQ(balanceOf("120.001"), 900);
}

TEST_F(InstalmentPapers, AnInstalmentTableSaleMovesStockOnlyThroughTheReceivingWarehouse) {
    insert("PARTYSALES", {{"RECEIPTID", Sale},
                          {"RECEIPTNO", "TS-2"},
                          {"TRANSTYPE", 112},
                          {"RECEIPTTYPE", typeOf(112)},
                          {"ACTID", Customer},
                          {"TRANSDATE", QDateTime(QDate(2026, 3, 1), QTime())},
                          {"TOTAL", 1800},
                          {"PAYMENTTYPE", 5001},
                          {"CASHID", CashBox}});
    insert("PARTYSALESITEM", {{"RECEIPTID", Sale},
                              {"ITEMNO", 1},
                              {"STOCKID", Pen},
                              {"QUANTITY", 3},
                              {"NETPRICE", 600},
                              {"DEPOTID", MainDepot}});
    db().execute("UPDATE INVOICEPAYMENTBANK SET DESCRIPTION = N'Kart 3 taksit'");
    const struct {
        int receiving;
        std::vector<const char*> stock;
    } cases[] = {{0, {}}, {BranchDepot, {"31|0|3", "32|3|0"}}};
    for (const auto& sale : cases) {
        SCOPED_TRACE(sale.receiving);
        setDocumentType(112, {{"DEPOTIDENTRY", sale.receiving}});
        EntegreGeriAl(112, Sale, {"ACTTRANS", "CASHTRANS", "BANKTRANS", "STOCKTRANS"});
        cmdPartySalesEntegre(CompanyId, PeriodId, Sale);
        EXPECT_THAT(rows("SELECT DEPOTID, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT = 112 ORDER BY DEPOTID"),
                    testing::ElementsAreArray(sale.stock));
        EXPECT_THAT(rows("SELECT DESCRIPTION FROM CASHTRANS WHERE ROOT = 112"),
                    ElementsAre(" TS-2 Nolu TS -  TS-2 Nolu TS İstinaden -  TS-2 No"));
        EXPECT_THAT(rows("SELECT DISTINCT DESCRIPTION FROM BANKTRANS WHERE ROOT = 112"), ElementsAre("Kart 3 taksit"));
        EXPECT_EQ(balanceOf("120.001"), 900);
    }
}

TEST_F(InstalmentPapers, RemovingThePlanLeavesOtherSalesPlans) {
    insert("INVOICEPAYMENTCS", {{"RECEIPTID", Sale + 1}, {"ITEMNO", 1}, {"CSTYPE", 2}, {"TOTAL", 50}});
    TaksitliSatisKapamaIslemleri(root, "Sil");
    for (const char* table : {"INVOICEPAYMENT", "INVOICEPAYMENTBANK"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_THAT(rows("SELECT RECEIPTID FROM INVOICEPAYMENTCS"), ElementsAre("4102"));
    EXPECT_EQ(count("CS"), 0);
}

} // namespace
} // namespace kavrel
