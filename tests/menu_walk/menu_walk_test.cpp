#include "core/messages/catalogue.h"
#include "core/screens/dispatcher.h"
#include "core/settings/settings.h"
#include "forms/cards/card_form.h"
#include "forms/definitions/definition_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/grid/grid.h"
#include "tests/menu_walk/stages.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QLineEdit>
#include <QStyle>

namespace kavrel {
namespace {

/// The room that a one-line edit leaves its text, beside its buttons and inside its frame and Qt's own margin.
int roomForText(const QLineEdit& edit) {
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    return edit.contentsRect().marginsRemoved(edit.textMargins()).width() - 2 * frame - 4;
}

/// The component name of a control's widget, for a failure's message.
QString nameOf(const QWidget& widget) {
    const Control* control = Control::of(&widget);
    return control ? control->Name : widget.objectName();
}

/// Every edit in sight shows its whole value; the one with the focus may scroll as the user types.
void expectWholeTexts(const Screen& screen, const QString& picture) {
    for (const QLineEdit* edit : screen.form().widget()->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->hasFocus() || edit->text().isEmpty())
            continue;
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), roomForText(*edit))
            << picture.toStdString() << ": " << nameOf(*edit).toStdString() << " \"" << edit->text().toStdString()
            << "\"";
    }
}

/// Keeps a picture of the screen, and checks what it shows.
void shoot(Screen& screen, const QString& picture) {
    screen.screenshot(picture);
    expectWholeTexts(screen, picture);
}

/// Opens every screen that the menu offers. An SQL error, a logged failure or a dialog fails the test.
class MenuWalk : public TradingTest, public testing::WithParamInterface<Stage> {
protected:
    /// The weighing screens listen to their scale from the moment they open. The walk's company has none, so that
    /// what a screen shows does not depend on the machine's serial ports or on another program holding one; the
    /// weighing tests give their screens a scale of their own.
    MenuWalk() {
        IniWriteString("ComPortSetCT", "TeraziVar", "H");
        IniWriteString("ComPortSetCT2", "TeraziVar", "H");
    }

    void visit(const MenuItem& entry) {
        SCOPED_TRACE(entry.Name.toStdString());
        const QString picture = QString("menu_%1_%2").arg(entry.Tag, 4, 10, QChar(u'0')).arg(entry.Name.mid(3));
        const auto look = [this, picture, &entry](Screen screen) {
            shoot(screen, picture);
            openGridMenus(screen);
            if (auto* card = dynamic_cast<TfrmUpKartForm*>(&screen.form()); card && card->BTNYeni.CanFocus())
                startAndCancelRecord(screen, formClassOf(entry), picture);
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

    void startAndCancelRecord(Screen& screen, const QString& formClass, const QString& picture) {
        auto& card = screen.as<TfrmUpKartForm>();
        answerTheStartOfARecord(formClass);
        shoot(screen.click("BTNYeni"), picture + "_new");
        EXPECT_EQ(card.qryMaster.State(), dsInsert);
        openGridMenus(screen);
        turnPages(screen, picture);
        answer(Yes).to(messageText("MsgVazgecOnay"));
        screen.click("BTNVazgec");
        EXPECT_FALSE(card.qryMaster.editing());
    }

    /// The screens whose new record begins with a word to the user and a window of its own.
    void answerTheStartOfARecord(const QString& formClass) {
        if (formClass == "TfrmStokSayim") {
            expectMessage("Sayım Fişi Tarihinden önce");
            whenShown("TfrmStokSayimFiltre", [](Screen filter) { filter.click("btnOlustur"); });
        }
    }

    /// A definitions screen shows its pages by the entries of its tree, and keeps its tabs hidden.
    static void chooseEveryEntry(Screen& screen, const QString& picture) {
        auto& entries = screen.form().get<TupMemoryData>("tmpModul");
        for (entries.First(); !entries.Eof(); entries.Next()) {
            if (const QString key = entries["PAGEKEY"].AsString(); !key.isEmpty())
                shoot(screen, picture + "_" + key.section("__", 0, 0));
        }
    }

    /// Readies the menu of each grid in sight as a right click does; an item that the screen lacks fails there.
    static void openGridMenus(Screen& screen) {
        for (TupAdvGrid* grid : screen.form().all<TupAdvGrid>()) {
            if (!grid->Menu || !grid->usable())
                continue;
            SCOPED_TRACE(grid->Name.toStdString());
            EXPECT_TRUE(guarded([grid] {
                PopupMenu& menu = *grid->Menu;
                menu.PopupComponent = grid;
                menu.OnPopup(menu);
            }));
        }
    }

    static void turnPages(Screen& screen, const QString& picture) {
        for (int number = 1; TabSheet * page : screen.form().all<TabSheet>()) {
            TupPageControl* pages = page->pageControl();
            if (!pages || !page->TabVisible || !page->usable() || page->CanFocus() || pages->HideTabs())
                continue;
            EXPECT_TRUE(guarded([&] { pages->setActivePage(*page); }));
            shoot(screen, picture + "_page" + QString::number(++number));
            openGridMenus(screen);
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
