#pragma once

#include "forms/base/row_editing_form.h"

namespace kavrel {

/// The accounts that the companies hold with integrators: a list of all of them above the pages of the current one.
class IntegratorForm : public RowEditingForm {
public:
    void BTNYeniClick() override;
    void BTNSilClick() override;
    void BTNYazClick() override {}

protected:
    /// Comes first. The table's key is UNIID.
    void accounts(const QString& table, const std::vector<Column>& columns);
    /// A masked edit for a column that is stored enciphered.
    Item secret(const QString& column, const QString& caption);

    /// Draws the key of a new row.
    virtual void qryEntegratorBeforePost();
    /// Another row is current, or editing began or ended.
    virtual void showRow() {}

    void FormCreate() override;

    TupQuery& qryEntegrator = add<TupQuery>("qryEntegrator");
    TupPageControl& pcDetay = add<TupPageControl>("pcDetay");
    ChoiceItems companies;
};

} // namespace kavrel
