#pragma once

#include "forms/base/row_editing_form.h"

namespace kavrel {

/// One table of a definition screen.
struct Definition {
    QString key;          ///< names its menu item "mni" + key, page "tab" + key, query "qry" + key and grid "grd" + key
    QString caption;      ///< of its entry in the tree; without one it is reached only through `entry()`
    QString table = {};   ///< its rows, of the log-on's company and period where it has those columns
    QString id = {};      ///< the column that is drawn for a new row
    QString where = {};   ///< narrows `table`
    QString order = {};   ///< by `id` unless given
    QString sql = {};     ///< in place of the generated statement; see `SetParameterValue`
    QString heading = {}; ///< of the page; `caption` unless given
};

/// Several small tables in one window: a tree of them on the left, and the chosen one in a grid.
///
///     class TfrmUnits final : public TfrmupSablonTanim {
///         void define() override {
///             Caption = "Tanımlar";
///             section("Birimler");
///             TupQuery& units = definition({"Units", "Birim Tanımları", "STOCKUNIT", "UNITID"},
///                                          {Column{"UNITNAME", "Adı"}.required(), {"UNITCODE", "Kodu"}});
///             page(units, Memo{"NOTES", "Not"});
///             units.BeforeDelete += [&units] { refuseWhenUsed(units); };
///         }
///     };
///
/// The screen's handlers on a page's query run after the rights, stamps and checks of this class.
class TfrmupSablonTanim : public RowEditingForm, public DefinitionScreen {
public:
    TfrmupSablonTanim();

    TupQuery* qryMaster = nullptr; ///< of the page shown; null on the empty one
    DataSet* masterRecord() const override { return qryMaster; }
    TupTreeList& trlModul = add<TupTreeList>("trlModul");
    PopupMenu& mnuList = add<PopupMenu>("mnuList");
    TupPageControl& pcBaslik = add<TupPageControl>("pcBaslik");
    TabSheet& tabBOS = pcBaslik.addPage("tabBOS", "İtem Seçili Değil");

    QString BasicQryName;
    QString ActivePageName; ///< the page that the opener asked for
    QString paramname;      ///< what follows "__" in the last page key that had it

    /// Shows the page of a key, and makes its query the master. "Master__CITY" shows the table CITY on the page
    /// "Master".
    virtual void SayfaGoster(const QString& pageKey);
    void ParametreDuzenle(const QString& formParam) override;
    /// :QCID and :COMPANYID take the company, :QCPID and :CPERIODID the period, any other `paramname`.
    void SetParameterValue(TupQuery& query);
    /// Empties those columns of a page's document types that its query does not select.
    void DocumentTypeDigerAlanlariniGuncelle(TupQuery& query);
    void MenuToBar(const MenuItem& menu);

    void BTNSilClick() override;
    void BTNYazClick() override;
    void SetButtons() override;
    void FormKeyDown(KeyEvent& key) override;
    void MainPopupMenuOnPopup() override;

protected:
    // The words of `define()`

    /// The definitions that follow hang under this node of the tree; an empty caption returns to the top.
    void section(const QString& caption);
    /// Adds a page with a grid of these columns, or without columns an empty page, and answers its query.
    TupQuery& definition(const Definition& definition, const std::vector<Column>& columns);
    /// Adds to a definition's page, below its grid. Edits are bound to its query.
    template <class... Items>
    TabSheet& page(const TupQuery& definition, Items&&... items) {
        TabSheet& sheet = get<TabSheet>("tab" + definition.Name.mid(3));
        sheet.append({Item(items)...});
        return sheet;
    }
    /// Another entry of the tree for an existing page: `entry("Master__CITY", "Şehirler")`.
    void entry(const QString& pageKey, const QString& caption);

    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void openDataSets() override;
    /// Runs before the form closes.
    virtual void SendModul() {}
    virtual void qryMasterBeforePost(TupQuery& query);
    virtual void qryMasterBeforeDelete(TupQuery& query);

    /// Holds the pages, and whatever stands below all of them.
    TupPanel& pnlPages = add<TupPanel>("pnlPages");
    TupMemoryData& tmpModul = add<TupMemoryData>("tmpModul"); ///< the nodes of the tree

private:
    void addNodes(const MenuItem& menu, int parentId);
    void followTree();
    void setMaster(TupQuery* query);

    MenuItem* section_ = &mnuList;
    std::vector<DataSet*> pageQueries_;
};

} // namespace kavrel
