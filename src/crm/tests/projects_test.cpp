// Projects: the arithmetic of their schedule, what is left to collect, their tree, and the project card.
#include "crm/projects/project_schedule.h"
#include "platform/data/memory_data.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_widget.h"
#include "platform/ui/screen.h"

#include "tests/support/cards/card_driver.h"
#include <QTest>

namespace kavrel {
namespace {

using testing::ElementsAre;

class ScheduleRowTest : public testing::Test {
protected:
    ScheduleRowTest() {
        for (const char* amount : {"TOTAL", "CURRTOTAL", "CURREXC", "PERCENTAGE", "VATTOTAL", "VATCURRTOTAL", "DEBIT",
                                   "CREDIT", "CURRDEBIT", "CURRCREDIT"})
            row.declare(amount, ftFloat);
        for (const char* number : {"TRANSTYPE", "ACTID", "DUEDAY"})
            row.declare(number, ftInteger);
        for (const char* date : {"TRANSDATE", "DUEDATE", "CURRDATE"})
            row.declare(date, ftDateTime);
        row.Open();
        row.Append();
        row["TRANSDATE"] = QDateTime(QDate(2026, 3, 1), QTime());
        row["CURREXC"] = 1;
    }
    TupMemoryData row;
};

TEST_F(ScheduleRowTest, PercentagesAndAmountsFollowEachOther) {
    row["PERCENTAGE"] = 25;
    scheduleCellEdited(row, "PERCENTAGE", 2000);
    EXPECT_DOUBLE_EQ(row["CURRTOTAL"].AsFloat(), 500);
    EXPECT_DOUBLE_EQ(row["TOTAL"].AsFloat(), 500);
    row["CURRTOTAL"] = 500;
    row["PERCENTAGE"] = 0;
    scheduleCellEdited(row, "CURRTOTAL", 2000);
    EXPECT_DOUBLE_EQ(row["PERCENTAGE"].AsFloat(), 25);
    scheduleCellEdited(row, "CURRTOTAL", 0);
    EXPECT_DOUBLE_EQ(row["PERCENTAGE"].AsFloat(), 0);
    row["CURREXC"] = 2;
    row["VATCURRTOTAL"] = 90;
    scheduleCellEdited(row, "VATCURRTOTAL", 0);
    EXPECT_DOUBLE_EQ(row["VATTOTAL"].AsFloat(), 180);
}

TEST_F(ScheduleRowTest, DueDaysAndDatesFollowEachOther) {
    row["DUEDAY"] = 30;
    EXPECT_TRUE(scheduleCellEdited(row, "DUEDAY", 0));
    EXPECT_EQ(row["DUEDATE"].AsDateTime().date(), QDate(2026, 3, 31));
    row["DUEDATE"] = QDateTime(QDate(2026, 3, 10), QTime());
    scheduleCellEdited(row, "DUEDATE", 0);
    EXPECT_EQ(row["DUEDAY"].AsInteger(), 9);
    row["TRANSDATE"] = QDateTime(QDate(2026, 3, 5), QTime());
    scheduleCellEdited(row, "TRANSDATE", 0);
    EXPECT_EQ(row["DUEDATE"].AsDateTime().date(), QDate(2026, 3, 14));
    row["DUEDATE"] = QDateTime(QDate(2026, 3, 1), QTime());
    EXPECT_FALSE(scheduleCellEdited(row, "DUEDATE", 0));
    EXPECT_EQ(row["DUEDAY"].AsInteger(), -4);
}

TEST_F(ScheduleRowTest, SidesFollowTheKind) {
    row["TOTAL"] = 100;
    row["CURRTOTAL"] = 50;
    const std::vector<std::tuple<int, int, const char*>> cases{{schedule::CashCollection, 0, "0|100|0|50"},
                                                               {schedule::CashPayment, 0, "100|0|50|0"},
                                                               {schedule::SalesInvoice, 0, "0|0|0|0"},
                                                               {0, 0, "100|0|50|0"},
                                                               {0, 7, "0|100|0|50"}};
    for (const auto& [kind, account, sides] : cases) {
        row["TRANSTYPE"] = kind;
        row["ACTID"] = account;
        BorcAlacakAyarla(row);
        EXPECT_EQ(QString("%1|%2|%3|%4")
                      .arg(row["DEBIT"].AsFloat())
                      .arg(row["CREDIT"].AsFloat())
                      .arg(row["CURRDEBIT"].AsFloat())
                      .arg(row["CURRCREDIT"].AsFloat()),
                  sides)
            << kind << " " << account;
    }
}

TEST(ProjectRemaining, IsWhatIsLeftToCollectOfThePriceAndItsTax) {
    const std::vector<ScheduleRow> rows{{schedule::SalesInvoice, 1000, 180},
                                        {schedule::CashCollection, 590, 0},
                                        {schedule::CashPayment, 40, 0},
                                        {schedule::PurchaseInvoice, 300, 54}};
    const ProjectTotals totals = projectTotals(rows);
    EXPECT_DOUBLE_EQ(totals.vatCurrency, 180);
    EXPECT_DOUBLE_EQ(totals.cash, 590);
    EXPECT_DOUBLE_EQ(totals.payment, 40);
    EXPECT_DOUBLE_EQ(totals.invoice, 1000);
    const Remaining half = remainingOf(1000, 180, 590);
    EXPECT_DOUBLE_EQ(half.total, 590);
    EXPECT_DOUBLE_EQ(half.cardPercent, 50);
    EXPECT_DOUBLE_EQ(half.listPercent, 50);
    const Remaining quarter = remainingOf(1000, 180, 295);
    EXPECT_DOUBLE_EQ(quarter.cardPercent, 25);
    EXPECT_DOUBLE_EQ(quarter.listPercent, 75);
    EXPECT_DOUBLE_EQ(remainingOf(0, 0, 10).cardPercent, 0);
}

TEST(ProjectTree, NumbersEnclosEachProjectsDescendants) {
    const std::vector<int> depths{0, 1, 2, 0}; // A(B(C)), D
    std::vector<std::pair<int, int>> numbers;
    for (const TreeNumbers& node : treeNumbers(depths))
        numbers.emplace_back(node.left, node.right);
    EXPECT_THAT(numbers, ElementsAre(std::pair{1, 4}, std::pair{2, 4}, std::pair{3, 4}, std::pair{4, 5}));
}

class Projects : public CompanyTest {};

TEST_F(Projects, AreTotalledFromTheirScheduleAndStayWhenUsed) {
    CardDriver projects = openCard("frmProject", 25);
    projects.add().enter({{"PROJECTNO", "P1"}, {"PROJECTNAME", "Fabrika Kurulumu"}, {"GUESSTOTAL", "1000"}});
    projects.addRow("DBGDetailBand", {{"TRANSTYPE", "Satış Fatura"}, {"CURRTOTAL", "1000"}, {"VATCURRTOTAL", "180"}})
        .addRow("DBGDetailBand", {{"TRANSTYPE", "Nakit Tahsilat"}, {"CURRTOTAL", "590"}})
        .addRow("DBGDetailBand", {{"DESCRIPTION", "boş satır"}})
        .save();
    projects.screenshot("project_card");
    const QString totals = "SELECT INVOICETOTAL, CASHTOTAL, PAYMENTTOTAL, VATCURRTOTAL FROM PROJECT";
    EXPECT_THAT(rows(totals), ElementsAre("1000.00|590.00|0.00|180.00"));
    EXPECT_THAT(rows("SELECT ITEMNO, TRANSTYPE, CREDIT, CURRCREDIT FROM PROJECTCASHINV ORDER BY ITEMNO"),
                ElementsAre("1|3522|0.00|0.00", "2|3519|590.00|590.00"));
    EXPECT_DOUBLE_EQ(projects["REMTOTAL"].AsFloat(), 590);
    EXPECT_DOUBLE_EQ(projects["REMPERCENT"].AsFloat(), 50);
    projects.change().save();
    EXPECT_THAT(rows(totals), ElementsAre("1000.00|590.00|0.00|180.00"));

    expectMessage("Proje No Kullanılmış. Silemezsiniz.");
    projects.remove();
    EXPECT_EQ(count("PROJECT"), 1);
}

TEST_F(Projects, FormATreeWhoseNumbersFollowItsShape) {
    for (const auto& [id, number, parent] :
         std::vector<std::tuple<int, const char*, int>>{{1, "A", -1}, {2, "B", 1}, {3, "C", 2}, {4, "D", -1}})
        insert("PROJECT", {{"PROJECTID", id}, {"PROJECTNO", number}, {"PROJECTNAME", number}, {"PARENTID", parent}});
    insert("PROJECT", {{"PROJECTID", 5}, {"PROJECTNO", "E"}, {"PROJECTNAME", "E"}, {"PARENTID", -1}});
    CardDriver projects = openCard("frmProject", 25);
    answer(Yes).to("Sil");
    projects.goTo("PROJECTID", 5).remove();
    projects.screenshot("project_tree");
    projects.close();
    EXPECT_THAT(rows("SELECT PROJECTNO, TREELEFT, TREERIGHT FROM PROJECT ORDER BY PROJECTNO"),
                ElementsAre("A|1|4", "B|2|4", "C|3|4", "D|4|5"));
}

TEST_F(Projects, MoveUnderTheProjectThatTheyAreDraggedOnto) {
    for (const auto& [id, number] : std::vector<std::pair<int, const char*>>{{1, "A"}, {2, "B"}, {4, "D"}})
        insert("PROJECT", {{"PROJECTID", id}, {"PROJECTNO", number}, {"PROJECTNAME", number}, {"PARENTID", -1}});
    CardDriver projects = openCard("frmProject", 25);
    projects.goTo("PROJECTID", 4).click("btnDetayAc").click("Proje Ağacı");
    auto& tree = projects.form().get<TupTreeList>("trlProjects");
    auto& grid = *static_cast<GridWidget*>(tree.widget());
    const GridColumn& number = tree.view().column("PROJECTNO");
    const auto cellOf = [&](int id) {
        return grid.revealCell(projects.form().get<DataSet>("qryMasterList").findRow("PROJECTID", {id}), number)
            .center();
    };
    QWindow* window = grid.window()->windowHandle();
    const auto at = [&](QPoint point) { return grid.viewport()->mapTo(grid.window(), point); };
    projects.clickCell("trlProjects", 2, "PROJECTNO");
    const QPoint from = cellOf(4), to = cellOf(1);
    QTest::mousePress(window, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(window, at(to));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(to));
    settleEvents();
    EXPECT_THAT(rows("SELECT PROJECTNO, PARENTID FROM PROJECT ORDER BY PROJECTNO"), ElementsAre("A|-1", "B|-1", "D|1"));

    // A project cannot go under its own branch.
    projects.clickCell("trlProjects", 0, "PROJECTNO");
    QTest::mousePress(window, Qt::LeftButton, {}, at(cellOf(1)));
    QTest::mouseMove(window, at(cellOf(4)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(cellOf(4)));
    settleEvents();
    EXPECT_THAT(rows("SELECT PROJECTNO, PARENTID FROM PROJECT ORDER BY PROJECTNO"), ElementsAre("A|-1", "B|-1", "D|1"));

    projects.chooseFromMenu("trlProjects", "Varsayilan Görünüm").screenshot("project_tree_moved");
    projects.close();
    EXPECT_THAT(rows("SELECT PROJECTNO, TREELEFT, TREERIGHT FROM PROJECT ORDER BY PROJECTNO"),
                ElementsAre("A|1|3", "B|3|4", "D|2|3"));
}

} // namespace
} // namespace kavrel
