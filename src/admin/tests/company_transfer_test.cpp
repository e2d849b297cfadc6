#include "admin/companies/companies.h"
#include "admin/tests/administration_test.h"
#include "admin/transfers/company_transfer.h"
#include "platform/data/database.h"
#include "platform/ui/controls/list_box.h"

#include <QListWidget>

namespace kavrel {
namespace {

struct GoOn final : TransferListener {
    QStringList failures;
    void progress(const QString&, int, int) override {}
    bool goOnWithout(const QString& error) override {
        failures << error;
        return true;
    }
};

/// Cards of one company copied into another.
class CompanyTransferring : public AdministrationTest {
protected:
    PeriodKey second = createCompany({.code = "IKINCI",
                                      .name = "İkinci Şirket",
                                      .start = QDate(QDate::currentDate().year(), 1, 1),
                                      .finish = QDate(QDate::currentDate().year(), 12, 31)});
    GoOn listener;

    CompanyTransferring() {
        insert("ACT", {{"COMPANYID", CompanyId}, {"ACTID", 1}, {"ACTNO", "S-001"}, {"DEBIT", 500}});
        insert("STOCK",
               {{"COMPANYID", CompanyId}, {"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"ACTIDSUPPLIER", 1}, {"QENTRY", 30}});
        insert("STOCKBARCODES", {{"COMPANYID", CompanyId}, {"STOCKID", 1}, {"BARCODE", "869000000001"}});
    }

    bool transfer(int item) {
        CompanyTransfer transfer(CompanyId, second.companyId, false, listener);
        return transfer.transfer(item);
    }

    QStringList stockOfTarget() {
        return rows("SELECT S.STOCKNO, ISNULL(A.ACTNO, ''), S.QENTRY, B.BARCODE FROM STOCK S LEFT JOIN ACT A ON "
                    "A.COMPANYID = S.COMPANYID AND A.ACTID = S.ACTIDSUPPLIER LEFT JOIN STOCKBARCODES B ON B.COMPANYID "
                    "= S.COMPANYID AND B.STOCKID = S.STOCKID WHERE S.COMPANYID = :C",
                    {second.companyId});
    }
};

TEST_F(CompanyTransferring, CardsComeUnderNewKeysAndFindTheirAccountsOnceTheseCome) {
    ASSERT_TRUE(transfer(0));
    EXPECT_THAT(stockOfTarget(), testing::ElementsAre("KALEM||0|869000000001"))
        << "no supplier of that number yet, and no balance";
    EXPECT_NE(SqlSelectInt("SELECT STOCKID FROM STOCK WHERE COMPANYID = :C", {second.companyId}), 1);

    ASSERT_TRUE(transfer(1));
    EXPECT_THAT(stockOfTarget(), testing::ElementsAre("KALEM|S-001|0|869000000001"));
    EXPECT_THAT(rows("SELECT DEBIT FROM ACT WHERE COMPANYID = :C", {second.companyId}), testing::ElementsAre("0.00"));

    EXPECT_FALSE(transfer(0)) << "a second transfer of the stocks copies nothing";
    EXPECT_EQ(count("STOCK", QString("COMPANYID = %1").arg(second.companyId)), 1);
    EXPECT_TRUE(transfer(14));
    EXPECT_FALSE(transfer(14)) << "nor of definitions that keep no keys";
}

TEST_F(CompanyTransferring, ARowThatCannotBeWrittenIsToldWithTheStatementThatReadIt) {
    db().execute(
        QString("ALTER TABLE STOCKBARCODES ADD CONSTRAINT CK_NOTHERE CHECK (COMPANYID <> %1)").arg(second.companyId));
    ASSERT_TRUE(transfer(0));
    ASSERT_EQ(listener.failures.size(), 1);
    EXPECT_THAT(listener.failures[0].toStdString(),
                testing::HasSubstr("\rSql Bilgisi : SELECT * FROM STOCKBARCODES WHERE COMPANYID = :SOURCE"));
    EXPECT_THAT(stockOfTarget(), testing::ElementsAre("KALEM||0|")) << "the card, without the row";
}

TEST_F(CompanyTransferring, OnlyTheActiveTreesComeWithTheirLines) {
    for (const auto& [tree, status] : {std::pair{1, 2}, {2, 1}}) {
        insert("PPROTREEOPENTOP",
               {{"COMPANYID", CompanyId}, {"PPROTREEID", tree}, {"TREETYPE", 0}, {"STATUS", status}});
        insert("PPROTREEOPEN", {{"COMPANYID", CompanyId}, {"PPROTREEID", tree}, {"ITEMID", 1}});
    }
    CompanyTransfer transfer(CompanyId, second.companyId, true, listener);
    ASSERT_TRUE(transfer.transfer(7));
    EXPECT_THAT(rows("SELECT PPROTREEID FROM PPROTREEOPENTOP WHERE COMPANYID = :C", {second.companyId}),
                testing::ElementsAre("1"));
    EXPECT_THAT(rows("SELECT PPROTREEID FROM PPROTREEOPEN WHERE COMPANYID = :C", {second.companyId}),
                testing::ElementsAre("1"));
}

TEST_F(CompanyTransferring, TheScreenKeepsTheItemsOfARunOutOfTheNextUntilAllAreTicked) {
    Screen screen = open("TfrmKonsolidasyon");
    for (const auto& [name, company] : {std::pair{"lbKaynakSirket", CompanyId}, {"lbHedefSirket", second.companyId}}) {
        auto& list = screen.form().get<ListBox>(name);
        for (int index = 0; index < list.Count(); ++index)
            if (list.Items()[size_t(index)].value.toInt() == company)
                list.ItemIndex = index;
    }
    auto& items = screen.form().get<ListBox>("rgSecim");
    const auto enabled = [&](int item) {
        return bool(static_cast<QListWidget*>(items.widget())->item(item)->flags() & Qt::ItemIsEnabled);
    };
    EXPECT_FALSE(enabled(13));
    screen.click("btnTumunuKaldir");
    items.setChecked(0, true);
    answer(Yes).to("Eminmisiniz?");
    expectMessage("Bakiye Düzenleme İşlemi Çalıştırılacak...");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    screen.click("btnAktar").screenshot("company_transfer_done");
    EXPECT_FALSE(items.Items()[0].checked);
    EXPECT_FALSE(enabled(0));
    EXPECT_TRUE(enabled(1));

    screen.click("btnTumunuSec");
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(items.Items()[13].checked) << "ticked, though nobody can tick it alone";
    EXPECT_FALSE(enabled(13));
}

TEST_F(CompanyTransferring, RefusesOneCompanyOnBothSides) {
    EXPECT_THROW(CompanyTransfer(CompanyId, CompanyId, false, listener), Error);
}

} // namespace
} // namespace kavrel
