#include "core/messages/small_windows.h"
#include "core/messages/translation.h"
#include "core/messages/workstation_chat.h"
#include "core/screens/form_registry.h"
#include "core/screens/shortcuts.h"
#include "core/session/clock.h"
#include "core/settings/settings.h"
#include "forms/cards/card_form.h"
#include "platform/os/files.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/forms/form_tabs.h"
#include "shell/language/language_tables.h"
#include "shell/main_window/command_server.h"
#include "shell/main_window/user_desktop.h"
#include "shell/menu/menu_library.h"
#include "tests/support/company/company_test.h"
#include "tests/support/shell/main_window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTreeWidget>

namespace kavrel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// Stands in for the screen of an entry with a parameter.
class TfrmTeklifler final : public TfrmUpKartForm {
    void define() override {
        Caption = "Teklifler";
        master({.table = "INVOICE", .key = "RECEIPTID"});
        list({"RECEIPTNO"});
        group("Teklif", Edit{"RECEIPTNO", "No"});
    }
};
const RegisterForm<TfrmTeklifler> standIn{"TfrmTeklifler"};

class Shell : public CompanyTest {
protected:
    static constexpr int Offers = 111, Shortcuts = 27;

    static void choose(const QString& entry) {
        guarded([&] { ExecuteMenu(*mnuMenu().find(entry)); });
        settleEvents();
    }

    static QStringList nodesOf(const Screen& window, const QString& tree = "menuTree") {
        QStringList nodes;
        for (QTreeWidgetItemIterator node(qobject_cast<QTreeWidget*>(window.control(tree).widget())); *node; ++node)
            nodes << (*node)->text(0);
        return nodes;
    }

    static QStringList barOf(const Screen& window) {
        QStringList modules;
        for (const QAction* action : window.control("menuBar").widget()->actions())
            modules << action->iconText();
        return modules;
    }

    static QList<int> openCodes(const Screen& window) {
        QList<int> codes;
        for (const Form* form : window.form().get<FormTabs>("tabs").forms())
            codes << form->Tag;
        return codes;
    }

    static int send(const QString& text, int code = 32494, int offset = 4) {
        const QByteArray block = QByteArray(offset, 0) + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
        QLocalSocket socket;
        socket.connectToServer(commandSocketPath());
        QDataStream stream(&socket);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream << code << block;
        QDeadlineTimer patience(5000);
        while (socket.bytesAvailable() < 4 && !patience.hasExpired())
            settleEvents();
        int result = 99;
        stream >> result;
        settleEvents();
        return result;
    }
};

TEST_F(Shell, TheMenuHidesWhatIsDeniedAndDisablesWhatTheProgramLacks) {
    deny(900, RightMenu);
    deny(21, RightMenu);
    Screen window = openMainWindow();
    EXPECT_THAT(nodesOf(window), Contains("Satış Teklifleri (111)"));
    for (const char* hidden :
         {"Muhasebe", "Tek Düzen Hesap Planı (902)", "Günlük Kur Girişleri (21)", "Üretim Yönetimi"})
        EXPECT_THAT(nodesOf(window), Not(Contains(hidden)));
    EXPECT_THAT(barOf(window), testing::AllOf(Contains("Genel"), Contains("Pencere"), Not(Contains("Muhasebe"))));
    EXPECT_TRUE(mnuMenu().find("actfrmTeklifler_111")->Enabled);
    EXPECT_FALSE(mnuMenu().find("actfrmKasaKapama")->Enabled);
    EXPECT_EQ(mnuMenu().find("actfrmPDelivery")->parent()->parent()->Tag, 300) << "shipment lies under stock";

    choose("actfrmAbout");
    Screen about = *findForm("TfrmAbout");
    EXPECT_THAT(nodesOf(about, "trlModul"), testing::AllOf(Contains("Muhasebe"), Not(Contains("Pencere"))));
    about.screenshot("about");
}

TEST_F(Shell, TheMenuBarIsReachedWithAltAndItsEntriesHaveKeyLetters) {
    EXPECT_THAT(withMnemonics({"Stok", "Satış", "Sipariş", "Çek & Senet", "&Geri", "Genel", "İrsaliye",
                               "Ödeme && Tahsilat Tipleri"}),
                ElementsAre("&Stok", "S&atış", "Si&pariş", "Ç&ek && Senet", "&Geri", "Ge&nel", "İ&rsaliye",
                            "Ödeme && &Tahsilat Tipleri"))
        << "plain letters first, and neither i nor ı, whose case the language changes; a caption's \"&&\" is one \"&\"";

    Screen window = openMainWindow();
    auto& bar = *qobject_cast<QMenuBar*>(window.control("menuBar").widget());
    const QList<QAction*> modules = bar.actions();
    ASSERT_GT(modules.size(), 2);
    window.press("Alt");
    EXPECT_EQ(bar.activeAction(), modules[0]) << "Alt alone puts the focus on the first module";
    window.press("Right");
    EXPECT_EQ(bar.activeAction(), modules[1]);
    window.press("Down");
    auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(opened) << "Down opens the module";
    EXPECT_EQ(opened, modules[1]->menu());
    window.screenshot("menu_bar_by_keys");
    window.press("Esc Esc");
    EXPECT_FALSE(QApplication::activePopupWidget());

    for (QAction* module : modules)
        EXPECT_TRUE(module->text().contains(QRegularExpression("&[^&]"))) << module->text().toStdString();
    const QChar letter = modules[2]->text()[modules[2]->text().indexOf(QRegularExpression("&[^&]")) + 1];
    window.press("Alt+" + QString(letter).toUpper());
    EXPECT_EQ(QApplication::activePopupWidget(), modules[2]->menu()) << "its letter opens the third module";
    window.press("Esc");
}

TEST_F(Shell, TheRightsMenuHasEachCodeOnceWithItsRights) {
    Component owner;
    auto& menu = owner.add<MenuItem>("menu");
    addModulesWithRights(menu);
    const auto rightsOf = [&](const QString& entry) {
        QStringList rights;
        for (const MenuItem* right : menu.find(entry)->Items())
            rights << QString::number(right->Tag) + u' ' + right->Caption();
        return rights;
    };
    EXPECT_THAT(rightsOf("actfrmKur"), ElementsAre("100001 Çalıştır", "100003 Düzelt"));
    EXPECT_THAT(rightsOf("actfrmCARIKART"),
                testing::IsSupersetOf({"100014 SMS", "401001 Cari Ekstre", "100100 Firma Tanımlı Alanlar"}));
    EXPECT_THAT(rightsOf("actfrmCariTanimlar"), Not(Contains("100100 Firma Tanımlı Alanlar")));
    EXPECT_FALSE(menu.find("actfrmKasaKapama")) << "its code stands under Kasa already";
}

TEST_F(Shell, TypingFindsAnEntryAndFavouritesOutliveTheWindow) {
    Screen window = openMainWindow();
    window.focus("menuTree").type("satış teklifl").press("Enter");
    EXPECT_THAT(openCodes(window), ElementsAre(Offers));
    window.chooseFromMenu("menuTree", "mniKisayol").chooseFromMenu("menuTree", "mniKisayol");
    EXPECT_THAT(favouriteNames(), ElementsAre("actfrmTeklifler_111"));
    for (const char* item : {"mniGenislet", "mniDaralt"})
        EXPECT_FALSE(window.form().get<MenuItem>(item).Enabled) << item;

    answer(Yes).to("Program Kapatılacak");
    window.click("Sık Kullanılanlar").close();
    settleEvents();
    Screen next = openMainWindow();
    EXPECT_TRUE(next.control("NBFavorits").CanFocus()) << "the page that was in front";
    next.focus("NBFavorits").press("Down Enter");
    EXPECT_THAT(openCodes(next), ElementsAre(Offers));
    next.chooseFromMenu("NBFavorits", "Kaldır");
    EXPECT_THAT(favouriteNames(), IsEmpty());
}

TEST_F(Shell, AScreenThatRefusesToCloseKeepsTheProgramAndTheUser) {
    Screen window = openMainWindow();
    answer(No).to("Program Kapatılacak");
    choose("mniKapat");

    struct Stubborn final : Form {
        void FormCloseQuery(bool& canClose) override { canClose = false; }
    };
    openForm<Stubborn>();
    answer(Yes).to("Program Kapatılacak");
    choose("mniKapat");
    choose("mniKullaniciDegistir");
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(count("USERDESKTOP"), 0);
}

TEST_F(Shell, TheNextUserGetsHisOwnMenu) {
    insert("AUTUSERS", {{"USERID", 31}, {"USERCODE", "MEHMET"}, {"ROLES", false}});
    insert("AUTUSERSPERIOD", {{"USERID", 31}, {"ACCCOMPANYID", PeriodId}, {"ISDEFAULT", true}});
    insert("AUTACCESS", {{"USERID", 31}, {"FORMID", 100}, {"BUTTONID", 0}});
    Screen window = openMainWindow();
    choose("actfrmTeklifler_111");

    whenShown("TfrmKullanici", [](Screen login) { login.type("MEHMET\n\n\n"); });
    choose("mniKullaniciDegistir");
    EXPECT_THAT(openCodes(window), IsEmpty());
    EXPECT_THAT(nodesOf(window), Not(Contains("Satış Yönetimi")));
    EXPECT_EQ(window.control("stbdurum").widget()->findChild<QLabel*>("user")->text(), "Kullanıcı [MEHMET]");
}

TEST_F(Shell, StartUpScreensTheTickerAndTiling) {
    IniWriteString("Program", "AcilistaCalis", "frmProAyarlar");
    IniWriteString("Program", "AcilistaCalis2", "frmTeklifler_111");
    db().execute("UPDATE UPSYSPARAM SET PARAMVALUE = CASE UPSYSPARAMID WHEN 71 THEN '9501' ELSE '20' END "
                 "WHERE GROUPID = 20 AND UPSYSPARAMID IN (71, 73)");
    insert("GLBCURRTRANS", {{"CURRCODE", "USD"}, {"CURRDATE", ServerDate()}, {"CURRBUY", 41.5}, {"CURRSELL", 41.75}});
    Screen window = openMainWindow();
    EXPECT_THAT(openCodes(window), ElementsAre(Shortcuts, Offers));
    EXPECT_EQ(session().KurFieldParam, "CURRBUY");
    EXPECT_TRUE(window.control("stbdurum").widget()->findChild<QLabel*>("rates")->toolTip().contains("41,75"));

    const QWidget& behind = *findForm("TfrmProAyarlar")->widget();
    choose("actmiDikeyDose");
    EXPECT_TRUE(behind.isVisible());
    window.screenshot("tiled");
    choose("actmiBasamakla");
    EXPECT_FALSE(behind.isVisible());
    EXPECT_TRUE(findForm("TfrmTeklifler")->widget()->isVisible());
}

// From the log-on on, a hidden message window listens for the user.
TEST_F(Shell, AMessageFromAnotherWorkstationBringsUpTheMessageWindow) {
    insert("AUTUSERS", {{"USERID", 31}, {"USERCODE", "FATMA"}, {"USERNAME", "Fatma"}});
    Screen window = openMainWindow();
    settleEvents();
    sql::Connection otherWorkstation{address()};
    WorkstationChat fatma{otherWorkstation, "FATMA", "BURO-2"};
    const QList<ChatSession> sessions = fatma.openSessions();
    ASSERT_EQ(sessions.size(), 2);
    ASSERT_EQ(sessions[0].user, "AYSE");
    fatma.send(sessions[0], "Merhaba");

    QElapsedTimer clock;
    clock.start();
    const auto shown = [] { return findForm("TfrmIleti") && findForm("TfrmIleti")->Showing(); };
    while (!shown() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(shown());
    Screen inbox(*findForm("TfrmIleti"));
    EXPECT_EQ(inbox.rows("GrdMessage", {"MESSAGE"}).value(0), "[FATMA > AYSE]");
    EXPECT_THAT(inbox.rows("grdOturumlar", {"KULLANICI"}), ElementsAre("AYSE", "FATMA"));
    inbox.close();
}

TEST_F(Shell, OtherProgramsOpenScreensThroughTheSocket) {
    insert("INVOICE", {{"RECEIPTID", 7}, {"RECEIPTNO", "T7"}});
    insert("INVOICE", {{"RECEIPTID", 8}, {"RECEIPTNO", "T8"}});
    Screen window = openMainWindow();
    EXPECT_EQ(send("/module:111"), -1);
    EXPECT_EQ(send("/RefID:7"), -1);
    EXPECT_EQ(send("/Module:111", 1), -1);
    EXPECT_EQ(send("/Module:111", 32494, 0), -1);
    EXPECT_EQ(send("/Module:4444"), 0);
    EXPECT_THAT(openCodes(window), IsEmpty());

    EXPECT_EQ(send("/Module:111, /RefID:7"), 0);
    auto& card = dynamic_cast<TfrmUpKartForm&>(*findForm("TfrmTeklifler"));
    EXPECT_TRUE(card.isDetailPageShown());
    EXPECT_EQ(card.qryMaster["RECEIPTNO"].AsString(), "T7");

    expectMessage("Kayıt Bulunamadı");
    send("/Module:111 /RefID:9");
    deny(Offers, RightRun);
    expectMessage("Erişim Yetkiniz Yok");
    EXPECT_EQ(send("/Module:111"), 0);
    EXPECT_EQ(openCodes(window).size(), 2);
}

TEST_F(Shell, ExternalToolsAreRenumberedAndStartedWithTheSession) {
    const QString tool = GetAppDir() + "tool.sh", output = GetAppDir() + "arguments";
    writeFile(tool, "#!/bin/sh\necho \"$@\" > " + output.toUtf8() + ".new; mv " + output.toUtf8() + ".new " +
                        output.toUtf8());
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    writeFile(GetAppDir() + "exttools.ini", "[ExtTools]\nCount=2\nDESCRIPTION1=Eski\nDESCRIPTION2=\n");
    Screen window = openMainWindow();

    answer(Yes).to("Silinsin mi?");
    whenShown("TfrmExtToolEdit", [&](Screen edit) { edit.type("Aktarım\t" + tool).click("Tamam"); });
    whenShown("TfrmExtToolsDesign", [](Screen editor) {
        EXPECT_EQ(editor.text("lblYenidenBaslat"),
                  "Yapılan değişikliklerin etkin olması için programı \nyeniden başlatınız!");
        editor.click("Sil").click("Ekle").screenshot("external_tools");
        editor.click("Kapat");
    });
    choose("actExtToolsDesign");
    EXPECT_THAT(nodesOf(window), testing::AllOf(Contains("Aktarım"), Not(Contains("Eski"))));

    choose("actExtToolsExecute_2");
    for (QDeadlineTimer patience(5000); !fileExists(output) && !patience.hasExpired();)
        QThread::msleep(10);
    EXPECT_EQ(readFile(output), "11 12 21\n");
}

TEST_F(Shell, TheDailyRatesOpenInsideTheMainWindow) {
    Screen window = openMainWindow();
    choose("actfrmKur");
    EXPECT_TRUE(findForm("TfrmKur")->isChild());
    EXPECT_THAT(openCodes(window), ElementsAre(21));
}

TEST_F(Shell, ShortcutsAreTakenByPressingThemAndCanBeReset) {
    openMainWindow();
    choose("actfrmProAyarlar");
    Screen settings = *findForm("TfrmProAyarlar");
    settings.focus("EDTYeni").press("Ctrl+N").type("x").focus("miLotlar").press("Del").click("Tamam");
    KisaYollariYukle();
    EXPECT_EQ(keyOfCommand("Yeni") + u'|' + keyOfCommand("Lotlar") + u'|' + keyOfCommand("Getir"), "Ctrl+N||F10");

    choose("actfrmProAyarlar");
    answer(Yes).to("Eminmisiniz");
    EXPECT_EQ(Screen(*findForm("TfrmProAyarlar")).click("Varsayılan").text("EDTYeni"), "F2");
    EXPECT_EQ(count("PROSETTING"), 0);
}

TEST_F(Shell, TheUserRenamesAndHidesItemsOfTheBar) {
    Screen window = openMainWindow();
    whenShown("TfrmMenuTasarim", [](Screen designer) {
        designer.clickCell({}, 0, "USERCAPTION").type("Aletler\t").type(" ").screenshot("bar_designer");
        designer.click("Düzeni Kaydet");
    });
    window.chooseFromMenu("menuBar", "dxTasarimAraci");
    EXPECT_EQ(nodesOf(window).first(), "Aletler");
    EXPECT_EQ(barOf(window).first(), "Genel");

    whenShown("TfrmMenuTasarim", [](Screen designer) { designer.click("Varsayılan"); });
    window.chooseFromMenu("menuBar", "dxTasarimAraci");
    EXPECT_EQ(barOf(window).first(), "Araçlar");
}

TEST_F(Shell, TheMenuFollowsTheLanguageAndItsEditedTexts) {
    RegisterMessageTexts();
    const int texts = count("LANGUAGEFILE");
    Screen window = openMainWindow();
    choose("actfrmDilSecimi");
    Screen(*findForm("TfrmDilSecimi")).fill("edtDil", "EN English").click("Tamam");
    EXPECT_THAT(nodesOf(window), testing::IsSupersetOf({"Sales Invoices (101)", "Lot Dedektifi (326)"}));
    EXPECT_EQ(window.text("tabTumu"), "All Modules");
    RegisterMessageTexts();
    EXPECT_EQ(count("LANGUAGEFILE"), texts) << "an English session records no new text";

    whenShown("TfrmDilEkranTanimlari", [](Screen editor) {
        editor.form().get<TupQuery>("qryIndex").Locate("TURKCE", "Araçlar");
        editor.clickCell({}, editor.form().get<TupQuery>("qryIndex").currentRow(), "ENGLISH").type("Utilities");
        editor.screenshot("screen_texts");
        editor.click("btnKapat");
    });
    screenTextEditor->ShowLanguageScreenDefs({}, 0, true);
    LoadUserMenuLayout();
    EXPECT_EQ(barOf(window).first(), "Utilities");
}

TEST_F(Shell, EveryNodeOfTheSideTreeHasItsWholeLabelAsItsToolTipAlsoOnceRenamed) {
    Screen window = openMainWindow();
    UpdateMenuNodeCaption("Satış Faturaları ve Perakende Satış Fişleri Bir Arada", 101);
    int renamed = 0;
    for (QTreeWidgetItemIterator node(qobject_cast<QTreeWidget*>(window.control("menuTree").widget())); *node; ++node) {
        EXPECT_EQ((*node)->toolTip(0), (*node)->text(0));
        renamed += (*node)->text(0).startsWith("Satış Faturaları ve Perakende");
    }
    EXPECT_EQ(renamed, 1);
}

TEST_F(Shell, TextsAreRecordedAndTranslatedByTheirPlace) {
    session().RunLang = true;
    for (const char* text : {"Stok\\nKodu   Yeni", "-", "\""})
        EXPECT_EQ(TranslateText(text, "TfrmA", 5, -1, "lbl"), text);
    EXPECT_THAT(rows("SELECT FORMNAME, TAG, COMPNAME, TURKCE FROM LANGUAGEFILEINDEX"),
                ElementsAre("TfrmA|5|lbl|Stok Kodu Yeni"));

    db().execute("UPDATE LANGUAGEFILE SET BULGARIAN = 'общ' UPDATE LANGUAGEFILEINDEX SET BULGARIAN = 'свой'");
    const auto in = [](int language, const QString& text, const QString& form) {
        session().LangId = language;
        SetLanguage();
        return TranslateText(text, form, 5, -1, "lbl");
    };
    EXPECT_EQ(in(LangBulgarian, "Stok Kodu Yeni", "TfrmA"), "свой");
    EXPECT_EQ(in(LangBulgarian, "Stok Kodu Yeni", "TfrmB"), "общ");
    EXPECT_EQ(in(LangBulgarian, "İpucu", "TfrmA"), "İpucu") << "the hint does not get the caption's translation";
    EXPECT_EQ(in(9, "Stok Kodu Yeni", "TfrmA"), "Stok Kodu Yeni") << "German is served in Turkish";
}

TEST_F(Shell, TheScreensOfTheMenuAreListedInATable) {
    Screen window = openMainWindow();
    choose("actfrmDilSecimi");
    answer(Yes).to("Eminmisiniz");
    expectMessage("İşlem Başarı ile Tamamlandı");
    Screen(*findForm("TfrmDilSecimi")).click("btnTabloyaAktar");
    EXPECT_THAT(rows("SELECT FORMCAPTION FROM DORVFORMLIST WHERE FORMTAG = 14"), ElementsAre("Sorgu & İncelemeler"));
    EXPECT_EQ(openCodes(window).size(), 1);
}

TEST_F(Shell, AHelpRecordKeepsOnlyTheNameOfItsVideo) {
    Screen help = open("TfrmVisualHelp");
    answerFile("/başka/klasör/fatura.htm");
    help.press("F2")
        .fill("VHELPNO", "Y1")
        .fill("QUESTION", "Fatura nasıl kesilir?")
        .clickPicker("VIDEONAME")
        .press("F6");
    help.screenshot("visual_help");
    EXPECT_THAT(rows("SELECT VHELPNO, VIDEONAME FROM VHELP"), ElementsAre("Y1|fatura.htm"));
}

} // namespace
} // namespace kavrel
