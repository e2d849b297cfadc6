#include "platform/ui/grid/row_dragging.h"
#include "tests/support/screens/screen_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Two lists side by side; a person is dropped on a desk that is free.
class TfrmDesks final : public Form {
public:
    TupMemoryData& tmpPeople = add<TupMemoryData>("tmpPeople").with({{"NAME", ftString, 20}});
    TupMemoryData& tmpDesks = add<TupMemoryData>("tmpDesks").with({{"DESK", ftString, 20}, {"TAKEN", ftBoolean}});
    std::vector<std::pair<int, int>> drops;

    void define() override {
        tmpPeople.Open();
        tmpDesks.Open();
        for (const char* name : {"Ali", "Ayşe", "Veli"})
            tmpPeople.append({{"NAME", name}});
        for (const auto& [desk, taken] : {std::pair{"A1", false}, {"A2", true}, {"A3", false}})
            tmpDesks.append({{"DESK", desk}, {"TAKEN", taken}});
        layout({Columns{Grid{tmpPeople, {{"NAME", "Kişi"}}}.readOnly().named("grdPeople"),
                        Grid{tmpDesks, {{"DESK", "Masa"}}}.readOnly().named("grdDesks")}});
        allowRowDragging(
            get<TupAdvGrid>("grdPeople"), get<TupAdvGrid>("grdDesks"),
            [this](int, int desk) { return !tmpDesks.valueAt(desk, tmpDesks["TAKEN"]).toBool(); },
            [this](int person, int desk) { drops.emplace_back(person, desk); });
    }
};

TEST_F(ScreenTest, ARowIsDroppedOnlyOnARowOfTheOtherGridThatTakesIt) {
    Screen screen = open<TfrmDesks>();
    auto& drops = screen.as<TfrmDesks>().drops;

    EXPECT_EQ(screen.dragCell("grdPeople", 1, "NAME", "grdDesks", 2, "DESK"), Qt::DragLinkCursor);
    EXPECT_THAT(drops, ElementsAre(std::pair{1, 2}));

    drops.clear();
    EXPECT_EQ(screen.dragCell("grdPeople", 0, "NAME", "grdDesks", 1, "DESK"), Qt::ForbiddenCursor)
        << "a desk that is taken refuses the drag";
    EXPECT_EQ(screen.dragCell("grdPeople", 0, "NAME", "grdPeople", 2, "NAME"), Qt::ForbiddenCursor)
        << "the list it came from is no target";
    EXPECT_THAT(drops, IsEmpty());
    EXPECT_EQ(screen.form().get<DataSet>("tmpPeople")["NAME"].AsString(), "Ali")
        << "the drag began with a click on the row";
}

} // namespace
} // namespace kavrel
