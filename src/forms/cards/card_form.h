#pragma once

#include "forms/base/data_form.h"
#include "forms/base/form_rules.h"
#include "platform/os/owned_part.h"

#include <memory>
#include <optional>

namespace kavrel {

class KeptDetailRows;
class ListSearch;
class TypedRecord;
class UserFields;
struct PrintRequest;
struct TRootRecord;

/// The table that a card form keeps.
struct MasterTable {
    QString table; ///< or its view
    QString key;
    QString lines = {}; ///< of a slip; `table` + "ITEM" when that exists
    QString where = {}; ///< narrows the list
    QString order = {}; ///< of the list; by the record's number unless given
};

/// The records of one table: a searchable list page, and a detail page with one record's header and pages.
///
///     class TfrmRoute final : public TfrmUpKartForm {
///         TupMemoryData& tmpStops = detail("Stops", "SELECT * FROM VE_ROUTESTOP WHERE ROUTEID = :ROUTEID");
///
///         void define() override {
///             Caption = "Rotalar";
///             master({.table = "VE_ROUTE", .key = "ROUTEID"});
///             list({"ROUTENO", "ROUTENAME", "STATUS"});
///             group("Rota", Edit{"ROUTENO", "Rota No"}.required(), Edit{"ROUTENAME", "Rota Adı"});
///             group("Diğer Bilgiler", Lookup{"EMPLOYEENAME", "Sorumlu"}, Choice{"STATUS", "Durum"});
///             page("Duraklar", Grid{tmpStops, {{"ITEMNO", "Sıra"}, {"CITY", "Şehir"}}});
///         }
///     };
///
/// Each of these words adds to what the bases have declared. The buttons' and `qryMaster`'s handlers are virtual;
/// an override calls its base's. The save is not: a screen fills its hooks (`prepareSave`, `writeWithRecord`,
/// `afterSave` and the others below).
class TfrmUpKartForm : public TfrmupDBForm, public CardScreen {
public:
    TfrmUpKartForm();
    ~TfrmUpKartForm() override;

    TupQuery& qryMaster = add<TupQuery>("qryMaster"); ///< holds the one record shown
    TupQuery& qryMasterList = add<TupQuery>("qryMasterList");
    TupDataSource& dsMaster = add<TupDataSource>("dsMaster", qryMaster);
    TupDataSource& dsMasterList = add<TupDataSource>("dsMasterList", qryMasterList);
    TupQuery& qryTemp = ownQuery("qryTemp");
    TupQuery& qryDocuments =
        ownQuery("qryDocuments", "SELECT * FROM DOCUMENTS WHERE ROOT = :ROOT AND ROOTID = :ROOTID");

    TupFlatButton &BTNYeni = button("BTNYeni"), &BTNDuzelt = button("BTNDuzelt"), &BTNSil = button("BTNSil"),
                  &BTNKaydet = button("BTNKaydet"), &BTNVazgec = button("BTNVazgec"), &BTNYaz = button("BTNYaz"),
                  &BTNDocuments = button("BTNDocuments"), &BTNSec = button("BTNSec"), &BTNKapat = button("BTNKapat");
    TupFlatButton &BTNFirst = button("BTNFirst"), &BTNPrior = button("BTNPrior"), &BTNNext = button("BTNNext"),
                  &BTNLast = button("BTNLast"), &btnDetayAc = button("btnDetayAc"), &btnListe = button("btnListe");
    /// Descendants give these their handlers. The voucher buttons show when the master has `ACCCHECK`.
    TupFlatButton &btnMuhKayitAt = button("btnMuhKayitAt"), &btnMuhKayitSil = button("btnMuhKayitSil"),
                  &btnMuhFisBul = button("btnMuhFisBul"), &lbEkranId = button("lbEkranId");

    TupPageControl& pcMain = add<TupPageControl>("pcMain");
    TupAdvGrid& dbgSorgula = add<TupAdvGrid>("dbgSorgula");
    GridView& dbgSorgulaTv = dbgSorgula.view("dbgSorgulaTv");
    TupPanel& upPanel4 = add<TupPanel>("upPanel4"); ///< the header
    TupPageControl& pcAyrinti = add<TupPageControl>("pcAyrinti");
    TabSheet& TsTabAyrinti1 = pcAyrinti.addPage("TsTabAyrinti1", "Ayrıntı I");
    PopupMenu& pmIslemler = add<PopupMenu>("pmIslemler");             ///< its items join the grids' menu at creation
    PopupMenu& pmFirmaTanimAlan = add<PopupMenu>("pmFirmaTanimAlan"); ///< of the toolbar

    /// With the record's key. This class fires the first two; descendants fire the others.
    using tOnKartEvent = Event<int>;
    tOnKartEvent OnRecNew, OnRecSave, OnRecEdit, OnRecCancel, OnRecDelete, OnRecRefresh;
    tOnKartEvent OnRecPrev, OnRecNext, OnRecFirst, OnRecLast;

    int ARoot = 0;              ///< the document kind, which is the parameter that the form was opened with
    bool upFis = false;         ///< it is a slip form
    bool InKaydet = false;      ///< the save is checking and writing the record
    bool TopluIslem = false;    ///< a run over the whole list is going on
    bool MasterListRun = false; ///< the list is out of date
    /// Of the save under way: the taken number that the user, asked before its transaction, let stay; and what is
    /// told, once the transaction is over, of a taken number that it replaced.
    QString takenNumberAccepted, takenNumberReplaced;

    Field& masterKey() { return qryMaster[MasterAutoIncName]; }
    DataSet* masterRecord() const override { return &qryMaster; }
    DataSet& recordList() override { return qryMasterList; }
    void startNewRecord() override { BTNYeniClick(); }
    void editShownRecord() override { BTNDuzeltClick(); }
    UserFields& userFields() { return *userFields_; }
    ListSearch& search() { return *search_; }

    // Pages and navigation
    void showDetailPage() override;
    bool isDetailPageShown() const override;
    /// What the detail button does: turns between the list and the record's page.
    void btnDetayAcClick() override;
    /// On the list page, loads the current row's record into `qryMaster`.
    void DetayKayitAc() override;
    /// Loads the record of this key; 0 is that of the list's row, and a negative one leaves `qryMaster` empty.
    virtual void qryMasterReOpen(int IdDeger);
    void SetMasterFieldCaption() override;
    void OnAfterScroll(DataSet& data) override;
    void TableLoadAllTemp() override;
    void SetButtons() override;
    virtual void BaslikFocus();
    void SetGridNewItemRow();
    virtual void BTNSecClick();
    void GetMasterNoValue();
    void SetMasterWhereNoStartSql();

    // The list
    virtual void qryMasterListReOpen(const Value& KeyValue = {});
    void SetMasterListShowFields(int TagNo);
    void rebuildListColumns() override;
    virtual void btnGetirClick();
    void KayitAra(const QString& Aranan);
    void btnSorgulaClick();

    // The record. Refusals end in an `Abort`.
    virtual void BTNYeniClick();
    virtual void BTNDuzeltClick();
    /// The save, one sequence for every card and document; the levels fill its hooks (below). Raises when the save
    /// fails, with everything rolled back and the user's entries in place.
    void btnKaydetClick();
    /// What the "Kaydet" button does: settles the lines being typed and saves. A failure has been shown to the user,
    /// with the entries put back, when it reaches the caller as a `ReportedFailure`.
    void saveRecord();
    virtual void btnVazgecClick();
    virtual void BTNSilClick();
    void StartTrans(const QString& FormName) override;
    void CommitTrans(const QString& FormName) override;
    void RollBackTrans() override;
    virtual void SetMasterAutoInc();
    virtual void TablesDelete();
    bool MasterNoKontrol();
    bool DonemIslemKontrol();
    bool AccControl();
    /// Claims the record, and answers true when somebody else holds it; or releases it.
    bool zuqKayitAcikmi2(bool Ekle);
    void SetStatus();
    void RunSqlProcedure();
    /// The highest value of a field among a dataset's records, plus one.
    static int DetailMaxNoFromGrid(const DataSet& Data, const QString& UniqField);
    static int GetGridMaxAlanDeger(const GridView& view, const QString& AlanAdi);

    // Accounting vouchers
    /// Reads the record again and tells whether it has a voucher. The readings `followedBy`, which the caller runs
    /// next, go to the server with the record's.
    bool MuhasebeFisiVar(bool shwmsg, const std::vector<sql::Connection::Batch>& followedBy = {});
    void MuhasebeFisiniGeriAl(const TRootRecord& document);
    void MuhasebeEntSonu();
    /// What `MuhasebeEntSonu` reads of the stored record once a voucher is stored, with the values held now, for
    /// `readAhead` or `readAfterCommit`; none where it reads the record again instead.
    std::vector<sql::Connection::Batch> readingsOfVoucherMark();
    /// While the server makes the commit of the voucher `voucherId` durable, for a record that has readings of its
    /// mark: the record takes the mark that the voucher writes on it, but for the time of the change, which only the
    /// server gives, and hears of it as `MuhasebeEntSonu` would have it hear, so that only that time is left once the
    /// commit has ended. Where it asks the server, `MuhasebeEntSonu` does it all again then.
    void takeVoucherMarkMeanwhile(int voucherId);
    /// Where that commit fails: the record shows itself without the mark again.
    void putVoucherMarkBack();
    /// From the commit of `storeThrough`'s save until what follows it is done: the memory tables and their details
    /// show what the save stored, as `detailsAsStored_` says.
    bool showsDetailsAsStored() const { return detailsAsStored_; }

    // Documents, notes and printing
    void BTNDocumentsClick();
    void GetNotes(int NoteId);
    /// The record's note (`tmpNotes`) and the query that stores it, on a screen that keeps one; null elsewhere.
    virtual DataSet* recordNotes() { return nullptr; }
    virtual DataSet* storedNotes() { return nullptr; }
    /// The query that stores the record's lines, on a screen whose record has them; null elsewhere.
    virtual DataSet* storedLines() { return nullptr; }
    virtual void BTNYazClick();
    /// Prints, or previews, the usual report without asking.
    void miKayitYazdirClick(bool preview = false);
    PrintRequest RaporEkraniHazirla();
    QString Get_Master_TableName();
    QString Get_Detail_TableName();

    void FormKeyDown(KeyEvent& key) override;
    /// Shows again the balances that documents have changed since it was last active.
    void FormActivate() override;
    QString keyOfButton(const TupFlatButton& button) const override;
    void MainPopupMenuOnPopup() override;
    void KayitYapistir(int kayitsayisi, bool yazdir) override;
    void SetMenuItemGonderOlay();
    virtual void miFirmaTanimliAlanlarClick();
    /// Opens the default values of the header, or of the lines.
    void miOndegerDuzenle(bool ofMaster);
    static void ShowReopenFormWarning();

protected:
    QString MasterNoField;
    QString TotalToStrFld; ///< the field that printouts write out in words
    QStringList UpdateBudgetList;
    bool InEditMode = false;                          ///< the running save is of a stored record
    bool InDataKurtar = false;                        ///< what the user had typed is being put back after a failed save
    bool InTopluSil = false, PMasterTopluSil = false; ///< deleting asks nothing
    bool OnMasterReOpen = false;
    bool OnAfScrl = false;

    // The words of `define()`

    /// Comes first. From here on `qryMaster` has its fields.
    void master(const MasterTable& table);
    /// Adds columns to the list, or changes them. Every other field that the screen edits gets a hidden one.
    void list(const std::vector<Column>& columns);
    /// Adds a row to the header, below its groups. Edits here and on the pages are bound to `qryMaster`.
    Control& header(const Item& item);
    /// Adds edits to the header's group of this caption, which is made to the right of the others when it is new.
    template <class... Items>
    Container& group(const QString& caption, Items&&... items) {
        return filled(groupNamed(caption), {Item(items)...});
    }
    /// Adds to the page of this caption, which is made after the others when it is new.
    template <class... Items>
    TabSheet& page(const QString& caption, Items&&... items) {
        return static_cast<TabSheet&>(filled(pageNamed(caption), {Item(items)...}));
    }
    /// Adds a column of edits at the foot of the detail page, on the right.
    Control& totals(const Item& item);
    /// The row of the header's groups, which `group` fills, and the band at the foot of the page, which `totals` does.
    Container& headerGroups() const;
    Container& totalsBand() const;
    /// Adds to the toolbar, after the standard buttons.
    Control& toolbar(const Item& item);
    /// Rows that belong to the record: the memory table "tmp" + name, which the user edits, over the query
    /// "qry" + name. Saving replaces the stored rows; `COLUMN = :MASTERFIELD` in the statement also fills new rows.
    TupMemoryData& detail(const QString& name, const QString& sql);
    /// The query behind such a table. Its `BeforePost` is the place to draw keys.
    TupQuery& stored(const TupMemoryData& table) const;

    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;
    void FormDestroy() override;
    /// Prepares the queries unless `master()` has, and attaches the user-defined fields.
    void completeQueries();
    /// Gives the queries their statements, once the tables are known.
    virtual void prepareQueries();
    void openDataSets() override;
    void SetStartOtherComponent(int) override {} // put off until the detail page is first shown

    /// As a new slip begins, beside its own key, which is drawn then: the keys that its rows will take
    /// (`drawKeysAhead`), so that its save does not wait for them.
    virtual void drawKeysOfNewSlip() {}

    // The hooks of the save, in the order in which `btnKaydetClick` runs them:
    //   prepareSave          the screen's checks and questions; nothing is locked yet
    //   aroundSave           wraps all that follows, to collect warnings or report failures
    //   askBeforeLocking     the questions that the bases ask last, still with nothing locked
    //   chooseSaveOrder      once: the order of what follows (`SaveOrder`)
    //   (a card's record)    its lines settled and checked, and its number, before the transaction; a record's checks
    //                        begin with `completeRecord`, which gives it what its kind takes when the user left it out
    //   StartTrans           the transaction: the period and the key
    //   beforeWriting        checks that must hold until the commit, and removing what the new rows replace
    //   (the record)         a slip's record checked, its number guarded, its rows and header written
    //   writeWithRecord      what is written with the record: links, budgets, postings, reservations, dependent rows
    //   (the commit)
    //   afterSaveCommitted   what cannot be rolled back; nothing that fails there undoes the save
    //   afterSave            the screen catches up with the saved record
    // A failed save is rolled back, and then `saveRolledBack` puts back what the levels had drawn for it. A document
    // gives its draft to the save of documents instead (`store`), in place of the hooks from `chooseSaveOrder` to
    // `writeWithRecord`: its sequence is described in docs/architecture.md, "The save of a document".
    // A level calls its base's hook last in `prepareSave`, `askBeforeLocking` and `beforeWriting`, and first in the
    // others: the screen asks before its bases, and writes after them.
    /// The name of the transaction that the save opens, as its `StartTrans` hears it.
    static constexpr auto saveTransaction = "frmUpKartForm";
    virtual void prepareSave() {}
    virtual void aroundSave(const std::function<void()>& save) { save(); }
    virtual void askBeforeLocking() {}
    virtual SaveOrder chooseSaveOrder() { return SaveOrder::RecordFirst; }
    virtual void completeRecord() {}
    virtual void beforeWriting() {}
    virtual void writeWithRecord() {}
    virtual void afterSaveCommitted() {}
    /// Runs the procedure that the company wrote to follow the save of the record (its table's name and PROC), once
    /// the save is committed.
    virtual void runSavedProcedure(const QString& procedure);
    virtual void saveRolledBack() {}
    virtual void afterSave() {}
    /// Stores the record with all that goes with it, once the questions are answered: by default in the form's own
    /// transaction, in the order that `chooseSaveOrder` gives; a document gives its draft to the save of documents
    /// instead, through `storeThrough`.
    virtual void store();
    /// What a save through `storeThrough` stored: the record's key, its header's columns as stored, and the rows of
    /// the details that the save stored with values of its own (the lines with their numbers and amounts), by column.
    struct StoredRecord {
        int key = 0;
        TupQuery::StoredRow header;
        std::vector<std::pair<TupQuery*, std::vector<TupQuery::StoredRow>>> rows;
        /// Of `rows`, the queries that took the same rows as stored already while the save wrote, with a
        /// `keepRowsAsStored` to be kept again: they keep them again without converting them where they hold them so.
        /// Their rows may be left out of `rows`: one that no longer holds them as kept then reads what is stored.
        std::vector<TupQuery*> keptBySave;
        /// Of `rows`, the queries whose rows the save completed beyond what their memory tables gave it (a plan's keys
        /// and descriptions): those memory tables show them as stored.
        std::vector<TupQuery*> completedBySave;
        /// Of `rows`, the queries whose rows are given, in place of their columns, as the dataset that the save wrote
        /// them from: they keep its records, whole where their fields are alike.
        std::vector<std::pair<TupQuery*, std::shared_ptr<const DataSet>>> writtenBySave;
    };
    /// For a `store` that writes nothing itself: the record's lines are settled and its fields checked, `save` stores
    /// it in a transaction and answers what it stored, and the form shows it as stored and runs what follows the
    /// commit. The screen keeps what it holds as stored, without reading it back: the header and the rows that
    /// `save` answers, and its other details the rows of their memory tables. Inside another form's transaction,
    /// the commit and what follows it are that form's. A failure leaves the record on the screen as it was typed.
    void storeThrough(const std::function<StoredRecord()>& save);
    /// Inside `storeThrough`'s save, once the record is written: it takes the key and the number that it is stored
    /// under, so that what the screen writes with it reads them as it would from a record it wrote itself, and its
    /// user-defined fields, and its lines', are written under that key.
    void writeWithStoredKey(int key, const QString& number);
    /// The key that `storeThrough` drew for a new record before its save's transaction, until a save stores it; 0
    /// when none was drawn.
    int drawnKeyOfNewRecord() const;
    /// The readings that showing a record read again runs after its details, which go to the server with the
    /// question about its empty details.
    virtual std::vector<sql::Connection::Batch> readingsAfterDetails() { return {}; }
    /// The readings that follow the header's reading after its voucher, which go to the server with it.
    virtual std::vector<sql::Connection::Batch> readingsAfterVoucher() { return {}; }
    /// What the form reads first once its save has committed, which goes behind the COMMIT, in its exchange
    /// (`sql::Connection::readAfterCommit`); none by default.
    virtual std::vector<sql::Connection::Batch> readingsAfterCommit() { return {}; }
    /// Whether the record's voucher is shown for review once its save has committed: what the review window covers
    /// of the screen is painted while the server makes the voucher durable, rather than the document.
    virtual bool reviewsVoucherAfterCommit() { return false; }
    /// What reading the shown record again reads, then `followedBy`, with the values that it holds now.
    std::vector<sql::Connection::Batch>
    readingsOfRecordReadAgain(const std::vector<sql::Connection::Batch>& followedBy);

    virtual void qryMasterBeforeInsert();
    virtual void qryMasterAfterInsert();
    virtual void qryMasterBeforeEdit() {}
    virtual void qryMasterAfterEdit();
    virtual void qryMasterBeforePost();
    virtual void qryMasterAfterPost();
    virtual void qryMasterAfterCancel();
    virtual void qryMasterBeforeDelete();
    virtual void qryMasterAfterDelete();
    void qryMasterAfterScroll();
    virtual void qryMasterCalcFields(DataSet& data);
    virtual void qryMasterListAfterScroll();
    virtual void dsMasterStateChange();
    /// Whether the record in `qryMaster` may be deleted; asked for each selected row. It tells the user why not.
    virtual bool mayDelete() { return true; }
    /// Deletes the shown record, once the user has agreed, in the delete's transaction: by default through the
    /// header's delete and its hooks (`qryMasterBeforeDelete`, `qryMasterAfterDelete`). A document that the withdraw of
    /// documents deletes does that instead, and then `recordWithdrawn`.
    virtual void deleteRecord();
    /// After a delete that did not go through the header's delete: what the screen keeps beside the record (the
    /// alerts of the event, its user fields) follows it, and the screen shows the list. The company's procedure of the
    /// delete (`deleteProcedure`) is the withdraw's, which runs it before the rows go.
    void recordWithdrawn();
    /// The procedure that the company may have written to run before a record of the master table is deleted.
    QString deleteProcedure() const { return MasterTblName + "PROCDEL"; }

    /// Fills the columns that a detail query compares with master fields.
    void linkToMaster(TupQuery& query);

private:
    QString MasterNoValue;
    Value FindMasterKeyValue; ///< where the list goes after a delete
    bool OnEdit = false;      ///< the last post of the master was of a stored record

    TupFlatButton& button(const QString& name) { return add<TupFlatButton>(name); }
    static Container& filled(Container& container, std::initializer_list<Item> items);
    Container& groupNamed(const QString& caption);
    TabSheet& pageNamed(const QString& caption);

    // card_layout.cpp
    Item toolbarLayout();
    void layOut();
    void addMenuItems();
    void finishLayout();
    void ButonHintKisayolYaz();
    // card_form.cpp
    void wireMaster();
    void showListPage();
    void turnToDetailPage();
    int listKey() const;
    void showPublicPayer();
    /// With `keepsDetails`, the queries that follow it are read again only when their parameters change.
    void readMaster(int key, bool keepsDetails = false, const std::vector<sql::Connection::Batch>& followedBy = {});
    /// The header's parameters for reading the record of `key`; answers whether the header holds that record.
    bool setMasterParameters(int key);
    /// The open queries that follow `qryMaster` without an edit of their own; with `emptyOnly`, those without rows.
    std::vector<TupQuery*> detailsAtRest(bool emptyOnly);
    std::vector<sql::Connection::Batch> readingsOfShownRecord(const KeptDetailRows& empty,
                                                              const std::vector<sql::Connection::Batch>& followedBy);
    void moveInList(bool forward, bool toTheEnd);
    void SetVoucherButtons();
    // card_list.cpp
    void wireList();
    void restrictList();
    void SetMasterListSql();
    QStringList listFieldNames();
    void SetMasterListDisplayLabel();
    void MasterTableOrderField();
    // card_saving.cpp
    void readDetailsAgain();
    void noteDetailsOpen();
    void settleDetailRows();
    void checkBeforeSave();
    void saveInTransaction(bool numberSettled);
    void tellReplacedNumber();
    /// Answers whether its number was taken and is settled.
    bool checkRecord(bool withNumber = true);
    bool checkNumber();
    void writeWhole(bool numberSettled);
    void handClaimToCommit();
    void afterCommit();
    void guardNumber();
    QString lockChangedNumber();
    void drawSlipKey();
    void drawSlipKeyAhead();
    void writeRows();
    void writeHeader();
    void takePostingsBack();
    void finishSave();
    /// Inside `storeThrough`'s save: the header and the details hold what was stored under the record's key, before
    /// the readings that go behind the commit are chosen.
    void keepAsStored(const StoredRecord& stored);
    /// What the details kept from their memory tables read once the record is stored, which goes behind its commit,
    /// unless the form reads the whole record after the commit.
    std::vector<sql::Connection::Batch> readingsOfKeptDetails();
    /// After `storeThrough`'s commit: the screen shows the record as stored, and the details that were kept from their
    /// memory tables show what is stored.
    void showStored();
    void showKeptTables();
    void forgetNumberForELedger();
    // card_deleting.cpp
    void DeleteSelectedRecords();
    void deleteEachSelected();
    void DeleteCurrentRecord();
    bool deleteAllowed();
    // card_editing.cpp
    void showFirstPage();
    void releaseLocks();
    void claimAgain();
    void requireClaim();
    // card_services.cpp
    void qryDocumentsBeforePost();
    bool takeVoucherMark();
    void hearOfVoucherMark(const std::vector<std::pair<Field*, Value>>& marked);
    // card_keys.cpp
    bool runCommand(const QString& command);
    // card_services.cpp
    bool hasPrintouts();

    OwnedPart<UserFields> userFields_;
    OwnedPart<ListSearch> search_;
    OwnedPart<TypedRecord> typed_;
    std::vector<TupQuery*> detailsOpen_; ///< the record's queries that were open when its save began
    QStringList masterColumns_;
    QString lockName_;
    QString claimedKey_;                ///< of the record that this window holds in the record locks
    bool claimLost_ = false;            ///< another workstation took it while the connection was lost
    EventBase::Id reconnectionWatch_{}; ///< claims it again on a new connection
    int printouts_ = -1;                ///< templates of the screen, counted when first needed
    /// Opens the list of the screen's templates, as the print button does.
    static constexpr const char* chooserKey = "Shift+F5";
    bool claimGoesWithCommit_ = false; ///< its claim is given back with the commit of its save
    /// The fields that `takeVoucherMarkMeanwhile` marked, with the values that they had; empty when it marked none.
    std::vector<std::pair<Field*, Value>> voucherMarkBefore_;
    bool voucherMarkHeard_ = false; ///< and all heard of it there
    /// Of `storeThrough`'s save: the details that hold the rows of their memory tables, and whether the form reads the
    /// whole record again once it has committed.
    std::vector<TupQuery*> keptDetails_;
    /// The memory tables beside the details that were kept, each with whether it takes its detail's rows: held in
    /// another order, that of the detail's reading, or completed by the save.
    std::vector<std::pair<TupMemoryData*, bool>> keptTables_;
    bool keptAsStored_ = false;
    bool readsRecordAfterCommit_ = false;
    /// From the commit of `storeThrough`'s save until what follows it is done, where no procedure of the table runs
    /// after the commit: the details show what the save stored, and reading the record again reads its header alone.
    bool detailsAsStored_ = false;
    /// `btnKaydetClick` is running: a second click does nothing, and activating the window reads nothing again.
    bool saving_ = false;
    SaveOrder saveOrder_ = SaveOrder::RecordFirst;
    quint64 seenMovements_ = 0; ///< the change mark of the tables that hold its balances, when last active
    /// A new slip's key, drawn before its transaction; once given to the record, it serves again only after a rollback.
    struct DrawnKey {
        QString table;
        int key = 0;
        bool given = false;
    } drawnKey_;
    bool queriesComplete_ = false;
    bool silmeYapiliyor = false;
    bool DosyalarAcildi = false, SetImageComboRun = false, DetayAcildi = false;
};

} // namespace kavrel
