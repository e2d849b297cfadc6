#include "platform/ui/look/palettes.h"
#include "platform/ui/look/theme.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QLabel>

namespace kavrel {
namespace {

bool sharesBrush(const QPalette& palette, QPalette::ColorRole role) {
    return &palette.brush(QPalette::Active, role).color() == &palette.brush(QPalette::Inactive, role).color();
}

TEST_F(ScreenTest, ActiveAndInactiveWindowsPaintFromOneBrushWhereTheyLookAlike) {
    const QPalette application = QApplication::palette();
    for (int each = 0; each < QPalette::NColorRoles; ++each) {
        const auto role = QPalette::ColorRole(each);
        if (application.brush(QPalette::Active, role) == application.brush(QPalette::Inactive, role))
            EXPECT_TRUE(sharesBrush(application, role)) << "role " << each;
    }

    QPalette muted;
    setEnabledColor(muted, QPalette::WindowText, theme::muted);
    setEnabledColor(muted, QPalette::Base, QApplication::palette().color(QPalette::Base)); // alike already
    QWidget window;
    auto* label = new QLabel("Açıklama", &window);
    label->setPalette(muted);
    window.show();
    const QPalette& shown = label->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Base, QPalette::Shadow, QPalette::Midlight})
        EXPECT_TRUE(sharesBrush(shown, role)) << "role " << int(role);
    EXPECT_EQ(shown.color(QPalette::Active, QPalette::WindowText), theme::muted);
    EXPECT_EQ(shown.color(QPalette::Inactive, QPalette::WindowText), theme::muted);
    EXPECT_EQ(shown.color(QPalette::Disabled, QPalette::WindowText),
              application.color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_FALSE(muted.isBrushSet(QPalette::Disabled, QPalette::WindowText));
}

} // namespace
} // namespace kavrel
