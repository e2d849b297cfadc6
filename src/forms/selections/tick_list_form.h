#pragma once

#include "forms/base/data_form.h"

namespace kavrel {

/// The records that a tick list offers.
struct Candidates {
    QString sql;  ///< see `openCandidates` for its parameters
    QString byId; ///< one record, whatever its state, by :COMPANYID, :CPERIODID and a parameter named like `key`
    QString key = "RECEIPTID";
    QString number = "RECEIPTNO";
};

/// A dialog in which source records are ticked. Without `candidates()` it offers an account's open dispatches.
///
///     const auto picker = makeForm<TfrmUpSecimClass>(this);
///     picker->tmpTrans = &tmpRootTrans;
///     picker->DosyaHazirla(accountId, kind, date);
///     if (picker->ShowModal() == mrOk)
///         for (DataSet& dispatch : picker->tmpSecilen) ...
class TfrmUpSecimClass : public TfrmupDBForm {
public:
    TfrmUpSecimClass();

    TupQuery& qrySecilen = ownQuery("qrySecilen");
    TupQuery& qryGetKapaliItem = ownQuery("qryGetKapaliItem");
    /// The fields of `qrySecilen` and the tick `SEC`. Closing the dialog removes the rows that are not ticked.
    TupMemoryData& tmpSecilen = add<TupMemoryData>("tmpSecilen");
    TupAdvGrid& dbgSecilen = add<TupAdvGrid>("dbgSecilen");
    GridView& dbgSecilenBand = dbgSecilen.view("dbgSecilenBand");
    TupTextEdit& edtFisNo = add<TupTextEdit>("edtFisNo");
    PopupMenu& PMIslemler = add<PopupMenu>("PMIslemler"); ///< its items join the grid's menu at creation
    QList<int> lstFisId;                                  ///< the ticked records, in the order of ticking

    QString KeyField;
    QString RootId;              ///< the field of `tmpTrans` that holds a record's id; `KeyField` unless set
    DataSet* tmpTrans = nullptr; ///< the records that the caller has taken over already
    DataSet* qryTrans = nullptr; ///< those of the caller's saved document

    virtual void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE = {});
    /// Ticks the records of `tmpTrans`.
    virtual void KayitHazirla();
    /// Ticks or unticks the current row.
    void tick(bool ticked = true);

    void FormKeyDown(KeyEvent& key) override;
    void MainPopupMenuOnPopup() override;

protected:
    // The words of `define()`
    void candidates(const Candidates& source);
    /// The columns after the tick. They are read-only unless `editable()`.
    void list(const std::vector<Column>& columns);
    /// Adds a row above the grid.
    Control& header(const Item& item) { return insertBefore(dbgSecilen, item); }

    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    void offerDispatches();
    void addMenuItems();
    bool findOrFetch(const Value& id);
    void tickRecords(const std::vector<int>& records, bool ticked = true);
    void tickAlike(const QString& fieldName);
    void tickByNumber();

    QString numberField_;
};

} // namespace kavrel
