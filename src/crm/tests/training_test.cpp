// What a training's lessons and participants come to, and the training on its card.
#include "crm/hr/training_totals.h"
#include "documents/items/item_ports.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

const std::vector<Lesson> lessons{{QDate(2026, 3, 1), 2, training::Hours},
                                  {QDate(2026, 3, 1), 90, training::Minutes},
                                  {QDate(2026, 3, 2), 3, training::Hours}};

struct PriceCase {
    int priceType;
    double total;
};

class TrainingCost : public testing::TestWithParam<PriceCase> {};

TEST_P(TrainingCost, FollowsThePriceType) {
    const TrainingTotals totals = trainingTotals(lessons, 4, 100, GetParam().priceType);
    EXPECT_DOUBLE_EQ(totals.hours, 6.5);
    EXPECT_EQ(totals.days, 2);
    EXPECT_DOUBLE_EQ(totals.currencyTotal, GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(PriceTypes, TrainingCost,
                         testing::Values(PriceCase{training::PerHour, 650}, PriceCase{training::PerDay, 200},
                                         PriceCase{training::PerTraining, 100}, PriceCase{training::PerPerson, 400},
                                         PriceCase{0, 0}));

TEST(TrainingHours, ALessonWithoutAUnitCountsOnlyItsDay) {
    const std::vector<Lesson> unitless{{QDate(2026, 3, 1), 2, training::Hours}, {QDate(2026, 3, 5), 4, 0}, {{}, 1, 0}};
    const TrainingTotals totals = trainingTotals(unitless, 0, 10, training::PerHour);
    EXPECT_DOUBLE_EQ(totals.hours, 2);
    EXPECT_EQ(totals.days, 2);
    EXPECT_DOUBLE_EQ(totals.currencyTotal, 20);
}

class Trainings : public CompanyTest {
protected:
    struct Calendar final : DocumentCalendar {
        QStringList* entries;
        explicit Calendar(QStringList* entries) : entries(entries) {}
        void SaveDocSchedulerEvent(DataSet&, const Entry& entry) override {
            *entries << QString("%1|%2|%3|%4")
                            .arg(entry.root)
                            .arg(entry.rootId)
                            .arg(entry.date.toString("dd.MM.yyyy"), entry.caption);
        }
        void DeleteDocSchedulerEvents(int root, int rootId, int itemNo) override {
            *entries << QString("- %1|%2|%3").arg(root).arg(rootId).arg(itemNo);
        }
    };

    Trainings() {
        insert("EMPLOYEE", {{"EMPLOYEEID", 1}, {"EMPLOYEENO", "P1"}, {"EMPLOYEENAME", "Ali Demir"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 2}, {"EMPLOYEENO", "P2"}, {"EMPLOYEENAME", "Zeynep Ak"}});
    }
    QStringList entries;
    const std::shared_ptr<void> calendar = documentCalendar.connectFor<Calendar>(&entries);
};

TEST_F(Trainings, AreCostedFromTheirLessonsAndWaitInTheCalendar) {
    CardDriver card = openCard("frmHRMEDUC", 2621);
    card.add().enter({{"HRMEDUCNAME", "İş Güvenliği"},
                      {"ATODO", "Beklemede"},
                      {"BEGINDATE", "01.03.2026"},
                      {"HRMEDUCPRICETYPE", "Saat"},
                      {"PRICE", "100"},
                      {"CURREXC", "2"}});
    card.addRow("grdHRMEDUCITEM", {{"EDUCDATE", "01.03.2026"}, {"DURATION", "2"}, {"DURATIONTYPE", "Saat"}})
        .addRow("grdHRMEDUCITEM", {{"EDUCDATE", "01.03.2026"}, {"DURATION", "90"}, {"DURATIONTYPE", "Dakika"}})
        .addRow("grdHRMEDUCITEM", {{"EDUCDATE", "02.03.2026"}, {"DURATION", "3"}, {"DURATIONTYPE", "Saat"}});
    card.addRow("grdHRMEDUCEMP", {{"EMPLOYEEID", "Ali Demir"}, {"RANGE", "80"}})
        .addRow("grdHRMEDUCEMP", {{"EMPLOYEEID", "Zeynep Ak"}})
        .addRow("grdHRMEDUCEMP", {{"RANGE", "40"}, {"INSTCOMMENT", "Misafir"}});
    card.grid("grdHRMEDUCEMP").navigate(GridView::NavigatorButton::Post);
    EXPECT_DOUBLE_EQ(card["TOTALHOURS"].AsFloat(), 6.5);
    EXPECT_EQ(card["TOTALDAY"].AsInteger(), 2);
    EXPECT_DOUBLE_EQ(card["CURRTOTAL"].AsFloat(), 650);
    EXPECT_DOUBLE_EQ(card["TOTAL"].AsFloat(), 1300);
    card.enter({{"HRMEDUCPRICETYPE", "Kişi Başına"}});
    EXPECT_DOUBLE_EQ(card["CURRTOTAL"].AsFloat(), 300);
    // Without a rate the local total stays as it was.
    card.enter({{"CURREXC", "0"}, {"HRMEDUCPRICETYPE", "Gün"}});
    EXPECT_DOUBLE_EQ(card["CURRTOTAL"].AsFloat(), 200);
    EXPECT_DOUBLE_EQ(card["TOTAL"].AsFloat(), 600);
    card.screenshot("training");
    card.save();
    const QString id = card["HRMEDUCID"].AsString();
    const QString number = card["HRMEDUCNO"].AsString();
    EXPECT_THAT(rows("SELECT TOTALDAY, TOTALHOURS, CURRTOTAL, TOTAL FROM HRMEDUC"), ElementsAre("2|6.5|200|600.00"));
    EXPECT_THAT(rows("SELECT ITEMNO, EMPLOYEEID, RANGE FROM HRMEDUCEMP ORDER BY ITEMNO"),
                ElementsAre("1|1|80", "2|2|0", "3|0|40"));
    EXPECT_THAT(entries, ElementsAre("2621|" + id + "|01.03.2026|" + number + " - İş Güvenliği Eğitim Zamanı."));

    card.change().enter({{"BEGINDATE", "08.03.2026"}}).save();
    EXPECT_EQ(entries.size(), 2);
    EXPECT_THAT(entries.last().toStdString(), testing::StartsWith("2621|" + id.toStdString() + "|08.03.2026|"));
    card.change().enter({{"ATODO", "Tamamlandı"}}).save();
    EXPECT_EQ(entries.size(), 2);

    answer(Yes).to("Silmek");
    card.remove();
    EXPECT_EQ(entries.last(), "- 2621|" + id + "|0");
    EXPECT_EQ(count("HRMEDUCEMP"), 0);
}

} // namespace
} // namespace kavrel
