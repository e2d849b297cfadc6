#include "forms/lists/list_form.h"

#include "core/checks/card_movements.h"
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/base/record_checks.h"
#include "forms/cards/card_tools.h"
#include "forms/search/list_search.h"
#include "platform/ui/timer.h"

namespace kavrel {
namespace {

constexpr int defaultListSize = 200;
constexpr int editableViewTag = 99;
constexpr int flashTicks = 4;
constexpr int flashMilliseconds = 400;

void preset(DataSet& row, const QString& name, const Value& value) {
    if (Field* field = row.FindField(name))
        *field = value;
}

} // namespace

TfrmUpListForm::TfrmUpListForm() : search_(std::make_unique<ListSearch>(*this, dbgSorgulaTv, qryMaster, qryMaster)) {
    dsMaster.setDataSet(&qryMaster);
    setDefaultSource(&dsMaster);
    layOut();
    wireList();
}

TfrmUpListForm::~TfrmUpListForm() = default;

void TfrmUpListForm::layOut() {
    const auto move = [this](bool forward, bool toTheEnd) { return [=, this] { moveInList(forward, toTheEnd); }; };
    for (const Item& item : std::initializer_list<Item>{
             Button{BTNFirst, "", move(false, true)}.icon("first").hint("İlk Kayıt").hidden(),
             Button{BTNPrior, "", move(false, false)}.icon("prior").hint("Önceki Kayıt"),
             Button{BTNNext, "", move(true, false)}.icon("next").hint("Sonraki Kayıt"),
             Button{BTNLast, "", move(true, true)}.icon("last").hint("Son Kayıt").hidden(), Separator{}})
        insertBefore(BTNKapat, item);
    layout({search_->layout().named("pnlSorgu1").add(Stretch{}), dbgSorgula});
    pmIslemler.item("miDegerYay", "Değer Yay", [this] {
        requireChangeable(BTNDuzelt);
        spreadValueDown(*currentView(), [this](const std::function<void()>& writing) { writeAllOrNone(writing); });
    });
}

void TfrmUpListForm::wireList() {
    dbgSorgula.Tag = dbgSorgulaTv.Tag = editableViewTag;
    dbgSorgulaTv.setDataSource(&dsMaster);
    dbgSorgulaTv.SortedByData = true;
    dbgSorgulaTv.Deleting = false; // only the button knows the checks
    dbgSorgulaTv.OnSortingChanged += [this] { search_->sortInDatabase(); };
    dbgSorgulaTv.OnEditing += [this](GridColumn& column, bool&) {
        if (column.field() && column.field()->FieldKind == fkData && !qryMaster.editing() && !qryMaster.IsEmpty())
            requireChangeable(BTNDuzelt);
    };
    dbgSorgulaTv.OnCellDblClick += [this] { MyButtonClick(&BTNSec); };
    search_->columnOf = [](const QString& field) { return "[" + field + "]"; };
    search_->takesAllSigns = true;
    search_->btnGetir.OnClick += [this] { btnGetirClick(); };

    qryMaster.BeforeInsert += [this] { YetkiKontrol(*this, BTNYeni, true); };
    qryMaster.AfterInsert += [this] { qryMasterAfterInsert(); };
    qryMaster.BeforePost += [this] { qryMasterBeforePost(); };
    qryMaster.AfterScroll += [this] { qryMasterAfterScroll(); };
}

// The words of define()

void TfrmUpListForm::master(const ListTable& table) {
    MasterTblName = table.table;
    MasterAutoIncName = table.key;
    MasterWhere = table.where;
    OrderFields = table.order;
    qryMaster.sql("SELECT * FROM " + MasterTblName + " WHERE 0 = 1").describe();
}

void TfrmUpListForm::list(const std::vector<Column>& columns) {
    for (const Column& column : columns)
        column.build(dbgSorgulaTv);
}

Control& TfrmUpListForm::header(const Item& item) { return insertBefore(get<Control>("pnlSorgu1"), item); }

// The list

void TfrmUpListForm::FormCreate() {
    if (qryMaster.has("CPERIODID") && qryMaster.has("TRANSDATE"))
        MasterWhere = allOf({MasterWhere, session().AcilisKosulu});
    RowEditingForm::FormCreate();
    search_->offerFields();
}

void TfrmUpListForm::openDataSets() {
    const qint64 size = GetSysParamInt("SCREENRECORDCOUNT");
    const QString limit = qryMaster.Tag == 0 ? QString("TOP %1 ").arg(size > 0 ? size : defaultListSize) : QString();
    SelectText select("SELECT " + limit + "* FROM " + MasterTblName);
    const bool isOurs = !qryMaster.Connection;
    select.where = allOf({"1 = 1", isOurs && qryMaster.has("COMPANYID") ? CompanyCond() : QString(),
                          isOurs && qryMaster.has("CPERIODID") ? PeriodCond() : QString()});
    select.addCondition(MasterWhere);
    if (const QString saved = search_->orderOfView(); !saved.isEmpty())
        OrderFields = saved;
    if (!OrderFields.isEmpty() || select.order.isEmpty())
        select.order = OrderFields.isEmpty() ? MasterAutoIncName : OrderFields;
    qryMaster.sql(select.text()).Open();
    RowEditingForm::openDataSets();
}

void TfrmUpListForm::FormShow() {
    RowEditingForm::FormShow();
    SetButtons();
    dbgSorgula.SetFocus();
}

void TfrmUpListForm::btnGetirClick() {
    const BusyCursor busy;
    search_->searchBox([this](const QString& text) { KayitAra(text); });
}

void TfrmUpListForm::KayitAra(const QString& Aranan) { search_->KayitAra(Aranan); }

void TfrmUpListForm::moveInList(bool forward, bool toTheEnd) {
    const int last = dbgSorgulaTv.rowCount() - 1;
    const int row = dbgSorgulaTv.FocusedRowIndex();
    if (forward ? row >= last : row <= 0)
        return MesajGosterNoWait(forward ? "Dosya Sonuna Geldiniz" : "Dosya Başına Geldiniz");
    const int distance = toTheEnd ? last : 1;
    dbgSorgulaTv.setFocusedRowIndex(std::clamp(row + (forward ? distance : -distance), 0, last));
}

void TfrmUpListForm::SetButtons() {
    RowEditingForm::SetButtons();
    for (Control* control :
         std::initializer_list<Control*>{&BTNFirst, &BTNPrior, &BTNNext, &BTNLast, &get<Control>("pnlSorgu1")})
        control->Enabled = !qryMaster.editing();
}

/// Rows that are written one after the other are stored together: when one of them refuses, the others are taken
/// back, and the list is read again to show what is stored.
void TfrmUpListForm::writeAllOrNone(const std::function<void()>& writing) {
    const Value focused = FieldValueOrDefault(qryMaster, MasterAutoIncName, Null);
    try {
        transact(Name, writing);
    } catch (...) {
        guarded([&] {
            qryMaster.Cancel();
            qryMaster.Requery();
            if (!focused.isNull())
                qryMaster.Locate(MasterAutoIncName, focused);
        });
        throw;
    }
}

void TfrmUpListForm::FormKeyDown(KeyEvent& key) {
    const bool picksRow = Secim == "E" && ActiveControl() == &dbgSorgula && !search_->hasNewText();
    if (!key.is("Enter") || !picksRow || qryMaster.editing() || qryMaster.IsEmpty())
        return RowEditingForm::FormKeyDown(key);
    key.swallow();
    BTNSecClick();
}

void TfrmUpListForm::MainPopupMenuOnPopup() {
    RowEditingForm::MainPopupMenuOnPopup();
    const GridColumn* column = currentView() ? currentView()->FocusedColumn() : nullptr;
    showMenuItem("miDegerYay", column && column->field() && column->canModify());
    showMenuItem("miGridKayitKopyala", false);
}

// The row

bool TfrmUpListForm::AccControl() {
    const bool posted = isPostedToLedger(qryMaster);
    if (posted)
        MsgUyar("Kayıt Muhasebeleşmiş!");
    return !posted;
}

bool TfrmUpListForm::DonemIslemKontrol() { return isOfThisPeriod(qryMaster); }

void TfrmUpListForm::requireChangeable(const TupFlatButton& command) {
    if (!qryMaster.Connection && !DonemIslemKontrol())
        MessageAbort("Bu Dönemde İşlem Yapamazsınız.");
    YetkiKontrol(*this, command, true);
    if (!AccControl())
        throw Abort();
}

void TfrmUpListForm::BTNDuzeltClick() {
    if (qryMaster.IsEmpty())
        return;
    requireChangeable(BTNDuzelt);
    RowEditingForm::BTNDuzeltClick();
}

void TfrmUpListForm::BTNSilClick() {
    if (qryMaster.IsEmpty())
        return;
    requireChangeable(BTNSil);
    if (qryMaster.has(MasterAutoIncName) && !hasRule(Tag, FormRule::DeletesDespiteMovements))
        TransVarmi(GetOrgTblName(MasterTblName), qryMaster[MasterAutoIncName].AsInteger());
    if (!SilmeOnay())
        return;
    const Override deleting(OnDelete, true);
    try {
        transact(Name, [this] {
            SetUpCompOnDelete(true);
            Sil(qryMaster);
        });
    } catch (const Error& error) {
        qryMaster.Requery();
        qryMaster.Last();
        MessageAbort(error.message());
    }
}

void TfrmUpListForm::qryMasterAfterInsert() {
    if (Field* number = qryMaster.FindField(GetOrgTblName(MasterTblName) + "NO"); number && number->isText())
        *number = KartNoDuzenle(number->FieldName());
    preset(qryMaster, "CURRCODE", session().SystemDoviz);
    preset(qryMaster, "CURRDATE", ServerDate());
    preset(qryMaster, "TRANSDATE", ServerDate());
    if (Field* status = qryMaster.FindField("STATUS");
        status && status->isNumber() && QStringList{"", "DOCUMENTSTATUS"}.contains(status->LookupKeyFields))
        *status = StatusOpen;
    if (MasterAutoIncName != "EMPLOYEEID")
        preset(qryMaster, "EMPLOYEEID", session().EmployeeId);
    qryMaster.markUnchanged();
}

bool TfrmUpListForm::MasterNoKontrol() {
    MasterNoField = numberFieldOf(MasterAutoIncName);
    if (MasterAutoIncName.isEmpty() || !qryMaster.has(MasterNoField))
        return true;
    lockNumber(MasterTblName, qryMaster[MasterNoField].AsString());
    return !isNumberTaken(
        qryMaster,
        {.table = MasterTblName, .numberField = MasterNoField, .keyField = MasterAutoIncName, .formCode = Tag});
}

void TfrmUpListForm::qryMasterBeforePost() {
    if (!BosKontrol(qryMaster))
        throw Abort();
    if (!MasterNoKontrol()) {
        const QString label = qryMaster[MasterNoField].DisplayLabel;
        MessageAbort(Format("Aynı %s'ya ait başka kayıt var.\rLütfen yeni %s veriniz.", {label, label}));
    }
    if (Field* key = qryMaster.FindField(MasterAutoIncName); key && !key->AutoIncrement && key->AsInteger() <= 0)
        *key = GetMaxId(GetOrgTblName(MasterTblName), MasterAutoIncName);
    DNTableBeforePostEvent(qryMaster);
    if (Field* status = qryMaster.FindField("STATUS"); status && status->isInteger() && status->AsInteger() == 0)
        *status = StatusOpen;
}

// Printing

QString GetTableTurkceName(const QString& TableName) {
    const QString name = GetTableShortName(TableName);
    return name.isEmpty() ? TableName : name;
}

PrintRequest TfrmUpListForm::RaporEkraniHazirla() {
    if (qryMaster.IsEmpty())
        throw Abort();
    YetkiKontrol(*this, BTNYaz, true);
    const QString table = GetOrgTblName(MasterTblName);
    QStringList selection;
    for (const QString& name : {QString("COMPANYID"), ReportFormulaFields}) {
        if (qryMaster.has(name))
            selection << "{" + table + "." + name + "} =" + qryMaster[name].AsString();
    }
    return {.formCode = Tag,
            .MasterTblName = GetTableTurkceName(table),
            .DetailTblName = {},
            .MasterAutoIncName = MasterAutoIncName,
            .MasterDataSet = &qryMaster,
            .Formula = selection.join(" AND "),
            .EkranTipi = "K"};
}

void TfrmUpListForm::BTNYazClick() {
    const PrintRequest request = RaporEkraniHazirla();
    recordPrinter->chooseAndPrint(request);
}

// The flashing label

void TfrmUpListForm::flashLabel() {
    auto* timer = find<Timer>("Flash");
    if (!timer) {
        timer = &add<Timer>("Flash");
        timer->OnTimer += [this](Timer& ticking) { FlashOnTimer(ticking); };
    }
    timer->Tag = 0;
    timer->start(flashMilliseconds);
}

void TfrmUpListForm::FlashOnTimer(Timer& timer) {
    const bool lit = ++timer.Tag % 2 == 1;
    if (timer.Tag >= flashTicks)
        timer.stop();
    for (TupLabel* label : all<TupLabel>()) {
        if (label->Tag != FlashingLabelTag)
            continue;
        label->Color = lit ? QColor(Qt::red) : QColor();
        label->FontColor = lit ? QColor(Qt::white) : QColor();
    }
}

} // namespace kavrel
