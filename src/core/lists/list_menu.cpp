#include "core/lists/list_menu.h"
#include "core/screens/form_registry.h"

#include "core/lists/excel_paste.h"
#include "core/lists/grid_layouts.h"
#include "core/lists/list_commands.h"
#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
#include "core/screens/rights.h"
#include "core/screens/screen_ports.h"
#include "core/screens/screen_roles.h"
#include "platform/data/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_output.h"

namespace kavrel {
namespace {

using ListCommand = std::function<void(GridView&)>;

/// The focused grid of the item's form is also the one that was right-clicked, and the one that a shortcut means.
GridView* viewFor(const MenuItem& item) {
    const Form* form = item.form();
    const MenuItem* root = &item;
    while (root->parent())
        root = root->parent();
    const auto* menu = dynamic_cast<const PopupMenu*>(root);
    GridView* active = lists().ActiveGridView;
    for (GridView* view : {GetActiveGrid(form ? form->ActiveControl() : nullptr),
                           GetActiveGrid(menu ? menu->PopupComponent.get() : nullptr),
                           active && active->form() == form ? active : nullptr}) {
        if (view && view->dataSet())
            return view;
    }
    return nullptr;
}

MenuItem& command(MenuItem& parent, const QString& name, const QString& caption, ListCommand run) {
    MenuItem& item = parent.item(name, caption);
    item.OnClick += [run = std::move(run)](MenuItem& sender) {
        if (GridView* view = viewFor(sender))
            run(*view);
    };
    return item;
}

/// Filtering, grouping and sums need all records, so switching one on leaves the grid mode.
ListCommand toggle(Property<bool> GridView::*option) {
    return [option](GridView& view) {
        view.*option = !(view.*option)();
        if (view.*option && option != &GridView::GridMode)
            view.GridMode = false;
        if (option == &GridView::ShowFooter && view.GroupByBox)
            view.GroupFooters = view.ShowFooter();
    };
}

void showTool(const QString& className, GridView& view) {
    const Owned<> tool = makeFormWithCode(className, 0);
    roleOf<GridToolScreen>(*tool).workOn(view, formCodeOf(view));
    tool->ShowModal();
}

void showPivotTable(GridView& view) {
    if (!view.canEdit())
        showTool("TfrmDorvOzetTablo", view);
}

void editColourRules(GridView& view) {
    showTool("TfrmGlbScrCondition", view);
    if (auto* rules = view.Owner()->find<DataSet>("tmpGlbScrCondition1"))
        rules->Close(); // the form reads them again when it next paints
}

void saveLayout(GridView& view) { GridViewToSaveTable(view); }

void editStyle(GridView& view) { showTool("TfrmGridStyleChange", view); }

void copyWholeList(GridView& view) { setClipboardText(gridAsText(view)); }

void showAnalysis(GridView& view) {
    const DataScreen* screen = screenOf<DataScreen>(view);
    if (!screen)
        return;
    Form& form = *view.form();
    const bool isCardList = sameName(view.dataSet()->Name, "qryMasterList");
    TupDataSource* source = isCardList ? &form.sourceOf(form.get<DataSet>("qryMaster")) : view.DataSource();
    const QString subject = isCardList ? screen->MasterAutoIncName : view.Name;
    customListTools->ShowDynamicAnalysis(source, QString::number(form.Tag) + '_' + subject, form.Caption);
}

void addRowItems(MenuItem& menu) {
    for (const StatementKind& kind : statementKinds())
        command(menu, kind.menuItem, kind.caption, [&kind](GridView& view) { showStatementOfRow(view, kind); });
    menu.item("miKvamIsBilgisi", "İş Bilgisi").hidden();
    command(menu, "popKaynakAc", "Kaynak Görüntüle", [](GridView& view) { showSourceOfRow(*view.dataSet()); });
    menu.item("popLotDedektifi", "Lot Dedektifi").hidden();
}

void addViewItems(MenuItem& menu) {
    command(menu, "mniListeDuzenle", "Görünüm Düzenle", editGridLayout);
    command(menu, "mniGridKaydet", "Görünümü Kaydet", saveLayout);
    command(menu, "miVarsayilanAyarlar", "Varsayılan Görünüm", resetGridLayout);
    menu.separator();
    command(menu, "miKosulluRenkTanim", "Koşullu Renk Tanımlama", editColourRules).Enabled =
        isFormRegistered("TfrmGlbScrCondition");
    // What a program lacks is offered disabled.
    command(menu, "miKosulluMesajTanimlari", "Koşullu Mesaj Tanımları", [](GridView& view) {
        eventConditionEditor->ShowEventConditions(view, formCodeOf(view));
    }).Enabled = bool(eventConditionEditor);
    command(menu, "miListeGorunumDegistir", "Liste Görünüm Değiştir", editStyle).Enabled =
        isFormRegistered("TfrmGridStyleChange");
    menu.separator();
    command(menu, "miGridMode", "Gelişmiş Liste Modu", toggle(&GridView::GridMode));
    command(menu, "miFiltreSatiri", "Filtre Satırı", toggle(&GridView::FilterRow));
    command(menu, "miOtomatikFiltre", "Otomatik Filtre", toggle(&GridView::ColumnFiltering));
    command(menu, "miGrupBand", "Grup Bandı", toggle(&GridView::GroupByBox));
    command(menu, "miAltBand", "Alt Band", toggle(&GridView::ShowFooter));
    command(menu, "miOtoGenislik", "En Uygun Genişlik", &GridView::ApplyBestFit);
}

void addPrintItems(MenuItem& menu) {
    command(menu, "miOzetTabloGen", "Özet Tablo", showPivotTable).Enabled = isFormRegistered("TfrmDorvOzetTablo");
    command(menu, "miListeOnizleme", "Önizleme", previewGrid);
    menu.item("miListeTasarla", "Tasarla", designGridPrint);
    menu.item("miSayfaYapisi", "Sayfa Yapısı", setUpGridPage);
}

void addExportItems(MenuItem& menu, const QString& namePrefix) {
    const std::pair<const char*, ExportFormat> formats[] = {
        {"Excel", ExportFormat::Excel},
        {"Html", ExportFormat::Html},
        {"Xml", ExportFormat::Xml},
        {"Text", ExportFormat::Text},
    };
    menu.tag(RightExport);
    for (const auto& entry : formats) {
        const ExportFormat format = entry.second;
        command(menu, namePrefix + entry.first, entry.first, [format](GridView& view) {
            exportList(view, format);
        }).tag(static_cast<int>(format));
    }
}

void addTransferItems(MenuItem& menu) {
    // Only some documents set the send item apart.
    menu.separator("miListeAraCizgi5").hidden();
    menu.item("miKayitGonder", "Gönder").hidden();
    addExportItems(menu.item("miDisariAktar", "Dışarı Veri Aktar"), "miExport");
    menu.item("miVeriAl", "Dışarıdan Veri Al").hidden();
    MenuItem& files = menu.item("miXmlDosya", "Xml Dosya");
    command(files, "miVeriVerXml", "Xml Dosya Oluştur", writeListFile);
    command(files, "miVeriAlXml", "Xml Dosya Al", readListFile);
}

void addClipboardItems(MenuItem& menu) {
    command(menu, "miGridDegerKopyala", "Kopyala", copyCellValue);
    command(menu, "miGridDegerYapistir", "Yapıştır", pasteCellValue);
    menu.item("miGridKayitKopyala", "Kayıt Kopyala && Yapıştır");
    command(menu, "Kopyala1", "Tüm Listeyi Hafızaya Kopyala", copyWholeList);
    MenuItem& paste = menu.item("miExceldenYapistir", "Excelden Yapıştır");
    paste.OnClick += [](MenuItem& sender) {
        if (GridView* view = viewFor(sender))
            PasteRowsFromClipboard(*view, sender.Tag);
    };
}

} // namespace

ListState& lists() {
    static ListState state;
    return state;
}

void addListMenuItems(PopupMenu& menu) {
    addRowItems(menu);
    menu.separator();
    addViewItems(menu.item("mniGrid", "Liste Görünüm İşlemleri"));
    addPrintItems(menu.item("miListeYazdirma", "Liste Yazdırma Seçenekleri"));
    addTransferItems(menu);
    addClipboardItems(menu.item("miKopyalaYapistir", "Kopyala / Yapıştır"));
    menu.separator();
    command(menu, "mnTumunuSec", "Tümünü Seç", [](GridView& view) { tickAll(view, true); }).hidden();
    command(menu, "mnTumunuKaldir", "Tümünü Kaldır", [](GridView& view) { tickAll(view, false); }).hidden();
    command(menu, "miListeYenile", "Listeyi Yenile", reloadList);
    command(menu, "miAnaliz", "Analiz", showAnalysis).Enabled = bool(customListTools);
    command(menu, "miKayitBilgisi", "Kayıt Bilgisi", [](GridView& view) { recordWindows->ShowRecordInfo(view); });
}

void addTreeListMenuItems(PopupMenu& menu) {
    MenuItem& layout = menu.item("mniTreeList", "Liste Görünüm İşlemleri");
    command(layout, "mniTreeListeDuzenle", "Görünüm Düzenle", editGridLayout);
    command(layout, "mniTreeKaydet", "Görünümü Kaydet", saveLayout);
    command(layout, "miTreeVarsayilan", "Varsayilan Görünüm", resetGridLayout);
}

void addSmallListMenuItems(PopupMenu& menu) {
    MenuItem& list = menu.item("miListeIslemleri", "Liste Islemleri");
    command(list, "MenuItem9", "Liste Düzenle", editGridLayout);
    command(list, "MenuItem10", "Degisiklikleri Kaydet", saveLayout);
    command(list, "MenuItem11", "Varsayilan Ayarlara Dön", resetGridLayout);
    command(list, "MenuItem12", "Liste Görünüm Degistir", editStyle);
    command(list, "MenuItem13", "Kosullu Renk Tanimlama", editColourRules);
    command(list, "MenuItem14", "Hafizaya Kopyala", copyWholeList);
    addExportItems(list.item("MenuItem15", "Disari Aktar"), "miSmallExport");
}

} // namespace kavrel
