#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

bool isConnectionKey(const QString& key) {
    static const QStringList keys{"SERVERNAME", "DATABASENAME", "SQLUSERNAME", "SQLUSERPSW", "SQLPASSWORD"};
    return keys.contains(key, Qt::CaseInsensitive);
}

bool isSection(const QString& name) { return name.contains(u'[') && name.contains(u']'); }

/// The settings file as a list of names and values.
class TfrmSystemIni final : public TfrmUpForm {
    TupMemoryData& tmpLines = add<TupMemoryData>("tmpLines").with({{"NAME", ftWideString}, {"TEXT", ftWideString}});
    TupMemo &edtOkunabilen = add<TupMemo>("edtOkunabilen"), &edtKodlanmis = add<TupMemo>("edtKodlanmis");

    void define() override {
        Caption = "System.ini Ayarları";
        Icon = "settings";
        WindowSize = {760, 560};
        const auto markSections = [](GridCell& cell) { cell.bold = isSection(cell["NAME"].toString()); };
        const auto encode = [this] { edtKodlanmis.setText(AesEncryptString(edtOkunabilen.Text(), settingsKey())); };
        const auto decode = [this] { edtOkunabilen.setText(AesDecryptString(edtKodlanmis.Text(), settingsKey())); };
        layout({
            Pages{
                Page{"Ayarlar",
                     Grid{tmpLines, {Column{"NAME", "Alan Adı"}.width(28), Column{"TEXT", "Değer"}.width(50)}}
                         .newItemRow()
                         .fitColumns()
                         .onDrawCell(markSections)
                         .withView([](GridView& view) { view.ColumnSorting = false; })
                         .named("grdSystemIni")},
                Page{"Diğer", Memo{edtOkunabilen, "Okunabilen veri"},
                     Buttons{Button{"btnEncode", "Kodla", encode}.icon("arrow_down"),
                             Button{"btnDecode", "Çöz", decode}.icon("arrow_up")},
                     Memo{edtKodlanmis, "Kodlanmış veri"}},
            },
            Buttons{Button{"BTNKaydet", "Kaydet", [this] { BTNKaydetClick(); }}.icon("save"),
                    CancelButton{}.named("BtnVazgec")},
        });
        load();
    }

    void load() {
        tmpLines.Open();
        const IniFile ini = LoadIniFile(SettingsFilePath());
        for (const QString& section : ini.sections()) {
            tmpLines.append({{"NAME", u'[' + section + u']'}});
            for (const QString& key : ini.keys(section)) {
                if (!isConnectionKey(key))
                    tmpLines.append({{"NAME", key}, {"TEXT", ini.ReadString(section, key)}});
            }
        }
        tmpLines.First();
    }

    IniFile editedSettings() {
        QString text;
        tmpLines.CheckBrowseMode();
        tmpLines.forEach([&] {
            const QString name = tmpLines["NAME"].AsString().simplified();
            if (isSection(name))
                text += name + u'\n';
            else if (!name.isEmpty() && text.isEmpty())
                MessageAbort("İlk satır, [Program] gibi bir bölüm adı olmalıdır.");
            else if (!name.isEmpty())
                text += name + u'=' + tmpLines["TEXT"].AsString().replace(u'\n', u' ') + u'\n';
        });
        return IniFile(text);
    }

    /// What the list does not show stays as the file has it.
    static void keepHiddenKeys(IniFile& edited) {
        const IniFile stored = LoadIniFile(SettingsFilePath());
        for (const QString& section : stored.sections()) {
            for (const QString& key : stored.keys(section)) {
                if (isConnectionKey(key))
                    edited.WriteString(section, key, stored.ReadString(section, key));
            }
        }
    }

    void BTNKaydetClick() {
        if (!MsgSor("Değişiklikler Kayıt Edilsin mi?"))
            return;
        IniFile ini = editedSettings();
        keepHiddenKeys(ini);
        const TfrmFinansLib& running = session();
        ini.WriteString("DataBase", "ServerName", running.ServerName);
        ini.WriteString("DataBase", "DatabaseName", running.DataBaseName);
        ini.WriteString("DataBase", "SQLUserName", running.SQlUserName);
        SaveIniFile(ini, SettingsFilePath());
        writeSqlPassword(running.SQLUserPsw);
        Close();
    }
};

const RegisterForm<TfrmSystemIni> registration{"TfrmSystemIni"};

} // namespace
} // namespace kavrel
