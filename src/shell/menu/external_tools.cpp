#include "shell/menu/external_tools.h"

#include "core/messages/dialogs.h"
#include "core/screens/navigation.h"
#include "core/session/session.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "platform/os/files.h"

namespace kavrel {
namespace {

constexpr auto Section = "ExtTools";

struct Tool {
    QString description, path;
};

QString toolFile() { return GetAppDir() + "exttools.ini"; }

IniFile readToolFile() { return IniFile(fileExists(toolFile()) ? readTextFile(toolFile()) : QString()); }

QList<Tool> readTools() {
    const IniFile ini = readToolFile();
    QList<Tool> tools;
    for (int number = 1; number <= ini.ReadInteger(Section, "Count"); ++number)
        tools << Tool{ini.ReadString(Section, "DESCRIPTION" + QString::number(number)),
                      ini.ReadString(Section, "PATH" + QString::number(number))};
    return tools;
}

void writeTools(DataSet& tools) {
    IniFile ini = readToolFile();
    for (const QString& key : ini.keys(Section))
        ini.DeleteKey(Section, key);
    ini.WriteString(Section, "Count", QString::number(tools.RecordCount()));
    for (DataSet& tool : tools) {
        ini.WriteString(Section, "DESCRIPTION" + QString::number(tool.RecNo()), tool["ACIKLAMA"].AsString());
        ini.WriteString(Section, "PATH" + QString::number(tool.RecNo()), tool["DOSYAYOLU"].AsString());
    }
    writeFile(toolFile(), ini.toText().toUtf8());
}

} // namespace

/// Edits the current record of the tool list.
class TfrmExtToolEdit final : public TfrmUpForm {
public:
    explicit TfrmExtToolEdit(DataSet& tool) : tool(tool) {}

private:
    void define() override {
        Caption = "Dış Araç";
        WindowSize = {520, 0};
        layout({
            Fields{Edit{"ACIKLAMA"}, Edit{"DOSYAYOLU", "Program"}.onButton([this] { browse(); })}.on(tool),
            Buttons{OkButton{[this] { tool.Post(); }}, CancelButton{}},
        });
    }

    void browse() {
        if (const QString file = dialogs().chooseFile({.path = tool["DOSYAYOLU"].AsString()}); !file.isEmpty())
            tool["DOSYAYOLU"] = file;
    }

    DataSet& tool;
};

class TfrmExtToolsDesign final : public TfrmUpForm {
    TupMemoryData& tmpMaster =
        add<TupMemoryData>("tmpMaster")
            .with({{"ACIKLAMA", ftString, 100, "Açıklama"}, {"DOSYAYOLU", ftString, 250, "Dosya Yolu"}});

    void define() override {
        Caption = "Dış Araçlar";
        WindowSize = {460, 340};
        tmpMaster.Open();
        for (const Tool& tool : readTools())
            tmpMaster.append({{"ACIKLAMA", tool.description}, {"DOSYAYOLU", tool.path}});
        tmpMaster.First();
        layout({
            Grid{tmpMaster, {{"ACIKLAMA", "Araçlar"}}}.readOnly().fitColumns().onDblClick([this] { edit(false); }),
            Label{"Yapılan değişikliklerin etkin olması için programı \nyeniden başlatınız!"}
                .style(TextStyle::Muted)
                .named("lblYenidenBaslat"),
            Buttons{Button{"btnEkle", "Ekle", [this] { edit(true); }}.icon("add"),
                    Button{"btnDuzelt", "Düzelt", [this] { edit(false); }}.icon("edit"),
                    Button{"btnSil", "Sil", [this] { remove(); }}.icon("delete"), Stretch{}, CancelButton{"Kapat"}},
        });
    }

    void edit(bool asNew) {
        asNew ? tmpMaster.Append() : tmpMaster.Edit();
        if (makeForm<TfrmExtToolEdit>(this, tmpMaster)->ShowModal() != mrOk)
            tmpMaster.Cancel();
    }

    void remove() {
        if (!tmpMaster.IsEmpty() && AskYesNo("Silinsin mi?"))
            tmpMaster.Delete();
    }

    void FormClose(TCloseAction& action) override {
        TfrmUpForm::FormClose(action);
        writeTools(tmpMaster);
    }
};

void addExternalTools(MenuItem& menu) {
    MenuItem* submenu = menu.find("mniUserExtTools");
    if (!submenu)
        return;
    submenu->Clear();
    for (int number = 1; const Tool& tool : readTools()) {
        // Without a code, so that the right of the screen with the same number does not hide it.
        if (!tool.description.trimmed().isEmpty())
            submenu->item("actExtToolsExecute_" + QString::number(number), tool.description).icon("run");
        ++number;
    }
}

void runExternalTool(int number) {
    const TfrmFinansLib& state = session();
    const QString path = readTools().value(number - 1).path;
    const QString arguments = QString(" %1 %2 %3").arg(state.CompanyId).arg(state.CPeriodId).arg(state.UserId);
    if (!path.isEmpty() && !ShellExecuteFile(path, arguments))
        MsgUyar("Program çalıştırılamadı: " + path);
}

void editExternalTools() { makeForm<TfrmExtToolsDesign>()->ShowModal(); }

} // namespace kavrel
