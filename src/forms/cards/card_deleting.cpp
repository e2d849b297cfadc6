// Deleting the current record, or the selected ones.
#include "core/checks/card_movements.h"
#include "core/data/field_copy.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/record_log.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/cards/card_form.h"
#include "forms/cards/table_procedures.h"
#include "forms/cards/user_fields.h"
#include "forms/library/event_alerts.h"

#include <QScopeGuard>

namespace kavrel {

void TfrmUpKartForm::BTNSilClick() {
    if (silmeYapiliyor || qryMaster.editing())
        return;
    dbgSorgulaTv.selectedRecords().size() > 1 ? DeleteSelectedRecords() : DeleteCurrentRecord();
}

void TfrmUpKartForm::DeleteSelectedRecords() {
    if (MsgSor("Seçtiğiniz kayıtlar silecektir.\r\nİşleme devam edilsin mi?"))
        deleteEachSelected();
}

void TfrmUpKartForm::deleteEachSelected() {
    Values keys;
    for (const int record : dbgSorgulaTv.selectedRecords())
        keys.push_back(dbgSorgulaTv.value(record, MasterAutoIncName));
    std::ranges::reverse(keys);

    const QString caption = "Seçlili kayıtlar siliniyor...";
    const Override bulk(InTopluSil, true);
    const Override withoutAsking(AllToDelete, true);
    const auto closing = qScopeGuard(ProgressClose);
    ProgressShow({.caption = caption, .max = static_cast<int>(keys.size()), .data = &qryMasterList, .owner = this});
    for (int done = 0; done < std::ssize(keys) && !ProgressStopRequested(); ++done) {
        ProgressStep(caption, done);
        dbgSorgulaTv.ClearSelection();
        if (!qryMasterList.Locate(MasterAutoIncName, keys[done]))
            continue;
        DetayKayitAc();
        BTNSilClick();
    }
}

void TfrmUpKartForm::DeleteCurrentRecord() {
    const Override running(silmeYapiliyor, true);
    DetayKayitAc();
    qryMasterReOpen(0);
    if (qryMaster.IsEmpty())
        return;
    YetkiKontrol(*this, BTNSil, true);
    if (zuqKayitAcikmi2(true))
        throw Abort();
    const auto release = qScopeGuard([this] { guarded([this] { releaseLocks(); }); });

    const int key = masterKey().AsInteger();
    readMaster(key);
    if (qryMaster.IsEmpty())
        return qryMasterListReOpen(); // somebody else was quicker
    if (!deleteAllowed())
        return;

    const int row = qryMasterList.currentRow();
    FindMasterKeyValue = row > 0 ? qryMasterList.valueAt(row - 1, qryMasterList[MasterAutoIncName]) : Null;
    try {
        const Override deleting(OnDelete, true);
        transact(Name, [this] {
            SetUpCompOnDelete(true);
            deleteRecord();
        });
    } catch (const Error& error) {
        MsgUyar(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
        qryMasterListReOpen(key);
        readMaster(key);
        throw ReportedFailure(error);
    }
}

bool TfrmUpKartForm::deleteAllowed() {
    if (!userFields_->allows(UserEvent::BeforeDelete))
        throw Abort();
    if (!DonemIslemKontrol()) {
        MsgUyar("Bu Dönemde İşlem Yapamazsınız.");
        return false;
    }
    if (!AccControl())
        return false;
    const TfrmFinansLib& user = session();
    if (user.glbAdvanceSecurity && !user.AdminMode &&
        FieldValueOrDefault(qryMaster, "INSERTUSERID", user.UserId).toInt() != user.UserId) {
        MsgUyar("Bu evrakı kayıt eden silebilir.");
        return false;
    }
    if (!mayDelete() || !(InTopluSil || PMasterTopluSil || SilmeOnay()))
        return false;
    return hasRule(Tag, FormRule::DeletesDespiteMovements) ||
           !TransVarmiF(GetOrgTblName(MasterTblName), masterKey().AsInteger(), true);
}

void TfrmUpKartForm::deleteRecord() { Sil(qryMaster); }

void TfrmUpKartForm::recordWithdrawn() {
    const int key = masterKey().AsInteger();
    EventToAlert(Tag, RecordDeleted, key);
    userFields_->remove(key);
    qryMasterAfterDelete();
}

void TfrmUpKartForm::qryMasterBeforeDelete() {
    const int key = masterKey().AsInteger();
    if (budgetUpdater) {
        budgetUpdater->collectBudgets(Tag, UpdateBudgetList, qryMaster, storedLines());
        budgetUpdater->recalculate(Tag, UpdateBudgetList, &qryMaster, true);
    }
    runTableProcedure(deleteProcedure(), qryMaster);
    EventToAlert(Tag, RecordDeleted, key);
    userFields_->remove(key);
    TablesDelete();
    if (postingUndo)
        postingUndo->EntegreGeriAl(ARoot, key, QStringList{"STOCKTRANS"} + moneyAndItemMovements);
    WriteRecordLog("Sil", qryMaster);
}

void TfrmUpKartForm::qryMasterAfterDelete() {
    qryMasterListReOpen(FindMasterKeyValue);
    qryMasterReOpen(0);
    TablesAutoEdit(false);
    SetButtons();
    if (budgetUpdater)
        budgetUpdater->recalculate(Tag, UpdateBudgetList, nullptr, false);
}

} // namespace kavrel
