// Saving, changing and deleting a document, and its accounting buttons.
#include "core/checks/shelf_movements.h"
#include "core/checks/stock_counts.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/screens/abort.h"
#include "core/session/system_parameters.h"
#include "documents/links/source_links.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_crates.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/slip_lots.h"
#include "documents/slips/slip_ports.h"
#include "documents/slips/slip_serials.h"
#include "forms/base/form_ports.h"
#include "forms/base/record_checks.h"
#include "forms/library/mould_movements.h"
#include "platform/data/document_writes.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_locks.h"
#include "stock/checks/negative_stock.h"
#include "stock/checks/stock_limits.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace kind;

constexpr int GeneralMenuCode = 900, RightCloseBalances = 900035;

bool hasShelfMovements(int root, int id) {
    return hasTrait(root, KindTrait::FillsShelves)
               ? RafGirisiVarmi(root, id)
               : hasTrait(root, KindTrait::DeletesShelfExits) && RafCikisiVarmi(root, id);
}

} // namespace

// Saving

void TfrmFISCLASS::aroundSave(const std::function<void()>& save) {
    try {
        TfrmupFisForm::aroundSave(save);
    } catch (...) {
        ExceptionAddress = eaRecordingException;
        throw;
    }
}

/// Before anything is locked, so that no other workstation waits for this user's answers.
void TfrmFISCLASS::askBeforeLocking() {
    commit();
    if (tmpDetail.editing())
        tmpDetail.CheckBrowseMode();
    PStrongBoxTrans_Islemleri(*this);
    if (qryMaster.State() == dsEdit && kindHas(KindTrait::FillsShelves) && RafGirisiVarmi(Root.Root, documentId()) &&
        !MsgSor("Bu fişe ait Raf hareketleri mevcut! Devam ederseniz raf hareketleri silinecek!"))
        throw Abort();
    if (tmpDetail.has("STOCKID"))
        warnBelowMinimum(tmpDetail, Root.Root, documentId(), qryMaster["TRANSDATE"].AsDateTime(), &tmpDeliveryTrans);
    TfrmupFisForm::askBeforeLocking();
}

/// As far as its lots and serial numbers go, which the stocks of its lines may still need.
bool TfrmFISCLASS::mayWriteRowsFirst() {
    return qryMaster.State() == dsInsert && documentId() < 1 &&
           newDocumentSaveOrder(Root.Root) == SaveOrder::RowsFirst && tmpStockLots.IsEmpty() &&
           tmpStockSeries.IsEmpty();
}

std::optional<sql::Connection::Batch> TfrmFISCLASS::saveOrderReading() {
    return mayWriteRowsFirst() ? lots_->followingLotsReading() : std::nullopt;
}

bool TfrmFISCLASS::askSaveOrderAhead() { return lots_->askFollowingStocksAhead(); }

void TfrmFISCLASS::completeRecord() {
    TfrmupFisForm::completeRecord();
    giveOpenPayment(qryMaster);
}

void TfrmFISCLASS::StartTrans(const QString& FormName) {
    TfrmupFisForm::StartTrans(FormName);
    if (OnDelete)
        lockBooks();
}

void TfrmFISCLASS::checkRequiredFields() {
    const KeepPosition keep(tmpDetail);
    for (DataSet& line : tmpDetail) {
        if (!BosKontrol(line))
            throw Abort();
    }
}

void TfrmFISCLASS::TablesDelete() {
    TfrmupFisForm::TablesDelete();
    qryDetail.UpdateBatch();
}

void TfrmFISCLASS::afterSaveCommitted() {
    // The type's row, read with the number and locked until the commit, is the stored one but for its counter, which
    // the form does not use: what was written since is this save's own number. A table procedure that ran after the
    // commit, or a connection made again, may have changed or missed more.
    if (const int lockedBy = std::exchange(typeLockedBy_, 0);
        lockedBy != 0 && lockedBy == db().processId() && db().procedureSource(MasterTblName + "PROC").isEmpty())
        documentTypeMark = db().rowsChangeMark({"DOCUMENTTYPE"});
    TfrmupFisForm::afterSaveCommitted();
    try {
        inTransaction([this] { OtoBakiyeKapama(Root.Root); });
    } catch (const Error& error) {
        logFailure("OtoBakiyeKapama : ", error); // the document is sound, and can still be matched by hand
    }
}

void TfrmFISCLASS::RollBackTrans() {
    typeLockedBy_ = 0;
    // Dropping the batches reads again; a lost connection must not stop the rest of the rollback, or the document
    // would stay on the screen as though it had been saved.
    for (TupQuery* batch : {&qryDetail, &qryStockLotsTrans}) {
        try {
            batch->CancelBatch();
        } catch (const Error& error) {
            logFailure("RollBackTrans : ", error);
        }
    }
    TfrmupFisForm::RollBackTrans();
}

/// What the save had written or drawn is gone.
void TfrmFISCLASS::saveRolledBack() {
    TfrmupFisForm::saveRolledBack();
    NoteId = integerIn(qryMaster, "NOTEID");
    RiskKontrolYapildi = false;
    // Each on its own: one that cannot be read closes, and is read again before the next save.
    for (TupQuery* query : all<TupQuery>()) {
        if (!query->Active() || query->master() != &qryMaster)
            continue;
        try {
            query->Cancel();
            query->Requery();
        } catch (const Error& error) {
            logFailure("RollBackTrans : ", error);
        }
    }
}

// New, change and cancel

void TfrmFISCLASS::BTNYeniClick() {
    if (!qryMaster.editing())
        tmpStockLots.EmptyTable();
    TfrmupFisForm::BTNYeniClick();
}

bool TfrmFISCLASS::userAcceptsLinks(const QString& intention) {
    const QString question = " Gelen Satırlar var. " + intention + " İstediğinize Eminmisiniz?";
    return (qryDeliveryTrans.IsEmpty() || MsgSor("İrsaliyeden" + question)) &&
           (qryStokTalepTrans.IsEmpty() || MsgSor("Malzeme Taleplerinden" + question));
}

void TfrmFISCLASS::BTNDuzeltClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty() || !userAcceptsLinks("Değiştirmek"))
        return;
    zuqSayimVarmi(ARoot, DocumentAction::Change, qryMaster, &qryDetail, nullptr, &qryDeliveryTrans);
    if (kindHas(KindTrait::FillsShelves)) {
        if (kindHas(KindTrait::RefusesEditAfterShelfExits) && RafCikisiVarmi(Root.Root, documentId())) {
            MsgUyar("Raf'a yerleştirilmiş satırlarda hareket var, Değiştiremezsiniz!");
            return;
        }
        if (RafGirisiVarmi(Root.Root, documentId()) &&
            !MsgSor("Raf'a yerleştirilmiş satırlar var, Devam ederseniz raf yerleştirmeleri silinecek!"))
            return;
    }
    if (!BakiyeKapamaKontrol(Root.Root))
        return;
    TfrmupFisForm::BTNDuzeltClick();
    // While it is being changed, the document does not count against its own budgets.
    if (qryMaster.editing())
        SetMultiplier(false, true, true);
}

void TfrmFISCLASS::countInBudgets(const QString& table, bool counted) {
    // Whether the stored lines count in the budgets is a mark beside the save: nothing else of them changes.
    if (isDocumentTable(table))
        markDocument(table, documentId(), {{"MULTIPLIER", counted ? 1 : 0}});
    else
        TfrmupFisForm::countInBudgets(table, counted);
}

void TfrmFISCLASS::runSavedProcedure(const QString& procedure) {
    // The procedure of the view that the document is read from is the last step of the document's save.
    if (MasterTblName.startsWith("VE_", Qt::CaseInsensitive))
        runProcedureOfSave(MasterTblName.mid(3), qryMaster);
    else
        TfrmupFisForm::runSavedProcedure(procedure);
}

void TfrmFISCLASS::btnVazgecClick() {
    const bool wasChanging = qryMaster.State() == dsEdit;
    const Override keepsTag(BTNVazgec.Tag, BTNVazgec.Tag);
    TfrmupFisForm::btnVazgecClick();
    if (wasChanging && !qryMaster.editing())
        SetMultiplier(true, true, false);
}

// Deleting

void TfrmFISCLASS::BTNSilClick() {
    if (dbgSorgulaTv.selectedRecords().size() > 1)
        return TfrmupFisForm::BTNSilClick(); // which comes back here for each
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty())
        return;
    if (kindHas(KindTrait::CreatesSerials))
        serials_->SeriKullanilmismi();
    if (!userAcceptsLinks("Silmek"))
        return;
    if (hasShelfMovements(Root.Root, documentId()) &&
        !MsgSor("Bu fişe ait Raf hareketleri mevcut!\rDevam ederseniz raf hareketleri silinecek!"))
        throw Abort();
    zuqSayimVarmi(ARoot, DocumentAction::Delete, qryMaster, &qryDetail, nullptr, &qryDeliveryTrans);
    if (!stockAllowsDelete())
        throw Abort();
    if (BakiyeKapamaKontrol(Root.Root))
        TfrmupFisForm::BTNSilClick();
}

bool TfrmFISCLASS::stockAllowsDelete() {
    return !qryDetail.has("STOCKID") || StokMiktarKontrol(qryMaster, qryDetail, &lots_->storedMovements(),
                                                          &qryDeliveryTrans, Root.Root, documentId(), true);
}

bool TfrmFISCLASS::hasOwnVoucher() {
    const bool linked = TableHasRecord(
        "ACCRECEIPTITEMTRANS", CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID", {Root.Root, documentId()});
    return linked || (qryMaster.has("ACCCHECK") && kavrel::MuhasebeFisiVar(Root.Root, documentId()));
}

/// Asked with nothing locked, as its accounting button asks: the voucher's date, the user's right to delete it and
/// whether it is to go.
bool TfrmFISCLASS::mayDelete() {
    voucherGoes_ = false;
    if (!TfrmupFisForm::mayDelete())
        return false;
    if (!hasOwnVoucher())
        return true;
    if (!MuhFisindeIslemYap(qryMaster["TRANSDATE"].AsDateTime(), false, Root.Root, documentId()))
        return false;
    YetkiKontrol(*this, btnMuhKayitSil, true);
    if (!TopluIslem && !MsgSor("Seçili İşlemin Muhasebe Fişi Silinsin mi?"))
        return false;
    voucherGoes_ = true;
    return true;
}

/// The document goes by the withdraw of documents, with what the screen alone holds of it; the screen then shows the
/// list without it, as after the dataset's delete.
void TfrmFISCLASS::deleteRecord() {
    // The stock may have left while the user read the questions.
    if (IsStockCheckBlocking() && !stockAllowsDelete())
        throw Abort();
    const int id = documentId();
    // The withdraw works out again the budgets that the document counted in.
    UpdateBudgetList.clear();
    beforeWithdraw();
    withdrawDocument({.kind = Root.Root,
                      .id = id,
                      .table = tableOfNoKind(),
                      .formCode = Tag,
                      .deleteProcedure = deleteProcedure(),
                      .deletesVoucher = std::exchange(voucherGoes_, false)});
    recordWithdrawn();
}

// The accounting voucher

void TfrmFISCLASS::btnMuhKayitAtClick() {
    YetkiKontrol(*this, btnMuhKayitAt, true);
    if (MuhasebeFisiVar(false, readingsBeforeVoucher()))
        MessageAbort("Muhasebe Kaydı Var.");
    if (qryMaster.IsEmpty())
        throw Abort();
    CheckTransDateInPeriod(qryMaster, MasterTblName);
    if (!isDetailPageShown()) {
        DetayKayitAc();
        SetDefaultSetting();
        TableLoadAllTemp();
    }
}

void TfrmFISCLASS::btnMuhKayitSilClick() {
    DetayKayitAc();
    if (MuhFisindeIslemYap(qryMaster["TRANSDATE"].AsDateTime(), false, Root.Root, documentId()))
        MuhasebeFisiniGeriAl(Root);
}

void TfrmFISCLASS::btnMuhFisBulClick() {
    YetkiKontrol(*this, btnMuhFisBul, true);
    if (!MuhasebeFisiVar(true))
        return;
    Root.RootId = documentId();
    MuhasebeFisiGetir(Root);
}

// Balance closing by hand

void TfrmFISCLASS::miBakiyeKapamaClick() {
    requireRight(GeneralMenuCode, RightCloseBalances);
    const bool ofHeader = integerIn(qryMaster, "ACTID") > 0;
    if (ofHeader)
        balanceClosingWindow->BakiyeKapat(Root.Root, documentId(), qryMaster["ACTID"].AsInteger());
    if (!ofHeader || screenHas(FormRule::ClosesLineAccountsToo))
        balanceClosingWindow->BakiyeKapat(Root.Root, documentId(), integerIn(tmpDetail, "ACTID"));
}

void TfrmFISCLASS::BakiyeKapa() {
    if (!balanceClosingWindow || !kindHas(KindTrait::SettlesOpenItems) || !isSwitchOn("YESNO_BAKIYEKAPA") ||
        isSwitchOn("YESNO_OTOBAKIYEKAPA"))
        return;
    const bool byLine = kindHas(KindTrait::ClosesByLine);
    tmpDetail.forEach([&] {
        if (OtomatikKapanmis(Root.Root, byLine ? tmpDetail["ITEMNO"].AsInteger() : 0))
            miBakiyeKapamaClick();
    });
}

} // namespace kavrel
