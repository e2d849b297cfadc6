#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/small_windows.h"
#include "core/messages/translation.h"
#include "core/screens/form_making.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/session/connection.h"
#include "core/settings/settings.h"
#include "core/startup/startup.h"
#include "forms/base/root_form.h"
#include "platform/ui/controls/list_box.h"
#include "shell/language/skins.h"
#include "shell/menu/menu_library.h"

namespace kavrel {
namespace {

/// Shows each screen of the menu for a moment, so that its texts are recorded. Stops at the first that fails.
void showEachScreen(TupMemo& report) {
    for (int index = 0; const MenuItem* entry : visibleEntries(mnuMenu())) {
        const QString line = QString("[%1] : %2 > ").arg(index++).arg(formClassOf(*entry));
        if (entry->Tag <= 0 || !isFormRegistered(formClassOf(*entry)) || !GetYetki(entry->Tag, RightRun))
            continue;
        try {
            const Dispatch call(entry->Name, entry->Tag);
            call.make()->showAsChild();
            report.addLine(line + call.name() + " başarılı.");
        } catch (const std::exception& error) {
            for (const QString& text : QStringList{"ExFroTab001 : " + line + entry->Name + " hatalı.",
                                                   QString(19, u' ') + QString::fromUtf8(error.what())}) {
                report.addLine(text);
                WriteLog("dorvForms >> : " + text);
            }
            throw;
        }
        ProcessMessages();
    }
}

void writeFormList() {
    std::vector<Values> rows;
    for (const MenuItem* entry : visibleEntries(mnuMenu())) {
        if (entry->Tag > 0)
            rows.push_back({entry->Tag, plainCaption(*entry)});
    }
    inTransaction([&] {
        if (DBObjectExists("DORVFORMLIST"))
            db().execute("DROP TABLE DORVFORMLIST");
        db().execute("CREATE TABLE DORVFORMLIST (FORMTAG INT, FORMCAPTION NVARCHAR(500))");
        db().insertRows("DORVFORMLIST", {"FORMTAG", "FORMCAPTION"}, rows);
    });
}

void exportScreens() {
    if (!MsgSor("Eminmisiniz"))
        return;
    const Owned<> window = makeForm<Form>();
    auto& memoTemp = window->add<TupMemo>("memoTemp");
    window->Caption = "Ekranlar";
    window->WindowSize = {500, 300};
    window->StayOnTop = true;
    window->layout({Memo{memoTemp}.readOnly().value("Açılan Formların durumu...")});
    window->Show();
    try {
        showEachScreen(memoTemp);
        writeFormList();
    } catch (const std::exception& error) {
        logFailure("ExFroTab002 :", error);
        MessageAbort("2-" + QString::fromUtf8(error.what()));
    }
    MsgUyar("İşlem Başarı ile Tamamlandı");
}

} // namespace

/// The workstation's language and the user's look.
class TfrmDilSecimi final : public TfrmUpForm {
    TupImageComboBox& edtDil = add<TupImageComboBox>("edtDil");
    TupCheckBox& chkStandartGorunum = add<TupCheckBox>("chkStandartGorunum");
    TupCheckBox& chkStandartFormlar = add<TupCheckBox>("chkStandartFormlar");
    ListBox& lstSkins = add<ListBox>("lstSkins");

    void define() override {
        Caption = "Dil ve Görünüm Seçimi";
        FillLanguageCombo(edtDil.Properties);
        lstSkins.Height = 8;
        lstSkins.Weight = 0;
        layout({
            Columns{
                Group{"Dil", Choice{edtDil, "Kullanılan Dil"}.width(24).value(IniReadString("GORUNUM", "Dil", "1")),
                      Button{"btnEkranDil", "Ekran Dil Ayarları",
                             [] { screenTextEditor->ShowLanguageScreenDefs({}, 0, true); }}
                          .icon("globe"),
                      Button{"btnTabloyaAktar", "dorv Ekranları > Tabloya Aktar [DORVFORMLIST]", exportScreens}.icon(
                          "export")},
                Group{"Görünüm",
                      Check{chkStandartGorunum, "Standart Görünüm"}.value(IniReadString("GORUNUM", "Ekran") == "E"),
                      Check{chkStandartFormlar, "Standart Formlar"}.value(
                          IniReadString("Program", "FormAcilisStandart", "1") == "1"),
                      Label{"Skins klasöründeki görünümler"}.named("lblSkins").style(TextStyle::Muted), lstSkins},
            }
                .weight(0),
            Buttons{Button{"btnOk", "Tamam", [this] { apply(); }}.primary(), CancelButton{}},
        });
        for (const QString& skin : availableSkins())
            lstSkins.Add(skin);
        lstSkins.ItemIndex = int(availableSkins().indexOf(IniReadString("GORUNUM", skinSettingKey())));
    }

    void apply() {
        if (edtDil.ItemIndex() < 0)
            MessageAbort("Kullanılan dili seçiniz.");
        IniWriteString("GORUNUM", "Dil", edtDil.EditValue().toString());
        IniWriteString("GORUNUM", "Ekran", chkStandartGorunum.Checked() ? "E" : "H");
        IniWriteBool("Program", "FormAcilisStandart", chkStandartFormlar.Checked());
        if (lstSkins.ItemIndex >= 0)
            IniWriteString("GORUNUM", skinSettingKey(), lstSkins.Items()[lstSkins.ItemIndex].text);

        SetLang();
        SetLanguage();
        loadSession();
        LoadUserMenuLayout();
        Close();
    }
};

const RegisterForm<TfrmDilSecimi> languageDialog{"TfrmDilSecimi"};

} // namespace kavrel
