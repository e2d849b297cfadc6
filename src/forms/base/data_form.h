#pragma once

#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "forms/base/record_names.h"
#include "platform/os/owned_part.h"
#include "platform/ui/screen.h"

#include <optional>

namespace kavrel {

class KeyLookups;
class LoadedTempTables;
class RecordClipboard;

/// What a dataset of a form holds, where that is more than a part of the record. A copy of the record takes along only
/// the datasets of the record itself.
enum class DataRole {
    Record,      ///< the record, or a part of it
    SourceLinks, ///< links to the documents that it was made from, or that were made from it
    PaymentPlan,
    History, ///< what was added to the record in the course of its life
};

struct TWhichFormCloseRequest {
    QString FormName;
    bool CloseForm = false;
};

/// The base of every screen that works on datasets. Its `Tag` is its form code from the constructor on.
///
/// Once `define()` has run it wires the lookups, opens the datasets, gives the grids their menu and translates the
/// screen, which starts read-only. A memory table `tmpX` is loaded from and saved into the query `qryX`.
class TfrmupDBForm : public Form, public DataScreen {
public:
    TfrmupDBForm();
    ~TfrmupDBForm() override;

    PopupMenu& MainPopupMenu = add<PopupMenu>("MainPopupMenu"); ///< of all its grids

    QString MasterWhere;   ///< the list's fixed condition
    QString AcilisSorgusu; ///< the part of it that is the user's opening query
    QString OrderFields;   ///< the list's ORDER BY
    QString Notes;

    // What the form is in the middle of
    bool OnInsert = false; ///< preparing a new record; lookups keep quiet
    bool OnKaydet = false; ///< writing the record and its details
    bool OnDelete = false;
    bool OnBaslikHesapla = false; ///< recalculating the header
    bool OnGridGorunum = false;   ///< applying a saved grid view
    bool InKayitKopya = false;
    bool InKayitYapistir = false;

    // Switches
    bool OnKayitKopyalaOzel = false; ///< `KayitYapistir` makes as many copies as it is told
    bool CanChange = true;           ///< for handlers that must not run inside themselves
    bool DetaySatirToplama = false;

    std::vector<DataSet*> TableList() const;
    /// Gives a dataset its role, where it is declared:
    /// `TupMemoryData& tmpDCPlan = withRole(DataRole::PaymentPlan, detail("DCPlan", ...));`
    template <class T>
    T& withRole(DataRole role, T& data) {
        declareRole(data, role);
        return data;
    }
    /// `Record` unless the dataset was declared with another role.
    DataRole dataRole(const DataSet& data) const;
    /// The first dataset declared with that role; null on a screen that declares none, as one without a payment plan.
    DataSet* dataOfRole(DataRole role) const;
    /// The field of a card's own number, which a pasted copy continues from its original's; null where there is none,
    /// as on a document, whose number is drawn when it is saved.
    virtual Field* continuedNumber() { return nullptr; }
    std::vector<TupAdvGrid*> GridList() const;
    /// The view of the first grid that shows a dataset; null when none does.
    GridView* viewOf(const DataSet& data) const;

    // The editing cycle
    void Ekle(DataSet& Dosya);
    void Degistir(DataSet& Dosya);
    virtual void Kaydet(DataSet& Dosya);
    void Sil(DataSet& Dosya);
    void Vazgec(DataSet& Dosya);
    void TablesCancel();
    void TablesAutoEdit(bool Value);
    virtual void TableLoadAllTemp();
    virtual void TableSaveAllTemp();
    void DataSetAfterInsert(DataSet& data);
    virtual void OnAfterScroll(DataSet& data);
    void SetButtons() override {}

    bool VazgecOnay();
    bool SilmeOnay();
    TWhichFormCloseRequest CikisOnay(const QString& FormName);
    /// Whether all required fields are filled; 0 and false count as empty. With `DisplayMsg` a failure lists them,
    /// focuses the first and rolls back.
    bool BosKontrol(DataSet& data, bool DisplayMsg = true);
    /// Puts the focus on the editor of the field at fault, where the form shows one, then tells why and aborts.
    [[noreturn]] void refuseAt(const Field& field, const QString& message);
    /// Puts the focus on the editor of the field that a refusal names, when the field is one of this form's.
    void focusFieldAtFault(const FieldError& error);

    // Transactions. Only the level that opened one commits it; any rollback ends all of it.
    virtual void StartTrans(const QString& FormName);
    virtual void CommitTrans(const QString& FormName);
    virtual void RollBackTrans();
    bool ownsTransaction(const QString& FormName) const;
    /// `StartTrans`, the work, `CommitTrans`. A failure runs `RollBackTrans` and passes on.
    void transact(const QString& FormName, const std::function<void()>& work);

    // Lookups and rates. A key field's own `OnChange` handlers run after its dependents are filled.
    void OnKeyFieldChange(Field& Sender);
    void OnCalcFields(DataSet& data);
    virtual void OnDovizFieldChange(Field& Sender);
    void LookupKeyFieldChange(Field& Sender);
    /// Fills what the keys of `data` show (CASHNO and CASHNAME of CASHID) where a key was given while the lookups kept
    /// quiet, as a new record's defaults are, and shows nothing yet; a key that finds no record is left as it is.
    void showRecordsOfGivenKeys(DataSet& data);
    /// Wires the key, currency and number fields of a dataset that was added after the form's creation.
    void wireFields(DataSet& data);
    TupQuery& qryACT = ownQuery("qryACT");
    TupQuery& qryStock = ownQuery("qryStock");
    void GetACTBilgi(int ACTID, bool keepWhenUnchanged = true);
    void GetStockBilgi(int STOCKID, bool keepWhenUnchanged = true) override;

    // Grids and their menu
    void GridEnter(TupAdvGrid& grid);
    /// The view of this form that last had the focus or the menu; null before that.
    GridView* currentView() const { return currentView_; }
    bool currentViewIs(const QString& name) const;
    /// Gives a grid that was added after the form's creation the menu and the house settings.
    void wireGrid(TupAdvGrid& grid);
    /// Applies the user's saved views: with "InStart" that of the list, else those of the other grids.
    void GridGorunumDuzenle(const QString& Where, int TagNo);
    void GridGorunumDuzenleGrid(GridView& view, int TagNo);
    virtual void MainPopupMenuOnPopup();
    /// The menu item of that name; raises when the form has none.
    MenuItem& GetMenuItem(const QString& ItemName) const;
    /// Shows or hides, enables or disables the menu item of that name, which the form must have.
    void showMenuItem(const QString& ItemName, bool visible) const;
    void enableMenuItem(const QString& ItemName, bool enabled) const;
    virtual void MenuItemVeriAlOlay(int definitionId);
    /// Clicks a button or menu item for a shortcut, if the user could.
    void MyButtonClick(Component* Sender);

    // Copy and paste of the record, or of the focused line
    void miKayitKopyalaClick();
    virtual void KayitKopyala();
    virtual void KayitYapistir(int kayitsayisi, bool yazdir);

    /// False keeps the controls of the detail datasets, or the grids, still; true from the same owner ends that.
    void SetDataSetControls(bool Value, const QString& VFName = {}) override;
    void SetGridUpdate(bool Value, const QString& VFName = {});
    /// Both, until the end of the scope: `HoldControls hold(*this);`
    class [[nodiscard]] HoldControls {
    public:
        explicit HoldControls(TfrmupDBForm& form);
        HoldControls(const HoldControls&) = delete;
        ~HoldControls();

    private:
        TfrmupDBForm& form;
        bool outermost;
    };

    void MesajGosterNoWait(const QString& Mesaj, int WaitSure = 0) { notify(Mesaj, WaitSure); }
    QString GetZaman();
    void SetDil();
    void FormKeyDown(KeyEvent& key) override;

protected:
    /// The user's key of the command that a button named "BTN" and the command presses, where the form's keys press
    /// those buttons (`RoutesCommandKeys`).
    QString keyOfButton(const TupFlatButton& button) const override;
    bool RoutesCommandKeys = false;
    /// What the key of the print button runs in its place, where a descendant prints the record at once.
    MenuItem* printsAtOnce = nullptr;
    QString MasterSQL;           ///< the screen's own list statement, in place of the generated one
    QString ShowMasterFields;    ///< "A;B": selected into the list although no column shows them
    QString ReportFormulaFields; ///< identifies the record in reports; the key unless set
    QString ConnectionTransFormName;
    bool OnDisVeriAl = false; ///< importing a file
    bool inFormClosing = false;
    bool IsInsert = false;               ///< what the last post of the master was
    bool AllToDelete = false;            ///< deleting asks nothing
    bool AddCalcField = false;           ///< the list also has the master's calculated fields
    bool BeforeShowOnloadEBelge = false; ///< an incoming e-document is being loaded into the form

    void FormCreate() override;
    bool keepsDefaultsOf(const GridView& view) const override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKept() override;
    void FormReuse() override;

    /// A query that the form neither opens nor saves.
    TupQuery& ownQuery(const QString& name, const QString& sql = {});
    /// Adds a line to the timing trace.
    void trace(const QString& stage);
    /// Whether the focused control has a use for Esc: to drop typing, close a list or cancel a row.
    bool controlWantsEscape() const;
    /// The screen's close button as it lays it out, "btnKapat": Esc clicks it too, where the focused control has no
    /// use for the key and is no text box.
    Button closeButton(Button button);
    /// The step of the creation that opens the datasets whose `Tag` is 0.
    virtual void openDataSets();
    /// The last step of the creation: value lists, pickers and saved views of the edits and grids.
    virtual void SetStartOtherComponent(int TagNo);

    /// While set, loading the memory tables leaves alone those that still hold what they last copied from their
    /// query: for a caller who has kept the rows of the queries since that copy.
    bool KeepsLoadedTempTables = false;
    /// Set, the next loading of the memory tables copies nothing: it is owed, to the loading after it or to
    /// `loadOwedTempTables`, whichever comes first.
    bool DefersTempTables = false;
    /// Makes the loading that `DefersTempTables` left owed, if no loading has made it since, and defers no more.
    void loadOwedTempTables();

private:
    QString Sonuc;                                       ///< the timing trace
    bool MasterGridLoad = false, DetailGridLoad = false; ///< the user has saved a view of that grid

    void NesneleriDuzenle();
    void SetMenuItemVeriAl();
    void prepareStatementItems(DataSet& row);
    void TableActionTemp(bool tmpKaydet);
    void applySavedDefaults(DataSet& data, const GridView& view);
    void focusEditorOf(const Field& field);
    void focusEditorOf(const DataSet& data, const QString& fieldName);
    void resizeListFont(KeyEvent& key);
    void declareRole(DataSet& data, DataRole role);

    OwnedPart<KeyLookups> lookups_;
    OwnedPart<RecordClipboard> clipboard_;
    OwnedPart<LoadedTempTables> loadedTempTables_;
    Watched<GridView> currentView_;
    Watched<TupFlatButton> closeButton_;
    std::vector<Watched<DataSet>> heldDataSets_;
    std::vector<std::pair<Watched<DataSet>, DataRole>> roles_;
    std::vector<Watched<GridView>> heldViews_;
    std::optional<bool> owedTempTables_; ///< the loading left owed, with its KeepsLoadedTempTables
    /// For a kept form, what each view (in the order of `all<GridView>()`) showed when it was kept.
    struct KeptView {
        GridLayout layout;
        QString focusedColumn;
    };
    std::vector<KeptView> keptViews_;
    QString DataSetControlsOwner, GridControlsSetOwner;
    int transactionId_ = 0;
    int SonSure = 0;
};

/// A failure that the user has been told about. It ends the operation as an abort does, and keeps its text.
class ReportedFailure : public Abort {
public:
    explicit ReportedFailure(const std::exception& failure) : text(failure.what()) {}
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};

/// Runs a save. When it fails, the form rolls back, the user gets the standard message unless it was an abort, and
/// the caller a `ReportedFailure`; a lost connection is told in Turkish, with the server's text in the log. Levels may
/// nest; the message shows once. After a failure the memory tables hold again what they held before the save.
void reportingFailure(TfrmupDBForm& form, const std::function<void()>& save);

} // namespace kavrel
