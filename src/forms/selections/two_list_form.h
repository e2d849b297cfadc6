#pragma once

#include "forms/base/data_form.h"

namespace kavrel {

/// A dialog in which rows are moved from a list of candidates into a list of chosen ones. The caller runs
/// `DosyaHazirla`, shows it, and after OK reads `tblSecilen`.
class TfrmupSecimTmpClass : public TfrmupDBForm {
public:
    TfrmupSecimTmpClass();

    TupQuery& qryKaynak = ownQuery("qryKaynak");
    TupMemoryData& TblKaynak = add<TupMemoryData>("TblKaynak");
    TupMemoryData& tblSecilen = add<TupMemoryData>("tblSecilen");
    TupAdvGrid &dbgKaynak = add<TupAdvGrid>("dbgKaynak"), &dbgHedef = add<TupAdvGrid>("dbgHedef");
    GridView &dbgKaynakDBTV = dbgKaynak.view("dbgKaynakDBTV"), &dbgHedefTv = dbgHedef.view("dbgHedefTv");
    TupTextEdit& edtFisNo = add<TupTextEdit>("edtFisNo");
    bool OnDosyaHazirla = false;

    virtual void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE = {});
    /// Move the selected rows, field by name, unless a screen has its own way.
    virtual void btnSecAktarClick();
    virtual void BtnSecSilClick();

protected:
    // The words of `define()`. Columns are read-only unless `editable()`.

    /// Comes first: both tables get the fields of the statement. See `openCandidates` for its parameters.
    void candidates(const QString& sql);
    void sourceList(const std::vector<Column>& columns);
    void chosenList(const std::vector<Column>& columns);
    /// Adds a row above the lists.
    Control& header(const Item& item) { return insertBefore(get<Control>("pnlLists"), item); }

    void FormCreate() override;
    void FormShow() override;

private:
    void moveByNumber();
};

} // namespace kavrel
