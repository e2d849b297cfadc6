#pragma once

#include "platform/data/component.h"

#include <QDateTime>

#include <vector>

/// What the core services need of the base forms, which lie above them. A form takes a role by deriving from it; the
/// services find it with `dynamic_cast` on the form, or on the owner of a dataset or grid.
namespace kavrel {

class DataSet;
class Field;
class GridView;

/// Every data form (`TfrmupDBForm`).
class DataScreen {
public:
    virtual ~DataScreen() = default;

    QString Secim;                   ///< "E" while the form is open to pick a record
    QString MasterTblName;           ///< table or view of the master record
    QString DetailTblName;           ///< table or view of its lines
    QString MasterAutoIncName;       ///< key field of the master record
    QString MasterUserTable;         ///< table of the master's user-defined fields
    QString DetailUserTable;         ///< table of the lines' user-defined fields
    QString MasterWhereNoStartSql;   ///< the master's condition, without the user's opening condition
    bool OnLoadTmp = false;          ///< a memory table is being filled by code
    bool InSorting = false;          ///< a list is being reopened
    bool NoCalculateHeading = false; ///< line changes do not recalculate the header
    bool ListsAllCompanies = false;  ///< its list holds the records of every company, not those of the log-on's
    /// Its edits look typed values up themselves (a user-defined form), or the columns of these grids do; the core's
    /// look-up of a typed value leaves them alone.
    bool LooksUpItself = false;
    std::vector<const GridView*> viewsLookingUpThemselves;

    virtual void SetButtons() = 0;
    virtual void SetDataSetControls(bool enable, const QString& owner = {}) = 0;
    virtual void GetStockBilgi(int stockId, bool keepWhenUnchanged) = 0;
    /// The dataset of the record that the screen edits (its `qryMaster`); null on a screen that edits none.
    virtual DataSet* masterRecord() const { return nullptr; }
    /// The record's lines (`tmpDetail`); null on a screen whose record has none.
    virtual DataSet* lineRecords() const { return nullptr; }
    /// What its "Yeni" button does, for a screen that the menu opens on a new record; others open as they are.
    virtual void startNewRecord() {}
    /// What its "Düzelt" button does: the record that it shows is open to change. A screen that edits no record
    /// ignores it.
    virtual void editShownRecord() {}
};

/// A form with a list page and a detail page (`TfrmUpKartForm`). Its record is its `masterRecord()`.
class CardScreen {
public:
    virtual ~CardScreen() = default;

    /// The list of the records (`qryMasterList`).
    virtual DataSet& recordList() = 0;
    /// Focuses the line of that number, on a card whose record has lines; others ignore it.
    virtual void focusLine(int itemNo) { (void)itemNo; }

    virtual void DetayKayitAc() = 0;
    /// What its detail button does: turns between the list and the record's page, with what the card adds to that.
    virtual void btnDetayAcClick() = 0;
    virtual void SetMasterFieldCaption() = 0;
    virtual void showDetailPage() = 0;
    virtual bool isDetailPageShown() const = 0;
    /// The user chose other list columns: selects them, keeps the list's condition, and reopens it.
    virtual void rebuildListColumns() = 0;
};

/// A form whose grid edits `qryMaster` in place (`TfrmUpListForm`); `BTNYeni` starts a row.
class ListScreen {
public:
    virtual ~ListScreen() = default;
};

/// A form that maintains one of several kinds of definition (`TfrmupSablonTanim`).
class DefinitionScreen {
public:
    virtual ~DefinitionScreen() = default;
    virtual void ParametreDuzenle(const QString& formParam) = 0;
};

/// A form that maintains document types (`TfrmUpEvrakTanim`).
class DocumentTypeScreen {
public:
    virtual ~DocumentTypeScreen() = default;
    /// Focuses the first definition under the first node of the tree.
    virtual void focusFirstDefinition() = 0;
};

/// A document with lines (`TfrmFISCLASS`).
class SlipScreen {
public:
    virtual ~SlipScreen() = default;
    virtual void TmpDetailSatirAlanDegisti(Field& field) = 0;
    /// The lot and the serial rows of the lines, on a document that keeps them (`TfrmFISCLASS`); null elsewhere.
    virtual DataSet* lotRows() { return nullptr; }
    virtual DataSet* serialRows() { return nullptr; }
};

/// A document with priced lines (`TfrmFISPARAMIKTARCLASS`); it is a `SlipScreen` too.
class ItemDocumentScreen {
public:
    virtual ~ItemDocumentScreen() = default;
    virtual void BaslikHesapla() = 0;
};

/// A form whose lookups search another company than the log-on's (`TfrmSendModulIslemSec`).
class OtherCompanyScreen {
public:
    virtual ~OtherCompanyScreen() = default;
    virtual int searchedCompanyId() const = 0;
};

/// A window that a message hides, as the quick search below an edit.
class TransientScreen {
public:
    virtual ~TransientScreen() = default;
};

/// A form that numbers its lines across several saves, so that copied lines go on from its counter. It is meant for
/// the carrier information (`TfrmTasiyiciBilgisi`), which is not built yet.
class LineCountingScreen {
public:
    virtual ~LineCountingScreen() = default;
    int lineCounter = 0;
};

/// The screen of the menu reports (`TfrmReportClassFast`).
class ReportScreen {
public:
    virtual ~ReportScreen() = default;
    int ReportSection = 0;
    virtual void GetReports() = 0;
};

/// The password-change dialog (`TfrmSifreDegistir`) for a password that its caller keeps.
class KeptPasswordScreen {
public:
    virtual ~KeptPasswordScreen() = default;
    /// The caller's password, plain or as its hash. After OK it is the hash of the new one.
    QString GelenSifre;
};

/// The statement of a card (`TfrmClassExtre`, `TfrmMuhDurum`, `TfrmStokDurum`).
class StatementScreen {
public:
    virtual ~StatementScreen() = default;
    /// Prepares the statement of the card `id` of a kind such as "ACT", "ACC" or "STOCK".
    virtual void ExtreDuzenle(const QString& tableName, int id) = 0;
};

/// The window that maintains one list of special codes (`TfrmOzelTanim`).
class SpecialCodeScreen {
public:
    virtual ~SpecialCodeScreen() = default;
    QString TableAdi; ///< root of the list
    QString AlanAdi;  ///< root field of the list
    /// Lists the current company's codes of `TableAdi` and `AlanAdi`, for a field of that caption and size.
    virtual void listCodes(const QString& caption, int codeSize) = 0;
    virtual QString currentCode() const = 0;
};

/// The record-history window (`TfrmHistory`).
class HistoryScreen {
public:
    virtual ~HistoryScreen() = default;
    virtual void searchHistory(int formCode, const QString& keyValue, const QDateTime& from, const QDateTime& to) = 0;
};

/// The lookup list window (`TfrmListeForm`). Its component `qryMasterTable` has the fields of the listed table.
class LookupListScreen {
public:
    virtual ~LookupListScreen() = default;
    /// Code of the form that maintains the listed records; its rights apply to the list.
    virtual int maintainingFormCode() const = 0;
    virtual void ReQuerySql() = 0;
    /// The table of the listed records, whose fields the list's columns show.
    virtual DataSet& listedTable() const = 0;
};

/// A window that works on another form's grid: its colour rules (`TfrmGlbScrCondition`), its style
/// (`TfrmGridStyleChange`) or its pivot table (`TfrmDorvOzetTablo`).
class GridToolScreen {
public:
    virtual ~GridToolScreen() = default;
    virtual void workOn(GridView& view, int formCode) = 0;
};

/// The grid layout editor (`TfrmListeDuzenle`). It changes the view itself; its component `tmpAlanFormat` has the
/// `DEFAULTVALUE`, `FORMULA` and `FORMULASORT` of each `FIELDNAME`. OK means that the layout is to be saved.
class LayoutEditorScreen {
public:
    struct Request {
        int formCode = 0;
        bool showsFormulas = false;
        bool offersWizardReset = false;
        QString FormulaTableName; ///< the user-field table that the formulas belong to
        DataSet* tmpUsrMaster = nullptr;
    };

    virtual ~LayoutEditorScreen() = default;
    virtual void editLayout(GridView& view, const Request& request) = 0;
    /// The columns as the user has left them, with their formats.
    virtual DataSet& editedFormats() = 0;
};

/// The role of the form that owns a dataset, a grid or an edit, through any frames; null when it has another.
template <class Role>
Role* screenOf(const Component& component) {
    return component.ownerOfType<Role>();
}

/// The record of the screen that owns a dataset, a grid or an edit; null when that screen edits none.
inline DataSet* masterRecordOf(const Component& component) {
    const auto* screen = screenOf<DataScreen>(component);
    return screen ? screen->masterRecord() : nullptr;
}

/// The role that a form opened by name must have; raises when it lacks it.
template <class Role>
Role& roleOf(Component& form) {
    auto* role = dynamic_cast<Role*>(&form);
    if (!role)
        throw Error(form.ClassName() + " bu işlem için kullanılamaz.");
    return *role;
}

/// The code of the form that owns a component; 0 when none does.
int formCodeOf(const Component& component);

} // namespace kavrel
