#include "admin/companies/companies.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/messages/translation.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/ui/controls/list_box.h"
#include "shell/login/login.h"
#include "shell/login/session_start.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/screens/screen_test.h"
#include "tools/sample/company/sample_company.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// The administrator carries the sample company's year into a new company of its own.
class YearCarryOver : public testing::Test, public ScreenScript {
protected:
    sample::Database database;
    int source = 0, sourcePeriod = 0;
    PeriodKey target;
    QDate cutOff;

    YearCarryOver() {
        session().ProgramName = "VOVUDIV";
        SystemIniOku();
        connectTo(database.address());
        SetLanguage();
        EXPECT_TRUE(logOnAutomatically({"ADMIN", sample::Password}));
        loadSession();
        source = session().CompanyId;
        sourcePeriod = session().CPeriodId;
        cutOff = session().glbPeriodFinish.date();
        // The administration program works without a company of its own.
        session().CompanyId = session().CPeriodId = 0;
        addOpenItems();
        target = createCompany({.code = "ORNEK2",
                                .name = "Örnek Büro Yeni Yıl",
                                .start = cutOff.addDays(1),
                                .finish = cutOff.addYears(1)});
        copyCards();
    }
    ~YearCarryOver() override {
        closeAllForms();
        disconnectDatabase();
        session() = {};
    }

    int idOf(const QString& table, const QString& number) {
        return SqlSelectInt("SELECT " + table + "ID FROM " + table + " WHERE COMPANYID = :C AND " + table + "NO = :NO",
                            {source, number});
    }

    /// What the sample's invoices and payments leave open is joined by a cheque in the portfolio, a paid one, a
    /// balance in euros, a lot in stock, and an order and an offer still to deliver.
    void addOpenItems() {
        const DocumentSeeding seeding;
        const int customer = idOf("ACT", "M-001");
        const QDate day = cutOff.addDays(-20);
        db().insertRows(
            "CS",
            {"COMPANYID", "CSID", "CSTYPE", "CSNO", "STATUS", "LASTPOSITION", "ACTID", "TOTAL", "TRANSDATE", "DUEDATE",
             "CURRCODE"},
            {{source, GetMaxId("CS", "CSID"), 502, "CK-001", 2, 1500, customer, 5000.0, day, cutOff.addDays(60), "TL"},
             {source, GetMaxId("CS", "CSID"), 506, "FC-001", 2, 3101, customer, 800.0, day, cutOff.addDays(10), "TL"}});
        const int cheque = SqlSelectInt("SELECT CSID FROM CS WHERE CSNO = 'CK-001'");
        db().insertRows("CSTRANS",
                        {"COMPANYID", "CSID", "TRANSDATE", "ITEMNO", "LASTPOSITION", "TOTAL", "ACTID", "ROOT"},
                        {{source, cheque, day, 1, 1500, 5000.0, customer, 502}});
        db().insertRows("ACTTRANS",
                        {"COMPANYID", "CPERIODID", "ACTID", "TRANSDATE", "ITEMNO", "TRANSTYPE", "DEBIT", "CREDIT",
                         "CURRCODE", "CURRDEBIT", "CURRCREDIT", "DUEDATE"},
                        {{source, sourcePeriod, idOf("ACT", "M-002"), day, 901, 9, 3456.78, 0.0, "EUR", 100.0, 0.0,
                          cutOff.addDays(30)}});
        const int paper = idOf("STOCK", "KG-A4");
        const int lot = GetMaxId("STOCKLOTS", "STOCKLOTSID");
        db().insertRows("STOCKLOTS", {"COMPANYID", "STOCKLOTSID", "STOCKID", "LOTNO"},
                        {{source, lot, paper, "L-2026"}});
        db().insertRows("STOCKTRANS",
                        {"COMPANYID", "CPERIODID", "STOCKID", "TRANSDATE", "ITEMNO", "TRANSTYPE", "QENTRY", "QEXIT",
                         "PRICE", "TOTAL", "STOCKLOTSID", "DEPOTID"},
                        {{source, sourcePeriod, paper, day, 901, 3549, 7.0, 0.0, 118.0, 826.0, lot,
                          SqlSelectInt("SELECT DEPOTID FROM STOCK WHERE STOCKID = :ID", {paper})}});
        const int order = GetMaxId("ORDERS", "RECEIPTID");
        db().insertRows(
            "ORDERS", {"COMPANYID", "CPERIODID", "RECEIPTID", "TRANSTYPE", "RECEIPTNO", "TRANSDATE", "STATUS", "ACTID"},
            {{source, sourcePeriod, order, 103, "SS-001", day, 2, customer}});
        db().insertRows("ORDERSITEM",
                        {"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO", "STOCKID", "QUANTITY", "QUANTITY2",
                         "DQUANTITY", "STATUS"},
                        {{source, sourcePeriod, order, 1, paper, 10.0, 20.0, 4.0, 2},
                         {source, sourcePeriod, order, 2, paper, 5.0, 10.0, 5.0, 3}});
        const int offer = GetMaxId("SALESOFFER", "RECEIPTID");
        db().insertRows(
            "SALESOFFER",
            {"COMPANYID", "CPERIODID", "RECEIPTID", "TRANSTYPE", "RECEIPTNO", "TRANSDATE", "STATUS", "ACTID"},
            {{source, sourcePeriod, offer, 111, "ST-001", day, 2, customer}});
        db().insertRows("SALESOFFERITEM",
                        {"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO", "STOCKID", "QUANTITY", "DQUANTITY", "STATUS"},
                        {{source, sourcePeriod, offer, 1, paper, 12.0, 2.0, 2}});
    }

    /// The new company takes the old one's cards, as the administrator copies them, without their balances.
    void copyCards() {
        Screen screen = open("TfrmKonsolidasyon");
        choose(screen.form().get<ListBox>("lbKaynakSirket"), source);
        choose(screen.form().get<ListBox>("lbHedefSirket"), target.companyId);
        auto& items = screen.form().get<ListBox>("rgSecim");
        screen.click("btnTumunuKaldir");
        for (int item = 0; item <= 4; ++item)
            items.setChecked(item, true);
        screen.screenshot("company_transfer");
        answer(Yes).to("Eminmisiniz?");
        expectMessage("Bakiye Düzenleme İşlemi Çalıştırılacak...");
        expectMessage("İşlem Başarı İle Tamamlandı.");
        screen.click("btnAktar");
        screen.close();
    }

    /// Net balances a card and currency, as "number currency local foreign".
    QStringList moneyBalances(const QString& card, int company, const QString& periodCondition) {
        QStringList lines;
        for (const Values& row :
             db().select(
                     "SELECT C." + card +
                         "NO, T.CURRCODE, SUM(ISNULL(T.DEBIT, 0) - ISNULL(T.CREDIT, 0)), SUM(ISNULL(T.CURRDEBIT, 0) - "
                         "ISNULL(T.CURRCREDIT, 0)) FROM " +
                         card + "TRANS T JOIN " + card +
                         " C ON C.COMPANYID = "
                         "T.COMPANYID AND C." +
                         card + "ID = T." + card + "ID WHERE T.COMPANYID = :C " + periodCondition + " GROUP BY C." +
                         card +
                         "NO, T.CURRCODE HAVING SUM(ISNULL(T.DEBIT, 0) - ISNULL(T.CREDIT, 0)) <> 0 "
                         "ORDER BY 1, 2",
                     company)
                 .rows)
            lines << QString("%1 %2 %3 %4")
                         .arg(row[0].toString().trimmed(), row[1].toString().trimmed())
                         .arg(row[2].toDouble(), 0, 'f', 2)
                         .arg(row[3].toDouble(), 0, 'f', 2);
        return lines;
    }

    QStringList stockBalances(int company) {
        QStringList lines;
        for (const Values& row :
             db().select("SELECT S.STOCKNO, D.DEPOTNO, ISNULL(L.LOTNO, ''), SUM(ISNULL(T.QENTRY, 0) - "
                         "ISNULL(T.QEXIT, 0)) FROM STOCKTRANS T JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND "
                         "S.STOCKID = T.STOCKID LEFT JOIN DEPOT D ON D.COMPANYID = T.COMPANYID AND D.DEPOTID = "
                         "T.DEPOTID LEFT JOIN STOCKLOTS L ON L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = "
                         "T.STOCKLOTSID WHERE T.COMPANYID = :C GROUP BY S.STOCKNO, D.DEPOTNO, L.LOTNO HAVING "
                         "ABS(SUM(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0))) > 0.001 ORDER BY 1, 2, 3",
                         company)
                 .rows)
            lines << row[0].toString().trimmed() + ' ' + row[1].toString().trimmed() + ' ' +
                         row[2].toString().trimmed() + ' ' + QString::number(row[3].toDouble(), 'f', 3);
        return lines;
    }

    /// What both companies hold, side by side: the old year's closing and the new year's opening.
    struct Books {
        QStringList accounts, banks, cash, stock;
        bool operator==(const Books&) const = default;
    };
    Books books(int company) {
        return {moneyBalances("ACT", company, {}), moneyBalances("BANK", company, {}),
                moneyBalances("CASH", company, {}), stockBalances(company)};
    }

    int count(const QString& table) {
        return SqlSelectInt("SELECT COUNT(*) FROM " + table + " WHERE COMPANYID = :C", {target.companyId});
    }
    QStringList targetRows() {
        QStringList counts;
        for (const QString table : {"ACTPASS", "ACTPASSITEM", "ACTTRANS", "BANKPASSITEM", "CASHPASSITEM",
                                    "STOCKRECEIPT", "STOCKRECEIPTITEM", "STOCKTRANS", "STOCKLOTSTRANS", "STOCKLOTS",
                                    "CS", "CSTRANS", "ORDERS", "ORDERSITEM", "SALESOFFER", "SALESOFFERITEM"})
            counts << table + ' ' + QString::number(count(table));
        return counts;
    }

    static void choose(ListBox& list, int value) {
        for (int item = 0; item < list.Count(); ++item)
            if (list.Items()[size_t(item)].value.toInt() == value)
                list.ItemIndex = item;
    }

    void carryOver(bool again) {
        Screen screen = open("TfrmFinansDevir");
        choose(screen.form().get<ListBox>("lbKaynakSirket"), sourcePeriod);
        choose(screen.form().get<ListBox>("lbHedefSirket"), target.periodId);
        screen.fill("edtTarih", cutOff.toString("dd.MM.yyyy"));
        screen.click("btnTumunuSec");
        screen.form().get<ListBox>("rgMCPozisyon").setChecked(0, true);
        screen.form().get<TupCheckBox>("cbLotNitelikKriteriYok").setChecked(false);
        if (!again) {
            auto& items = screen.form().get<ListBox>("rgSecim");
            items.ItemIndex = 1;
            items.OnClick(items);
            screen.screenshot("carry_over");
        }
        answer(Yes).to("Aktarımlar Yapılacak Eminmisiniz?");
        // A second run asks of each cheque that the first carried.
        if (again)
            for (int carried = count("CS"); carried > 0; --carried)
                answer(Yes).to("Bu Çek Aktarılmış. Tekrar Aktarım Yapılsınmı?");
        expectMessage("Bakiye Düzenleme İşlemi Çalıştırılacak...");
        expectMessage("İşlem Başarı İle Tamamlandı.");
        screen.click("btnAktar");
        screen.close();
    }
};

TEST_F(YearCarryOver, TheNewCompanyOpensWithTheOldClosingAndASecondRunChangesNothing) {
    const int sampleCheques = SqlSelectInt("SELECT COUNT(*) FROM CS WHERE COMPANYID = :C AND CSNO <> 'CK-001' AND "
                                           "CSNO <> 'FC-001'",
                                           {source});
    const Books closing = books(source);
    ASSERT_GE(closing.accounts.size(), 5) << closing.accounts.join('\n').toStdString();
    ASSERT_THAT(closing.accounts, testing::Contains("M-002 EUR 3456.78 100.00"));
    ASSERT_FALSE(closing.stock.filter("L-2026").isEmpty()) << closing.stock.join('\n').toStdString();

    carryOver(false);
    const Books opening = books(target.companyId);
    EXPECT_EQ(opening.accounts, closing.accounts);
    EXPECT_EQ(opening.banks, closing.banks);
    EXPECT_EQ(opening.cash, closing.cash);
    EXPECT_EQ(opening.stock, closing.stock);
    // The cards' own balances follow from the movements.
    EXPECT_EQ(
        SqlSelectInt("SELECT COUNT(*) FROM ACT C WHERE COMPANYID = :C AND ABS(ISNULL(DEBIT, 0) - ISNULL(CREDIT, "
                     "0) - (SELECT ISNULL(SUM(DEBIT - CREDIT), 0) FROM ACTTRANS T WHERE T.COMPANYID = C.COMPANYID "
                     "AND T.ACTID = C.ACTID)) > 0.001",
                     {target.companyId}),
        0);

    // The cheque in the portfolio is carried with its positions; the paid one of the company stays behind.
    EXPECT_EQ(
        SqlSelectInt("SELECT COUNT(*) FROM CS WHERE COMPANYID = :C AND CSNO = 'CK-001' AND ACTID = :A",
                     {target.companyId, SqlSelectInt("SELECT ACTID FROM ACT WHERE COMPANYID = :C AND ACTNO = 'M-001'",
                                                     {target.companyId})}),
        1);
    // The sample's customers' cheques wait in its portfolio too, each with its entry.
    EXPECT_EQ(count("CS"), 1 + sampleCheques);
    EXPECT_EQ(count("CSTRANS"), count("CS"));
    EXPECT_EQ(SqlSelectInt("SELECT COUNT(*) FROM CS WHERE COMPANYID = :C AND CSNO = 'FC-001'", {target.companyId}), 0);
    // The order brings what is still to deliver, the offer all of it.
    EXPECT_EQ(GetDataAsString("SELECT CONCAT(QUANTITY, ' ', QUANTITY2, ' ', DQUANTITY) FROM ORDERSITEM WHERE "
                              "COMPANYID = :C",
                              {target.companyId}),
              "6 12 0");
    EXPECT_EQ(SqlSelectInt("SELECT COUNT(*) FROM SALESOFFERITEM WHERE COMPANYID = :C AND QUANTITY = 12 AND "
                           "DQUANTITY = 0",
                           {target.companyId}),
              1);

    const QStringList rows = targetRows();
    carryOver(true);
    EXPECT_EQ(books(target.companyId), opening);
    EXPECT_EQ(targetRows(), rows);
}

} // namespace
} // namespace kavrel
