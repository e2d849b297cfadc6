// The grids of a data form, and their common menu.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/lists/grid_layouts.h"
#include "core/lists/list_menu.h"
#include "core/lookups/definitions.h"
#include "core/screens/navigation.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/base/list_font.h"
#include "forms/grids/saved_views.h"

#include <QFileInfo>

namespace kavrel {
namespace {

constexpr int copyRecordRight = 100014;

/// A menu item that leads from a row to what one of its keys names.
struct RowItem {
    const char* item;
    const char* key;
    const char* guardedView; ///< the user's opening condition of this view also hides the statement
};

constexpr RowItem rowItems[] = {
    {"miCariExtre", "ACTID", "VE_ACT"},          {"miKasaExtre", "CASHID", "VE_CASH"},
    {"miBankaExtre", "BANKID", "VE_BANK"},       {"miGelirGiderExtre", "EXPREVID", "VE_EXPREV"},
    {"miStokExtre", "STOCKID", nullptr},         {"miHesapEkstre", "ACCID", nullptr},
    {"miPersonelEkstre", "WORKERID", nullptr},   {"miKvamIsBilgisi", "PID", nullptr},
    {"popLotDedektifi", "STOCKLOTSID", nullptr},
};

bool withinOpeningCondition(const RowItem& item, int id) {
    const QString condition = item.guardedView ? GetAcilisSorgusu(item.guardedView) : QString();
    return condition.isEmpty() ||
           TableHasRecord(item.guardedView, allOf({CompanyCond(), condition, item.key + QString(" = :ID")}), {id});
}

int numberIn(const DataSet& row, const QString& name) {
    const Field* field = row.FindField(name);
    return field ? field->AsString().toInt() : 0;
}

QString importTableOf(const TfrmupDBForm& form, const DataSet& data) {
    const QString table = data.Name == "tmpDetail"   ? form.DetailTblName
                          : data.Name == "tmpMaster" ? form.MasterTblName
                                                     : data.Name.mid(3);
    return (table.startsWith("VE_") ? table.mid(3) : table).toUpper();
}

} // namespace

GridView* TfrmupDBForm::viewOf(const DataSet& data) const {
    for (TupAdvGrid* grid : GridList()) {
        if (grid->view().dataSet() == &data)
            return &grid->view();
    }
    return nullptr;
}

bool TfrmupDBForm::currentViewIs(const QString& name) const {
    return currentView_ && sameName(currentView_->Name, name);
}

void TfrmupDBForm::wireGrid(TupAdvGrid& grid) {
    if (!grid.Menu)
        grid.Menu = &MainPopupMenu;
    grid.OnEnter += [this, &grid] { GridEnter(grid); };
    GridDuzenle(grid);
    for (GridColumn* column : grid.view().columns()) {
        if (const Field* field = column->field(); field && (field->DataType == ftMemo || field->DataType == ftBlob))
            column->Sorting = false;
    }
    if (isRecordList(grid))
        applyListFont(grid);
}

bool isRecordList(const TupAdvGrid& grid) { return sameName(grid.Name, "dbgSorgula"); }

void applyListFont(TupAdvGrid& grid) {
    // The smallest setting, which is the default, stands for the theme's own size.
    constexpr int smallest = 7;
    const int steps = session().defaultGridHeaderFontSize - smallest;
    grid.FontSize = steps > 0 ? QApplication::font().pointSize() + steps : 0;
}

void TfrmupDBForm::GridEnter(TupAdvGrid& grid) {
    GridView& view = grid.view();
    lists().ActiveGridView = currentView_ = &view;
    MainPopupMenu.PopupComponent = &grid;

    DataSet* rows = view.dataSet();
    const DataSet* master = masterRecord();
    const bool awaitsFirstRow = rows && rows->State() == dsBrowse && rows->IsEmpty() && view.canInsert();
    if (awaitsFirstRow && TableIsEditMode(master))
        view.navigate(GridView::NavigatorButton::Insert);
}

void TfrmupDBForm::GridGorunumDuzenle(const QString& Where, int TagNo) {
    for (TupAdvGrid* grid : GridList()) {
        if (sameName(grid->view().Name, CardListView) == (Where == "InStart"))
            GridGorunumDuzenleGrid(grid->view(), TagNo);
    }
}

/// Those that GridGorunumDuzenleGrid() will keep before it applies the saved layout.
bool TfrmupDBForm::keepsDefaultsOf(const GridView& view) const {
    const auto gridOf = [&](TupAdvGrid* grid) { return &grid->view() == &view; };
    return Tag != 0 && view.dataSet() && std::ranges::any_of(GridList(), gridOf);
}

void TfrmupDBForm::GridGorunumDuzenleGrid(GridView& view, int TagNo) {
    if (TagNo == 0 || !view.dataSet())
        return;
    const Override applying(OnGridGorunum, true);
    // Applied again, a layout leaves the designed one as the view's defaults.
    if (!view.hasDefaults())
        view.rememberDefaults();
    const bool isSaved = SetViewGrid(view, TagNo);
    MasterGridLoad |= isSaved && sameName(view.grid().Name, "dbgSorgula");
    DetailGridLoad |= isSaved && sameName(view.grid().Name, "dbgDetail");
}

// The menu

void TfrmupDBForm::showMenuItem(const QString& ItemName, bool visible) const {
    GetMenuItem(ItemName).Visible = visible;
}

void TfrmupDBForm::enableMenuItem(const QString& ItemName, bool enabled) const {
    GetMenuItem(ItemName).Enabled = enabled;
}

void TfrmupDBForm::MainPopupMenuOnPopup() {
    if (!currentView_ || !currentView_->dataSet())
        return;
    const GridView& view = *currentView_;
    DataSet& row = *view.dataSet();
    const DataSet* master = masterRecord();

    prepareStatementItems(row);
    MenuItem& source = GetMenuItem("popKaynakAc");
    source.Caption = sourceItemCaption(Tag);
    source.Visible = numberIn(row, "ROOT") > 0 && numberIn(row, "ROOTID") > 0;

    const std::pair<const char*, bool> ticks[] = {
        {"miOtomatikFiltre", view.ColumnFiltering},
        {"miGrupBand", view.GroupByBox},
        {"miAltBand", view.ShowFooter},
        {"miGridMode", !view.GridMode},
        {"miFiltreSatiri", view.FilterRow},
    };
    for (const auto& [name, ticked] : ticks)
        get<MenuItem>(name).Checked = ticked;
    showMenuItem("mniGrid", Tag != 0);
    enableMenuItem("miListeYenile", (master ? *master : row).State() == dsBrowse);

    showMenuItem("miGridKayitKopyala", GetYetki(Tag, copyRecordRight) && !hasRule(Tag, FormRule::NoRecordCopy));
    showMenuItem("miGridDegerYapistir",
                 !lists().GridDegerValue.toString().isEmpty() && currentViewIs(DocumentLinesView));
    if (master) {
        enableMenuItem("miGridDegerYapistir", master->editing());
        enableMenuItem("miGridKayitKopyala", currentViewIs(CardListView) != master->editing());
    }
    if (hasRule(Tag, FormRule::JournalList))
        enableMenuItem("miGrupBand", false);
    SetMenuItemVeriAl();
}

void TfrmupDBForm::prepareStatementItems(DataSet& row) {
    for (const RowItem& item : rowItems) {
        const int id = numberIn(row, EkranGenelFisMi(row, Tag, item.key));
        showMenuItem(item.item, id > 0);
        enableMenuItem(item.item, id > 0 && statementScreenExists(item.item) && withinOpeningCondition(item, id));
    }
}

void TfrmupDBForm::SetMenuItemVeriAl() {
    MenuItem& imports = get<MenuItem>("miVeriAl");
    imports.Clear();
    if (const DataSet& target = *currentView_->dataSet(); target.Name != "qryMasterList") {
        TupQuery definitions("SELECT OUTINFOID, OUTINFONAME FROM OUTINFO WHERE " + CompanyCond() +
                                 " AND TABLENAME = :TABLENAME ORDER BY 2",
                             importTableOf(*this, target));
        for (DataSet& definition : definitions) {
            const int id = definition["OUTINFOID"].AsInteger();
            imports.item(QString("miVeriAl%1").arg(id), definition["OUTINFONAME"].AsString(),
                         [this, id] { MenuItemVeriAlOlay(id); });
        }
    }
    imports.Visible = !imports.Items().empty();
}

void TfrmupDBForm::MenuItemVeriAlOlay(int definitionId) {
    const Override importing(OnDisVeriAl, true);
    QString file = db().scalar("SELECT PATH FROM OUTINFO WHERE " + CompanyCond() + " AND OUTINFOID = :ID", definitionId)
                       .toString();
    if (!QFileInfo(file).isFile())
        file = SelectOpenFile(file);
    if (file.isEmpty())
        return;
    const bool merged =
        TableHasRecord("OUTINFOITEM", CompanyCond() + " AND OUTINFOID = :ID AND MERGEDITEM = 1", {definitionId});
    textImporter->importFile(definitionId, *currentView_->dataSet(), file, merged);
}

void TfrmupDBForm::MyButtonClick(Component* Sender) {
    if (auto* item = dynamic_cast<MenuItem*>(Sender); item && item->usable())
        return item->Click();
    auto* button = dynamic_cast<TupFlatButton*>(Sender);
    if (!button || !button->usable())
        return;
    button->Cancel ? discard() : commit();
    MenuItem* printAtOnce = sameName(button->Name, "BTNYaz") ? printsAtOnce : nullptr;
    printAtOnce ? printAtOnce->Click() : button->Click();
}

} // namespace kavrel
