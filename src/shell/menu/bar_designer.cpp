#include "shell/menu/bar_designer.h"

#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "shell/menu/menu_bar.h"
#include "shell/menu/menu_library.h"

#include <QFile>

namespace kavrel {

class TfrmMenuTasarim final : public TfrmUpForm {
public:
    TfrmMenuTasarim(const MenuItem& menu, const IniFile& layout) {
        tmpItems.Open();
        addRows(menu, layout, 0);
        tmpItems.First();
    }

private:
    TupMemoryData& tmpItems = add<TupMemoryData>("tmpItems")
                                  .with({{"ID", ftInteger},
                                         {"PARENTID", ftInteger},
                                         {"NAME", ftString},
                                         {"CAPTION", ftString, 0, "Menü"},
                                         {"USERCAPTION", ftString, 100, "Yeni Adı"},
                                         {"VISIBLE", ftBoolean, 0, "Göster"}});

    void define() override {
        Caption = "Tasarım Düzenleyici";
        WindowSize = {720, 540};
        layout({
            Tree{tmpItems,
                 "ID",
                 "PARENTID",
                 {Column{"CAPTION"}.readOnly().width(40), Column{"USERCAPTION"}.width(30), "VISIBLE"}}
                .fixedRows()
                .fitColumns(),
            Buttons{Button{"btnReset", "Varsayılan", [] { QFile::remove(ownFile()); }}.icon("undo").result(mrOk),
                    Stretch{}, OkButton{[this] { save(); }, "Düzeni Kaydet"}, CancelButton{}},
        });
    }

    static QString ownFile() {
        const TfrmFinansLib& state = session();
        const QString language = state.LangId == LangTurkish ? QString() : QString("_%1_").arg(state.LangId);
        return nativePath(state.UserMenuPath + state.ProgramName + language + state.CompanyIdText() + ".ini");
    }

    void addRows(const MenuItem& menu, const IniFile& layout, int parent) {
        for (const MenuItem* entry : menu.Items()) {
            if (entry->Caption() == "-" || !maySee(*entry))
                continue;
            const QString name = barNameOf(*entry);
            const int id = tmpItems.RecordCount() + 1;
            tmpItems.append({{"ID", id},
                             {"PARENTID", parent},
                             {"NAME", name},
                             {"CAPTION", plainCaption(*entry)},
                             {"USERCAPTION", layout.ReadString(name, "Caption")},
                             {"VISIBLE", layout.ReadBool(name, "Visible", true)}});
            addRows(*entry, layout, id);
        }
    }

    void save() {
        IniFile layout;
        tmpItems.forEach([&] {
            const QString name = tmpItems["NAME"].AsString(), caption = tmpItems["USERCAPTION"].AsString().trimmed();
            if (!caption.isEmpty())
                layout.WriteString(name, "Caption", caption);
            if (!tmpItems["VISIBLE"].AsBoolean())
                layout.WriteString(name, "Visible", "0");
        });
        writeFile(ownFile(), layout.toText().toUtf8());
    }
};

bool designMenuBar(const MenuItem& menu, const IniFile& layout) {
    return makeForm<TfrmMenuTasarim>(nullptr, menu, layout)->ShowModal() == mrOk;
}

} // namespace kavrel
