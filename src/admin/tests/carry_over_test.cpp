#include "admin/balances/balance_repair.h"
#include "admin/carry_over/carry_over.h"
#include "admin/tests/administration_test.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/ui/controls/list_box.h"

namespace kavrel {
namespace {

using namespace carry_over;

/// Answers No to every question: the run goes on.
struct Quiet final : Listener {
    QStringList asked;
    void begin(const QString&, int) override {}
    void advance(const QString&) override {}
    bool askStop(const QString& message) override { return asked << message, false; }
    bool ask(const QString& question) override { return asked << question, false; }
    void tell(const QString& text) override { asked << text; }
};

/// The company's year carried into its next one.
class CarryingOver : public AdministrationTest {
protected:
    static constexpr int NextPeriod = 13;
    QDate cutOff = QDate(QDate::currentDate().year(), 12, 31);
    Quiet listener;

    CarryingOver() {
        insert("COMPANY", {{"COMPANYID", NextPeriod},
                           {"COMPANYTYPE", 2},
                           {"COMPANYNO", "NEXT"},
                           {"PARENTID", CompanyId},
                           {"STARTDATE", cutOff.addDays(1)},
                           {"FINISHDATE", cutOff.addYears(1)}});
        insert("ACT", {{"COMPANYID", CompanyId}, {"ACTID", 1}, {"ACTNO", "C1"}});
    }

    /// The company's year after the next one, for a carry-over of three years.
    static constexpr int ThirdPeriod = 14;
    void addThirdPeriod() {
        insert("COMPANY", {{"COMPANYID", ThirdPeriod},
                           {"COMPANYTYPE", 2},
                           {"COMPANYNO", "THIRD"},
                           {"PARENTID", CompanyId},
                           {"STARTDATE", cutOff.addYears(1).addDays(1)},
                           {"FINISHDATE", cutOff.addYears(2)}});
    }

    std::unique_ptr<carry_over::Run> run() {
        return std::make_unique<carry_over::Run>(periodsOf(PeriodId, NextPeriod, cutOff), listener);
    }

    void move(const QString& card, int id, const QDate& day, double debit, double credit, const QDate& due = {}) {
        static int item = 0;
        Row row{{"COMPANYID", CompanyId}, {"CPERIODID", PeriodId}, {card + "ID", id},  {"TRANSDATE", day},
                {"ITEMNO", ++item},       {"DEBIT", debit},        {"CREDIT", credit}, {"CURRCODE", "TL"}};
        if (card == "BANK")
            row.insert(row.end(), {{"ACTID", 1}, {"DUEDATE", due}});
        insert(card + "TRANS", row);
    }

    /// What the opening gives each card: "number debit credit", a line each.
    QStringList opening(const QString& card) {
        return rows("SELECT C." + card + "NO, T.DEBIT, T.CREDIT FROM " + card + "TRANS T JOIN " + card +
                        " C ON C.COMPANYID = T.COMPANYID AND C." + card + "ID = T." + card +
                        "ID WHERE T.CPERIODID = :P AND T.TRANSTYPE = 3544 ORDER BY 1, T.TRANSDATE, T.DEBIT",
                    {NextPeriod});
    }
};

TEST_F(CarryingOver, RefusesAPeriodCarriedIntoItself) {
    EXPECT_THROW(periodsOf(PeriodId, PeriodId, cutOff), Error);
    EXPECT_THROW(periodsOf(PeriodId, NextPeriod, {}), Error);
}

TEST_F(CarryingOver, CashOfTheCutOffDayIsCarried) {
    insert("CASH", {{"COMPANYID", CompanyId}, {"CASHID", 1}, {"CASHNO", "K1"}});
    move("CASH", 1, cutOff.addDays(-3), 100, 0);
    move("CASH", 1, cutOff, 250, 0);
    move("CASH", 1, cutOff.addDays(1), 999, 0); // a movement of the new year
    run()->KasaDevir();
    EXPECT_THAT(opening("CASH"), testing::ElementsAre("K1|350.00|0.00"));
}

// An open order line carries what it has still to deliver, its other units in proportion; a line short in its sixth
// decimal carries just that, without the noise of the subtraction.
TEST_F(CarryingOver, AnOrderLineCarriesWhatIsStillToDeliver) {
    insert("STOCK", {{"COMPANYID", CompanyId}, {"STOCKID", 1}, {"STOCKNO", "S1"}});
    insert("ORDERS", {{"COMPANYID", CompanyId},
                      {"CPERIODID", PeriodId},
                      {"RECEIPTID", 901},
                      {"RECEIPTNO", "S1"},
                      {"TRANSTYPE", 103},
                      {"STATUS", 2},
                      {"ACTID", 1}});
    const auto line = [&](int item, double quantity, double delivered, double second, int status) {
        insert("ORDERSITEM", {{"COMPANYID", CompanyId},
                              {"CPERIODID", PeriodId},
                              {"RECEIPTID", 901},
                              {"ITEMNO", item},
                              {"STOCKID", 1},
                              {"QUANTITY", quantity},
                              {"DQUANTITY", delivered},
                              {"QUANTITY2", second},
                              {"STATUS", status}});
    };
    line(1, 10, 4, 20, 2);
    line(2, 10, 9.999996, 20, 2);
    line(3, 10, 10, 20, 3);
    line(4, 0, 0, 5, 2);
    line(5, 0.8, 0.1 + 0.7, 5, 2);
    sql::Transaction transaction(db());
    run()->SiparisAktar(103);
    transaction.commit();
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, DQUANTITY, QUANTITY2 FROM ORDERSITEM WHERE CPERIODID = :P ORDER BY 1",
                     {NextPeriod}),
                testing::ElementsAre("1|6|0|12", "2|0.000004|0|0.000008", "4|0|0|0", "5|0|0|0"));
}

// Within one company the second year's opening stands for the first year's movements, which are summed all the
// same: the third year gets the balance once.
TEST_F(CarryingOver, AThirdYearOfOneCompanyCarriesTheBalanceOnce) {
    addThirdPeriod();
    insert("CASH", {{"COMPANYID", CompanyId}, {"CASHID", 1}, {"CASHNO", "K1"}});
    insert("BANK", {{"COMPANYID", CompanyId}, {"BANKID", 1}, {"BANKNO", "DUE"}, {"BILLTYPE", 1410}});
    move("CASH", 1, cutOff.addDays(-3), 100, 0);
    move("ACT", 1, cutOff.addDays(-3), 0, 40);
    move("BANK", 1, cutOff.addDays(-3), 600, 0, cutOff.addYears(1).addDays(20));
    const auto carry = [&](int from, int into, const QDate& until) {
        sql::Transaction transaction(db());
        carry_over::Run each(periodsOf(from, into, until), listener);
        each.CariDevir();
        each.BankaDevir();
        each.KasaDevir();
        transaction.commit();
    };
    carry(PeriodId, NextPeriod, cutOff);
    carry(NextPeriod, ThirdPeriod, cutOff.addYears(1));
    for (const auto& [card, balance] :
         {std::pair{"ACT", "0.00|40.00"}, std::pair{"BANK", "600.00|0.00"}, std::pair{"CASH", "100.00|0.00"}})
        EXPECT_THAT(rows("SELECT CPERIODID, SUM(DEBIT), SUM(CREDIT) FROM " + QString(card) +
                             "TRANS WHERE TRANSTYPE = 3544 GROUP BY CPERIODID ORDER BY 1",
                         {}),
                    testing::ElementsAre(QString("13|") + balance, QString("14|") + balance))
            << card;
}

// The same holds for the stock: the third year's receipt carries the quantity of each lot once, at the average of
// the entries that it stands for, whether an entry was made in the first year or the second.
TEST_F(CarryingOver, AThirdYearOfOneCompanyCarriesTheStockOnce) {
    addThirdPeriod();
    insert("STOCK", {{"COMPANYID", CompanyId}, {"STOCKID", 1}, {"STOCKNO", "S1"}, {"CURRCODE", "TL"}});
    insert("STOCKLOTS", {{"COMPANYID", CompanyId}, {"STOCKLOTSID", 1}, {"STOCKID", 1}, {"LOTNO", "L1"}});
    const auto stockMove = [&](int period, const QDate& day, int item, double entry, double exit, double total) {
        insert("STOCKTRANS", {{"COMPANYID", CompanyId},
                              {"CPERIODID", period},
                              {"STOCKID", 1},
                              {"STOCKLOTSID", 1},
                              {"TRANSTYPE", 3500},
                              {"TRANSDATE", day},
                              {"ITEMNO", item},
                              {"QENTRY", entry},
                              {"QEXIT", exit},
                              {"PRICE", entry > 0 ? total / entry : 0},
                              {"TOTAL", total}});
    };
    stockMove(PeriodId, cutOff.addDays(-5), 1, 5, 0, 50);
    stockMove(PeriodId, cutOff.addDays(-4), 2, 5, 0, 100);
    stockMove(PeriodId, cutOff.addDays(-3), 3, 0, 4, 0);
    const auto carry = [&](int from, int into, const QDate& until, Costing costing) {
        sql::Transaction transaction(db());
        carry_over::Run(periodsOf(from, into, until), listener)
            .StokDevir({.withoutDepots = true, .withoutLots = false, .costing = costing});
        transaction.commit();
    };
    const auto opening = [&](int period) {
        return QStringList{
            rows("SELECT T.QENTRY, T.PRICE, T.TOTAL, L.LOTNO FROM STOCKTRANS T JOIN STOCKLOTS L ON "
                 "L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = T.STOCKLOTSID WHERE T.CPERIODID = :P AND "
                 "T.TRANSTYPE = 3544",
                 {period})
                .join(' '),
            rows("SELECT QUANTITY, ENTRYEXIT FROM STOCKLOTSTRANS WHERE CPERIODID = :P", {period}).join(' ')};
    };
    carry(PeriodId, NextPeriod, cutOff, Costing::WeightedAverage);
    ASSERT_THAT(opening(NextPeriod), testing::ElementsAre("6|15|90.00|L1", "6|1"));
    stockMove(NextPeriod, cutOff.addDays(10), 4, 10, 0, 200);
    for (const auto& [costing, price] :
         {std::pair{Costing::WeightedAverage, "17.5|280.00"}, std::pair{Costing::Fifo, "19.375|310.00"},
          std::pair{Costing::Average, "17.5|280.00"}}) {
        carry(NextPeriod, ThirdPeriod, cutOff.addYears(1), costing);
        EXPECT_THAT(opening(ThirdPeriod), testing::ElementsAre(QString("16|") + price + "|L1", "16|1")) << int(costing);
    }
}

TEST_F(CarryingOver, ABankOfDueMovementsCarriesItsWholeBalance) {
    insert("BANK", {{"COMPANYID", CompanyId}, {"BANKID", 1}, {"BANKNO", "UNDER"}, {"BILLTYPE", 1410}});
    insert("BANK", {{"COMPANYID", CompanyId}, {"BANKID", 2}, {"BANKNO", "OVER"}, {"BILLTYPE", 1410}});
    insert("BANK", {{"COMPANYID", CompanyId}, {"BANKID", 3}, {"BANKNO", "EXACT"}, {"BILLTYPE", 1410}});
    const QDate before = cutOff.addDays(-10), due = cutOff.addDays(20);
    // Of a balance of 1000, 600 falls due after the cut-off: the other 400 was once lost.
    move("BANK", 1, before, 400, 0, cutOff.addDays(-1));
    move("BANK", 1, before, 600, 0, due);
    // Of 500, 800 falls due then: 300 goes to the other side.
    move("BANK", 2, before, 800, 0, due);
    move("BANK", 2, before, 0, 300, due);
    move("BANK", 3, before, 700, 0, due);
    run()->BankaDevir();
    EXPECT_THAT(opening("BANK"), testing::ElementsAre("EXACT|700.00|0.00", "OVER|0.00|300.00", "OVER|800.00|0.00",
                                                      "UNDER|400.00|0.00", "UNDER|600.00|0.00"));
    // A balance with nothing due after the cut-off is carried whole, in the company's own currency.
    insert("BANK", {{"COMPANYID", CompanyId}, {"BANKID", 4}, {"BANKNO", "PAST"}, {"BILLTYPE", 1410}});
    move("BANK", 4, before, 250, 0, cutOff.addDays(-1));
    run()->BankaDevir();
    EXPECT_EQ(rows("SELECT CURRCODE, DEBIT, CREDIT FROM BANKTRANS WHERE CPERIODID = :P AND BANKID = 4", {NextPeriod}),
              QStringList{"TL|250.00|0.00"});
}

TEST_F(CarryingOver, ASecondRunReplacesTheFirst) {
    insert("CASH", {{"COMPANYID", CompanyId}, {"CASHID", 1}, {"CASHNO", "K1"}});
    move("CASH", 1, cutOff, 250, 0);
    run()->KasaDevir();
    move("CASH", 1, cutOff, 50, 0); // entered late into the old year
    run()->KasaDevir();
    EXPECT_THAT(opening("CASH"), testing::ElementsAre("K1|300.00|0.00"));
    EXPECT_EQ(count("CASHPASS", "CPERIODID = 13"), 1);
}

// The stock's opening receipt is a document of the new period, which the run writes, and a second run replaces, in the
// caller's transaction: its header, lines, movements and lots as the run makes them.
TEST_F(CarryingOver, TheStocksOpeningReceiptIsWrittenAndReplacedInTheRunsTransaction) {
    insert("STOCK", {{"COMPANYID", CompanyId}, {"STOCKID", 1}, {"STOCKNO", "S1"}, {"CURRCODE", "TL"}});
    const auto stockMove = [&](int item, double entry, double exit, double total) {
        insert("STOCKTRANS", {{"COMPANYID", CompanyId},
                              {"CPERIODID", PeriodId},
                              {"STOCKID", 1},
                              {"TRANSDATE", cutOff.addDays(-5)},
                              {"ITEMNO", item},
                              {"QENTRY", entry},
                              {"QEXIT", exit},
                              {"TOTAL", total}});
    };
    const auto carry = [&] {
        sql::Transaction transaction(db());
        run()->StokDevir({.withoutDepots = true});
        transaction.commit();
    };
    const auto opening = [&] {
        return QStringList{
            rows("SELECT H.RECEIPTNO, H.TRANSTYPE, H.STATUS, I.ITEMNO, I.STOCKID, I.QUANTITY, I.PRICE, I.TOTAL FROM "
                 "STOCKRECEIPT H JOIN STOCKRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID "
                 "AND I.RECEIPTID = H.RECEIPTID WHERE H.CPERIODID = :P",
                 {NextPeriod})
                .join(' '),
            rows("SELECT T.ROOT, T.ROOTRECEIPTITEMNO, T.TRANSTYPE, T.QENTRY, T.QEXIT FROM STOCKTRANS T WHERE "
                 "T.CPERIODID = :P",
                 {NextPeriod})
                .join(' '),
            rows("SELECT ROOT, ROOTRECEIPTITEMNO, QUANTITY, ENTRYEXIT FROM STOCKLOTSTRANS WHERE CPERIODID = :P",
                 {NextPeriod})
                .join(' ')};
    };
    stockMove(1, 10, 0, 100);
    stockMove(2, 0, 4, 0);
    carry();
    EXPECT_THAT(opening(), testing::ElementsAre("00001|302|2|1|1|6|10|60.00", "302|1|3544|6|0", "302|1|6|1"));
    stockMove(3, 0, 1, 0); // entered late into the old year
    carry();
    EXPECT_THAT(opening(), testing::ElementsAre("00001|302|2|1|1|5|10|50.00", "302|1|3544|5|0", "302|1|5|1"));
    EXPECT_EQ(count("STOCKRECEIPT", "CPERIODID = 13"), 1);
}

TEST_F(CarryingOver, TheOpeningTakesTheNumberAfterTheLongestOfThePeriod) {
    for (const auto& [id, number] : {std::pair{901, "9"}, std::pair{902, "10"}})
        insert("ACTPASS",
               {{"COMPANYID", CompanyId}, {"CPERIODID", NextPeriod}, {"RECEIPTID", id}, {"RECEIPTNO", number}});
    run()->CariDevir();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM ACTPASS WHERE CPERIODID = :P ORDER BY RECEIPTID", {NextPeriod}),
                testing::ElementsAre("9", "10", "11"));
}

TEST_F(CarryingOver, ALedgerThatRanIsGreyedOutWhileChequesStayOffered) {
    enum { Cash = 3, CustomerCheques = 4 };
    Screen screen = open("TfrmFinansDevir");
    for (const auto& [list, period] : {std::pair{"lbKaynakSirket", PeriodId}, std::pair{"lbHedefSirket", NextPeriod}}) {
        auto& periods = screen.form().get<ListBox>(list);
        for (int item = 0; item < periods.Count(); ++item)
            if (periods.Items()[size_t(item)].value.toInt() == period)
                periods.ItemIndex = item;
    }
    screen.fill("edtTarih", cutOff.toString("dd.MM.yyyy"));
    auto& items = screen.form().get<ListBox>("rgSecim");
    items.setChecked(Cash, true);
    items.setChecked(CustomerCheques, true);
    answer(Yes).to("Aktarımlar Yapılacak Eminmisiniz?");
    expectMessage("Bakiye Düzenleme İşlemi Çalıştırılacak...");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    screen.click("btnAktar");

    const auto state = [&](int item) {
        const ListBox::Entry& entry = items.Items()[size_t(item)];
        return QString(entry.checked ? "ticked" : "unticked") + (entry.enabled ? "" : " greyed");
    };
    EXPECT_EQ(state(Cash), "unticked greyed");
    EXPECT_EQ(state(CustomerCheques), "ticked");
    screen.click("btnTumunuSec");
    EXPECT_EQ(state(Cash), "ticked greyed");
}

TEST_F(CarryingOver, AFailedRepairIsNotToldAsASuccess) {
    insert("WORKER", {{"COMPANYID", CompanyId}, {"WORKERID", 1}});
    EXPECT_EQ(repairAfterRun(CompanyId), "İşlem Başarı İle Tamamlandı.");
    db().execute("DROP PROCEDURE SP_UPDATEWORKERALL");
    const QString told = repairAfterRun(CompanyId);
    EXPECT_THAT(told.toStdString(), testing::HasSubstr("Düzenleme Sırasında Bir Hata Oluştu"));
    EXPECT_THAT(told.toStdString(), testing::Not(testing::HasSubstr("Başarı")));
}

} // namespace
} // namespace kavrel

namespace kavrel {
namespace {

/// The production floor's open documents carried into the next year through their screen.
class ProductionCarryOver : public AdministrationTest {
protected:
    static constexpr int NextPeriod = 13;

    ProductionCarryOver() {
        insert("COMPANY", {{"COMPANYID", NextPeriod},
                           {"COMPANYTYPE", 2},
                           {"COMPANYNO", "NEXT"},
                           {"PARENTID", CompanyId},
                           {"STARTDATE", QDate(QDate::currentDate().year() + 1, 1, 1)}});
        insert("STOCK", {{"COMPANYID", CompanyId}, {"STOCKID", 1}, {"STOCKNO", "MASA"}});
        insert("PORDERS", {{"COMPANYID", CompanyId},
                           {"CPERIODID", PeriodId},
                           {"PORDERSID", 901},
                           {"STOCKID", 1},
                           {"STATUS", 2},
                           {"TRANSDATE", QDate::currentDate()}});
        insert("PORDERS", {{"COMPANYID", CompanyId},
                           {"CPERIODID", PeriodId},
                           {"PORDERSID", 902},
                           {"STOCKID", 1},
                           {"STATUS", 3},
                           {"TRANSDATE", QDate::currentDate()}});
        insert("PORDERSITEM", {{"COMPANYID", CompanyId},
                               {"CPERIODID", PeriodId},
                               {"PORDERSID", 901},
                               {"ITEMID", 1},
                               {"PARENTID", 0},
                               {"STOCKID", 1}});
        insert("PJOBORDERPROT", {{"COMPANYID", CompanyId},
                                 {"CPERIODID", PeriodId},
                                 {"RECEIPTID", 801},
                                 {"PORDERSID", 901},
                                 {"STOCKID", 1},
                                 {"STATUS", 2},
                                 {"TRANSDATE", QDate::currentDate()}});
    }

    void carry(int kind) {
        Screen screen = open("TfrmUretimDevir");
        for (const char* name : {"lbKaynakSirket", "lbHedefSirket"}) {
            auto& list = screen.form().get<ListBox>(name);
            for (int item = 0; item < list.Count(); ++item)
                if (list.Items()[size_t(item)].value.toInt() ==
                    (QString(name) == "lbKaynakSirket" ? PeriodId : NextPeriod))
                    list.ItemIndex = item;
        }
        screen.edit("rgSecim").setEditValue(kind);
        if (kind == 0)
            screen.screenshot("production_carry_over");
        answer(Yes).to("Aktarımlar Yapılacak Eminmisiniz?");
        expectMessage("İşlem Tamamlandı");
        screen.click("btnAktar");
        screen.close();
    }
};

TEST_F(ProductionCarryOver, JobOrdersFindTheirCarriedProductionOrdersAndNothingIsCarriedTwice) {
    carry(0);
    carry(1);
    const int order = SqlSelectInt("SELECT PORDERSID FROM PORDERS WHERE CPERIODID = :P", {NextPeriod});
    EXPECT_NE(order, 901);
    EXPECT_EQ(count("PORDERS", "CPERIODID = 13"), 1) << "the closed order stays";
    EXPECT_EQ(count("PORDERSITEM", QString("CPERIODID = 13 AND PORDERSID = %1").arg(order)), 1);
    EXPECT_EQ(count("PJOBORDERPROT", QString("CPERIODID = 13 AND PORDERSID = %1").arg(order)), 1);
    carry(0);
    carry(1);
    EXPECT_EQ(count("PORDERS", "CPERIODID = 13"), 1);
    EXPECT_EQ(count("PJOBORDERPROT", "CPERIODID = 13"), 1);
}

TEST_F(ProductionCarryOver, ATargetPeriodWithoutAStartTakesTheOpenDocuments) {
    db().execute("UPDATE COMPANY SET STARTDATE = NULL WHERE COMPANYID = :P", NextPeriod);
    carry(0);
    EXPECT_EQ(count("PORDERS", "CPERIODID = 13"), 1);
}

} // namespace
} // namespace kavrel
