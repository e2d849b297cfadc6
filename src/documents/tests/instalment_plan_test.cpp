// When the notes of an instalment plan fall due, what each is for, and how a collection spreads over them.
#include "documents/instalments/instalment_plan.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

std::vector<QString> shown(const std::vector<QDate>& dates) {
    std::vector<QString> texts;
    for (const QDate& date : dates)
        texts.push_back(date.toString("dd.MM.yyyy"));
    return texts;
}

TEST(NotePlan, DueDatesFollowTheRhythmFromAMonthBeforeTheStart) {
    struct Case {
        NoteRhythm rhythm;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        // The month before 31 March ends on the 28th, and the day stays cut.
        {{.start = {2027, 3, 31}, .count = 3}, {"28.03.2027", "28.04.2027", "28.05.2027"}},
        {{.start = {2028, 3, 31}, .count = 2}, {"29.03.2028", "29.04.2028"}},
        // A day beyond a month's end runs into the next month, which then has no note of its own.
        {{.start = {2027, 5, 15}, .count = 4, .monthDay = 31},
         {"31.05.2027", "01.07.2027", "31.08.2027", "01.10.2027"}},
        // Mondays, from the Sunday-to-Saturday week that holds 15 April.
        {{.start = {2027, 5, 15}, .count = 3, .weekly = true, .weekday = 2},
         {"12.04.2027", "19.04.2027", "26.04.2027"}},
        {{.start = {2027, 5, 15}, .count = 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(noteDueDates(c.rhythm)), c.expected) << c.rhythm.start.toString().toStdString();
}

TEST(NotePlan, TheRoundingRemainderGoesToTheLastOrTheFirstNote) {
    EXPECT_THAT(noteAmounts(1000, 3, false), ElementsAre(333.33, 333.33, 333.34));
    EXPECT_THAT(noteAmounts(1000, 3, true), ElementsAre(333.34, 333.33, 333.33));
    EXPECT_THAT(noteAmounts(100, 0, false), ElementsAre());
}

TEST(NotePlan, AnOverdueNoteIsChargedForItsDaysAndOneNotYetDueIsNot) {
    const QDate today{2027, 3, 31};
    EXPECT_DOUBLE_EQ(noteDueDifference(100, {2027, 3, 1}, today, 3), 3) << "30 days at 3 % a month";
    EXPECT_EQ(noteDueDifference(100, today, today, 3), 0);
    EXPECT_EQ(noteDueDifference(100, {2027, 4, 30}, today, 3), 0);
}

TEST(NotePlan, ACollectionPaysTheNotesInTheirOrder) {
    std::vector<OpenNote> notes{{.total = 100}, {.total = 100}, {.total = 100}};
    EXPECT_EQ(spreadCollection(notes, 150), 0);
    EXPECT_EQ(notes[0].newPayment, 100);
    EXPECT_EQ(notes[1].newPayment, 50);
    EXPECT_EQ(notes[2].newPayment, 0);
    EXPECT_EQ(spreadCollection(notes, 350), 50) << "what is left goes to the account";
}

} // namespace
} // namespace kavrel
