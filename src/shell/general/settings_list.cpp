#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "forms/base/row_editing_form.h"
#include "shell/general/parameter_changes.h"

namespace kavrel {
namespace {

bool isListed(const QString& section) {
    return !sameName(section, "DATABASE") && section != "drivers32" && section != "MCI32";
}

/// The entries of the workstation's settings file. A changed value is written at once.
class TfrmParametreler final : public RowEditingForm {
    TupMemoryData& tmpAyarlar =
        add<TupMemoryData>("tmpAyarlar")
            .with({{"TABSHEETNAME", ftWideString}, {"PARAMDESCRIPTION", ftWideString}, {"PARAMVALUE", ftWideString}});

    void define() override {
        Caption = "Parametreler";
        Icon = "settings";
        for (Control* command : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNYaz})
            command->Visible = false;
        dsMaster.setDataSet(&tmpAyarlar);
        layout({Grid{dsMaster,
                     {Column{"TABSHEETNAME", "Bölüm"}.width(20), Column{"PARAMDESCRIPTION", "Parametre"}.width(32),
                      Column{"PARAMVALUE", "Değer"}.editable().width(50)}}
                    .readOnly()
                    .filterRow()
                    .named("dbgSorgula")});
        // Secrets are stored enciphered, by the screens that they belong to.
        viewOf(tmpAyarlar)->OnEditing += [this](GridColumn&, bool& allowed) { allowed = !isSecretSetting(key()); };
    }

    QString key() const { return tmpAyarlar["PARAMDESCRIPTION"].AsString(); }

    void FormCreate() override {
        RowEditingForm::FormCreate();
        const IniFile ini = LoadIniFile(SettingsFilePath());
        for (const QString& section : ini.sections()) {
            for (const QString& name : isListed(section) ? ini.keys(section) : QStringList())
                tmpAyarlar.append({{"TABSHEETNAME", section},
                                   {"PARAMDESCRIPTION", name},
                                   {"PARAMVALUE", isSecretSetting(name) ? "********" : ini.ReadString(section, name)}});
        }
        tmpAyarlar.First();
        tmpAyarlar.BeforePost += [this] {
            if (!isSecretSetting(key()) && tmpAyarlar.State() == dsEdit)
                IniWriteString(tmpAyarlar["TABSHEETNAME"].AsString(), key(), tmpAyarlar["PARAMVALUE"].AsString());
        };
    }

    void BTNSilClick() override {}
    void BTNYazClick() override {}
};

const RegisterForm<TfrmParametreler> registration{"TfrmParametreler"};

} // namespace
} // namespace kavrel
