// The life of a data form: creation, showing, keys and closing.
#include "forms/base/data_form.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lists/list_menu.h"
#include "core/lists/temp_tables.h"
#include "core/log/log.h"
#include "core/lookups/lookup_editors.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/small_windows.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/shortcuts.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "forms/base/key_lookups.h"
#include "forms/base/list_font.h"
#include "forms/base/record_clipboard.h"
#include "forms/base/root_form.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

constexpr int smallestListFont = 7;
constexpr int largestListFont = 17;

/// A query whose statement is not ready yet gets its fields when it opens.
void describeIfPossible(DataSet& data) {
    try {
        data.describe();
    } catch (const Error& error) {
        logFailure("ExNesnDuz002 : " + data.Name + " : ", error);
    }
}

} // namespace

TfrmupDBForm::TfrmupDBForm()
    : lookups_(std::make_unique<KeyLookups>(*this)), clipboard_(std::make_unique<RecordClipboard>(*this)),
      loadedTempTables_(std::make_unique<LoadedTempTables>()) {
    Tag = dispatcher().OnExecuteFormTag;
    addListMenuItems(MainPopupMenu);
    MainPopupMenu.OnPopup += [this] {
        if (auto* grid = dynamic_cast<TupAdvGrid*>(MainPopupMenu.PopupComponent.get()))
            lists().ActiveGridView = currentView_ = &grid->view();
        MainPopupMenuOnPopup();
    };
    get<MenuItem>("miGridKayitKopyala").OnClick += [this] { miKayitKopyalaClick(); };
}

TfrmupDBForm::~TfrmupDBForm() = default;

std::vector<DataSet*> TfrmupDBForm::TableList() const { return all<DataSet>(); }

std::vector<TupAdvGrid*> TfrmupDBForm::GridList() const { return all<TupAdvGrid>(); }

MenuItem& TfrmupDBForm::GetMenuItem(const QString& ItemName) const { return get<MenuItem>(ItemName); }

void TfrmupDBForm::FormCreate() {
    Form::FormCreate();
    trace("Başlangıç");
    const QString& openAs = session().FormAcilisTipi;
    WindowState = openAs == "Max" ? wsMaximized : openAs == "Min" ? wsMinimized : wsNormal;
    if (ReportFormulaFields.isEmpty())
        ReportFormulaFields = MasterAutoIncName;

    trace("Nesneleri Düzenle");
    NesneleriDuzenle();
    TablesAutoEdit(false);
    trace("Dosya Açılış Başı");
    openDataSets();
    trace("Dosya Açılış Sonu");
    SetStartOtherComponent(Tag);
    SetDil();
    trace("UpdbForm Sonu");
}

void TfrmupDBForm::NesneleriDuzenle() {
    if (session().glbNoLogs)
        DisableFormQueryLogs(*this);
    for (DataSet* data : TableList()) {
        if (data->Tag == 0 && data->Name != "qryMasterList")
            describeIfPossible(*data);
        data->AfterInsert += [this, data] { DataSetAfterInsert(*data); };
    }
    inferLookups(*this);
    for (DataSet* data : TableList()) {
        if (data->Name != "qryMasterList")
            wireFields(*data);
    }
    for (TupAdvGrid* grid : GridList())
        wireGrid(*grid);
    for (TupDBImage* image : all<TupDBImage>())
        image->OnDblClick += edtDBImageDblClick;

    trace("Grid Görünüm");
    GridGorunumDuzenle("InStart", Tag);
    SetGridColumn(all<GridColumn>(), "InStart");
}

void TfrmupDBForm::openDataSets() {
    if (DataSet* master = masterRecord(); master && master->Tag == 0)
        OpenAllTable({master});
    OpenAllTable(TableList());
}

void TfrmupDBForm::SetStartOtherComponent(int TagNo) {
    setUpLookups(*this);
    GridGorunumDuzenle({}, TagNo);
}

void TfrmupDBForm::SetDil() {
    Caption = TranslateText(Caption, ClassName(), Tag, -1, "Caption");
    for (Component* component : Components())
        TranslateComponent(*component);
}

void TfrmupDBForm::FormShow() {
    Form::FormShow();
    inFormClosing = false;
    showFormCode(*this, Tag);
}

void TfrmupDBForm::FormClose(TCloseAction& action) {
    inFormClosing = true;
    Form::FormClose(action);
    // Whoever opened the form for a record still has to read it.
    if (isChild() && Secim != "E")
        action = caFree;
}

void TfrmupDBForm::FormKept() {
    Form::FormKept();
    keptViews_.clear();
    for (const GridView* view : all<GridView>()) {
        const GridColumn* focused = view->FocusedColumn();
        const QString focusedName = !focused                         ? QString()
                                    : focused->FieldName().isEmpty() ? focused->Name
                                                                     : focused->FieldName();
        keptViews_.push_back({view->layout(), focusedName});
    }
}

/// As FormCreate() left it: the datasets neither edited nor editable, and the grids as they were laid out then.
void TfrmupDBForm::FormReuse() {
    Form::FormReuse();
    discard();
    for (DataSet* data : TableList()) {
        if (data->editing())
            data->Cancel();
    }
    TablesAutoEdit(false);
    currentView_ = nullptr;
    MainPopupMenu.PopupComponent = nullptr;
    if (lists().ActiveGridView && lists().ActiveGridView->form() == this)
        lists().ActiveGridView = nullptr;
    const std::vector<GridView*> views = all<GridView>();
    for (size_t index = 0; index < views.size() && index < keptViews_.size(); ++index) {
        GridView& view = *views[index];
        if (view.IsEditing())
            view.HideEdit(false);
        view.ClearFilter();
        view.ClearSelection();
        view.applyLayout(keptViews_[index].layout);
        if (GridColumn* focused = view.findColumn(keptViews_[index].focusedColumn))
            view.setFocusedColumn(*focused);
    }
}

QString TfrmupDBForm::keyOfButton(const TupFlatButton& button) const {
    if (RoutesCommandKeys && button.Name.startsWith("BTN", Qt::CaseInsensitive)) {
        if (const QString key = keyOfCommand(button.Name.mid(3)); !key.isEmpty())
            return key;
    }
    return Form::keyOfButton(button);
}

void TfrmupDBForm::FormKeyDown(KeyEvent& key) {
    if (commandOfKey(key) == "KarakterEslem") {
        key.swallow();
        ShowIconPicker();
    } else if (key.is("Esc")) {
        TupFlatButton* close = closeButton_;
        if (close && close->usable() && !controlWantsEscape() && !dynamic_cast<TupTextEdit*>(ActiveControl())) {
            key.swallow();
            close->Click();
        }
    } else if (key.is("Shift+Ctrl+D") && session().AdminMode) {
        key.swallow();
        screenTextEditor->ShowLanguageScreenDefs(ClassName(), Tag, false);
    } else if (key.keypad && key.Shift.testFlag(Qt::ControlModifier)) {
        resizeListFont(key);
    }
}

Button TfrmupDBForm::closeButton(Button button) {
    button.with([this](TupFlatButton& made) { closeButton_ = &made; });
    return button;
}

bool TfrmupDBForm::controlWantsEscape() const {
    if (auto* grid = dynamic_cast<TupAdvGrid*>(ActiveControl())) {
        const DataSet* rows = grid->view().dataSet();
        return grid->view().IsEditing() || (rows && rows->editing());
    }
    const auto* text = dynamic_cast<TupTextEdit*>(ActiveControl());
    const auto* edit = dynamic_cast<CustomEdit*>(ActiveControl());
    return (text && text->DroppedDown()) || (edit && edit->EditModified());
}

void TfrmupDBForm::resizeListFont(KeyEvent& key) {
    const int step = key.Key == Qt::Key_Plus ? 1 : key.Key == Qt::Key_Minus ? -1 : 0;
    int& size = session().defaultGridHeaderFontSize;
    if (step == 0 || size + step < smallestListFont || size + step > largestListFont)
        return;
    size += step;
    key.swallow();
    WriteGridFontSize({}, size, session().UserCode);
    for (TupAdvGrid* grid : GridList()) {
        if (isRecordList(*grid))
            applyListFont(*grid);
    }
}

TupQuery& TfrmupDBForm::ownQuery(const QString& name, const QString& sql) {
    TupQuery& query = add<TupQuery>(name).sql(sql);
    query.Tag = ManagedByScreen;
    return query;
}

void TfrmupDBForm::GetACTBilgi(int ACTID, bool keepWhenUnchanged) {
    if (keepWhenUnchanged && qryACT.Active() && qryACT["ACTID"].AsInteger() == ACTID)
        return;
    qryACT.sql("SELECT * FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ACTID").open(ACTID);
}

void TfrmupDBForm::GetStockBilgi(int STOCKID, bool keepWhenUnchanged) {
    if (qryStock.Active() && (qryStock.IsEmpty() ? keepWhenUnchanged : true) &&
        qryStock.ParamByName("STOCKID").toInt() == STOCKID)
        return;
    qryStock.sql("SELECT * FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :STOCKID").open(STOCKID);
}

void TfrmupDBForm::trace(const QString& stage) { Sonuc += stage + " = " + GetZaman() + "\r\n"; }

QString TfrmupDBForm::GetZaman() {
    const QTime now = QTime::currentTime();
    const int previous = std::exchange(SonSure, now.msecsSinceStartOfDay());
    return now.toString("hh:mm:ss:zzz") + " - Fark " + QString::number(previous ? SonSure - previous : 0);
}

QString GetOrgTblName(const QString& TableName) { return TableName.mid(TableName.indexOf('_') + 1); }

QString numberFieldOf(const QString& keyField) { return keyField.left(keyField.size() - 2) + "NO"; }

} // namespace kavrel
