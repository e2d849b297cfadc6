#include "platform/ui/edits/editor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrel {
namespace {

/// An element that counts what it is told, as an edit or a column is told to show itself again.
struct Choices final : Element {
    EditProperties properties{this};
    int changes = 0;
    void changed() override { ++changes; }
};

TEST(ChoiceItems, AListGivenAgainAsItStandsChangesNothingAndAnyDifferenceReplacesIt) {
    const ChoiceItems held{{20, "Peşin"}, {Value("E"), "Evet", "check"}};
    struct Case {
        const char* what;
        ChoiceItems given;
        bool replaces;
    };
    const Case cases[] = {
        {"the same", held, false},
        {"a number of another kind", {{20.0, "Peşin"}, {Value("E"), "Evet", "check"}}, true},
        {"another description", {{20, "Vadeli"}, {Value("E"), "Evet", "check"}}, true},
        {"another icon", {{20, "Peşin"}, {Value("E"), "Evet"}}, true},
        {"one item fewer", {{20, "Peşin"}}, true},
        {"one item more", {{20, "Peşin"}, {Value("E"), "Evet", "check"}, {Value("H"), "Hayır"}}, true},
        {"none", {}, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Choices choices;
        choices.properties.setItems(held);
        const int before = choices.changes;
        choices.properties.setItems(each.given);
        EXPECT_EQ(choices.changes > before, each.replaces);
        ASSERT_EQ(choices.properties.Items().size(), each.given.size());
        for (size_t item = 0; item < each.given.size(); ++item) {
            const ChoiceItem& shown = choices.properties.Items()[item];
            EXPECT_EQ(shown.value.kind(), each.given[item].value.kind());
            EXPECT_EQ(shown.description, each.given[item].description);
            EXPECT_EQ(shown.icon, each.given[item].icon);
            EXPECT_EQ(choices.properties.indexOf(each.given[item].value), static_cast<int>(item));
        }
    }
}

TEST(ChoiceItems, ANumberFindsTheItemOfItsTextAndNoOther) {
    // Items are found by the text that Qt writes for a number with 15 significant digits, whatever kind it comes as.
    const double numbers[] = {0,    -0.0,  1,    -1,   20,  101,   1e14, 999999999999999, -999999999999999,
                              1e15, -1e15, 1e16, 1e20, 0.5, -2.25, 1e-7, 123456789012.5,  123456789012345.0};
    for (const double number : numbers) {
        SCOPED_TRACE(QString::number(number, 'g', 17).toStdString());
        Choices choices;
        choices.properties.setItems({{Value(QString::number(number, 'g', 15)), "bu"}, {Value("x"), "öteki"}});
        EXPECT_EQ(choices.properties.indexOf(number), 0);
        if (number == std::trunc(number) && std::abs(number) < 1e18 && !std::signbit(number))
            EXPECT_EQ(choices.properties.indexOf(Value(static_cast<qint64>(number))), 0);
        EXPECT_EQ(choices.properties.indexOf(std::abs(number) >= 1e14 ? number * 3 : number + 1), -1);
    }
}

} // namespace
} // namespace kavrel
