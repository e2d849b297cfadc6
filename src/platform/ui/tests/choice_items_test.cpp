#include "platform/ui/edits/editor.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kavrel
