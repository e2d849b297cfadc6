// Starting a new record, opening one for change, and cancelling.
#include "core/data/field_copy.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/record_checks.h"
#include "forms/cards/card_form.h"
#include "forms/cards/condition_values.h"
#include "forms/cards/user_fields.h"
#include "forms/locks/record_locks.h"

#include <QScopeGuard>

namespace kavrel {

void TfrmUpKartForm::BTNYeniClick() {
    YetkiKontrol(*this, BTNYeni, true);
    if (qryMaster.editing())
        return;
    {
        const Override preparing(OnInsert, true);
        showFirstPage();
        qryMaster.Insert();
        OnRecNew(-1);
        userFields_->startNew();
    }
    // A default that gave only a card's id, while the lookups kept quiet, shows its card's number and name too.
    if (qryMaster.State() == dsInsert)
        showRecordsOfGivenKeys(qryMaster);
    drawSlipKeyAhead();
    if (!InKayitYapistir)
        userFields_->showWizard();
}

void TfrmUpKartForm::showFirstPage() {
    for (int index = 0; index < pcAyrinti.PageCount(); ++index) {
        if (pcAyrinti.page(index).TabVisible)
            return pcAyrinti.setActivePageIndex(index);
    }
}

void TfrmUpKartForm::qryMasterBeforeInsert() {
    turnToDetailPage();
    qryMasterReOpen(-1);
}

void TfrmUpKartForm::qryMasterAfterInsert() {
    const Field* status = qryMaster.FindField("STATUS");
    const bool startsOpen = status && status->isNumber() &&
                            (status->LookupKeyFields.isEmpty() || status->LookupKeyFields == "DOCUMENTSTATUS");
    const std::pair<const char*, Value> defaults[] = {
        {"COMPANYID", session().CompanyId},   {"CPERIODID", session().CPeriodId},
        {"CURRCODE", session().SystemDoviz},  {"CURRDATE", ServerDate()},
        {"EMPLOYEEID", session().EmployeeId}, {"STATUS", startsOpen ? Value(StatusOpen) : Null},
        {"TRANSDATE", ServerDate()},
    };
    TableLoadAllTemp();
    TablesAutoEdit(true);
    for (const auto& [name, value] : defaults) {
        if (qryMaster.has(name) && !sameName(name, MasterAutoIncName) && !value.isNull())
            qryMaster[name] = value;
    }
    // The lookups keep quiet while a record is prepared, but the employee's name has to show.
    if (Field* employee = qryMaster.FindField("EMPLOYEEID"); employee && OnInsert && employee->AsInteger() > 0) {
        const Override ready(OnInsert, false);
        employee->OnChange(*employee);
    }
    SetButtons();
    if (Showing())
        BaslikFocus();
}

void TfrmUpKartForm::BTNDuzeltClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    YetkiKontrol(*this, BTNDuzelt, true);
    if (zuqKayitAcikmi2(true))
        throw Abort();
    const auto unlessEditing = qScopeGuard([this] {
        if (!qryMaster.editing())
            guarded([this] { releaseLocks(); });
    });

    // Somebody else may have changed the record between its showing and the claim.
    readMaster(masterKey().AsInteger());
    if (qryMaster.IsEmpty())
        MessageAbort("Kayıt Bulunamadı");
    CheckTransDateInPeriod(qryMaster, MasterTblName);
    if (!userFields_->allows(UserEvent::BeforeEdit))
        throw Abort();
    if (!DonemIslemKontrol())
        MessageAbort("Bu Dönemde İşlem Yapamazsınız.");
    if (!AccControl())
        throw Abort();
    showDetailPage();
    Degistir(qryMaster);
}

void TfrmUpKartForm::qryMasterAfterEdit() {
    if (!isDetailPageShown()) {
        turnToDetailPage();
        TableLoadAllTemp();
    }
    TablesAutoEdit(true);
    userFields_->startEdit();
    SetButtons();
    if (Showing())
        BaslikFocus();
}

void TfrmUpKartForm::btnVazgecClick() {
    if (!qryMaster.editing() || !VazgecOnay())
        return;
    releaseLocks();
    TablesCancel();
    showListPage();
    BTNVazgec.Tag = -1;
    if (isModal())
        ModalResult = mrCancel;
}

void TfrmUpKartForm::qryMasterAfterCancel() { TablesAutoEdit(false); }

bool TfrmUpKartForm::DonemIslemKontrol() { return isOfThisPeriod(qryMaster); }

bool TfrmUpKartForm::AccControl() {
    if (!isPostedToLedger(qryMaster))
        return true;
    zuqKayitAcikmi2(false);
    MsgUyar("Kayıt Muhasebeleşmiş!");
    return false;
}

bool TfrmUpKartForm::zuqKayitAcikmi2(bool Ekle) {
    const QString key = masterKey().AsString();
    const bool held = zuqKayitAcikMi(lockName_, QString::number(Tag), key, Ekle);
    if (!Ekle || !held) {
        claimedKey_ = Ekle ? key : QString();
        claimLost_ = false;
    }
    return held;
}

void TfrmUpKartForm::releaseLocks() {
    if (!std::exchange(claimGoesWithCommit_, false))
        zuqKayitAcikEkrandakileriSil(lockName_, QString::number(Tag));
    claimedKey_.clear();
    claimLost_ = false;
}

/// A new connection holds none of the lost one's claims, and another workstation may have claimed the record
/// meanwhile; then the warning names it, and the save waits until it has let go.
void TfrmUpKartForm::claimAgain() {
    if (claimedKey_.isEmpty())
        return;
    try {
        claimLost_ = zuqKayitAcikMi(lockName_, QString::number(Tag), claimedKey_, true);
    } catch (const Error& error) {
        WriteLog("Kayıt kilidi yeniden alınamadı: " + error.message());
        claimLost_ = true;
    }
}

void TfrmUpKartForm::requireClaim() {
    if (claimLost_ && zuqKayitAcikmi2(true))
        throw Abort();
}

int TfrmUpKartForm::DetailMaxNoFromGrid(const DataSet& Data, const QString& UniqField) {
    const Field& field = Data[UniqField];
    int highest = 0;
    for (int row = 0; row < Data.rowCount(); ++row)
        highest = std::max(highest, Data.valueAt(row, field).toString().toInt());
    return highest + 1;
}

int TfrmUpKartForm::GetGridMaxAlanDeger(const GridView& view, const QString& AlanAdi) {
    return view.findColumn(AlanAdi) ? DetailMaxNoFromGrid(*view.dataSet(), AlanAdi) : 0;
}

bool CompareConditionValues(FieldType type, const Value& first, const Value& second, int comparison) {
    const bool numeric = type >= ftSmallint && type <= ftBCD && type != ftBoolean;
    const auto operand = [&](const Value& value) { return numeric && value.toString().isEmpty() ? Value(0) : value; };
    const int order =
        numeric ? compareValues(operand(first).toDouble(), operand(second).toDouble()) : compareValues(first, second);
    const bool holds[] = {order == 0, (order < 0), (order > 0), order <= 0, order >= 0, order != 0};
    return comparison >= 0 && comparison < std::ssize(holds) && holds[comparison];
}

} // namespace kavrel
