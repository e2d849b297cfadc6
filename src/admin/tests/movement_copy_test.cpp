#include "admin/companies/companies.h"
#include "admin/tests/administration_test.h"
#include "platform/data/database.h"
#include "platform/ui/controls/list_box.h"

namespace kavrel {
namespace {

/// A company's documents and movements, from a day on, copied into a second company.
class MovementCopying : public AdministrationTest {
protected:
    QDate from = QDate(QDate::currentDate().year(), 3, 1);
    PeriodKey second;

    MovementCopying() {
        second = createCompany(
            {.code = "IKINCI", .name = "İkinci Şirket", .start = from.addMonths(-2), .finish = from.addMonths(10)});
        // The same account under another id in each company.
        insert("ACT", {{"COMPANYID", CompanyId}, {"ACTID", 1}, {"ACTNO", "C1"}});
        insert("ACT", {{"COMPANYID", second.companyId}, {"ACTID", 7}, {"ACTNO", "C1"}});
        insert("ACTTRANS", {{"COMPANYID", second.companyId},
                            {"CPERIODID", second.periodId},
                            {"ACTID", 7},
                            {"TRANSDATE", from},
                            {"ITEMNO", 1},
                            {"DEBIT", 5}});
        const auto movement = [](const QDate& day, int item, double debit) {
            insert("ACTTRANS", {{"COMPANYID", CompanyId},
                                {"CPERIODID", PeriodId},
                                {"ACTID", 1},
                                {"TRANSDATE", day},
                                {"ITEMNO", item},
                                {"DEBIT", debit},
                                {"CREDIT", 0}});
        };
        movement(from.addDays(-1), 1, 1000); // before the day: stays
        movement(from, 1, 10);
        movement(from, 2, 20);
        insert("ACTRECEIPTDC",
               {{"COMPANYID", CompanyId}, {"CPERIODID", PeriodId}, {"RECEIPTID", 501}, {"TRANSDATE", from.addDays(3)}});
        for (int line = 1; line <= 10; ++line)
            insert("ACTRECEIPTDCITEM", {{"COMPANYID", CompanyId},
                                        {"CPERIODID", PeriodId},
                                        {"RECEIPTID", 501},
                                        {"ITEMNO", line},
                                        {"ACTID", 1}});
        // A sale of the day, whose header and lines are a document's.
        insert("INVOICE", {{"COMPANYID", CompanyId},
                           {"CPERIODID", PeriodId},
                           {"RECEIPTID", 601},
                           {"TRANSDATE", from},
                           {"ACTID", 1},
                           {"TOTAL", 30}});
        for (int line = 1; line <= 2; ++line)
            insert("INVOICEITEM",
                   {{"COMPANYID", CompanyId}, {"CPERIODID", PeriodId}, {"RECEIPTID", 601}, {"ITEMNO", line}});
    }

    Screen copy() {
        Screen screen = open("TfrmHareketAktarimi");
        const auto choose = [&](const char* list, int company) {
            auto& box = screen.form().get<ListBox>(list);
            for (int item = 0; item < box.Count(); ++item)
                if (box.Items()[size_t(item)].value.toInt() == company)
                    box.ItemIndex = item;
        };
        choose("lbKaynakSirket", CompanyId);
        choose("lbHedefSirket", second.companyId);
        screen.fill("edtTarih", from.toString("dd.MM.yyyy"));
        answer(Yes).to("Eminmisiniz?");
        return screen;
    }
};

TEST_F(MovementCopying, DocumentsKeepTheirIdsAndMovementsTheTargetsCards) {
    Screen screen = copy();
    screen.screenshot("movement_copy");
    expectMessage("Bakiye Düzenleme İşlemi Çalıştırılacak...");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    screen.click("btnAktar");

    EXPECT_THAT(
        rows("SELECT ACTID, ITEMNO, DEBIT FROM ACTTRANS WHERE COMPANYID = :C ORDER BY ITEMNO", {second.companyId}),
        testing::ElementsAre("7|1|5.00", "7|2|10.00", "7|3|20.00"));
    EXPECT_EQ(count("ACTRECEIPTDC", QString("COMPANYID = %1 AND RECEIPTID = 501 AND CPERIODID = %2")
                                        .arg(second.companyId)
                                        .arg(second.periodId)),
              1);
    EXPECT_EQ(
        count("ACTRECEIPTDCITEM", QString("COMPANYID = %1 AND RECEIPTID = 501 AND ACTID = 7").arg(second.companyId)),
        10);
    EXPECT_THAT(rows("SELECT H.CPERIODID, H.ACTID, H.TOTAL, COUNT(I.ITEMNO) FROM INVOICE H JOIN INVOICEITEM I ON "
                     "I.COMPANYID = H.COMPANYID AND I.RECEIPTID = H.RECEIPTID WHERE H.COMPANYID = :C AND H.RECEIPTID = "
                     "601 GROUP BY H.CPERIODID, H.ACTID, H.TOTAL",
                     {second.companyId}),
                testing::ElementsAre(QString("%1|7|30.00|2").arg(second.periodId)));
    EXPECT_EQ(count("ACTTRANS", QString("COMPANYID = %1").arg(CompanyId)), 3) << "the source keeps its movements";
    EXPECT_THAT(rows("SELECT DEBIT - CREDIT FROM ACT WHERE COMPANYID = :C", {second.companyId}),
                testing::ElementsAre("35.00"))
        << "the target's balances are repaired";

    // A second copy would count the movements twice.
    answer(Yes).to("Eminmisiniz?");
    expectMessage("daha önce aktarılmış");
    screen.click("btnAktar");
    EXPECT_EQ(count("ACTTRANS", QString("COMPANYID = %1").arg(second.companyId)), 3);
}

TEST_F(MovementCopying, RefusesOneCompanyOnBothSides) {
    Screen screen = open("TfrmHareketAktarimi");
    screen.form().get<ListBox>("lbKaynakSirket").ItemIndex = 0;
    screen.form().get<ListBox>("lbHedefSirket").ItemIndex = 0;
    expectMessage("İki Şirket Aynı Olamaz.");
    screen.click("btnAktar");
}

} // namespace
} // namespace kavrel
