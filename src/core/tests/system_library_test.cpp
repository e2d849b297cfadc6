#include "core/accounts/ageing.h"
#include "core/accounts/payment_days.h"
#include "core/checks/shelf_movements.h"
#include "core/checks/stock_counts.h"
#include "core/cheques/cheque_positions.h"
#include "core/costs/cost_prices.h"
#include "core/documents/binders.h"
#include "core/documents/receipt_types.h"
#include "core/documents/root_record.h"
#include "core/documents/server_posting.h"
#include "core/edocuments/setup_check.h"
#include "core/ledger/voucher_backup.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/announcements.h"
#include "tests/support/database/document_seeding.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

QDate march(int day) { return {2026, 3, day}; }

class SystemLibrary : public CompanyTest {
protected:
    SystemLibrary() { insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Kalem"}, {"DEPOTID", 4}}); }

    /// A negative quantity is an exit. The day is also the document's id.
    static void move(int day, double quantity, double price) {
        insert("STOCKTRANS", {{"STOCKID", 1},
                              {"TRANSDATE", march(day)},
                              {"ITEMNO", 1},
                              {"DEPOTID", 4},
                              {"GRADEID", 0},
                              {"ROOT", quantity > 0 ? 201 : 101},
                              {"ROOTID", day},
                              {"ROOTRECEIPTITEMNO", 1},
                              {"QENTRY", std::max(quantity, 0.0)},
                              {"QEXIT", std::max(-quantity, 0.0)},
                              {"PRICE", price},
                              {"TOTAL", std::abs(quantity) * price},
                              {"INSERTDATE", march(day)}});
    }

    /// A negative amount is a payment.
    static void owe(int account, int day, QDate due, double amount) {
        insert("ACTTRANS", {{"ACTID", account},
                            {"TRANSDATE", march(day)},
                            {"ITEMNO", 1},
                            {"DUEDATE", due},
                            {"DEBIT", std::max(amount, 0.0)},
                            {"CREDIT", std::max(-amount, 0.0)}});
    }
};

TEST_F(SystemLibrary, EachCostMethodPricesTheSameSaleInItsOwnWay) {
    EXPECT_EQ(GetStockFifoCost(1, WholeStock, march(31)), 0);
    EXPECT_EQ(GetStokAgirlikliOrtalamaFiyat(1, march(1), march(31)), -1);
    move(1, 10, 2);
    move(2, 10, 3);
    move(3, -15, 9);
    move(4, 5, 7);

    EXPECT_EQ(GetStockFifoCost(1, 1, march(3)), 10 * 2 + 5 * 3);
    EXPECT_EQ(GetStockLifoCost(1, 1, march(3)), 10 * 3 + 5 * 2);
    EXPECT_EQ(GetStockFifoCost(1, 1, march(2)), 3);
    EXPECT_EQ(GetStockFifoCost(1, WholeStock, march(4)), 5 * 3 + 5 * 7);
    EXPECT_EQ(GetStockLifoCost(1, WholeStock, march(4)), 5 * 2 + 5 * 7);
    EXPECT_EQ(GetStockWeightedAvgCost(1, 1, march(3)), 2.5);
    EXPECT_EQ(GetStockWeightedAvgCost(1, WholeStock, march(4)), 3.4);
    EXPECT_EQ(GetStockWeightedAvgPriceAt(1, march(3), march(3).startOfDay()), 2.5);
    EXPECT_EQ(GetStockWeightedAvgPriceAt(1, march(3), march(3).addDays(1).startOfDay()), 2.5)
        << "a moment at which nothing moved is priced in the stock's warehouse";
    EXPECT_EQ(GetStockFifoPriceAt(1, march(4), march(5).startOfDay()), 3);
    EXPECT_DOUBLE_EQ(GetStockLifoPriceAt(1, march(3), march(5).startOfDay()), 40.0 / 15);
    EXPECT_EQ(GetStockMovingAvgCost({1, 0, 4, 101, 3, 1, march(3)}), 2.5);
    EXPECT_EQ(GetStockMovingAvgCost({1, 0, 4, 101, 0, 1, march(4)}), 5);
    EXPECT_EQ(GetStockMovingAvgCost({1, 0, 4, 101, 9, 1, march(4)}), 5)
        << "a stored document's line that has not moved comes after the day's movements, as a new one does";
    EXPECT_EQ(GetStokFifoFiyat(1, march(4)), 5);
    EXPECT_EQ(GetStokLifoFiyat(1, march(3)), 2);
    EXPECT_EQ(GetStokMaliyetData(1, CostFifo, march(4)).sum("QREM"), 10);
    EXPECT_EQ(GetStokSonAlis(1), 7);
}

TEST_F(SystemLibrary, ADocumentsDescriptorKeepsItsTextsToTheirColumns) {
    TRootRecord record;
    record.RootNo = QString(35, u'7');
    record.Aciklama = QString(120, u'a');
    const TRootRecord copy = record;
    EXPECT_EQ(copy.RootNo, QString(30, u'7'));
    EXPECT_EQ(copy.Aciklama.size(), 100);
}

TEST_F(SystemLibrary, AContractPriceTakesItsDiscountsInTurn) {
    insert("STOCKPRICE", {{"STOCKID", 1}, {"GRADEID", 0}, {"STOCKPRICETYPEID", 2}, {"PRICE", 200}});
    insert("ACTSTOCKCONT", {{"ACTID", 5},
                            {"STOCKID", 1},
                            {"GRADEID", 0},
                            {"CONTSTARTDATE", march(1)},
                            {"CONTFINISHDATE", march(10)},
                            {"STOCKPRICETYPEID", 2},
                            {"DISCOUNT1", 10},
                            {"DISCOUNT6", 10}});
    EXPECT_EQ(GetStokSozlesmeFiyati(5, 1, march(1), march(10)), 162);
    EXPECT_EQ(GetStokSozlesmeFiyati(5, 1, march(1), march(11)), 0);
}

TEST_F(SystemLibrary, PaymentRulesEndOnAWorkingDay) {
    insert("NOTWORKDAYS", {{"NOTWORKDAYSID", 1}, {"TRANSDATE", march(30)}});
    const QDate thursday(2026, 1, 15);
    const struct {
        int periods, type, item, day;
        QDate due;
    } rules[] = {
        {2, 2, 0, 1, march(2)},           // the first Monday of the second month
        {0, 2, 3, 5, QDate(2026, 1, 30)}, // the last Friday of this month
        {2, 2, 3, 1, march(31)},          // the last Monday is a holiday
        {1, 2, 3, 6, march(2)},           // the last day of February is a Saturday
        {1, 1, 1, 6, QDate(2026, 1, 20)}, // the second day of next week
        {0, 0, 0, 0, QDate(2026, 1, 17)}, // a plain term may end on a Saturday
    };
    int account = 0;
    for (const auto& [periods, type, item, day, due] : rules) {
        insert("ACT", {{"ACTID", ++account},
                       {"PAYMENTDAY", 2},
                       {"PAYMENTPERIOD", periods},
                       {"PAYMENTPERIODTYPE", type},
                       {"PAYMENTPERIODITEM", item},
                       {"PAYMENTPERIODDAY", day}});
        EXPECT_EQ(thursday.addDays(GetActPaymentDays(account, thursday)), due) << account;
    }
    // The last moment of this month is never the day of the document itself, even on its last day.
    const QDate lastThursday(2026, 4, 30);
    db().execute("UPDATE ACT SET PAYMENTPERIOD = 0 WHERE ACTID = :ID", account - 2);
    EXPECT_EQ(GetActPaymentDays(account - 2, lastThursday), 0);
}

TEST_F(SystemLibrary, PaymentsCloseTheOldestItems) {
    owe(1, 1, march(5), 100.10);
    owe(1, 2, march(12), 300);
    owe(1, 3, march(3).addDays(49), 100);
    owe(1, 4, march(4), -300.10);
    owe(2, 1, march(1), 50);
    owe(2, 2, march(2), -50);
    EXPECT_EQ(GetActBalanceAvgDue(1, march(31)), march(2).addDays((10 + 50) / 2));
    EXPECT_EQ(GetActBalanceAvgDueRange(1, march(4), march(31)), march(5));
    EXPECT_FALSE(GetActBalanceAvgDue(2, march(31)).isValid());

    db().execute("CREATE TABLE BAKVADE99999999 (A INT)");
    RunActAgeing(march(1));
    EXPECT_THAT(
        rows("SELECT ACTID, CAST(KALAN AS FLOAT), DOLANGUN FROM " + RunActAgeing(march(12)) + " ORDER BY DUEDATE"),
        ElementsAre("1|100| BUGÜN", "1|100|31-60 GÜN"));
    EXPECT_FALSE(db().tableInfo("BAKVADE99999999"));
}

TEST_F(SystemLibrary, AChequeWasWhereItsEarlierMovementLeftIt) {
    for (const auto& [day, position] : {std::pair{9, 1502}, {1, 1500}, {5, 1503}})
        insert("CSTRANS", {{"CSID", 7},
                           {"TRANSDATE", march(day)},
                           {"ITEMNO", day},
                           {"ROOT", 701},
                           {"ROOTID", day},
                           {"LASTPOSITION", position}});
    EXPECT_EQ(GetChequePrevPositionField(701, 9, 7), "BANKID");
    EXPECT_EQ(GetChequePrevPositionField(701, 99, 7), "CASHID");
    EXPECT_EQ(GetChequeLastItemNo(7, 1503), 5);
}

TEST_F(SystemLibrary, DefaultTypesRespectTheUsersChoiceAndRights) {
    insert("DOCUMENTTYPE",
           {{"DOCUMENTTYPEID", 1}, {"ROOT", 101}, {"DOCUMENTTYPE", "A"}, {"DEFAULTDOCUMENTTYPE", true}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 2}, {"ROOT", 101}, {"DOCUMENTTYPE", "B"}, {"EFAT", true}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 3}, {"ROOT", 105}, {"DOCUMENTTYPE", "C"}, {"DESCRIPTION", "İade"}});
    insert("USERDEFAULT", {{"USERID", UserId}, {"FORMID", 101}, {"REPORTNAME", ""}, {"DOCUMENTTYPEID", 2}});
    insert("USERDEFAULT",
           {{"USERID", UserId}, {"FORMID", 101}, {"REPORTNAME", ""}, {"DOCUMENTTYPEID", 0}, {"DOCUMENTTYPEIDEARS", 1}});
    EXPECT_EQ(GetDefaultReceiptType(101), 2);
    EXPECT_EQ(GetDefaultReceiptTypeEFat(101), 2);
    db().execute("DELETE DOCUMENTTYPE WHERE DOCUMENTTYPEID = 2");
    EXPECT_EQ(GetDefaultReceiptType(101), 1);
    EXPECT_EQ(GetDefaultReceiptTypeEArs(101), 1);

    insert("DOCUMENTTYPEACCESS", {{"USERID", UserId}, {"DOCUMENTTYPEID", 1}});
    EXPECT_EQ(GetDefaultReceiptType(101), 0);
    TupImageComboBox choice;
    LoadReceiptType(choice.Properties, 101);
    ASSERT_EQ(choice.Properties.Items().size(), 2);
    EXPECT_EQ(choice.Properties.Items()[1].description, "C-İade-(105)");
}

TEST_F(SystemLibrary, TheTypeChoiceNamesTheKindBesideEveryDescription) {
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 1}, {"ROOT", 101}, {"DOCUMENTTYPE", "A"}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 2}, {"ROOT", 101}, {"DOCUMENTTYPE", "B"}, {"DESCRIPTION", ""}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 3}, {"ROOT", 101}, {"DOCUMENTTYPE", "C"}, {"DESCRIPTION", "C"}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 4}, {"ROOT", 112}, {"DOCUMENTTYPE", "D"}, {"DESCRIPTION", "Toptan"}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 5}, {"ROOT", 102}, {"DOCUMENTTYPE", "E"}});
    TupImageComboBox choice;
    LoadReceiptType(choice.Properties, 101);
    QStringList shown;
    for (const auto& item : choice.Properties.Items())
        shown << item.value.toString() + "=" + item.description;
    EXPECT_EQ(shown, QStringList({"=", "1=A", "2=B", "3=C-C-(101)", "4=D-Toptan-(112)"}));
}

TEST_F(SystemLibrary, AnApprovedCountFreezesTheDocumentsBeforeIt) {
    insert("STOCKCOUNT", {{"STOCKCOUNTID", 1},
                          {"TRANSDATE", march(5)},
                          {"DEPOTID", 4},
                          {"APPROVE", true},
                          {"EDITDATE", QDateTime(march(6), {10, 0})}});
    insert("STOCKCOUNTITEM", {{"STOCKCOUNTID", 1}, {"ITEMNO", 1}, {"STOCKID", 1}, {"DEPOTID", 4}});
    const auto save = [](QTime entered, int depotId, DataSet* unchanged = nullptr) {
        TupMemoryData header({{"TRANSDATE", ftDateTime}, {"INSERTDATE", ftDateTime}});
        TupMemoryData lines(
            {{"ITEMNO", ftInteger}, {"STOCKID", ftInteger}, {"DEPOTID", ftInteger}, {"QUANTITY", ftFloat}});
        header.append({{"TRANSDATE", march(5)}, {"INSERTDATE", QDateTime(march(5), entered)}});
        lines.append({{"ITEMNO", 1}, {"STOCKID", 1}, {"DEPOTID", depotId}, {"QUANTITY", 2}});
        zuqSayimVarmi(101, DocumentAction::Save, header, nullptr, &lines, unchanged);
    };
    expectMessage("05.03.2026 Tarihli Sayımda KALEM : Kalem");
    EXPECT_THROW(save({9, 59}, 4), Abort);
    save({10, 1}, 4);
    save({9, 59}, 5);
    TupMemoryData posted({{"ROOTRECEIPTITEMNO", ftInteger}, {"QUANTITY", ftFloat}});
    posted.append({{"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}});
    save({9, 59}, 4, &posted);

    // The kinds that counts lock are kept until another workstation changes them.
    sql::Connection other(db().address());
    const quint64 mark = db().rowsChangeMark({"STOCKCOUNTLOOK"});
    other.execute("UPDATE STOCKCOUNTLOOK SET SSAVE = 0 WHERE ROOT = '101'");
    changedMark(db(), {"STOCKCOUNTLOOK"}, mark);
    save({9, 59}, 4);
    const quint64 unlocked = db().rowsChangeMark({"STOCKCOUNTLOOK"});
    other.execute("UPDATE STOCKCOUNTLOOK SET SSAVE = 1 WHERE ROOT = '101'");
    changedMark(db(), {"STOCKCOUNTLOOK"}, unlocked);
    expectMessage("05.03.2026 Tarihli Sayımda KALEM : Kalem");
    EXPECT_THROW(save({9, 59}, 4), Abort);
    db().execute("UPDATE STOCKCOUNT SET APPROVE = 0");
    save({9, 59}, 4);
}

TEST_F(SystemLibrary, TheRefusalNamesTheLatestCountAlone) {
    for (const int day : {5, 7}) {
        insert("STOCKCOUNT", {{"STOCKCOUNTID", day},
                              {"TRANSDATE", march(day)},
                              {"DEPOTID", 4},
                              {"APPROVE", true},
                              {"EDITDATE", QDateTime(march(day), {10, 0})}});
        insert("STOCKCOUNTITEM", {{"STOCKCOUNTID", day}, {"ITEMNO", 1}, {"STOCKID", 1}, {"DEPOTID", 4}});
    }
    TupMemoryData header({{"TRANSDATE", ftDateTime}, {"INSERTDATE", ftDateTime}, {"STOCKID", ftInteger}});
    header.append({{"TRANSDATE", march(5)}, {"INSERTDATE", QDateTime(march(5), {9, 0})}, {"STOCKID", 1}});
    expectMessage("Silemezsiniz, Nedeni: Bu Evrak Tarihi veya Sonrasında\n Aşağıdaki Stokların Sayımları Var Önce "
                  "Onları İptal ediniz.\n \n07.03.2026 Tarihli Sayımda KALEM : Kalem");
    EXPECT_THROW(zuqSayimVarmi(101, DocumentAction::Delete, header, nullptr, nullptr, nullptr), Abort);
    EXPECT_FALSE(messages().back().contains("05.03.2026"));
}

TEST_F(SystemLibrary, AnInvoiceKindWithoutElectronicTypesNamesTheAccountsThatAreRegistered) {
    insert("EINVENTEGRATOR", {{"UNIID", 1},
                              {"ENTEGRATORCODE", "EDM"},
                              {"EFATURAREGISTERDATE", march(1)},
                              {"EARSIVREGISTERDATE", march(1)},
                              {"EIRSALIYEREGISTERDATE", march(1)}});
    insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", 900}, {"EFAT", false}});
    const QString invoices = "Entegratör tanımlarında \"e-Fatura şirket\" tanımlası mevcut. Ancak, \r\nSatış Fatura "
                             "tanımlarında \"e-Fatura\" tanımlaması yapılmamış.\r\n\r\nSatış Fatura tanımlarını "
                             "kontrol ediniz.";
    // The e-invoice account's own dates of the other kinds are no registration of theirs.
    EXPECT_EQ(CheckEDocSetupConsistency(101), invoices);
    EXPECT_EQ(CheckEDocSetupConsistency(102), "");
    insert("EINVENTEGRATOR", {{"UNIID", 2}, {"ENTEGRATORCODE", "EDM_eArsiv"}, {"EARSIVREGISTERDATE", march(1)}});
    EXPECT_TRUE(CheckEDocSetupConsistency(101).startsWith(invoices + "\r\n -------- \r\n"));
    EXPECT_TRUE(CheckEDocSetupConsistency(101).endsWith("\"e-Arşiv Fatura\" tanımlaması yapılmamış.\r\n\r\nSatış "
                                                        "Fatura tanımlarını kontrol ediniz."));
}

TEST_F(SystemLibrary, ShelfMovementsGoWithTheirDocument) {
    for (const int id : {8, 9})
        insert("STOREHOUSETRANS", {{"ITEMNO", id},
                                   {"STOREHOUSEID", 1},
                                   {"TRANSDATE", march(1)},
                                   {"STOCKID", 1},
                                   {"ROOT", 201},
                                   {"ROOTID", id},
                                   {"TROOT", 202},
                                   {"TROOTID", id},
                                   {"QENTRY", 1}});
    EXPECT_TRUE(RafYerlestirVarmi(202, 8));
    EXPECT_FALSE(RafCikisiVarmi(201, 8));
    RafGirisSil(201, 8);
    EXPECT_FALSE(RafGirisiVarmi(201, 8));
    EXPECT_TRUE(RafGirisiVarmi(201, 9));
}

TEST_F(SystemLibrary, BinderNumbersRunOnIntoTheNextRange) {
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 1}, {"ROOT", 101}, {"BINDERID", 3}});
    insert("INVOICEBINDERDEF", {{"BINDERID", 3}, {"STATUS", 2}});
    for (const auto& [item, first, last] : {std::tuple{1, "A0999", "A1000"}, {2, "B001", "B001"}})
        insert(
            "INVOICEBINDERDEFITEM",
            {{"BINDERID", 3}, {"ITEMNO", item}, {"STATUS", 2}, {"STARTDOCUMENTNO", first}, {"FINISHDOCUMENTNO", last}});
    expectMessage("Cilt tanımlarının");
    for (const char* number : {"A0999", "A1000", "B001", ""})
        EXPECT_EQ(SonCiltNoGetir(101, 1), number);
    EXPECT_EQ(count("INVOICEBINDERDEFITEM", "STATUS = 3"), 2);
}

TEST_F(SystemLibrary, AVoucherIsCopiedWholeOrTheDeleteFails) {
    // A description and a source number as long as the voucher's columns take.
    insert("ACCRECEIPT",
           {{"RECEIPTID", 5}, {"RECEIPTNO", "M1"}, {"TRANSDATE", march(1)}, {"DESCRIPTION", QString(100, u'a')}});
    insert("ACCRECEIPTITEM",
           {{"RECEIPTID", 5}, {"ITEMNO", 1}, {"DESCRIPTION", "Kira"}, {"ROOTRECEIPTNO", QString(31, u'7')}});
    MuhFisYedekle(5);
    MuhFisYedekle(6);
    EXPECT_THAT(rows("SELECT H.RECEIPTNO, L.DESCRIPTION, LEN(H.DESCRIPTION), LEN(L.ROOTRECEIPTNO) FROM DACCRECEIPT H "
                     "JOIN DACCRECEIPTITEM L ON L.ID = H.ID"),
                ElementsAre("M1|Kira|100|31"));
    seedDocuments([&] {
        db().execute(
            "ALTER TABLE DACCRECEIPTITEM ALTER COLUMN DESCRIPTION NVARCHAR(4) UPDATE ACCRECEIPTITEM SET DESCRIPTION = 'Uzun metin'");
    });
    EXPECT_THROW(MuhFisYedekle(5), Error);
    EXPECT_EQ(count("DACCRECEIPT"), 1);
}

TEST_F(SystemLibrary, DispatchesAndRetailSalesArePostedOnTheServer) {
    move(1, 10, 2);
    for (const QString table : {"DELIVERY", "INVOICE"}) {
        insert(table, {{"RECEIPTID", 5},
                       {"TRANSTYPE", table == "INVOICE" ? 101 : 102},
                       {"TRANSDATE", march(1)},
                       {"ACTID", 1},
                       {"CURREXC", 1}});
        insert(table + "ITEM", {{"RECEIPTID", 5}, {"ITEMNO", 1}, {"STOCKID", 1}, {"QUANTITY", 3}, {"NETPRICE", 2.5}});
    }
    SqlSatisIrsEnt(5);
    SqlEvrakEntegrasyonu(5);
    EXPECT_THAT(rows("SELECT ITEMNO, ROOT, TRANSTYPE, QEXIT, PRICE FROM STOCKTRANS WHERE QEXIT > 0 ORDER BY ITEMNO"),
                ElementsAre("2|102|3521|3|2.5", "3|101|3553|3|2.5"));
    db().execute("DROP PROCEDURE PERAKENDEFISIKAYDET");
    EXPECT_THROW(SqlEvrakEntegrasyonu(5), Error);
}

} // namespace
} // namespace kavrel
