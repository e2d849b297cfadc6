#include "reports/library/report_lists.h"

#include "core/files/files.h"
#include "core/screens/rights.h"
#include "core/screens/shortcuts.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "forms/dialogs/user_list.h"
#include "platform/os/files.h"
#include "reports/library/report_library.h"
#include "reports/library/report_ports.h"

#include <QFileInfo>

namespace kavrel {

Button ReportListForm::rowButton(const QString& name, const QString& hint, const QString& icon, int right,
                                 std::function<void()> action) {
    const auto underRight = [=, this] {
        if (right)
            requireRight(Tag, right);
        action();
        SetButtons();
    };
    return Button{name, "", underRight}.icon(icon).hint(hint).tag(right);
}

Item ReportListForm::reportToolbar(const Item& extra) {
    auto& pmYeni = add<PopupMenu>("pmYeni");
    pmYeni
        .item("miYeniRapor", "Yeni Rapor Ekle",
              [this] {
                  design({});
                  SetButtons();
              })
        .Enabled = bool(reportDesigner);
    pmYeni.item("miVarolanRapor", "Varolan Raporu Ekle", [this] { addExistingReport(); });
    const auto deleteRow = [this] {
        if (SilmeOnay())
            ActiveData().Delete();
    };
    return Toolbar{
        Button{"btnEkran", "Önizleme", [this] { preview(); }}.icon("preview").primary(),
        Button{"btnYazici", "Yazdır", [this] { print(true); }}.icon("print").tag(RightPrint),
        extra,
        Separator{},
        Button{"BTNYeni", ""}
            .icon("new")
            .hint("Yeni Rapor Oluştur")
            .shortcut("Ctrl+Alt+F2")
            .dropDown(pmYeni)
            .hidden(!mayDesign()),
        rowButton("BTNDuzelt", "Yeniden Adlandır", "edit", RightEdit, [this] { ActiveData().Edit(); }),
        rowButton("BTNSil", "Kayıt Sil", "delete", RightDelete, deleteRow).hidden(!mayDesign()),
        rowButton("BTNKaydet", "Kaydet", "save", RightSave, [this] { ActiveData().Post(); }),
        rowButton("BTNVazgec", "Vazgeç", "undo", 0, [this] { ActiveData().Cancel(); }),
        rowButton("btnDesign", "Tasarim modunda aç", "palette", 0,
                  [this] { design(ActiveData()["REPORTNAME"].AsString()); })
            .hidden(!mayDesign()),
        rowButton("btnSqlGoster", "Raporun SQL Cümlesini Görüntüler", "database", 0, [this] { showSql(); })
            .hidden(!mayDesign()),
        Stretch{},
        closeButton(Button{"BTNKapat", "Kapat", [this] { Close(); }}.icon("close").cancels()),
    };
}

void ReportListForm::SetButtons() {
    const DataSet& list = ActiveData();
    const bool browsing = list.State() == dsBrowse;
    get<Control>("BTNYeni").Enabled = browsing;
    for (const char* name : {"BTNDuzelt", "BTNSil", "btnEkran", "btnYazici", "btnSqlGoster"})
        get<Control>(name).Enabled = browsing && !list.IsEmpty();
    for (const char* name : {"BTNKaydet", "BTNVazgec", "btnDesign"})
        get<Control>(name).Enabled = list.editing();
    get<Control>("btnDesign").Enabled = list.editing() && reportDesigner && designsHere();
    get<PopupMenu>("pmYeni").get("miYeniRapor").Enabled = reportDesigner && designsHere();
}

void ReportListForm::FormKeyDown(KeyEvent& key) {
    const bool previews = isKeyOfCommand(key, "Ekran");
    if ((!previews && !isKeyOfCommand(key, "Yazici")) || !get<Control>("btnEkran").Enabled())
        return TfrmupDBForm::FormKeyDown(key);
    key.swallow();
    previews ? preview() : print(false);
}

bool ReportListForm::mayDesign() { return session().AdminMode || session().glbReportDesign; }

void ReportListForm::design(const QString& fileName) {
    requireRight(Tag, fileName.isEmpty() ? RightAdd : RightEdit);
    Report report;
    if (!fileName.isEmpty())
        LoadReportByName(report, subFolder() + fileName);
    else if (const QString start = startingTemplate(); !start.isEmpty())
        LoadReportByName(report, start);
    if (!CheckPassWord(report.password()))
        throw Abort();
    bindForDesign(report);
    const std::optional<QString> query = queryToDesign(report, fileName.isEmpty());
    if (!query)
        return;
    const QString saved = reportDesigner->design(report, session().ReportPath + subFolder() + fileName, *query);
    // A new template becomes a report of the list once it is saved.
    if (fileName.isEmpty() && !saved.isEmpty()) {
        appendReport(QFileInfo(saved).fileName(),
                     report.title().isEmpty() ? QFileInfo(saved).baseName() : report.title());
        ActiveData().Post();
    } else if (!saved.isEmpty() && !query->isEmpty() && ActiveData().editing()) {
        ActiveData().Post();
    }
}

void ReportListForm::addExistingReport() {
    requireRight(Tag, RightAdd);
    const QString folder = ensureFolder(session().ReportPath + subFolder());
    const QFileInfo file(SelectOpenFile(folder, OpenFilter::Report));
    if (file.filePath().isEmpty())
        return;
    // A row names only the file, so one from elsewhere is brought into the folder.
    if (!fileExists(folder + file.fileName()))
        writeFile(folder + file.fileName(), readFile(file.filePath()));
    Report report;
    LoadReportByName(report, subFolder() + file.fileName());
    appendReport(file.fileName(), report.title().isEmpty() ? "<Rapor Adını Girin>" : report.title());
    SetButtons();
}

std::optional<QList<int>> askDeniedUsers(const QList<int>& deniedSoFar) {
    const auto list = makeForm<TfrmUserList>();
    TupMemoryData& users = list->tmpUsers;
    users.forEach([&] {
        users.Edit();
        users["ACCESS"] = !deniedSoFar.contains(users["USERID"].AsInteger());
    });
    if (list->ShowModal() != mrOk)
        return std::nullopt;
    QList<int> denied;
    for (const DataSet& user : users) {
        if (!user["ACCESS"].AsBoolean())
            denied << user["USERID"].AsInteger();
    }
    return denied;
}

QList<int> idsOf(const sql::Result& result) {
    QList<int> ids;
    for (const Values& row : result.rows)
        ids << row[0].toInt();
    return ids;
}

} // namespace kavrel
