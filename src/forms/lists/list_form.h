#pragma once

#include "forms/base/row_editing_form.h"

namespace kavrel {

class ListSearch;
class Timer;
struct PrintRequest;

/// The table that a list form keeps.
struct ListTable {
    QString table;
    QString key = {}; ///< drawn for a new row that has none
    QString where = {};
    QString order = {};
};

/// The rows of one table, searched and edited in a grid.
///
///     class TfrmCities final : public TfrmUpListForm {
///         void define() override {
///             Caption = "Şehirler";
///             master({.table = "CITY", .key = "CITYID"});
///             list({Column{"CITYNO", "Plaka"}.required(), {"CITYNAME", "Şehir"}});
///         }
///     };
///
/// It opens with the first rows only, unless `qryMaster` has a tag.
class TfrmUpListForm : public RowEditingForm, public ListScreen {
public:
    TfrmUpListForm();
    ~TfrmUpListForm() override;

    TupQuery& qryMaster = add<TupQuery>("qryMaster");
    TupQuery& qryTemp = ownQuery("qryTemp");
    TupAdvGrid& dbgSorgula = add<TupAdvGrid>("dbgSorgula");
    GridView& dbgSorgulaTv = dbgSorgula.view("dbgSorgulaTv");
    TupFlatButton &BTNFirst = button("BTNFirst"), &BTNPrior = button("BTNPrior"), &BTNNext = button("BTNNext"),
                  &BTNLast = button("BTNLast");
    QString MasterNoField;
    DataSet* masterRecord() const override { return &qryMaster; }

    ListSearch& search() { return *search_; }
    virtual void btnGetirClick();
    virtual void KayitAra(const QString& Aranan);

    void BTNDuzeltClick() override;
    void BTNSilClick() override;
    void BTNYazClick() override;
    virtual PrintRequest RaporEkraniHazirla();
    void SetButtons() override;
    void FormKeyDown(KeyEvent& key) override;
    void MainPopupMenuOnPopup() override;

    /// False, after a warning, when the row has an accounting voucher.
    bool AccControl();
    /// Whether the row belongs to the log-on's period.
    bool DonemIslemKontrol();
    /// Whether no other row has the number of the one being edited.
    bool MasterNoKontrol();
    /// Has the label whose tag is `FlashingLabelTag` blink twice.
    void flashLabel();
    static constexpr int FlashingLabelTag = 126;

protected:
    // The words of `define()`

    /// Comes first. From here on `qryMaster` has its fields.
    void master(const ListTable& table);
    void list(const std::vector<Column>& columns);
    /// Add a row above the search bar, or below the grid. Edits are bound to `qryMaster`.
    Control& header(const Item& item);
    Control& footer(const Item& item) { return append(item); }

    void FormCreate() override;
    void FormShow() override;
    void openDataSets() override;
    virtual void qryMasterAfterInsert();
    virtual void qryMasterBeforePost();
    virtual void qryMasterAfterScroll() {}

private:
    void layOut();
    void wireList();
    void requireChangeable(const TupFlatButton& command);
    void writeAllOrNone(const std::function<void()>& writing);
    void moveInList(bool forward, bool toTheEnd);
    void FlashOnTimer(Timer& timer);

    std::unique_ptr<ListSearch> search_;
};

/// The table's short name; its own when it has none.
QString GetTableTurkceName(const QString& TableName);

} // namespace kavrel
