#include "core/log/log.h"
#include "core/screens/dispatcher.h"
#include "forms/cards/card_form.h"
#include "tests/menu_walk/stages.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

struct Nonsense {
    QString text, number, date;
    /// Typing into a lookup would only be refused, and keep the save from reaching the database.
    bool intoLookups;
};

const Nonsense kinds[] = {
    {"O'Neil %_[", "abc", "31.02.2026", true},
    {"x'); DROP TABLE STOCK --", "1e999", "'", false},
    {QString(600, u'ğ'), "1,2,3", "99", false},
    {"A", "99999999999999", "0", false},
    {"B", "1", "01.01.9999", false},
    // A lookup takes any length, as a barcode may be longer than a code.
    {"'); DELETE FROM STOCK --" + QString(600, u'ş'), "-,", "29.02.2027", true},
};

void expectNoSqlError(const QString& text) {
    static const QRegularExpression ofTheServer(
        "Incorrect syntax|Unclosed quotation|Invalid (column|object)|onver(sion|ting)|"
        "truncated|overflow|out.of.range|Cannot insert|Violation of|\\(line \\d");
    EXPECT_FALSE(text.contains(ofTheServer)) << text.left(400);
}

/// Confirms every message and closes every window that opens.
class PatientUser final : public Dialogs {
public:
    ~PatientUser() override { setDialogs(former); }

private:
    TModalResult message(const Message& message) override {
        expectNoSqlError(message.text + message.details);
        return message.buttons.front();
    }
    std::optional<QString> input(const InputRequest&) override { return {}; }
    QStringList chooseFiles(const FileRequest&) override { return {}; }
    MenuItem* chooseFromMenu(PopupMenu&, const QPoint&) override { return nullptr; }
    void notice(Form&, const QString& text, int) override { expectNoSqlError(text); }
    void runModal(Form& form) override {
        form.Close();
        form.settleModalResult();
    }

    Dialogs* former = setDialogs(this);
};

/// Whatever is typed into a screen ends in a message or in a clean save.
class NonsenseWalk : public TradingTest, public testing::WithParamInterface<Stage> {
protected:
    static void attempt(const std::function<void()>& action) {
        try {
            action();
        } catch (const Abort&) {
        } catch (const Error& error) {
            expectNoSqlError(error.message());
        }
    }

    static void typeInto(Editor& editor, const Nonsense& nonsense) {
        using enum EditKind;
        const EditKind kind = editor.kind();
        const bool isText = kind == Text || kind == Memo || kind == Combo || kind == Password;
        const bool isDate = kind == Date || kind == DateTime || kind == Time;
        if (!editor.canModify() || (!isText && !isDate && kind != Number) ||
            (editor.Properties.PickerButton() && !nonsense.intoLookups))
            return;
        SCOPED_TRACE(editor.element().Name.toStdString());
        // A line edit takes no more letters than its field holds; a memo and a lookup take them all.
        const bool cuts = kind != Memo && !editor.Properties.PickerButton();
        const int room = !cuts                               ? 0
                         : editor.Properties.MaxLength() > 0 ? editor.Properties.MaxLength()
                         : editor.field()                    ? editor.field()->Size
                                                             : 0;
        const QString typed = isText   ? nonsense.text.left(room > 0 ? room : -1)
                              : isDate ? nonsense.date
                                       : nonsense.number;
        attempt([&] { editor.acceptFromUser(editor.parse(typed)); });
    }

    static void fill(Form& form, const Nonsense& nonsense) {
        for (CustomEdit* edit : form.all<CustomEdit>()) {
            if (edit->usable())
                typeInto(*edit, nonsense);
        }
        for (GridColumn* column : form.all<GridColumn>()) {
            if (column->Visible() && column->field())
                typeInto(*column, nonsense);
        }
    }

    static void tryOn(Form& form, const Nonsense& nonsense) {
        const auto click = [&](const char* name) {
            if (auto* button = form.find<TupFlatButton>(name); button && button->usable())
                attempt([&] { button->Click(); });
        };
        click("BTNYeni");
        if (auto* card = dynamic_cast<TfrmUpKartForm*>(&form);
            card && card->qryMaster.editing() && card->qryMaster.has("RECEIPTID"))
            attempt([&] { giveACard(card->qryMaster); });
        fill(form, nonsense);
        click("BTNKaydet");
        click("BTNVazgec");
    }

    static void giveACard(DataSet& document) {
        if (document.has("ACTID"))
            document["ACTID"] = firm::Customer;
    }
};

TEST_P(NonsenseWalk, EndsInAMessageOrACleanSave) {
    const Screen window = openMainWindow();
    const PatientUser user;
    expectLogged("");
    const auto watch = failureLoggedEvent() += expectNoSqlError;

    QSet<QString> classes;
    for (const MenuItem* entry : screensOf(GetParam())) {
        if (formClassOf(*entry) == "TfrmGenelAyarlar" || classes.contains(formClassOf(*entry)))
            continue;
        classes.insert(formClassOf(*entry));
        SCOPED_TRACE(entry->Name.toStdString());
        ExecuteMenu(*entry);
        const Watched<Form> form = dispatcher().lastOpened;
        for (const Nonsense& nonsense : kinds) {
            if (form)
                tryOn(*form, nonsense);
        }
        if (form)
            releaseForm(*form);
        settleEvents();
    }
    failureLoggedEvent() -= watch;
}

INSTANTIATE_TEST_SUITE_P(Modules, NonsenseWalk, testing::ValuesIn(stages),
                         [](const auto& stage) { return stage.param.name; });

} // namespace
} // namespace kavrel
