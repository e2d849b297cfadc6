#include "platform/ui/dialogs.h"
#include "platform/ui/forms/form_tabs.h"
#include "platform/ui/forms/kept_forms.h"
#include "platform/ui/forms/painting_behind.h"
#include "platform/ui/forms/painting_now.h"
#include "tests/support/screens/screen_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QScopeGuard>
#include <gtest/gtest-spi.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

namespace kavrel {
namespace {

using testing::ElementsAre;

class TfrmPerson : public Form {
public:
    TupMemoryData& tmpPerson = add<TupMemoryData>("tmpPerson")
                                   .with({
                                       {"CODE", ftString, 10},
                                       {"NAME", ftString, 40},
                                       {"CITY", ftString, 20},
                                       {"STATUS", ftInteger},
                                       {"LIMIT", ftFloat},
                                       {"SINCE", ftDateTime},
                                       {"RISKY", ftBoolean},
                                       {"KIND", ftInteger},
                                       {"NOTE", ftMemo},
                                       {"PHOTO", ftBlob},
                                   });
    PopupMenu& pmActions = add<PopupMenu>("pmActions");
    QStringList happened;
    bool mayClose = true;

protected:
    void define() override {
        Caption = "Cari Kartı";
        pmActions.item("miCopy", "Kopyala", [this] { happened << "copy"; }).shortcut("Ctrl+K");
        layout({
            Toolbar{
                Button{"btnNew", "Yeni", [this] { tmpPerson.Append(); }}.icon("new"),
                Button{"btnSave", "Kaydet", [this] { tmpPerson.Post(); }}.icon("save").shortcut("F2"),
                Button{"btnDelete", "Sil"}.icon("delete").disabled(),
                Separator{},
                Button{"btnActions", "İşlemler"}.icon("menu").dropDown(pmActions),
            },
            Rows{
                Columns{
                    Group{"Kimlik", Inline{Edit{"CODE", "Cari Kodu"}.required().upperCase().width(10), Edit{"NAME"}},
                          Lookup{"CITY", "Şehir"}.onButton([this] { get<CustomEdit>("edtCITY").setText("İzmir"); }),
                          Choice{"STATUS", "Durum", {{1, "Pasif"}, {2, "Aktif"}, {3, "İptal"}}}}
                        .named("grpIdentity"),
                    Group{"Risk", Edit{"LIMIT", "Kredi Limiti"}.format("#,##0.00"), DateEdit{"SINCE", "İlk İşlem"},
                          Radio{"KIND", "Tür", {{1, "Alıcı"}, {2, "Satıcı"}}}, Check{"RISKY", "Riskli"}},
                },
                Pages{Page{"Notlar", Memo{"NOTE"}}, Page{"Resim", Picture{"PHOTO"}}.named("tsPhoto")}.named("pcDetail"),
            }
                .on(tmpPerson),
        });
        tmpPerson.Open();
    }

    void FormCloseQuery(bool& canClose) override { canClose = mayClose; }
};

const RegisterForm<TfrmPerson> registration{"TfrmPerson"};

/// As tall as a preview of many rows asks to be.
class TfrmTall final : public Form {
    void define() override {
        Caption = "Önizleme";
        WindowSize = {1180, 4000};
        layout({Label{"Sayfa 1"}});
    }
};

const RegisterForm<TfrmTall> tall{"TfrmTall"};

/// More pages than a narrow window has room for.
class TfrmManyPages final : public Form {
    void define() override {
        Caption = "Sekmeler";
        WindowSize = {460, 240};
        layout({Pages{Page{"Genel Bilgiler", Label{"1"}}, Page{"Adres Bilgileri", Label{"2"}},
                      Page{"Muhasebe Bilgileri", Label{"3"}}, Page{"Risk ve Limitler", Label{"4"}},
                      Page{"Banka Hesapları", Label{"5"}}, Page{"Bağlı Evrak Detayı", Label{"6"}}}});
    }
};

const RegisterForm<TfrmManyPages> manyPages{"TfrmManyPages"};

class Forms : public ScreenTest {
protected:
    Screen screen = open("tfrmperson");
    TfrmPerson& form = screen.as<TfrmPerson>();
    DataSet& person = form.tmpPerson;
};

TEST_F(Forms, ARecordIsEnteredAndSavedByKeyboard) {
    screen.type("iş-1\nIşık Ticaret\n")
        .press("Ctrl+Enter Enter")
        .type("ak\n1250,5\n31122026\n")
        .press("Space Tab Space Tab");
    screen.type("İki\nsatır").screenshot("form");
    screen.press("F2");

    EXPECT_EQ(person.State(), dsBrowse);
    EXPECT_THAT(person.snapshot(), ElementsAre("İŞ-1", "Işık Ticaret", "İzmir", 2, 1250.5, QDate(2026, 12, 31), true, 1,
                                               "İki\nsatır", Null));
    EXPECT_EQ(screen.text("LIMIT"), "1.250,50");
    EXPECT_EQ(screen.text("STATUS"), "Aktif");
}

TEST_F(Forms, BadInputKeepsTheFocusAndStopsTheButtonTellingItOnce) {
    screen.fill("CODE", "A").focus("SINCE").type("31.02.2026");
    const auto refused = [&](const QString& typed) {
        EXPECT_TRUE(screen.edit("SINCE").Focused());
        EXPECT_EQ(screen.text("SINCE"), typed);
        EXPECT_EQ(person.State(), dsInsert);
    };
    for (const auto& leave : std::vector<std::function<void()>>{
             [&] { screen.press("Tab"); }, [&] { screen.click("NAME"); }, [&] { screen.click("tsPhoto"); }}) {
        expectMessage("31.02.2026");
        leave();
        refused("31.02.2026");
    }
    // The button meets what the user has been told already: it stops at the edit without a second message.
    screen.click("btnSave").press("F2");
    refused("31.02.2026");

    // Other typing that is refused too is told again.
    screen.press("End BackSpace").type("7");
    expectMessage("31.02.2027");
    screen.click("btnSave");
    refused("31.02.2027");

    screen.press("Esc").click("btnSave");
    EXPECT_EQ(person.RecordCount(), 1);
}

TEST_F(Forms, TypingStopsAtTheFieldsLength) {
    screen.focus("CODE").type("abcdefghjklm");
    EXPECT_EQ(screen.text("CODE"), "ABCDEFGHJK") << "ten characters, the field's size, and no refusal at the save";
    screen.press("Home Del").type("x");
    EXPECT_EQ(screen.text("CODE"), "XBCDEFGHJK") << "a deletion makes room again";
}

TEST_F(Forms, AWindowFitsTheScreenThatItOpensOn) {
    const Screen preview = open("TfrmTall");
    const QWidget& window = *preview.form().widget();
    const QRect room = window.screen()->availableGeometry();
    EXPECT_LE(window.height(), room.height() - 30) << "with room for its title bar";
    EXPECT_TRUE(room.contains(window.geometry())) << window.geometry().y() << " " << window.height();
}

TEST_F(Forms, TabsThatDoNotFitScroll) {
    Screen pages = open("TfrmManyPages");
    const QWidget& window = *pages.form().widget();
    const auto* bar = window.findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->usesScrollButtons());
    EXPECT_LE(bar->geometry().right(), window.width()) << "the bar keeps to the window";
    EXPECT_LT(bar->width(), bar->sizeHint().width()) << "and scrolls what it cannot show";
    pages.screenshot("tabs_that_scroll");
}

TEST_F(Forms, ARequiredFieldIsNamedByItsCaption) {
    expectMessage("Cari Kodu");
    screen.fill("NAME", "Adsız").press("F2");
    EXPECT_EQ(person.State(), dsInsert);
}

TEST_F(Forms, PostingByCodeTakesWhatIsTypedAndCancellingDropsIt) {
    bool byUser = false;
    person["CODE"].OnChange += [&](Field& field) { byUser = field.editedByUser(); };
    screen.type("a1");
    person.Post();
    EXPECT_EQ(person["CODE"].AsString(), "A1");
    EXPECT_TRUE(byUser);

    screen.type("zz");
    person.Cancel();
    screen.press("Tab");
    EXPECT_EQ(screen.text("CODE"), "A1");
    EXPECT_EQ(person.State(), dsBrowse);
}

TEST_F(Forms, NothingChangesWithoutAutoEdit) {
    person.append({{"CODE", "A"}, {"STATUS", 1}});
    form.sourceOf(person).AutoEdit = false;
    screen.focus("CODE").type("x").focus("STATUS").press("Down").click("RISKY");
    EXPECT_EQ(person.State(), dsBrowse);
    EXPECT_EQ(screen.text("CODE") + screen.text("STATUS"), "APasif");
    EXPECT_FALSE(screen.edit("RISKY").Checked());
}

TEST_F(Forms, AChoiceDropsDownItsListAndADateItsCalendar) {
    screen.focus("STATUS").press("Alt+Down Down Down Enter");
    EXPECT_EQ(person["STATUS"].AsInteger(), 3);

    screen.fill("SINCE", "1.3.2026").focus("SINCE").press("F4 Down Enter");
    EXPECT_EQ(screen.text("SINCE"), "08.03.2026");

    screen.focus("STATUS").press("F4").click("NAME");
    EXPECT_FALSE(form.get<TupTextEdit>("edtSTATUS").DroppedDown());
}

TEST_F(Forms, MenusWorkByShortcutButtonAndRightClick) {
    screen.press("Ctrl+K");
    answerMenu("Kopyala");
    screen.click("btnActions");
    form.Menu = &form.pmActions;
    screen.chooseFromMenu("grpIdentity", "miCopy");
    form.pmActions.find("miCopy")->Enabled = false;
    screen.press("Ctrl+K");
    EXPECT_THAT(form.happened, ElementsAre("copy", "copy", "copy"));
}

TEST_F(Forms, ExitAndEnterReachContainersAndMayRefuse) {
    QStringList order;
    bool refuse = true;
    screen.control("grpIdentity").OnExit += [&] {
        if (std::exchange(refuse, false))
            throw Abort();
        order << "group left";
    };
    screen.control("LIMIT").OnEnter += [&] { order << "limit entered"; };
    screen.focus("STATUS").press("Tab");
    EXPECT_TRUE(screen.control("STATUS").Focused());
    screen.press("Tab");
    EXPECT_THAT(order, ElementsAre("group left", "limit entered"));
}

TEST_F(Forms, PagesMakeTheirWidgetsWhenFirstShown) {
    auto& pages = form.get<TupPageControl>("pcDetail");
    EXPECT_EQ(screen.control("PHOTO").existingWidget(), nullptr);
    screen.press("Ctrl+PgDn");
    EXPECT_NE(screen.control("PHOTO").existingWidget(), nullptr);

    pages.page(1).TabVisible = false;
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    pages.setHideTabs(true);
    EXPECT_TRUE(pages.addPage("tsLate", "Sonra").TabVisible);
    EXPECT_FALSE(pages.page(0).TabVisible);
}

TEST_F(Forms, AnEditIsPaintedAgainOnlyWhenWhatItShowsChanges) {
    struct EditPaintings : QObject {
        QStringList edits;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->inherits("QLineEdit") &&
                Control::of(static_cast<QWidget*>(watched)))
                edits << Control::of(static_cast<QWidget*>(watched))->Name;
            return false;
        }
        QStringList taken() {
            settleEvents();
            return std::exchange(edits, {});
        }
    } paintings;
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the caret would repaint the focused edit at any time
    const auto restore = qScopeGuard([&] { QApplication::setCursorFlashTime(flashTime); });
    person.append({{"CODE", "A"}, {"NAME", "Ayşe"}, {"CITY", "Bursa"}, {"STATUS", 2}, {"LIMIT", 100}});
    person.append({{"CODE", "B"}, {"NAME", "Ayşe"}, {"CITY", "Bursa"}, {"STATUS", 2}, {"LIMIT", 100}});
    screen.click("grpIdentity");
    settleEvents();
    qApp->installEventFilter(&paintings);

    // Each edit hears of the other record and configures itself again; only the code looks different.
    person.First();
    EXPECT_THAT(paintings.taken(), ElementsAre("edtCODE"));
    person.Edit();
    person.Post();
    EXPECT_THAT(paintings.taken(), ElementsAre());
    screen.edit("NAME").Properties.ReadOnly = true;
    EXPECT_THAT(paintings.taken(), ElementsAre("edtNAME"));
    screen.edit("CITY").Properties.PickerIcon = "calendar";
    EXPECT_THAT(paintings.taken(), ElementsAre("edtCITY"));
    screen.edit("LIMIT").Properties.Alignment = Qt::AlignLeft;
    EXPECT_THAT(paintings.taken(), ElementsAre("edtLIMIT"));
    qApp->removeEventFilter(&paintings);
}

TEST_F(Forms, AButtonToldWhatItShowsAlreadyLeavesItsWidgetAndOneToldOfAChangeShowsIt) {
    struct Paintings : QObject {
        QWidget* window = nullptr;
        QStringList widgets;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            if (event->type() == QEvent::Paint && widget && widget->window() == window)
                widgets << (Control::of(widget) ? Control::of(widget)->Name : widget->metaObject()->className());
            return false;
        }
    } paintings;
    TupFlatButton& save = form.get<TupFlatButton>("btnSave");
    auto& widget = *static_cast<QAbstractButton*>(save.existingWidget());
    paintings.window = widget.window();
    settleEvents();
    const auto looks = [&] { return widget.grab().toImage(); };
    const auto seen = [&] {
        return QStringList{widget.text(), widget.toolTip(), widget.accessibleName(),
                           widget.isEnabled() ? "enabled" : "disabled"};
    };
    const QImage enabledLook = looks();
    const QStringList enabledState = seen();
    ASSERT_EQ(widget.toolTip(), "Kaydet [F2]");
    const auto changing = [&](const std::function<void()>& change) {
        qApp->installEventFilter(&paintings);
        change();
        settleEvents();
        qApp->removeEventFilter(&paintings);
        return std::exchange(paintings.widgets, {}).count("btnSave");
    };

    // Told of a hint that gives the tool tip it has, nothing paints.
    const QRect place = widget.geometry();
    qApp->installEventFilter(&paintings);
    save.Hint = "Kaydet";
    settleEvents();
    qApp->removeEventFilter(&paintings);
    EXPECT_THAT(std::exchange(paintings.widgets, {}), ElementsAre());
    EXPECT_EQ(seen(), enabledState);
    // Disabled and enabled again, it paints each time in its place and looks as before.
    EXPECT_EQ(changing([&] { save.Enabled = false; }), 1);
    EXPECT_EQ(seen().last(), "disabled");
    EXPECT_NE(looks(), enabledLook);
    EXPECT_EQ(changing([&] { save.Enabled = true; }), 1);
    EXPECT_EQ(widget.geometry(), place);
    EXPECT_EQ(seen(), enabledState);
    EXPECT_EQ(looks(), enabledLook);
    // A new hint, caption and icon show, and the key stays in the tool tip.
    changing([&] { save.Hint = "Kaydı sakla"; });
    EXPECT_EQ(widget.toolTip(), "Kaydı sakla [F2]");
    EXPECT_EQ(changing([&] { save.Caption = "Sakla"; }), 1);
    EXPECT_EQ(widget.text(), " Sakla");
    EXPECT_EQ(changing([&] { save.Icon = "new"; }), 1);
    const QImage newIcon = looks();
    save.Icon = "save";
    save.Caption = "Kaydet";
    save.Hint = "";
    settleEvents();
    EXPECT_NE(newIcon, looks());
    EXPECT_EQ(seen(), enabledState);
    EXPECT_EQ(looks(), enabledLook);
}

TEST_F(Forms, AnEditOverACardPaintsItselfAloneAndLooksAsIfAllWasPaintedAgain) {
    struct Paintings : QObject {
        QWidget* window = nullptr;
        QStringList widgets;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            if (event->type() == QEvent::Paint && widget && widget->window() == window)
                widgets << (Control::of(widget) ? Control::of(widget)->Name : widget->metaObject()->className());
            return false;
        }
    } paintings;
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the caret would repaint the focused edit at any time
    const auto restore = qScopeGuard([&] { QApplication::setCursorFlashTime(flashTime); });
    person.append({{"CODE", "A"}, {"NAME", "Ayşe"}, {"CITY", "Bursa"}, {"STATUS", 2}, {"LIMIT", 100}});
    screen.click("grpIdentity");
    settleEvents();
    QWidget& window = *screen.edit("NAME").existingWidget()->window();
    paintings.window = &window;
    qApp->installEventFilter(&paintings);

    // The read-only fill changes the edit alone: the card below it, its rows and the window paint nothing.
    for (const char* edit : {"NAME", "LIMIT"})
        screen.edit(edit).Properties.ReadOnly = true;
    settleEvents();
    qApp->removeEventFilter(&paintings);
    EXPECT_THAT(paintings.widgets, testing::UnorderedElementsAre("edtNAME", "edtLIMIT"));

    // What the window holds is what painting all of it afresh gives, the corners of the edits over their cards too.
    ASSERT_EQ(window.backingStore()->paintDevice()->devType(), QInternal::Image);
    const QImage held = static_cast<QImage*>(window.backingStore()->paintDevice())->copy(window.rect());
    EXPECT_EQ(held.convertToFormat(QImage::Format_RGB32),
              window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(Forms, AnEditShowsAtTheEndWhatChangedWhileItsControlsWereDisabled) {
    person.append({{"CODE", "A"}, {"NAME", "Ayşe"}});
    person.append({{"CODE", "B"}, {"NAME", "Burak"}});
    person.First();
    settleEvents();
    const auto shown = [&](const QString& field) {
        QWidget* widget = screen.edit(field).widget();
        auto* line = qobject_cast<QLineEdit*>(widget);
        return (line ? line : widget->findChild<QLineEdit*>())->text();
    };
    QStringList states;
    form.sourceOf(person).OnStateChange += [&] { states << QString::number(person.State()); };
    {
        const Quiet quiet(person);
        person.Edit();
        person["NAME"] = "Ayla";
        person.Post();
        person.Last();
        person.First();
        EXPECT_EQ(shown("NAME"), "Ayşe");
    }
    EXPECT_EQ(shown("NAME"), "Ayla");
    EXPECT_TRUE(states.isEmpty()) << "the state is the one before";
    {
        const Quiet quiet(person);
        person.Last();
        person.Edit();
    }
    EXPECT_EQ(shown("CODE"), "B");
    EXPECT_EQ(states, QStringList{QString::number(dsEdit)});
    person.Cancel();
}

TEST_F(Forms, ClosingCanBeRefusedAndFreesAChild) {
    const Watched<Form> watched(&form);
    form.mayClose = false;
    EXPECT_TRUE(screen.close().isOpen());
    form.mayClose = true;
    screen.close();
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(activeForm(), nullptr);
}

TEST(Notices, StayAsLongAsAskedOrByTheWidthOfTheirText) {
    EXPECT_EQ(noticeMilliseconds("Dosya Sonuna Geldiniz", 1500), 1500);
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance("          Dosya Sonuna Geldiniz          ");
    EXPECT_EQ(noticeMilliseconds("Dosya Sonuna Geldiniz", 0), qRound(width * 4.3));
}

TEST_F(ScreenTest, ADescendantChangesWhatItInherits) {
    class TfrmSupplier final : public TfrmPerson {
        void define() override {
            TfrmPerson::define();
            destroy(get<Control>("edtCITY"));
            get<Control>("edtNAME").Visible = false;
            insertAfter(get<Control>("edtSTATUS"), Edit{"CITY", "Depo"}.named("edtDepot"));
        }
    };
    Screen screen = open<TfrmSupplier>();
    screen.type("s\npa\nMerkez\n");
    EXPECT_THAT(screen.as<TfrmSupplier>().tmpPerson["CITY"].AsString(), "Merkez");

    screen.form().destroy(screen.control("edtDepot"));
    screen.control("NAME").Visible = true;
    screen.focus("CODE").type("\tAd\t");
    EXPECT_EQ(screen.text("NAME"), "Ad");
}

TEST_F(ScreenTest, AButtonSetAgainAsItStandsKeepsItsIconAndLaysNothingOutAgain) {
    Screen screen = open<TfrmPerson>();
    auto& save = screen.form().get<TupFlatButton>("btnSave");
    const auto* button = static_cast<const QAbstractButton*>(save.existingWidget());
    settleEvents();
    struct LayoutRequests final : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    qApp->installEventFilter(&requests);
    const qint64 icon = button->icon().cacheKey();
    // As a form sets its buttons again: a property that does not show changes, and the button is shown again.
    for (int again = 0; again < 3; ++again)
        save.Cancel = !save.Cancel;
    settleEvents();
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(button->icon().cacheKey(), icon);
    EXPECT_EQ(button->toolTip(), "Kaydet [F2]");

    // What the icon shows is given again when it changes: another name, or the colour of a button held down.
    save.Down = true;
    const qint64 down = button->icon().cacheKey();
    EXPECT_NE(down, icon);
    save.Icon = "new";
    EXPECT_NE(button->icon().cacheKey(), down);
    save.Hint = "Kaydeder";
    EXPECT_EQ(button->toolTip(), "Kaydeder [F2]");
}

TEST_F(ScreenTest, AHiddenFormIsDrivenWithoutWidgetsAndErrorsReachTheCaller) {
    const auto form = makeForm<TfrmPerson>();
    form->get<TupFlatButton>("btnNew").Click();
    EXPECT_THROW(form->get<TupFlatButton>("btnSave").Click(), Error);
    form->get<CustomEdit>("edtCODE").setText("k");
    form->get<TupFlatButton>("btnSave").Click();
    EXPECT_EQ(form->tmpPerson["CODE"].AsString(), "K");
    EXPECT_TRUE(std::ranges::none_of(form->all<Control>(), &Control::existingWidget));
}

TEST_F(Forms, AFixedListDropsDownAtTheFirstKeyAndLocatesItsValue) {
    auto& city = form.add<TupDBText>("cbCity");
    form.append(Edit{"CITY"}.as(city).on(person).items({{"Bur", "Bursa"}, {"Ank", "Ankara"}}));
    EXPECT_FALSE(city.UpTmpDSLocate());
    screen.focus("cbCity").type("a");
    EXPECT_TRUE(city.DroppedDown());
    screen.press("Enter");

    auto& cities = form.add<TupMemoryData>("tmpCities", std::vector<FieldDef>{{"NAME", ftString, 20}});
    for (const char* name : {"Ankara", "Bursa"})
        cities.append({{"NAME", name}});
    city.setUpTmpDS(std::make_unique<TupDataSource>(cities));
    EXPECT_TRUE(city.UpTmpDSLocate());
    EXPECT_EQ(cities["NAME"].AsString(), "Ankara");
    form.destroy(city);
    EXPECT_FALSE(cities.Active());
}

class TfrmAmount final : public Form {
public:
    TupCurrencyEdit& edtAmount = add<TupCurrencyEdit>("edtAmount");

    void define() override {
        layout({Number{edtAmount, "Tutar"}, Buttons{OkButton{[this] { check(); }}, CancelButton{}}});
    }
    void check() {
        if (edtAmount.EditValue().toDouble() <= 0)
            throw Error("Tutar giriniz.");
    }
};

TEST_F(ScreenTest, ADialogStaysOpenWhileItsCheckRaises) {
    const auto dialog = makeForm<TfrmAmount>();
    whenShown("TfrmAmount", [&](Screen screen) {
        expectMessage("Tutar giriniz");
        EXPECT_TRUE(screen.press("Enter").isOpen());
        screen.fill("edtAmount", "12,5").press("Enter");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->edtAmount.EditValue(), Value(12.5));

    whenShown("TfrmAmount", [](Screen screen) { screen.type("abc").click("btnCancel"); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

/// Controls held until the program waits for the user show what they hold as a window opens over them.
TEST_F(Forms, HeldControlsShowWhatTheyHoldAsAWindowWaitsOverThem) {
    person.Append();
    person["CODE"] = "C1";
    person["LIMIT"] = 10;
    person.Post();
    CustomEdit& limit = form.get<CustomEdit>("edtLIMIT");
    const auto shown = [&] {
        QWidget* widget = limit.existingWidget();
        auto* line = qobject_cast<QLineEdit*>(widget);
        return (line ? line : widget->findChild<QLineEdit*>())->text();
    };
    ASSERT_EQ(shown(), "10,00");
    limit.DataSource()->holdUntilAsked();
    person.Edit();
    person["LIMIT"] = 1250.5;
    EXPECT_EQ(shown(), "10,00");
    whenShown("TfrmAmount", [&](Screen dialog) {
        EXPECT_EQ(shown(), "1.250,50");
        dialog.click("btnCancel");
    });
    EXPECT_EQ(makeForm<TfrmAmount>()->ShowModal(), mrCancel);
    person["LIMIT"] = 7;
    EXPECT_EQ(shown(), "7,00") << "free after the window";
}

TEST_F(ScreenTest, AnEditOnAFormsWindowPaintsItselfAloneAndLooksAsIfAllWasPaintedAgain) {
    // The form's window paints nothing of its own: Qt fills it with its palette's colour below the edit.
    const auto dialog = makeForm<TfrmAmount>();
    Screen screen(*dialog);
    CustomEdit& amount = dialog->edtAmount;
    QWidget& edit = *amount.existingWidget();
    QWidget& window = *edit.window();
    screen.focus("btnOk");
    settleEvents();
    EXPECT_TRUE(edit.testAttribute(Qt::WA_OpaquePaintEvent));

    struct Paintings : QObject {
        QWidget* window = nullptr;
        QStringList widgets;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            if (event->type() == QEvent::Paint && widget && widget->window() == window)
                widgets << (Control::of(widget) ? Control::of(widget)->Name : widget->metaObject()->className());
            return false;
        }
    } paintings;
    paintings.window = &window;
    const auto held = [&] {
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->copy(window.rect())
            .convertToFormat(QImage::Format_RGB32);
    };
    // Three times, so that the last looks are copies of the kept pixels.
    for (const bool readOnly : {true, false, true, false, true}) {
        qApp->installEventFilter(&paintings);
        amount.Properties.ReadOnly = readOnly;
        settleEvents();
        qApp->removeEventFilter(&paintings);
        EXPECT_THAT(std::exchange(paintings.widgets, {}), ElementsAre("edtAmount")) << readOnly;
        EXPECT_EQ(held(), window.grab().toImage().convertToFormat(QImage::Format_RGB32)) << readOnly;
    }

    // A window that paints a gradient below it leaves the edit to paint over what its containers paint.
    QLinearGradient gradient(0, 0, 0, window.height());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::gray);
    QPalette shaded = window.palette();
    shaded.setBrush(QPalette::Window, gradient);
    window.setPalette(shaded);
    amount.Properties.ReadOnly = false;
    settleEvents();
    EXPECT_FALSE(edit.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(held(), window.grab().toImage().convertToFormat(QImage::Format_RGB32));
    dialog->Hide();
}

/// A dialog that wishes to open maximized, as forms do when the user's settings say so.
class TfrmKeptAmount final : public Form {
public:
    TupCurrencyEdit& edtAmount = add<TupCurrencyEdit>("edtAmount");

    void define() override {
        WindowState = wsMaximized;
        layout({Number{edtAmount, "Tutar"}, Buttons{OkButton{}, CancelButton{}}});
    }
};

TEST_F(ScreenTest, AKeptFormServesWhileWhatItWasMadeFromHoldsAndOneCallerAtATime) {
    const std::function make = [] { return makeForm<TfrmKeptAmount>(); };
    const auto review = [&](const QString& madeFrom) {
        const auto dialog = keptForm<TfrmKeptAmount>(madeFrom, make);
        whenShown("TfrmKeptAmount", [](Screen screen) {
            EXPECT_TRUE(screen.form().widget()->isMaximized());
            screen.form().widget()->setWindowState(Qt::WindowNoState);
            screen.press("Esc");
        });
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        return Watched<Form>(dialog.get());
    };
    const Watched<Form> first = review("1");
    EXPECT_TRUE(first && isFormKept("TfrmKeptAmount"));
    EXPECT_EQ(review("1"), first) << "restored by the user, it opens maximized again";

    {
        const auto held = keptForm<TfrmKeptAmount>("1", make);
        EXPECT_EQ(held.get(), first);
        const Watched<Form> another = review("1");
        EXPECT_NE(another, first);
        EXPECT_FALSE(another) << "one made while the kept one is held is not kept";
        dropKeptForms();
        EXPECT_TRUE(first) << "the holder still uses it";
        EXPECT_FALSE(isFormKept("TfrmKeptAmount"));
    }
    const Watched<Form> second = review("1");
    EXPECT_FALSE(first) << "dropped, it went once it was no longer held";
    EXPECT_TRUE(second);
    EXPECT_NE(review("2"), second);
    EXPECT_FALSE(second) << "made from something else, it is not handed out again";
    dropKeptForms();
    EXPECT_FALSE(isFormKept("TfrmKeptAmount"));
}

/// A modal window that covers the middle of a window of 700 × 500 behind it.
class TfrmCover final : public Form {
    void define() override {
        WindowSize = {400, 300};
        layout({Buttons{OkButton{}}});
    }
};

/// How often each widget is painted, while it is installed.
struct PaintCounts : QObject {
    std::map<const QObject*, int> count;
    bool eventFilter(QObject* watched, QEvent* event) override {
        count[watched] += event->type() == QEvent::Paint;
        return false;
    }
};

/// What the modal window hides waits, and is painted as it shows again with what it holds by then.
TEST_F(ScreenTest, AModalWindowPutsOffPaintingWhatItHides) {
    PaintCounts paintings;

    QWidget behind;
    behind.resize(700, 500);
    const auto label = [&](const QRect& bounds) {
        auto* made = new QLabel("Önce", &behind);
        made->setGeometry(bounds);
        return made;
    };
    // The cover lies over (150, 100) to (550, 400).
    QLabel *hidden = label({300, 235, 100, 30}), *straddling = label({120, 235, 100, 30}),
           *seen = label({10, 10, 100, 30});
    behind.show();
    behind.activateWindow();
    settleEvents();
    qApp->installEventFilter(&paintings);
    const auto relabel = [&](const QString& text) {
        for (QLabel* each : {hidden, straddling, seen})
            each->setText(text);
        settleEvents();
    };

    whenShown("TfrmCover", [&](Screen cover) {
        paintings.count.clear();
        relabel("Sonra");
        EXPECT_THAT((std::vector{paintings.count[hidden], paintings.count[straddling], paintings.count[seen]}),
                    ElementsAre(0, 1, 1));
        // Grabbing the window paints all of it.
        behind.grab();
        EXPECT_EQ(paintings.count[hidden], 1);

        relabel("Yine");
        QWidget& window = *cover.form().widget();
        window.move(window.pos() + QPoint(0, 150));
        settleEvents();
        EXPECT_EQ(paintings.count[hidden], 2) << "moving the cover uncovers it";

        window.move(window.pos() - QPoint(0, 150));
        relabel("Son");
        EXPECT_EQ(paintings.count[hidden], 2);
        cover.click("btnOk");
    });
    EXPECT_EQ(makeForm<TfrmCover>()->ShowModal(), mrOk);
    settleEvents();
    qApp->removeEventFilter(&paintings);
    EXPECT_EQ(paintings.count[hidden], 3);
    EXPECT_EQ(hidden->text(), "Son");
}

/// Painting now what the modal window hides paints also what has changed behind it since the window behind last
/// painted, hidden or in sight, where nothing that it hides waited yet.
TEST_F(ScreenTest, PaintingBehindAModalWindowNowPaintsWhatChangedThere) {
    PaintCounts paintings;
    QWidget behind;
    behind.resize(700, 500);
    auto* hidden = new QLabel("Önce", &behind);
    hidden->setGeometry(300, 235, 100, 30);
    auto* seen = new QLabel("Önce", &behind);
    seen->setGeometry(10, 10, 100, 30);
    behind.show();
    behind.activateWindow();
    settleEvents();

    whenShown("TfrmCover", [&](Screen cover) {
        settleEvents();
        qApp->installEventFilter(&paintings);
        hidden->setText("Sonra");
        seen->setText("Sonra");
        paintBehindNow(*cover.form().widget());
        qApp->removeEventFilter(&paintings);
        EXPECT_EQ(paintings.count[hidden], 1);
        EXPECT_EQ(paintings.count[seen], 1);
        cover.click("btnOk");
    });
    EXPECT_EQ(makeForm<TfrmCover>()->ShowModal(), mrOk);
}

/// As its window becomes active or inactive, a widget whose colours differ between the two is painted again, also
/// inside a container, and a line edit without the focus lets go of its selection as its window becomes active.
TEST_F(ScreenTest, AWindowsActivationRepaintsWhatShowsItAndClearsASelectionWithoutTheFocus) {
    PaintCounts paintings;
    whenShown("TfrmCover", [&](Screen cover) {
        QWidget& window = *cover.form().widget();
        auto* container = new QWidget(&window);
        container->setGeometry(10, 10, 200, 40);
        auto* dimmed = new QLabel("Pasif", container);
        dimmed->setGeometry(0, 0, 100, 30);
        QPalette inactiveRed = dimmed->palette();
        inactiveRed.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
        dimmed->setPalette(inactiveRed);
        auto* plain = new QLabel("Aynı", &window);
        plain->setGeometry(10, 60, 100, 30);
        auto* edit = new QLineEdit("Seçili", &window);
        edit->setGeometry(10, 100, 120, 26);
        edit->setFocusPolicy(Qt::NoFocus);
        for (QWidget* each :
             {container, static_cast<QWidget*>(dimmed), static_cast<QWidget*>(plain), static_cast<QWidget*>(edit)})
            each->show();
        settleEvents();
        ASSERT_TRUE(window.isActiveWindow());

        QWidget other(&window, Qt::Window);
        other.setGeometry(window.geometry().translated(40, 40));
        qApp->installEventFilter(&paintings);
        other.show();
        other.activateWindow();
        settleEvents();
        ASSERT_FALSE(window.isActiveWindow());
        EXPECT_EQ(paintings.count[dimmed], 1) << "inactive";
        EXPECT_EQ(paintings.count[plain], 0);

        edit->selectAll();
        paintings.count.clear();
        window.activateWindow();
        settleEvents();
        qApp->removeEventFilter(&paintings);
        ASSERT_TRUE(window.isActiveWindow());
        EXPECT_EQ(paintings.count[dimmed], 1) << "active again";
        EXPECT_EQ(paintings.count[plain], 0);
        EXPECT_FALSE(edit->hasSelectedText());
        cover.click("btnOk");
    });
    EXPECT_EQ(makeForm<TfrmCover>()->ShowModal(), mrOk);
}

/// The window behind a modal window that opens paints what changed there once the focus has left it, not before and
/// again after: an editor in sight that held the focus is painted once, as it shows without it. A modal window that
/// goes before it was ever active still has it painted.
TEST_F(ScreenTest, TheWindowBehindAModalWindowPaintsOnceTheFocusHasLeftIt) {
    PaintCounts paintings;
    QWidget behind;
    behind.resize(700, 500);
    auto* editor = new QLineEdit("Önce", &behind);
    editor->setGeometry(10, 10, 120, 26);
    behind.show();
    behind.activateWindow();
    editor->setFocus();
    settleEvents();
    ASSERT_TRUE(editor->hasFocus());
    const auto shownOnScreen = [&] {
        const auto* shown = static_cast<const QImage*>(behind.backingStore()->paintDevice());
        return shown->copy(QRect(editor->mapTo(&behind, QPoint()), editor->size()));
    };

    qApp->installEventFilter(&paintings);
    editor->setText("Sonra");
    int paintedOpening = -1;
    whenShown("TfrmCover", [&](Screen cover) {
        paintedOpening = paintings.count[editor];
        EXPECT_FALSE(editor->hasFocus());
        EXPECT_EQ(shownOnScreen(), editor->grab().toImage().convertToFormat(shownOnScreen().format()));
        cover.click("btnOk");
    });
    EXPECT_EQ(makeForm<TfrmCover>()->ShowModal(), mrOk);
    EXPECT_EQ(paintedOpening, 1);

    // A modal window that goes before it was active or painted has what the window behind held back painted.
    paintings.count.clear();
    QWidget modal;
    modal.setGeometry(behind.geometry().adjusted(150, 100, -150, -100));
    modal.show();
    {
        const PaintingBehind holding(modal, behind);
        editor->setText("Yine");
        QCoreApplication::sendPostedEvents(); // not those that activate the modal window
        EXPECT_EQ(paintings.count[editor], 0);
    }
    settleEvents();
    qApp->removeEventFilter(&paintings);
    EXPECT_EQ(paintings.count[editor], 1);
    EXPECT_EQ(shownOnScreen(), editor->grab().toImage().convertToFormat(shownOnScreen().format()));
}

/// What has changed in a window is painted at once, and nothing else is handled meanwhile; a widget left for later
/// that paints all it covers keeps its picture until the window's turn, and is painted then, once.
TEST_F(ScreenTest, AWindowPaintsItsChangesAtOnceAndLeavesTheWidgetsAskedToTheirTurn) {
    struct Opaque final : QWidget {
        explicit Opaque(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
        QColor colour = Qt::white;
    };
    PaintCounts paintings;
    QWidget window;
    window.resize(400, 200);
    auto* label = new QLabel("Önce", &window);
    label->setGeometry(10, 10, 100, 30);
    auto* lines = new Opaque(&window);
    lines->setGeometry(10, 50, 200, 100);
    auto* clear = new QLabel("Önce", &window); // asked to wait, but it would leave a hole
    clear->setGeometry(220, 10, 100, 30);
    window.show();
    settleEvents();
    // What the window shows: the picture that its painting leaves in the backing store.
    QPaintDevice* shown = window.backingStore()->paintDevice();
    ASSERT_EQ(shown->devType(), QInternal::Image);
    const auto pixel = [&] { return static_cast<QImage*>(shown)->pixelColor(lines->geometry().center()); };
    ASSERT_EQ(pixel(), Qt::white);

    qApp->installEventFilter(&paintings);
    label->setText("Sonra");
    clear->setText("Sonra");
    lines->colour = Qt::black;
    lines->update();
    bool ranMeanwhile = false;
    QTimer::singleShot(0, [&] { ranMeanwhile = true; });
    paintChangesNow(window, {lines, clear});
    EXPECT_THAT((std::vector{paintings.count[label], paintings.count[clear], paintings.count[lines]}),
                ElementsAre(1, 1, 0));
    EXPECT_EQ(pixel(), Qt::white) << "the lines keep their picture";
    EXPECT_FALSE(ranMeanwhile);

    settleEvents();
    qApp->removeEventFilter(&paintings);
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_THAT((std::vector{paintings.count[label], paintings.count[clear], paintings.count[lines]}),
                ElementsAre(1, 1, 1));
    EXPECT_EQ(pixel(), Qt::black);
}

/// A dialog whose Tamam changes what it shows, as a review's save does to its rows.
class TfrmClosingAmount final : public Form {
public:
    TupCurrencyEdit& edtAmount = add<TupCurrencyEdit>("edtAmount");
    bool mayClose = true;

    void define() override {
        WindowSize = {400, 200};
        layout({Number{edtAmount, "Tutar"}, Buttons{OkButton{[this] { edtAmount.setEditValue(99); }}}});
    }
    void FormCloseQuery(bool& canClose) override { canClose = mayClose; }
};

/// What a modal window would paint once its result is settled goes unseen, so it is not painted; a window that
/// refuses to close paints it then, and the next showing shows all of the window.
TEST_F(ScreenTest, AModalWindowThatClosesPaintsNothingMore) {
    struct Paintings : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } paintings;
    const auto onScreen = [](QWidget& window) {
        settleEvents();
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto painted = [](QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto dialog = makeForm<TfrmClosingAmount>();
    QWidget* edit = nullptr;

    dialog->mayClose = false;
    whenShown("TfrmClosingAmount", [&](Screen screen) {
        QWidget& window = *screen.form().widget();
        edit = dialog->edtAmount.widget();
        screen.fill("edtAmount", "12,5");
        EXPECT_EQ(onScreen(window), painted(window));
        edit->installEventFilter(&paintings);
        screen.click("btnOk");
        EXPECT_EQ(paintings.count, 0) << "settled, the window is about to go";
        EXPECT_FALSE(screen.form().settleModalResult());
        EXPECT_EQ(onScreen(window), painted(window)) << "refused, it paints what it held back";
        EXPECT_GT(paintings.count, 0);
        EXPECT_EQ(screen.text("edtAmount"), "99");

        dialog->mayClose = true;
        screen.fill("edtAmount", "5");
        paintings.count = 0;
        screen.click("btnOk");
        EXPECT_EQ(paintings.count, 0);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    edit->removeEventFilter(&paintings);

    whenShown("TfrmClosingAmount", [&](Screen screen) {
        QWidget& window = *screen.form().widget();
        EXPECT_EQ(screen.text("edtAmount"), "99");
        EXPECT_EQ(onScreen(window), painted(window)) << "shown again, it paints all of it";
        screen.fill("edtAmount", "7");
        EXPECT_EQ(onScreen(window), painted(window)) << "and what changes then";
        screen.press("Esc");
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(ScreenTest, ChildFormsShareTheMainWindowAsTabs) {
    class TfrmMain final : public Form {
    public:
        FormTabs& tabs = add<FormTabs>("tabs");
        void define() override {
            WindowSize = {1000, 560};
            Padded = false;
            layout({tabs});
            setFormHost(&tabs);
        }
    };
    const auto main = makeForm<TfrmMain>();
    main->Show();
    Screen first = open<TfrmPerson>(), second = open<TfrmPerson>();
    second.type("b").screenshot("tabs");
    second.press("Ctrl+Tab");
    EXPECT_EQ(activeForm(), &first.form());
    first.type("a").press("Ctrl+F4");
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(activeForm(), &second.form());
    EXPECT_EQ(second.text("CODE"), "B");
}

/// The real message window and the real modal loop.
TEST_F(ScreenTest, AMessageAnswersToKeys) {
    Dialogs windows;
    Dialogs* script = setDialogs(&windows);
    const Message question{
        "<b>SF-000123</b> numaralı fatura iptal edilecek.\rDevam edilsin mi?", mtConfirmation, {mrYes, mrNo}, mrNo};
    for (const auto& [keys, result] : {std::pair("Enter", mrNo), {"Left Enter", mrYes}, {"Left Esc", mrNo}}) {
        later([pressed = keys] {
            Screen shown(*activeForm());
            shown.screenshot("message");
            shown.press(pressed);
        });
        EXPECT_EQ(windows.message(question), result) << keys;
    }
    setDialogs(script);
}

TEST_F(ScreenTest, AListOfWarningsIsAsLargeAsItsText) {
    Dialogs windows;
    Dialogs* script = setDialogs(&windows);
    QStringList many;
    for (int line = 1; line <= 60; ++line)
        many << QString("%1. satırın stoğu eksiye düşüyor: KALEM-%1").arg(line);
    std::vector<QSize> sizes;
    for (const QString& details : {QString("Stok eksiye düşüyor."), many.join('\n')}) {
        later([&sizes, shot = "warnings_" + QString::number(sizes.size())] {
            Screen shown(*activeForm());
            shown.screenshot(shot);
            sizes.push_back(activeForm()->widget()->size());
            shown.press("Enter");
        });
        windows.message({.text = "Uyarı Listesi!", .type = mtWarning, .details = details});
    }
    setDialogs(script);
    ASSERT_EQ(sizes.size(), 2U);
    EXPECT_EQ(sizes[0], QSize(420, 300));
    EXPECT_GT(sizes[1].height(), 400);
}

TEST(ScreenScripts, FailOnWhatNobodyExpected) {
    EXPECT_NONFATAL_FAILURE((ScreenScript(), guarded([] { throw Error("Stok yok"); })), "Unexpected message: Stok yok");
    EXPECT_NONFATAL_FAILURE((ScreenScript(), qWarning("SQL error")), "Logged: SQL error");
    EXPECT_NONFATAL_FAILURE((ScreenScript(), makeForm<TfrmAmount>()->ShowModal()), "Unexpected modal form");
    EXPECT_NONFATAL_FAILURE(ScreenScript().answer(Yes).to("iptal"), "never came");
}

TEST(MessageText, OnlyFormattingTagsTakeEffect) {
    EXPECT_EQ(toHtml("<b>a</b> < 5\r\n<font color=red size=14>b</font>"),
              "<b>a</b> &lt; 5<br><font color=red size=14>b</font>");
    EXPECT_EQ(toHtml("<fc:255>a</fc>"), "<span style=\"color:#ff0000\">a</span>");
    EXPECT_EQ(toHtml("<fs:13>a</fs>"), "<span style=\"font-size:13pt\">a</span>");
    EXPECT_EQ(toHtml("<img src=x><a href=y>"), "&lt;img src=x&gt;&lt;a href=y&gt;");
}

TEST(Keys, ShortcutTextsRoundTrip) {
    for (const QString text : {"F2", "Ctrl+S", "Shift+Ctrl+Del", "Esc", "Enter", "Alt+PgDn", "Ctrl++", "Space"})
        EXPECT_EQ(KeyEvent::fromShortcut(text).shortcut(), text);
    EXPECT_TRUE(KeyEvent::fromShortcut("Shift+Ctrl+D").is("ctrl+shift+d"));
}

TEST(EditLabels, StandOnTheSideThatIsAsked) {
    TupTextEdit edit;
    const std::pair<TLabelPosition, QPoint> cases[] = {
        {lpLeft, {27, 53}}, {lpRight, {223, 53}}, {lpAbove, {100, 32}}, {lpBelow, {100, 74}}};
    for (const auto& [position, corner] : cases) {
        edit.upEditLabel.upLabelPosition = position;
        EXPECT_EQ(edit.upEditLabel.boundsBeside({100, 50, 120, 21}, {70, 15}).topLeft(), corner);
    }
}

TEST(BoundEdits, FollowTheirFieldAsFieldsComeAndGo) {
    TupMemoryData people{{{"CITY", ftString, 20}}};
    TupDataSource source(people);
    TupTextEdit edit;
    edit.bind(&source, "CITY");
    people.append({{"CITY", "İzmir"}});
    EXPECT_EQ(edit.Text(), "İzmir");

    people.removeField(people["CITY"]);
    EXPECT_EQ(edit.Text(), "");
    people.declare("CITY", ftString, 20);
    people.Edit();
    people["CITY"] = "Bursa";
    people.Post();
    EXPECT_EQ(edit.Text(), "Bursa");

    people.renameField(people["CITY"], "TOWN");
    EXPECT_EQ(edit.Text(), "");
    edit.bind(&source, "town");
    EXPECT_EQ(edit.Text(), "Bursa");
}

} // namespace
} // namespace kavrel
