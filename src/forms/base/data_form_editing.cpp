// The editing cycle of a data form: records, required fields, memory tables and transactions.
#include "core/data/field_copy.h"
#include "core/data/kept_select.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/lists/temp_tables.h"
#include "core/log/log.h"
#include "core/lookups/definitions.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/screens/unattended.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/form_rules.h"
#include "forms/base/key_lookups.h"
#include "forms/base/record_clipboard.h"
#include "forms/base/working_tables.h"

namespace kavrel {
namespace {

/// The tag of the fields that stand in a list for user-defined ones.
constexpr int userFieldCloneTag = 70;

bool isMissing(const Field& field) {
    if (!field.Required || field.FieldKind == fkCalculated || field.AutoIncrement)
        return false;
    if (field.DataType == ftBoolean || (field.isNumber() && field.DataType != ftLargeint))
        return field.AsFloat() == 0;
    return field.Tag != userFieldCloneTag && field.AsString().trimmed().isEmpty();
}

bool isMaster(const DataSet& data) { return sameName(data.Name, "qryMaster"); }

/// Their controls follow the record even while the others are held.
bool staysLive(const DataSet& data) {
    static const QStringList names{"qryMaster", "qryMasterList", "qryUsrMaster", "tmpUsrMaster", "tmpStockCategory"};
    return names.contains(data.Name, Qt::CaseInsensitive);
}

/// Whether `caller` may begin or end a bracket that `owner` holds. Without transactions, which is how a fault is
/// traced step by step, the controls keep showing every change.
bool takeBracket(QString& owner, const QString& caller, bool ending) {
    if (session().NoTransaction || (!owner.isEmpty() && owner != caller))
        return false;
    owner = ending ? QString() : caller;
    return true;
}

} // namespace

// Records

void TfrmupDBForm::Ekle(DataSet& Dosya) { Dosya.Insert(); }

void TfrmupDBForm::Degistir(DataSet& Dosya) {
    if (Dosya.RecordCount() > 0)
        Dosya.Edit();
}

void TfrmupDBForm::Kaydet(DataSet& Dosya) {
    if (!Dosya.editing())
        return;
    DNTableBeforePostEvent(Dosya);
    Dosya.Post();
}

void TfrmupDBForm::Sil(DataSet& Dosya) {
    if (Dosya.RecordCount() > 0)
        Dosya.Delete();
}

void TfrmupDBForm::Vazgec(DataSet& Dosya) { Dosya.Cancel(); }

void TfrmupDBForm::TablesCancel() {
    discard();
    std::vector<DataSet*> masterLast = TableList();
    std::ranges::stable_partition(masterLast, [](const DataSet* data) { return !isMaster(*data); });
    for (DataSet* data : masterLast)
        Vazgec(*data);
}

// A grid edits only through a source that does, so each keeps the options that its screen gave it.
void TfrmupDBForm::TablesAutoEdit(bool Value) {
    for (TupDataSource* source : all<TupDataSource>())
        source->AutoEdit = Value;
}

void TfrmupDBForm::DataSetAfterInsert(DataSet& data) {
    if (OnLoadTmp || data.Tag == TagFilledByCode || data.State() != dsInsert)
        return;
    if (isMaster(data)) {
        auto* card = dynamic_cast<CardScreen*>(this);
        if (const GridView* view = viewOf(card ? card->recordList() : data))
            applySavedDefaults(data, *view);
        return;
    }
    if (const GridView* view = viewOf(data); view && dynamic_cast<TupMemoryData*>(&data))
        applySavedDefaults(data, *view);
    // A row that is left with nothing but its defaults goes away again.
    data.markUnchanged();
}

void TfrmupDBForm::applySavedDefaults(DataSet& data, const GridView& view) {
    // Asked at every new row, also the payment plan's during a save; the layouts change rarely, and their trigger
    // announces each change.
    thread_local KeptSelect saved({"FIELDDISPLAY"}, R"(
        SELECT FIELDNAME, DEFAULTVALUE FROM FIELDDISPLAY
        WHERE USERID = :USERID AND TABLENAME = :TAG AND QRYNAME = :GRIDNAME AND ISNULL(DEFAULTVALUE, '') <> '')");
    // A copy: setting a field may start a row elsewhere, which asks for its own defaults.
    const sql::Result defaults = saved.rows({session().UserId, QString::number(Tag), view.Name});
    for (const Values& row : defaults.rows) {
        Field* field = data.FindField(row[0].toString());
        if (!field || sameName(field->FieldName(), MasterAutoIncName))
            continue;
        const bool unset = field->AsString().isEmpty() || field->AsString() == "0";
        try {
            if (unset || field->FieldName() == "RECEIPTTYPE")
                *field = field->DataType == ftBoolean ? StrToFieldValue(row[1].toString(), ftBoolean)
                                                      : field->parse(row[1].toString());
        } catch (const Error&) {
            // A default that does not suit its field leaves the field as it is.
        }
    }
}

// Questions and checks

// A run that writes documents unattended drops a refused record without asking.
bool TfrmupDBForm::VazgecOnay() { return OtomatikAktarim || MsgSor(messageText("MsgVazgecOnay"), false); }

bool TfrmupDBForm::SilmeOnay() { return AllToDelete || MsgSor(messageText("MsgSilmeOnay")); }

TWhichFormCloseRequest TfrmupDBForm::CikisOnay(const QString& FormName) {
    if (Form* asked = findForm(FormName); asked && asked->WindowState == wsMinimized)
        asked->WindowState = wsNormal;
    return {FormName, MsgSor(messageText("MsgCikisOnay"), false)};
}

bool TfrmupDBForm::BosKontrol(DataSet& data, bool DisplayMsg) {
    const bool onlyWarn = data.Tag == RequiredFieldsOnlyWarn;
    if (onlyWarn)
        data.Tag = 0;

    const Field* first = nullptr;
    QString message;
    for (const Field* field : data.Fields()) {
        if (!isMissing(*field))
            continue;
        first = first ? first : field;
        message += "\r" + field->DisplayLabel + " - [" + field->FieldName() + "]  " + messageText("MsgBosGecilemez");
    }
    if (!first || !DisplayMsg)
        return !first;

    // A hidden form is filled by code, whose caller has nobody to correct it.
    const bool goesOn = onlyWarn || !Showing();
    if (!goesOn)
        RollBackTrans();
    focusEditorOf(*first);
    MsgUyar(message);
    return goesOn;
}

void TfrmupDBForm::focusEditorOf(const Field& field) { focusEditorOf(field.dataSet(), field.FieldName()); }

void TfrmupDBForm::focusEditorOf(const DataSet& data, const QString& name) {
    for (const QString& wanted : {name.endsWith("ID") ? numberFieldOf(name) : name, name}) {
        for (CustomEdit* edit : all<CustomEdit>()) {
            if (edit->dataSet() == &data && sameName(edit->DataField(), wanted) && edit->usable())
                return edit->SetFocus();
        }
    }
    GridView* view = viewOf(data);
    GridColumn* column = view ? view->findColumn(name) : nullptr;
    if (!column || !column->Visible)
        return;
    view->setFocusedColumn(*column);
    if (view->grid().usable())
        view->grid().SetFocus();
}

void TfrmupDBForm::refuseAt(const Field& field, const QString& message) {
    if (Showing())
        focusEditorOf(field);
    MessageAbort(message);
}

void TfrmupDBForm::focusFieldAtFault(const FieldError& error) {
    const auto ours = [&](const DataSet* data) { return data == error.dataSet; };
    if (Showing() && std::ranges::any_of(all<DataSet>(), ours))
        focusEditorOf(*error.dataSet, error.fieldName);
}

// Memory tables

void TfrmupDBForm::TableActionTemp(bool tmpKaydet) {
    if (!tmpKaydet && std::exchange(DefersTempTables, false)) {
        owedTempTables_ = KeepsLoadedTempTables;
        return;
    }
    if (!tmpKaydet)
        owedTempTables_.reset();
    {
        const HoldControls hold(*this);
        for (DataSet* data : TableList()) {
            const bool isSelection = tmpKaydet && sameName(data->Name, "qrySecilen");
            if (data->Tag != 0 || !(isSelection || dynamic_cast<TupMemoryData*>(data)))
                continue;
            auto* partner = find<DataSet>((isSelection ? "tmp" : "qry") + data->Name.mid(3));
            if (partner && tmpKaydet)
                SaveTempTable(*data, *partner);
            else if (partner)
                loadedTempTables_->load(*partner, *data, KeepsLoadedTempTables);
            if (partner && !tmpKaydet && data->Active())
                data->First();
        }
    }
    if (!tmpKaydet)
        loadedTempTables_->settle();
}

void TfrmupDBForm::TableLoadAllTemp() {
    const Override loading(OnLoadTmp, true);
    TableActionTemp(false);
}

void TfrmupDBForm::loadOwedTempTables() {
    DefersTempTables = false;
    if (const std::optional<bool> owed = std::exchange(owedTempTables_, std::nullopt)) {
        const Override reusing(KeepsLoadedTempTables, *owed);
        TfrmupDBForm::TableLoadAllTemp();
    }
}

void TfrmupDBForm::TableSaveAllTemp() {
    try {
        TableActionTemp(true);
    } catch (const Error& error) {
        WriteLog("ExTblSaveAllTemp001 : " + error.message());
        throw;
    }
}

void TfrmupDBForm::OnAfterScroll(DataSet&) { TableLoadAllTemp(); }

// Transactions

void TfrmupDBForm::StartTrans(const QString& FormName) {
    if (!kavrel::StartTrans())
        return;
    ConnectionTransFormName = FormName;
    transactionId_ = session().TransactionId;
}

// The name alone is not enough: it may be left over from a transaction that somebody else rolled back.
bool TfrmupDBForm::ownsTransaction(const QString& FormName) const {
    return !FormName.isEmpty() && FormName == ConnectionTransFormName && transactionId_ == session().TransactionId;
}

void TfrmupDBForm::CommitTrans(const QString& FormName) {
    if (!ownsTransaction(FormName))
        return;
    ConnectionTransFormName.clear();
    kavrel::CommitTrans();
}

void TfrmupDBForm::RollBackTrans() {
    ConnectionTransFormName.clear();
    kavrel::RollBackTrans();
    SetDataSetControls(true);
    SetGridUpdate(true);
}

void TfrmupDBForm::transact(const QString& FormName, const std::function<void()>& work) {
    try {
        const bool nested = InTransaction() && ownsTransaction(FormName);
        StartTrans(FormName);
        work();
        if (!nested)
            CommitTrans(FormName);
    } catch (...) {
        RollBackTrans();
        throw;
    }
}

void reportingFailure(TfrmupDBForm& form, const std::function<void()>& save) {
    std::optional<WorkingTables> before;
    if (!InTransaction())
        before.emplace(form);
    try {
        save();
    } catch (const ReportedFailure&) {
        form.RollBackTrans();
        if (before)
            before->putBack();
        throw;
    } catch (const Abort&) {
        form.RollBackTrans();
        throw;
    } catch (const std::exception& failure) {
        form.RollBackTrans();
        if (before)
            before->putBack();
        if (const auto* atFault = dynamic_cast<const FieldError*>(&failure))
            form.focusFieldAtFault(*atFault);
        QString text = QString::fromUtf8(failure.what());
        if (const auto* lost = dynamic_cast<const sql::SqlError*>(&failure);
            lost && lost->kind == sql::SqlError::Kind::ConnectionLost) {
            WriteLog("DB bağlantı hatası, Mesaj:" + text);
            text = refusalText(*lost);
        }
        MsgUyar(messageText("MsgHataOlustuTekrarDeneyiniz") + text, mtError);
        throw ReportedFailure(failure);
    }
}

// Holding the controls still

void TfrmupDBForm::SetDataSetControls(bool Value, const QString& VFName) {
    if (!takeBracket(DataSetControlsOwner, VFName, Value))
        return;
    if (Value) {
        for (DataSet* data : std::exchange(heldDataSets_, {})) {
            if (data)
                data->EnableControls();
        }
    } else if (heldDataSets_.empty()) {
        for (DataSet* data : TableList()) {
            if (data->State() == dsBrowse && !staysLive(*data)) {
                data->DisableControls();
                heldDataSets_.emplace_back(data);
            }
        }
    }
}

void TfrmupDBForm::SetGridUpdate(bool Value, const QString& VFName) {
    if (!takeBracket(GridControlsSetOwner, VFName, Value))
        return;
    if (Value) {
        for (GridView* view : std::exchange(heldViews_, {})) {
            if (view)
                view->EndUpdate();
        }
    } else if (heldViews_.empty()) {
        for (TupAdvGrid* grid : GridList()) {
            grid->view().BeginUpdate();
            heldViews_.emplace_back(&grid->view());
        }
    }
}

TfrmupDBForm::HoldControls::HoldControls(TfrmupDBForm& form)
    : form(form), outermost(form.heldDataSets_.empty() && form.heldViews_.empty()) {
    form.SetDataSetControls(false);
    form.SetGridUpdate(false);
}

TfrmupDBForm::HoldControls::~HoldControls() {
    if (!outermost)
        return;
    guarded([this] { form.SetDataSetControls(true); });
    guarded([this] { form.SetGridUpdate(true); });
}

// Copy and paste

void TfrmupDBForm::declareRole(DataSet& data, DataRole role) { roles_.emplace_back(&data, role); }

DataRole TfrmupDBForm::dataRole(const DataSet& data) const {
    const auto found = std::ranges::find_if(roles_, [&](const auto& entry) { return entry.first.get() == &data; });
    return found == roles_.end() ? DataRole::Record : found->second;
}

DataSet* TfrmupDBForm::dataOfRole(DataRole role) const {
    const auto found = std::ranges::find_if(roles_, [&](const auto& entry) { return entry.second == role; });
    return found == roles_.end() ? nullptr : found->first.get();
}

void TfrmupDBForm::miKayitKopyalaClick() { clipboard_->copyAndPaste(); }

void TfrmupDBForm::KayitKopyala() { clipboard_->copyRecord(); }

void TfrmupDBForm::KayitYapistir(int kayitsayisi, bool yazdir) { clipboard_->paste(kayitsayisi, yazdir); }

} // namespace kavrel
