#include "core/messages/catalogue.h"
#include "core/screens/dispatcher.h"
#include "forms/cards/card_form.h"
#include "forms/definitions/definition_form.h"
#include "platform/data/memory_data.h"
#include "tests/menu_walk/stages.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

/// Opens every screen that the menu offers. An SQL error, a logged failure or a dialog fails the test.
class MenuWalk : public TradingTest, public testing::WithParamInterface<Stage> {
protected:
    void visit(const MenuItem& entry) {
        SCOPED_TRACE(entry.Name.toStdString());
        const QString picture = QString("menu_%1_%2").arg(entry.Tag, 4, 10, QChar(u'0')).arg(entry.Name.mid(3));
        const auto look = [this, picture](Screen screen) {
            screen.screenshot(picture);
            if (auto* card = dynamic_cast<TfrmUpKartForm*>(&screen.form()); card && card->BTNYeni.CanFocus())
                startAndCancelRecord(screen, picture);
            else if (dynamic_cast<TfrmupSablonTanim*>(&screen.form()))
                chooseEveryEntry(screen, picture);
            else
                turnPages(screen, picture);
            screen.close();
            EXPECT_FALSE(screen.isOpen());
        };

        const bool isModal = formClassOf(entry) == "TfrmGenelAyarlar";
        if (isModal)
            whenShown(formClassOf(entry), look);
        ASSERT_TRUE(guarded([&] { ExecuteMenu(entry); }));
        if (!isModal)
            look(*dispatcher().lastOpened);
        settleEvents();
    }

    void startAndCancelRecord(Screen& screen, const QString& picture) {
        auto& card = screen.as<TfrmUpKartForm>();
        screen.click("BTNYeni").screenshot(picture + "_new");
        EXPECT_EQ(card.qryMaster.State(), dsInsert);
        turnPages(screen, picture);
        answer(Yes).to(messageText("MsgVazgecOnay"));
        screen.click("BTNVazgec");
        EXPECT_FALSE(card.qryMaster.editing());
    }

    /// A definitions screen shows its pages by the entries of its tree, and keeps its tabs hidden.
    static void chooseEveryEntry(Screen& screen, const QString& picture) {
        auto& entries = screen.form().get<TupMemoryData>("tmpModul");
        for (entries.First(); !entries.Eof(); entries.Next()) {
            if (const QString key = entries["PAGEKEY"].AsString(); !key.isEmpty())
                screen.screenshot(picture + "_" + key.section("__", 0, 0));
        }
    }

    static void turnPages(Screen& screen, const QString& picture) {
        for (int number = 1; TabSheet * page : screen.form().all<TabSheet>()) {
            TupPageControl* pages = page->pageControl();
            if (!pages || !page->TabVisible || !page->usable() || page->CanFocus() || pages->HideTabs())
                continue;
            EXPECT_TRUE(guarded([&] { pages->setActivePage(*page); }));
            screen.screenshot(picture + "_page" + QString::number(++number));
        }
    }
};

TEST_P(MenuWalk, EveryScreenOpensAndCloses) {
    Screen window = openMainWindow();
    window.screenshot("main_window");
    for (const MenuItem* entry : screensOf(GetParam()))
        visit(*entry);
}

INSTANTIATE_TEST_SUITE_P(Modules, MenuWalk, testing::ValuesIn(stages),
                         [](const auto& stage) { return stage.param.name; });

} // namespace
} // namespace kavrel
