#include "shell/main_window/main_window.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/screens/screen_ports.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "forms/dialogs/message_window.h"
#include "forms/library/card_facts.h"
#include "forms/printing/named_reports.h"
#include "platform/ui/forms/form_tabs.h"
#include "platform/ui/forms/kept_forms.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "shell/language/retranslation.h"
#include "shell/language/skins.h"
#include "shell/login/login.h"
#include "shell/main_window/command_server.h"
#include "shell/main_window/desktop.h"
#include "shell/main_window/desktop_tools.h"
#include "shell/main_window/side_bar.h"
#include "shell/main_window/start_actions.h"
#include "shell/main_window/status_bar.h"
#include "shell/main_window/user_desktop.h"
#include "shell/main_window/window_frame.h"
#include "shell/menu/external_tools.h"
#include "shell/menu/menu_bar.h"
#include "shell/menu/menu_library.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kavrel {

class TfrmMain final : public Form {
public:
    explicit TfrmMain(MainWindowSetup setup) : setup(std::move(setup)) {}

private:
    class MenuPort;
    class StatusPort;

    /// A menu entry without a form; it runs for any name that contains its keyword.
    struct Command {
        const char* keyword;
        std::function<void()> run;
        bool available = true;
    };

    void define() override;
    void FormCreate() override;
    void FormShow() override;
    void FormResize() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;
    void FormDestroy() override;
    void FormKeyDown(KeyEvent& key) override;

    std::vector<Command> commands();
    bool ExecuteMenuNoForm(const QString& name);
    bool enableWhatIsHeld(MenuItem& entry, const std::vector<Command>& known);
    void showSession();
    void showRates();
    void showOpenForms();
    void tmrTarihTimer();
    bool closeScreens();
    void changeUser();
    void LoadDesktop();
    void SaveDesktop();

    MainWindowSetup setup;
    MainMenuBar& menuBar = add<MainMenuBar>("menuBar");
    SideBar sideBar{*this};
    Desktop& desktop = add<Desktop>("desktop");
    FormTabs& tabs = add<FormTabs>("tabs");
    StatusBar& stbdurum = add<StatusBar>("stbdurum");
    WindowFrame& frame = add<WindowFrame>(
        "frame", WindowFrame::Parts{menuBar, sideBar.pcMenuControl, sideBar.pnlAcikProgram, desktop, tabs, stbdurum});
    Timer& tmrTarih = add<Timer>("tmrTarih");
    Retranslation texts;
    CommandServer commandServer;
    QStringList listedCaptions;
    const Form* formInFront = nullptr;
    int desktopOwner = -1; ///< the user whose layout is shown
};

class TfrmMain::MenuPort final : public MainWindow {
public:
    explicit MenuPort(TfrmMain& window) : window(window) {}

    bool ExecuteMenuNoForm(const QString& name) override { return window.ExecuteMenuNoForm(name); }

    void fillMenu(MenuItem& menu) override {
        window.setup.fillMenu(menu);
        addExternalTools(menu);
        window.enableWhatIsHeld(menu, window.commands());
    }

    void buildBars(MenuItem& menu, const QString& layoutFile) override { window.menuBar.MenuConvert(menu, layoutFile); }
    void ShowBarItem(const QString& name, bool visible) override { window.menuBar.ShowBarItem(name, visible); }
    void toggleShortcut(const QString& barItem, const QString& key) override {
        window.menuBar.toggleShortcut(barItem, key);
    }
    std::vector<UserCaption> userCaptions() override { return window.menuBar.userCaptions(); }

    void buildMenuTree(MenuItem& menu) override {
        window.sideBar.showMenu(menu);
        window.showSession();
    }

    void entryRenamed(const MenuItem& entry) override { window.sideBar.menuTree.entryRenamed(entry); }

    void refreshUserForms() override {
        MenuItem& menu = mnuMenu();
        LoadUserFormsMenu(menu);
        if (MenuItem* forms = menu.find("mniKullaniciFormlari"))
            window.enableWhatIsHeld(*forms, window.commands());
        window.menuBar.MenuConvert(menu, userMenuLayoutFile());
        buildMenuTree(menu);
    }
    const MenuItem* products() override { return &mnuMenu(); }
    const MenuItem* addOnModules() override { return nullptr; }
    int childAreaHeight() override { return window.tabs.widget()->parentWidget()->height(); }

private:
    TfrmMain& window;
};

class TfrmMain::StatusPort final : public StatusDisplay {
public:
    explicit StatusPort(StatusBar& bar) : bar(bar) {}

    void showBusy(const QString& text) override { bar.showBusy(text); }
    void hideBusy() override { bar.showBusy({}); }
    void showStatus(const QString& text) override { bar.showStatus(text); }

private:
    StatusBar& bar;
};

void TfrmMain::define() {
    Icon = "company";
    Padded = false;
    layout({frame});

    auto& barMenu = add<PopupMenu>("mBar");
    barMenu.item("dxTasarimAraci", "Tasarım Düzenleyici", [this] {
        if (menuBar.customise())
            LoadUserMenuLayout();
    });
    menuBar.Menu = &barMenu;
    tabs.OnChange += [this] { showOpenForms(); };
    tmrTarih.OnTimer += [this] { tmrTarihTimer(); };
    if (FindParamIndex("TEST") >= 0)
        desktop.showTestBanner();
}

void TfrmMain::FormCreate() {
    Form::FormCreate();
    texts.remember(*this);
    mainWindow.connect<MenuPort>(*this);
    statusDisplay.connect<StatusPort>(stbdurum);
    setFormHost(&tabs);
}

void TfrmMain::FormDestroy() {
    mainWindow.disconnect();
    statusDisplay.disconnect();
    Form::FormDestroy();
}

/// Also the keys that a screen inside the window left unused.
void TfrmMain::FormKeyDown(KeyEvent& key) {
    if (menuBar.pressShortcut(key))
        return key.swallow();
    Form::FormKeyDown(key);
}

void TfrmMain::FormShow() {
    constexpr int TickInterval = 400;
    Form::FormShow();
    if (WindowSize.isEmpty()) {
        WindowSize = QGuiApplication::primaryScreen()->availableSize();
        WindowState = wsMaximized;
    }
    tmrTarih.start(TickInterval);
    later([self = Watched(this)] {
        if (!self || session().CompanyId == 0)
            return;
        startMessageWindow();
        openStartUpScreens();
        downloadMissingRates();
        self->showRates();
    });
}

void TfrmMain::FormResize() {
    constexpr int RoomOfSideBarButton = 40;
    menuBar.fitInto(widget()->width() - RoomOfSideBarButton);
    frame.showForm(tabs.current());
    // A list's record count says nothing about the next screen.
    if (std::exchange(formInFront, tabs.current()) != tabs.current())
        stbdurum.showStatus({});
}

void TfrmMain::FormCloseQuery(bool& canClose) {
    const QString question =
        FormatRichText(TranslateText("Program Kapatılacak. Eminmisiniz?"), true, colorToNumber(theme::danger), {}, 13);
    canClose = ShowCustomMessageDlg(question, mtConfirmation, {mrYes, mrNo}, mrYes,
                                    {TranslateText("Kapat!"), TranslateText("İptal")}) == mrYes;
}

void TfrmMain::FormClose(TCloseAction& action) {
    if (!closeScreens()) {
        action = caNone;
        return;
    }
    SaveDesktop();
    tmrTarih.stop();
}

std::vector<TfrmMain::Command> TfrmMain::commands() {
    const auto printRequestForm = [] {
        namedReports->RunReportByName({.fileName = "JeltRaporTalep.fr3", .sql = "SELECT * FROM DORVREQ WHERE 0 = 1"});
    };
    const auto editTools = [] {
        editExternalTools();
        LoadUserMenuLayout();
    };
    return {
        {"GnlYaziciAyar", [this] { makeForm("TfrmGnlYaziciAyar", this)->ShowModal(); },
         isFormRegistered("TfrmGnlYaziciAyar")},
        {"Ileti", [this] { keepUntilClosed(makeForm("TfrmIleti", this)).Show(); }, isFormRegistered("TfrmIleti")},
        {"Kapat", [this] { Close(); }},
        {"YatayDose", [this] { tabs.tile(Qt::Vertical); }},
        {"DikeyDose", [this] { tabs.tile(Qt::Horizontal); }},
        {"Basamakla", [this] { tabs.tile({}); }},
        {"KullaniciDegistir", [this] { changeUser(); }},
        {"HesapMakinasi", startCalculator},
        {"Yardim", openHelpFile},
        {"frmRaporTalepFormuYaz", printRequestForm, bool(namedReports)},
        {"ExtToolsDesign", editTools},
        {"ExtToolsExecute", [] { runExternalTool(dispatcher().OnExecuteFormParam.toInt()); }},
    };
}

bool TfrmMain::ExecuteMenuNoForm(const QString& name) {
    for (const Command& command : commands()) {
        if (name.contains(command.keyword)) {
            command.run();
            return true;
        }
    }
    return false;
}

/// Disables the entries whose screen or command this program lacks, and the submenus that hold only such.
bool TfrmMain::enableWhatIsHeld(MenuItem& entry, const std::vector<Command>& known) {
    const auto runsIt = [&](const Command& command) {
        return command.available && entry.Name.contains(command.keyword);
    };
    const QString className = formClassOf(entry);
    bool held = entry.Items().empty() && (isFormRegistered(className) || (className == "TfrmUserForm" && userForms) ||
                                          std::ranges::any_of(known, runsIt));
    for (MenuItem* below : entry.Items())
        held |= enableWhatIsHeld(*below, known);
    entry.Enabled = held;
    return held;
}

/// Follows each build of the menu, and so each change of user or language.
void TfrmMain::showSession() {
    SetSkin();
    texts.apply();
    SetApplicationTitle();
    Caption = QGuiApplication::applicationDisplayName() + " ~ " + FileVersionString();
    // Otherwise Qt adds the program's title to the caption once more.
    QGuiApplication::setApplicationDisplayName(Caption);
    chooseRateColumn();
    desktop.LoadDesktopLogo();
    stbdurum.AltBilgiYaz();
    stbdurum.tick();
    showRates();
    if (std::exchange(desktopOwner, session().UserId) != session().UserId)
        LoadDesktop();
    showOpenForms();
    FormResize();
}

void TfrmMain::showRates() { stbdurum.showRates(isRateTickerOn() ? GetInformationPanel() : QString()); }

void TfrmMain::showOpenForms() {
    const std::vector<Form*> forms = tabs.forms();
    listedCaptions.clear();
    for (Form* form : forms) {
        if (form->Icon->isEmpty() && form->Tag > 0)
            form->Icon = GetFormImageIndex(form->Tag);
        listedCaptions << form->Caption;
    }
    sideBar.listWindows(forms, tabs.current());
    menuBar.listWindows(forms, tabs.current());
    frame.showForm(tabs.current());
    if (forms.empty() && Showing())
        sideBar.pcMenuControl.SetFocus();
}

void TfrmMain::tmrTarihTimer() {
    stbdurum.tick();
    desktop.blink();
    if (!std::ranges::equal(tabs.forms(), listedCaptions, {}, [](const Form* form) { return form->Caption(); }))
        showOpenForms();
}

/// False when one of them stays open. A screen that fails while closing does not keep the user in the program.
bool TfrmMain::closeScreens() {
    const std::vector<Form*> all = allForms();
    for (const Watched<Form>& form : std::vector<Watched<Form>>(all.rbegin(), all.rend())) {
        if (!form || form == this || !form->Showing())
            continue;
        try {
            if (!form->Close())
                return false;
        } catch (const Abort&) {
            return false;
        } catch (const std::exception& error) {
            logFailure("ExMainClose001 : ", error);
            form->Hide();
            releaseForm(*form);
        }
    }
    return true;
}

void TfrmMain::changeUser() {
    if (!closeScreens())
        return;
    dropKeptForms();
    SaveDesktop();
    // The command's own code must not show in the captions of the log-on's windows.
    dispatcher().OnExecuteFormTag = 0;
    if (!setup.logOn() && session().UserId == 0) {
        // The database was changed, and nobody has logged on to the new one.
        Hide();
        return OnClosed(*this);
    }
    loadSession();
    LoadUserMenuLayout();
    startMessageWindow();
}

void TfrmMain::LoadDesktop() {
    DesktopLayout layout{.showsAllModules = !sideBar.hasFavourites()};
    try {
        layout = storedDesktopLayout().value_or(layout);
    } catch (const Error& error) {
        logFailure("ExLodDesk0001 : ", error);
    }
    frame.setSideBar(layout.sideBarWidth, layout.openFormsHeight);
    sideBar.showAllModules(layout.showsAllModules || !sideBar.hasFavourites());
}

void TfrmMain::SaveDesktop() {
    try {
        storeDesktopLayout({frame.sideBarWidth(), frame.openWindowsHeight(), sideBar.showsAllModules()});
    } catch (const Error& error) {
        logFailure("ExSavDesk0001 : ", error);
    }
}

Owned<> makeMainWindow(MainWindowSetup setup) {
    if (!setup.fillMenu)
        setup.fillMenu = [](MenuItem& menu) { addModules(menu, Edition::Kavrel); };
    if (!setup.logOn)
        setup.logOn = showLogin;
    return makeForm<TfrmMain>(nullptr, std::move(setup));
}

} // namespace kavrel
