// Saving a record with its details, in one transaction.
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/transactions.h"
#include "core/lists/temp_tables.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/abort.h"
#include "core/screens/record_log.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/base/record_checks.h"
#include "forms/cards/card_form.h"
#include "forms/cards/kept_detail_rows.h"
#include "forms/cards/number_check.h"
#include "forms/cards/table_procedures.h"
#include "forms/cards/typed_record.h"
#include "forms/cards/user_fields.h"
#include "forms/library/event_alerts.h"
#include "forms/locks/record_locks.h"
#include "platform/ui/application.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace kavrel {
namespace {

bool RecordChangedByOthers(TupQuery& record) {
    if (record.State() != dsEdit || !record.has("EDITDATE"))
        return false;
    TupQuery stored;
    stored.SQL = QString(record.SQL).replace(QRegularExpression(R"(^SELECT \*)"), "SELECT EDITDATE");
    for (const QString& name : stored.ParamNames())
        stored.ParamByName(name) = record[name].OldValue();
    const Value changedAt = stored.open()["EDITDATE"];
    // The database rounds a time that this form has written to its own precision.
    constexpr qint64 precision = 4;
    return !changedAt.isNull() &&
           qAbs(changedAt.toMoment().milliseconds - record["EDITDATE"].OldValue().toMoment().milliseconds) > precision;
}

bool repeatsItemNo(const DataSet& rows) {
    QSet<int> seen;
    for (int row = 0; row < rows.rowCount(); ++row)
        seen.insert(rows.valueAt(row, rows["ITEMNO"]).toInt());
    return seen.size() < rows.rowCount();
}

void RenumberZeroItemNos(DataSet& rows) {
    int next = TfrmUpKartForm::DetailMaxNoFromGrid(rows, "ITEMNO");
    rows.forEach([&] {
        if (rows["ITEMNO"].AsInteger() != 0)
            return;
        rows.Edit();
        rows["ITEMNO"] = next++;
        rows.Post();
    });
}

void checkItemNumbers(const GridView& view) {
    auto* rows = dynamic_cast<TupMemoryData*>(view.dataSet());
    if (!rows || !rows->has("ITEMNO") || rows->has("ITEMNO2") || !view.findColumn("ITEMNO") || !repeatsItemNo(*rows))
        return;
    RenumberZeroItemNos(*rows);
    if (repeatsItemNo(*rows))
        MessageAbort(rows->Name.mid(3) + " Tablosunda Aynı Sıra Nolu Kayıt Var");
}

/// The next number of a counter that no other record of the kind holds. A counter falls behind the numbers that were
/// typed in, and passes over them here as a typed number that is taken is replaced.
QString drawFreeNumber(TfrmUpKartForm& form, Field& number, const QString& counter) {
    QString drawn = KartNoDuzenle(counter);
    if (AllowDuplicateNumbers())
        return drawn;
    for (QString last; !drawn.isEmpty() && drawn != last;) {
        lockNumber(form.MasterTblName, drawn);
        number = drawn;
        if (!isNumberTaken(form))
            break;
        last = std::exchange(drawn, KartNoDuzenle(counter));
    }
    return drawn;
}

/// The data sources' `AutoEdit`, as they were before the commit.
using AutoEdits = std::vector<std::pair<TupDataSource*, bool>>;

} // namespace

void TfrmUpKartForm::btnKaydetClick() {
    if (saving_)
        return;
    if (!qryMaster.editing())
        return finishSave();
    const Override running(saving_, true);
    YetkiKontrol(*this, BTNKaydet, true);
    ExceptionAddress = eaDefault;
    InEditMode = qryMaster.State() == dsEdit;
    try {
        // The screen's checks and questions, with nothing locked.
        prepareSave();
        aroundSave([this] {
            // The bases' questions, still with nothing locked; then the record stored, and what follows the commit.
            askBeforeLocking();
            store();
        });
    } catch (const FieldError& refusal) {
        // The user reads why, and then corrects it where it is.
        focusFieldAtFault(refusal);
        throw;
    }
    afterSave();
}

void TfrmUpKartForm::store() {
    // The order of all that follows, once; a card checks its record and its number before the transaction.
    saveOrder_ = chooseSaveOrder();
    // Checked with nothing locked, the record takes the server's clock as it is now; inside the save's transaction
    // it keeps the one measured last.
    if (saveOrder_ == SaveOrder::RecordFirst)
        tmrServerSnFarkiTimer();
    takenNumberAccepted.clear();
    takenNumberReplaced.clear();
    const bool numberSettled = saveOrder_ == SaveOrder::RecordFirst && checkRecord();
    // A slip checks its number inside the transaction, with the number locked; whether a number that another record
    // holds may stay, the user answers first, with nothing held.
    if (saveOrder_ == SaveOrder::LocksFirst && hasRule(Tag, FormRule::AsksOnDuplicateNumber) && !MasterNoKontrol() &&
        !AllowDuplicateNumbers())
        settleTakenNumber(*this);
    // The locks, the number, the rows, what goes with them and the posting, committed together; then what follows
    // the commit.
    saveInTransaction(numberSettled);
}

void TfrmUpKartForm::storeThrough(const std::function<StoredRecord()>& save) {
    checkRecord(false);
    dsMaster.holdControls();
    dsMaster.releaseHeldUntilAsked(); // the save's hold takes over that of its button
    const bool ownCommit = !InTransaction();
    if (ownCommit)
        drawSlipKey();
    // What `writeWithStoredKey` gives the record, a save that fails gives back.
    Field* number = qryMaster.FindField(numberFieldOf(*this));
    const Value keyBefore = masterKey().value(), numberBefore = number ? number->value() : Value();
    if (ownCommit)
        noteDetailsOpen();
    const bool added = qryMaster.State() == dsInsert;
    StoredRecord stored;
    std::optional<TypedRecord> typed;
    // While the server makes the commit durable, what follows the header's new state, such as its buttons, is done,
    // and its controls come to show the record as stored, with the data sources starting no edit, as `showStored`
    // would have them, and the window paints them: the screen's work and the server's go on together, and none of it
    // holds the books. The grids paint once the stored record has brought them its lines, after the commit. An editor
    // of the header that has the focus keeps its place in its text only if they wait for the commit.
    // `shownMeanwhile` keeps what a commit that fails takes back.
    const auto* focused = dynamic_cast<const CustomEdit*>(ActiveControl());
    const bool showsMeanwhile = ownCommit && !(focused && focused->DataSource() == &dsMaster);
    std::optional<AutoEdits> shownMeanwhile;
    bool stateChanged = false;
    bool reviewFollows = false;
    const auto showWhileCommitting = [&] {
        reviewFollows = reviewsVoucherAfterCommit();
        db().whileCommitting([&] {
            AutoEdits& before = shownMeanwhile.emplace();
            for (TupDataSource* source : all<TupDataSource>())
                before.emplace_back(source, source->AutoEdit);
            if (stateChanged)
                dsMaster.OnStateChange();
            TablesAutoEdit(false);
            dsMaster.freeControls();
            // Where the voucher's review window follows, the window paints what shows beside it as that window opens,
            // and what it covers while the server makes the voucher durable (`paintBehindNow`): here, painting it
            // would outlast the document's commit.
            if (reviewFollows)
                return;
            const std::vector<TupAdvGrid*> grids = GridList();
            paintChanges(std::vector<Control*>(grids.begin(), grids.end()));
        });
    };
    try {
        const BusyCursor busy;
        inTransaction([&] {
            stored = save();
            // The screen takes what it holds as stored before the readings that go behind the commit are chosen.
            typed.emplace(qryMaster);
            {
                const DataSetState state = qryMaster.State();
                const Override later(dsMaster.OnStateChange.suspended,
                                     showsMeanwhile || dsMaster.OnStateChange.suspended);
                keepAsStored(stored);
                stateChanged = qryMaster.State() != state;
            }
            // As when the header is posted: the alerts of the event go with the save, before the readings behind its
            // COMMIT, which a statement sent after it would leave unused.
            EventToAlert(Tag, added ? RecordAdded : RecordEdited, stored.key);
            if (ownCommit) {
                handClaimToCommit();
                if (showsMeanwhile)
                    showWhileCommitting();
            }
        });
    } catch (...) {
        // What showed the record as stored is taken back; its controls then show it as it was typed.
        for (const auto& [source, autoEdit] : shownMeanwhile.value_or(AutoEdits{}))
            source->AutoEdit = autoEdit;
        if (typed && !qryMaster.editing())
            typed->putBack();
        claimGoesWithCommit_ = false;
        readsRecordAfterCommit_ = false;
        detailsAsStored_ = false;
        keptDetails_.clear();
        keptTables_.clear();
        // What the details took as stored is not: they read what is, once the record is as it was typed.
        const std::vector<TupQuery*> kept =
            std::exchange(keptAsStored_, false) ? detailsAtRest(false) : std::vector<TupQuery*>{};
        if (masterKey().value() != keyBefore || (number && number->value() != numberBefore)) {
            std::vector<TupQuery*> unread = qryMaster.State() == dsInsert ? detailsAtRest(true) : kept;
            if (qryMaster.State() == dsInsert)
                unread.insert(unread.end(), kept.begin(), kept.end());
            const KeptDetailRows keeping(unread);
            masterKey() = keyBefore;
            if (number)
                *number = numberBefore;
        }
        for (TupQuery* query : kept) {
            try {
                query->Requery();
            } catch (const Error& error) {
                // Without the connection it stays closed, and is read again before the next save.
                logFailure("RollBackTrans : ", error);
                query->Close();
            }
        }
        dsMaster.freeControls();
        forgetNumberForELedger();
        saveRolledBack();
        throw;
    }
    if (stored.key == drawnKey_.key)
        drawnKey_ = {}; // stored under it now
    detailsOpen_.clear();
    // What would have asked the server while the commit was awaited hears of the record again.
    if (shownMeanwhile && db().refusedWhileCommitting()) {
        if (stateChanged)
            dsMaster.OnStateChange();
        dsMaster.setDataSet(dsMaster.dataSet());
    }
    showStored();
    if (ownCommit)
        afterCommit();
    else
        finishSave();
}

int TfrmUpKartForm::drawnKeyOfNewRecord() const {
    return drawnKey_.key > 0 && !drawnKey_.given && drawnKey_.table == GetOrgTblName(MasterTblName) ? drawnKey_.key : 0;
}

void TfrmUpKartForm::writeWithStoredKey(int key, const QString& number) {
    Field* numberField = qryMaster.FindField(numberFieldOf(*this));
    {
        // Nothing is stored under the key of a new record but what this save writes, which its queries need not read.
        const KeptDetailRows unread(qryMaster.State() == dsInsert ? detailsAtRest(true) : std::vector<TupQuery*>{});
        masterKey() = key;
        if (numberField && !number.isEmpty())
            *numberField = number;
    }
    // The formulas of the user-defined fields may read the number, as they do when the header is posted.
    userFields_->applyFormulas();
    userFields_->save(key);
    userFields_->removeLines();
    userFields_->saveLines(key);
}

void TfrmUpKartForm::keepAsStored(const StoredRecord& stored) {
    keptDetails_.clear();
    keptAsStored_ = true;
    {
        // The details hold what is stored under the header's values, which they take without reading.
        const KeptDetailRows holding(detailsAtRest(false));
        if (qryMaster.editing())
            qryMaster.keepAsStored(stored.header);
    }
    keptTables_.clear();
    std::vector<TupQuery*> given;
    for (const auto& [query, rows] : stored.rows) {
        std::optional<bool> again;
        const bool keptBySave = std::ranges::find(stored.keptBySave, query) != stored.keptBySave.end();
        if (keptBySave)
            again = query->keepKeptRowsAgain();
        const auto written =
            std::ranges::find(stored.writtenBySave, query, [](const auto& each) { return each.first; });
        bool asGiven = false;
        if (again)
            asGiven = *again;
        else if (keptBySave && rows.empty())
            query->Requery(); // no longer as the save kept them, and not given again: what is stored is read
        else if (written != stored.writtenBySave.end() && written->second)
            asGiven = query->keepRowsAsStored(*written->second);
        else
            asGiven = query->keepRowsAsStored(rows);
        given.push_back(query);
        if (auto* table = find<TupMemoryData>("tmp" + query->Name.mid(3)); table && table->Tag == 0)
            keptTables_.emplace_back(table, !asGiven || std::ranges::find(stored.completedBySave, query) !=
                                                            stored.completedBySave.end());
    }
    // The save has written the rows of each memory table under the record's key, as they are.
    for (DataSet* data : TableList()) {
        auto* rows = dynamic_cast<TupMemoryData*>(data);
        auto* query = rows && rows->Tag == 0 ? find<TupQuery>("qry" + rows->Name.mid(3)) : nullptr;
        if (query && query->master() == &qryMaster && query->Active() && !query->editing() &&
            std::ranges::find(given, query) == given.end())
            keptTables_.emplace_back(rows, !query->keepRowsAsStored(*rows));
    }
    // What the save gave values of its own to that the memory tables lack, a reading of what is stored shows.
    for (TupQuery* query : detailsAtRest(false)) {
        if (!query->IsEmpty() && std::ranges::find(given, query) == given.end() &&
            !sameName(query->Name, "qryUsrMaster"))
            keptDetails_.push_back(query);
    }
}

std::vector<sql::Connection::Batch> TfrmUpKartForm::readingsOfKeptDetails() {
    std::vector<sql::Connection::Batch> readings;
    for (TupQuery* query : keptDetails_) {
        if (&query->connection() == &db())
            readings.push_back(query->readingWith({}));
    }
    // The details that hold no rows are asked about together, as when the record is read.
    const KeptDetailRows empty(detailsAtRest(true));
    std::ranges::move(empty.readingsWithValuesOf(qryMaster), std::back_inserter(readings));
    return readings;
}

void TfrmUpKartForm::showStored() {
    // From now on reading the query again must find this record.
    for (const QString& name : qryMaster.ParamNames())
        qryMaster.ParamByName(name) = FieldValueOrDefault(qryMaster, name, qryMaster.ParamByName(name));
    MasterListRun = true;
    TablesAutoEdit(false);
    dsMaster.freeControls();
    const std::vector<TupQuery*> kept = std::exchange(keptDetails_, {});
    keptAsStored_ = false;
    showKeptTables();
    // A form that reads the whole record once it has committed reads these with it; otherwise they read what went
    // behind the commit.
    if (!std::exchange(readsRecordAfterCommit_, false)) {
        KeptDetailRows empty(detailsAtRest(true));
        for (TupQuery* query : kept)
            query->Requery();
        empty.readThoseWithRows();
    }
}

/// The memory tables show their rows as a reading of the record leaves them: in the order of their details' reading,
/// from the first.
void TfrmUpKartForm::showKeptTables() {
    const std::vector<std::pair<TupMemoryData*, bool>> tables = std::exchange(keptTables_, {});
    const HoldControls hold(*this);
    const Override loading(OnLoadTmp, true);
    for (const auto& [table, reordered] : tables) {
        auto* query = reordered ? find<TupQuery>("qry" + table->Name.mid(3)) : nullptr;
        if (query && query->Active())
            SaveTempTable(*query, *table);
        if (table->Active())
            table->First();
    }
}

void TfrmUpKartForm::saveInTransaction(bool numberSettled) {
    // The header's controls show the record once, as it is read back after the commit, and not each field and state
    // that writing gives it.
    dsMaster.holdControls();
    dsMaster.releaseHeldUntilAsked(); // the save's hold takes over that of its button
    const BusyCursor busy;
    bool ownCommit = false;
    try {
        transact(saveTransaction, [&] {
            // Inside another form's transaction this form will not hear of the commit.
            ownCommit = ownsTransaction(saveTransaction);
            writeWhole(numberSettled);
            if (ownCommit)
                handClaimToCommit();
        });
    } catch (...) {
        tellReplacedNumber();
        dsMaster.freeControls();
        forgetNumberForELedger();
        saveRolledBack();
        throw;
    }
    tellReplacedNumber();
    if (ownCommit)
        afterCommit();
    dsMaster.freeControls();
    if (!ownCommit)
        finishSave();
}

void TfrmUpKartForm::tellReplacedNumber() {
    if (const QString replaced = std::exchange(takenNumberReplaced, {}); !replaced.isEmpty())
        MsgUyar(replaced);
}

/// In a company that keeps an e-ledger, a new record of these kinds whose save failed draws a fresh number next time.
void TfrmUpKartForm::forgetNumberForELedger() {
    if (session().edefterSirketi && hasRule(Tag, FormRule::RedrawsNumberForELedger) && qryMaster.State() == dsInsert &&
        qryMaster.has("RECEIPTNO"))
        qryMaster["RECEIPTNO"] = "";
}

/// The lines settled, the record's fields and rows checked, and a number that is taken replaced or accepted.
bool TfrmUpKartForm::checkRecord(bool withNumber) {
    const Override saving(InKaydet, true);
    settleDetailRows();
    checkBeforeSave();
    return withNumber && checkNumber();
}

bool TfrmUpKartForm::checkNumber() {
    const bool taken = !MasterNoKontrol() && !AllowDuplicateNumbers();
    if (taken)
        settleTakenNumber(*this);
    return taken;
}

/// Inside the save's transaction, in the order that the save chose: a card's record is checked already; a slip locks
/// its changed number, and then checks its record.
void TfrmUpKartForm::writeWhole(bool numberSettled) {
    const Override saving(InKaydet, true);
    beforeWriting();
    QString locked;
    if (saveOrder_ == SaveOrder::LocksFirst) {
        // Locked before the record's checks look at it, the number is checked once and stays free until the commit.
        locked = lockChangedNumber();
        numberSettled = checkRecord();
        if (masterKey().AsInteger() < 1)
            SetMasterAutoInc();
    }
    if (!numberSettled && (locked.isEmpty() || locked != qryMaster[MasterNoField].AsString()))
        guardNumber();
    writeRows();
    writeHeader();
    writeWithRecord();
}

/// The saved record's claim ends with the outermost commit, in its exchange. Its failure, as with a lost connection,
/// must not take the save back on the screen and have the user save it a second time.
void TfrmUpKartForm::handClaimToCommit() {
    claimGoesWithCommit_ = InTransactionCount() == 1;
    if (!claimGoesWithCommit_)
        return;
    releaseClaimsWithCommit(lockName_, QString::number(Tag),
                            [](const std::exception& error) { logFailure("CommitTrans : ", error); });
    // What the form reads first once the record is stored goes behind the COMMIT; a commit that fails drops it. The
    // table's procedure, which runs after the commit, may change what they would read. Where none follows, the details
    // of a record saved through `storeThrough` go on showing what the save kept of their memory tables and read there
    // what they kept, and the record read again reads its header alone. They go in the order that the form reads
    // them, which it takes one by one as the server answers: the kept details as the record is shown as stored,
    // before what reading the record again reads.
    const bool procedureFollows = !db().procedureSource(MasterTblName + "PROC").isEmpty();
    detailsAsStored_ = keptAsStored_ && !procedureFollows;
    std::vector<sql::Connection::Batch> readings = readingsAfterCommit();
    readsRecordAfterCommit_ = !readings.empty() && !detailsAsStored_;
    if (!readsRecordAfterCommit_ && keptAsStored_) {
        std::vector<sql::Connection::Batch> kept = readingsOfKeptDetails();
        readings.insert(readings.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    }
    if (!procedureFollows)
        db().readAfterCommit(readings);
}

void TfrmUpKartForm::afterCommit() {
    // Whatever ends the rest, the next claim is given back as ever.
    const auto settled = qScopeGuard([this] { claimGoesWithCommit_ = detailsAsStored_ = false; });
    RunSqlProcedure();
    // The record is stored: a failure to give its claim back must not take the save back on the screen either.
    try {
        finishSave();
    } catch (const Error& error) {
        logFailure("CommitTrans : ", error);
    }
    guarded([this] { afterSaveCommitted(); });
}

/// A rollback without the connection leaves the record's queries closed, so that they read what is stored once it is
/// back: before the next save writes rows to them.
void TfrmUpKartForm::readDetailsAgain() {
    for (TupQuery* query : detailsOpen_) {
        if (!query->Active())
            query->Open();
    }
    detailsOpen_.clear();
}

/// Before a save: the queries that a rollback without the connection would leave closed, each read again first if a
/// save before left it so.
void TfrmUpKartForm::noteDetailsOpen() {
    readDetailsAgain();
    for (TupQuery* query : all<TupQuery>()) {
        if (query->Active() && query->master() == &qryMaster)
            detailsOpen_.push_back(query);
    }
}

/// The memory tables of another record, or of a new one, must not keep the lines of one whose save was rolled back.
void TfrmUpKartForm::TableLoadAllTemp() {
    readDetailsAgain();
    TfrmupDBForm::TableLoadAllTemp();
}

/// Stores what is being typed, posts the rows that the user has begun, and drops the untouched new ones.
void TfrmUpKartForm::settleDetailRows() {
    commit();
    for (DataSet* data : TableList()) {
        if (!data->editing() || !dynamic_cast<TupMemoryData*>(data))
            continue;
        if (data->State() == dsInsert && !data->Modified() && data->Tag == 0)
            data->Cancel();
        else if (data->Tag == 0 || viewOf(*data))
            Kaydet(*data);
    }
}

void TfrmUpKartForm::checkBeforeSave() {
    if (const QString missing = userFields_->missingValues(); !missing.isEmpty())
        MessageAbort(missing);
    completeRecord();
    if (!userFields_->allows(UserEvent::BeforePost))
        RollbackAndAbort();

    requireClaim();
    if (RecordChangedByOthers(qryMaster))
        MessageAbort("Bu Kayıt Değişmiş. İşleme Devam Edemezsiniz.\rEkranı Kapatıp Açın");
    if (!hasRule(Tag, FormRule::RepeatsLineNumbers)) {
        for (TupAdvGrid* grid : GridList())
            checkItemNumbers(grid->view());
    }
    GetMasterNoValue();
    if (!BosKontrol(qryMaster))
        throw Abort();
}

/// The number that a new or changed record is to be stored under, locked until the commit; empty when there is none.
QString TfrmUpKartForm::lockChangedNumber() {
    MasterNoField = numberFieldOf(*this);
    const Field* number = qryMaster.FindField(MasterNoField);
    if (!number || number->AsString().isEmpty() || !number->changed())
        return {};
    lockNumber(MasterTblName, number->AsString());
    return number->AsString();
}

bool TfrmUpKartForm::MasterNoKontrol() {
    MasterNoField = numberFieldOf(*this);
    return !isNumberTaken(*this);
}

/// Two users who save the same new number at the same moment both pass the first check; one of them waits here.
void TfrmUpKartForm::guardNumber() {
    if (lockChangedNumber().isEmpty())
        return;
    if (!MasterNoKontrol() && !AllowDuplicateNumbers())
        settleTakenNumber(*this);
}

/// The rows of the record's details and user-defined fields; the header follows them.
void TfrmUpKartForm::writeRows() {
    userFields_->save(masterKey());
    for (DataSet* data : TableList()) {
        if (data != &qryMaster && !sameName(data->Name, "qryUsrMaster"))
            Kaydet(*data);
    }
    TablesDelete();
    const Override writing(OnKaydet, true);
    TableSaveAllTemp();
}

void TfrmUpKartForm::writeHeader() {
    const Override writing(OnKaydet, true);
    if (qryMaster.State() == dsEdit)
        takePostingsBack();
    Kaydet(qryMaster);
}

/// The stock movements stay: posting the document again merges into them.
void TfrmUpKartForm::takePostingsBack() {
    if (!postingUndo)
        return;
    try {
        postingUndo->EntegreGeriAl(ARoot, masterKey().AsInteger(), moneyAndItemMovements);
    } catch (const Error& error) {
        RollBackTrans();
        MsgUyar("ExbtnKaydet007 : " + error.message());
        MsgUyar("Entegrasyonda Oluşan Uyarı Sebebi İle Fişi Tekrar Giriş Yapmanız Gerekiyor");
        throw;
    }
}

void TfrmUpKartForm::finishSave() {
    releaseLocks();
    OnRecSave(masterKey().AsInteger());
}

void TfrmUpKartForm::TablesDelete() {
    for (TupQuery* query : all<TupQuery>()) {
        if (query->Active() && query->master() == &qryMaster && !sameName(query->Name, "qryUsrMaster"))
            DetaySil(*query, qryMaster);
    }
}

// Posting the master

void TfrmUpKartForm::qryMasterBeforePost() {
    IsInsert = qryMaster.State() == dsInsert;
    OnEdit = !IsInsert;
    SetStatus();
    if (masterKey().AsInteger() == 0)
        SetMasterAutoInc();
    if (Field* number = qryMaster.FindField(numberFieldOf(*this)); upFis && number && number->AsString().isEmpty()) {
        const QString drawn =
            drawFreeNumber(*this, *number, QString("%1_%2").arg(number->FieldName()).arg(numberingCode(Tag)));
        *number = drawn.isEmpty() ? masterKey().AsString() : drawn;
    }
    userFields_->applyFormulas();
    if (!hasRule(Tag, FormRule::NoRecordLog))
        WriteRecordLog(IsInsert ? "Ekle" : "Düzeltme", qryMaster);
}

void TfrmUpKartForm::qryMasterAfterPost() {
    // From now on reading the query again must find this record.
    for (const QString& name : qryMaster.ParamNames())
        qryMaster.ParamByName(name) = FieldValueOrDefault(qryMaster, name, qryMaster.ParamByName(name));
    MasterListRun = true;
    TablesAutoEdit(false);
    EventToAlert(Tag, OnEdit ? RecordEdited : RecordAdded, masterKey().AsInteger());
}

void TfrmUpKartForm::SetStatus() {
    if (Field* status = qryMaster.FindField("STATUS"); status && status->isInteger() && status->AsInteger() == 0)
        *status = StatusOpen;
}

void TfrmUpKartForm::SetMasterAutoInc() {
    Field& key = masterKey();
    if (!qryMaster.editing() || key.AutoIncrement || (qryMaster.State() == dsEdit && key.AsInteger() > 0))
        return;
    // Nothing is stored under the key of a new record yet, so its empty queries need not be read again for it.
    const KeptDetailRows unread(qryMaster.State() == dsInsert ? detailsAtRest(true) : std::vector<TupQuery*>{});
    if (session().CompanyStartId < 1 && drawnKey_.key > 0 && !drawnKey_.given &&
        drawnKey_.table == GetOrgTblName(MasterTblName)) {
        key = drawnKey_.key;
        drawnKey_.given = true;
    } else if (session().CompanyStartId < 1)
        key = GetMaxId(GetOrgTblName(MasterTblName), MasterAutoIncName);
    else
        TableMaxValueForEdit(qryMaster, GetOrgTblName(MasterTblName), MasterAutoIncName);
}

// The transaction

void TfrmUpKartForm::drawSlipKey() {
    const Field& key = masterKey();
    const QString table = GetOrgTblName(MasterTblName);
    // Keys numbered within a branch's range are drawn under a lock of the transaction.
    if (qryMaster.State() != dsInsert || key.AsInteger() > 0 || key.AutoIncrement || session().CompanyStartId >= 1 ||
        (drawnKey_.key > 0 && !drawnKey_.given && drawnKey_.table == table))
        return;
    drawnKey_ = {.table = table, .key = GetMaxId(table, MasterAutoIncName)};
}

/// A new slip's key, and those that its rows are sure to take, are drawn as the slip begins, while the user has yet to
/// type it, rather than once Kaydet is pressed, where the save would wait for them: the save finds them drawn. A draw
/// that fails here is left to the save, which tells why.
void TfrmUpKartForm::drawSlipKeyAhead() {
    if (qryMaster.State() != dsInsert || chooseSaveOrder() != SaveOrder::LocksFirst || InTransaction() ||
        !db().isOpen())
        return;
    try {
        drawSlipKey();
        drawKeysOfNewSlip();
    } catch (const Error&) {
    }
}

void TfrmUpKartForm::StartTrans(const QString& FormName) {
    const Field* date = qryMaster.FindField("TRANSDATE");
    if (session().edefterSirketi && date && date->IsNull() && !hasRule(Tag, FormRule::ELedgerDateOptional))
        MessageAbort("E-Defter için,\rTarih Alanı Girilmesi Zorunludur!");
    CheckTransDateInPeriod(qryMaster, MasterTblName);

    const bool outermost = !InTransaction();
    if (outermost) {
        noteDetailsOpen();
        typed_ = qryMaster.editing() ? std::make_unique<TypedRecord>(qryMaster) : nullptr;
    }
    // A card's key is drawn before the transaction, so that other users do not wait for the counter. So is a new
    // slip's, but it is given to the record only once the record is checked (`writeWhole`), so that its checks and
    // locks still see a new one, with nothing stored under its key to remove first. Nobody else can draw it, so a
    // save that rolls back leaves it to the next.
    if (FormName == saveTransaction && saveOrder_ == SaveOrder::RecordFirst && masterKey().AsInteger() < 1)
        SetMasterAutoInc();
    else if (FormName == saveTransaction && outermost)
        drawSlipKey();
    TfrmupDBForm::StartTrans(FormName);
    if (outermost && !AllToDelete)
        ShowBusyStatus("İşleminiz Yapılıyor. Lütfen bekleyiniz...");
}

void TfrmUpKartForm::CommitTrans(const QString& FormName) {
    if (!ownsTransaction(FormName))
        return;
    try {
        TfrmupDBForm::CommitTrans(FormName);
    } catch (...) {
        claimGoesWithCommit_ = false;
        throw;
    }
    if (drawnKey_.given)
        drawnKey_ = {}; // stored under it now
    typed_.reset();
    detailsOpen_.clear();
    if (!AllToDelete)
        HideBusyStatus();
}

void TfrmUpKartForm::RollBackTrans() {
    TfrmupDBForm::RollBackTrans();
    drawnKey_.given = false; // nothing is stored under it
    HideBusyStatus();
    if (const OwnedPart<TypedRecord> typed = std::move(typed_)) {
        const Override restoring(InDataKurtar, true);
        const Override loading(OnLoadTmp, true);
        try {
            typed->putBack();
        } catch (const Error& error) {
            // Without the connection the queries that follow the record close; they are read again before they are
            // used.
            logFailure("RollBackTrans : ", error);
        }
        if (qryMaster.editing())
            TablesAutoEdit(true);
    }
    SetButtons();
}

void TfrmUpKartForm::runSavedProcedure(const QString& procedure) { runTableProcedure(procedure, qryMaster); }

void TfrmUpKartForm::RunSqlProcedure() {
    const QString procedure = MasterTblName + "PROC";
    try {
        runSavedProcedure(procedure);
    } catch (const Error& error) {
        MsgUyar("Sql Procedure Çalıştırmada Hata. Procedure İsmi : " + procedure + "\r" + error.message());
    }
}

} // namespace kavrel
