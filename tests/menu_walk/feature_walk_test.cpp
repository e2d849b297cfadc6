#include "core/screens/dispatcher.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/forms/forms.h"
#include "tests/menu_walk/stages.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <set>

namespace kavrel {
namespace {

/// What a port says when the program lacks the feature behind it, or the dispatcher when it lacks the screen.
bool saysFeatureIsMissing(const QString& text) {
    return text.contains("Bu özellik bu programda bulunmuyor") || text.contains("Bu programda böyle bir ekran yok");
}

/// Answers every question with its last choice, which is No or Cancel where there is one, chooses no file, closes
/// every window that opens, and notes every message that says a feature is missing.
class CautiousUser final : public Dialogs {
public:
    ~CautiousUser() override { setDialogs(former); }

    QStringList missing;

private:
    TModalResult message(const Message& message) override {
        if (saysFeatureIsMissing(message.text + message.details))
            missing << message.text;
        return message.buttons.back();
    }
    std::optional<QString> input(const InputRequest&) override { return {}; }
    QStringList chooseFiles(const FileRequest&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return {}; }
    MenuItem* chooseFromMenu(PopupMenu&, const QPoint&) override { return nullptr; }
    void notice(Form&, const QString& text, int) override {
        if (saysFeatureIsMissing(text))
            missing << text;
    }
    void runModal(Form& form) override {
        form.Close();
        form.settleModalResult();
    }

    Dialogs* former = setDialogs(this);
};

/// Buttons that end the screen or its record rather than reach a feature.
bool endsTheScreen(const TupFlatButton& button) {
    static const QStringList closers{"BTNKapat", "btnKapat", "BTNOK", "btnClose", "btnCancel", "BTNVazgec", "BTNSil"};
    return button.Cancel || button.ModalResult != mrNone || closers.contains(button.Name);
}

/// Every command that a screen offers as usable, in its toolbars and menus, either works or is disabled: none ends
/// in the message that this program lacks its feature.
class FeatureWalk : public TradingTest, public testing::WithParamInterface<Stage> {
protected:
    void tryEach(const MenuItem& entry) {
        const std::vector<Form*> before = allForms();
        if (!guarded([&] { ExecuteMenu(entry); }) || !dispatcher().lastOpened)
            return;
        const Watched<Form> screen(dispatcher().lastOpened.get());
        const QString where = entry.Caption() + " / ";
        // A command may close its screen, which ends the walk of that screen.
        for (const Watched<TupFlatButton>& button : watchedAll<TupFlatButton>(*screen)) {
            if (screen && button && button->usable() && !endsTheScreen(*button))
                attempt(where + button->Caption() + button->Hint(), [&button] { button->Click(); });
        }
        for (const Watched<PopupMenu>& menu :
             screen ? watchedAll<PopupMenu>(*screen) : std::vector<Watched<PopupMenu>>()) {
            if (!screen || !menu)
                break;
            guarded([&menu] { menu->OnPopup(*menu); });
            for (const Watched<MenuItem>& item : watchedItemsOf(*menu)) {
                if (screen && item && item->usable() && item->Items().empty() && item->Caption() != "-")
                    attempt(where + item->Caption(), [&item] { item->Click(); });
            }
        }
        closeAllBut(before);
    }

    void attempt(const QString& command, const std::function<void()>& click) {
        const qsizetype noted = user.missing.size();
        try {
            click();
        } catch (const Abort&) {
        } catch (const std::exception& error) {
            if (saysFeatureIsMissing(QString::fromUtf8(error.what())))
                user.missing << QString::fromUtf8(error.what());
        }
        settleEvents();
        if (user.missing.size() > noted)
            found.insert(command + ": " + user.missing.back());
    }

    template <class T>
    static std::vector<Watched<T>> watchedAll(const Form& form) {
        std::vector<Watched<T>> watched;
        for (T* component : form.all<T>())
            watched.emplace_back(component);
        return watched;
    }

    static std::vector<Watched<MenuItem>> watchedItemsOf(const MenuItem& menu) {
        std::vector<Watched<MenuItem>> items;
        for (MenuItem* item : menu.Items()) {
            items.emplace_back(item);
            std::ranges::copy(watchedItemsOf(*item), std::back_inserter(items));
        }
        return items;
    }

    static void closeAllBut(const std::vector<Form*>& kept) {
        for (Form* form : allForms()) {
            if (std::ranges::find(kept, form) == kept.end())
                guarded([form] { form->Close(); });
        }
        settleEvents();
    }

    CautiousUser user;
    std::set<QString> found;
};

TEST_P(FeatureWalk, FindsNoUsableCommandThatLacksItsFeature) {
    // The printer's own dialogs are Qt's; they are closed as they come.
    expectLogged("QPageSetupDialog");
    expectLogged("QPrintDialog");
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(20);
    Screen window = openMainWindow();
    for (const MenuItem* entry : visibleEntries(mnuMenu())) {
        if (!belongsTo(GetParam(), moduleOf(*entry).Tag) || !entry->Enabled || !entry->Items().empty())
            continue;
        // An entry without a screen of its own is a command of the main window; some end the session or start
        // another program.
        static const QStringList leaving{"Kapat", "KullaniciDegistir", "HesapMakinasi", "Yardim", "ExtTools"};
        if (std::ranges::any_of(leaving, [entry](const QString& word) { return entry->Name.contains(word); }))
            continue;
        if (!isFormRegistered(formClassOf(*entry))) {
            attempt(entry->Caption(), [entry] { ExecuteMenu(*entry); });
            continue;
        }
        tryEach(*entry);
    }
    for (const QString& command : found)
        ADD_FAILURE() << command.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modules, FeatureWalk, testing::ValuesIn(stages),
                         [](const auto& stage) { return stage.param.name; });

} // namespace
} // namespace kavrel
