#include "core/lists/list_commands.h"

#include "core/data/field_copy.h"
#include "core/lists/list_menu.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/definitions.h"
#include "core/lookups/typed_codes.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/data_source.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/application.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/grid/grid_output.h"

#include <QFileInfo>

namespace kavrel {
namespace {

QString textSeparator() {
    static const QHash<QString, QString> byCode{{"", "\t"},     {"16000", "\t"}, {"16001", " "},
                                                {"16002", ";"}, {"16003", "-"},  {"16004", "^"}};
    const QString chosen = GetSysParam("TEXTAYRAC_TEXT");
    return chosen == "0" ? "\t" : byCode.value(chosen, chosen); // a parameter that was never set holds 0
}

struct Exporter {
    QString extension;
    void (*write)(const QString& path, const GridView& view);
};

Exporter exporterOf(ExportFormat format) {
    switch (format) {
    case ExportFormat::Excel:
        return {"xlsx", ExportGridToExcel};
    case ExportFormat::Html:
        return {"html", ExportGridToHTML};
    case ExportFormat::Xml:
        return {"xml", ExportGridToXML};
    case ExportFormat::Text:
        break;
    }
    return {"txt", [](const QString& path, const GridView& view) { ExportGridToText(path, view, textSeparator()); }};
}

QString defaultListFile() { return session().RootPath + "Program/Dosya.xml"; }

/// Raises a flag of the grid's form, when that is a data form, for the time of the work.
void whileFlagged(const GridView& view, bool DataScreen::*flag, const std::function<void()>& work) {
    bool unused = false;
    DataScreen* screen = screenOf<DataScreen>(view);
    const Override raised(screen ? screen->*flag : unused, true);
    work();
}

DataSet* masterBeside(const GridView& view) {
    const DataScreen* screen = screenOf<DataScreen>(view);
    return screen ? screen->masterRecord() : nullptr;
}

void refillFromQuery(GridView& view, DataSet& memory) {
    if (DataSet* master = masterBeside(view); master && sameName(view.Name, "grdBudgetExprevTv"))
        budgetRealisations->dnUpdateBudget((*master)["BUDGETID"].AsInteger());
    auto* query = view.Owner()->find<TupQuery>("qry" + memory.Name.mid(3));
    if (!query)
        return;
    query->Requery();
    whileFlagged(view, &DataScreen::OnLoadTmp, [&] { LoadTempTable(*query, memory, true); });
}

} // namespace

void exportList(GridView& view, ExportFormat format) {
    requireRight(formCodeOf(view), RightExport);
    const Exporter exporter = exporterOf(format);
    const QString ending = '.' + exporter.extension;
    QString path = dialogs().chooseFile({.kind = FileRequest::Save,
                                         .filter = QString("%1 (*%2)").arg(exporter.extension, ending),
                                         .path = desktopFolder() + safeFileName(view.form()->Caption) + ending});
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ending;
    {
        const BusyCursor busy;
        exporter.write(path, view);
    }
    if (!openWithDesktop(path))
        view.form()->notify(path + " kaydedildi.");
}

void writeListFile(GridView& view) {
    requireRight(formCodeOf(view), RightExport);
    const QString path = ShowInputBox("Xml Dosya Kaydet", "Dosya Adı : ", defaultListFile()).value_or(QString());
    if (!path.isEmpty())
        writeFile(path, saveRowset(*view.dataSet()));
}

void readListFile(GridView& view) {
    if (!view.canInsert())
        throw Error("Bu listeye şu anda kayıt eklenemez.");
    const QString path = SelectOpenFile(defaultListFile(), OpenFilter::Xml);
    if (path.isEmpty())
        return;
    TupMemoryData records;
    loadRowset(records, readFile(path));
    const Override importing(lists().importingXml, true);
    DataSet& target = *view.dataSet();
    whileFlagged(view, &DataScreen::OnLoadTmp, [&] {
        Vazgec(target);
        for (DataSet& record : records) {
            target.Append();
            KarsilikliAlanYazNotCalcKeyFields(record, target);
            target.Post();
        }
    });
}

void reloadList(GridView& view) {
    DataSet& data = *view.dataSet();
    if (dynamic_cast<TupMemoryData*>(&data))
        return refillFromQuery(view, data);
    whileFlagged(view, &DataScreen::InSorting, [&] {
        if (DataSet* master = masterBeside(view); master && sameName(data.Name, "qryMasterList"))
            master->CloseOpen();
        data.CloseOpen();
    });
}

void copyCellValue(GridView& view) {
    if (const GridColumn* column = view.FocusedColumn()) {
        lists().GridDegerValue = column->EditValue();
        setClipboardText(column->editText(lists().GridDegerValue));
    }
}

void pasteCellValue(GridView& view) {
    const Value copied = lists().GridDegerValue;
    GridColumn* column = view.FocusedColumn();
    if (copied.toString().isEmpty() || !column || !column->field() || !column->canModify() ||
        !view.DataSource()->Edit())
        return;
    view.HideEdit(false);
    Field& field = *column->field();
    field = field.Tag == TagTypedLookup ? LookUpControlChange(field, copied) : copied;
}

void tickAll(GridView& view, bool ticked) {
    const DataSet* master = masterBeside(view);
    const GridColumn* column = view.FocusedColumn();
    if ((master && !master->editing()) || !column || !column->field() || column->kind() != EditKind::Check)
        return;
    DataSet& data = *view.dataSet();
    data.forEach([&] {
        data.Edit();
        *column->field() = column->checkValue(ticked);
        data.Post();
    });
}

} // namespace kavrel
