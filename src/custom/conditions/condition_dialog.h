#pragma once

#include "forms/base/root_form.h"
#include "platform/data/query.h"
#include "platform/ui/layout.h"

namespace kavrel {

class GridView;

/// The rules of a form that compare a field of a grid's record with a value or another field: the colour rules and
/// the conditional messages share this dialog. A rule list on top, the rule's condition below it.
class ConditionDialog : public TfrmUpForm {
public:
    /// Offers the fields of `fields` that `view` shows.
    void EkranHazirla(GridView& view, DataSet& fields);

protected:
    /// The rules of the table for a form code, and for a grid when `gridName` is given.
    ConditionDialog(const QString& table, int formCode, const QString& gridName = {});

    TupQuery& qryKosul = add<TupQuery>("qryKosul");
    TupDataSource& dsKosul = add<TupDataSource>("dsKosul", qryKosul);
    int formCode_ = 0;
    QString gridName_;
    GridView* view_ = nullptr;
    DataSet* fields_ = nullptr;

    /// The caption, and what the screen adds to the group "Koşul Tanımlama" below the condition itself.
    void lay(const QString& caption, std::initializer_list<Item> moreFields,
             std::initializer_list<Item> besideList = {});
    /// What is checked and filled before a rule is stored; the base has given it its form code and number.
    virtual void beforeStoring() {}

private:
    QString table_;
    TupImageComboBox& cmbAlan = add<TupImageComboBox>("cmbAlanAdi");
    TupImageComboBox& cmbDegerAlani = add<TupImageComboBox>("cmbDegerAlani");
    TupTextEdit& edtDeger = add<TupTextEdit>("edtDeger");
    TupImageComboBox& cmbDeger = add<TupImageComboBox>("cmbDeger");
    TupDBCheckBox& chkDeger = add<TupDBCheckBox>("chkDeger");

    void chooseValueEditor();
    void checkBeforePost();
    void setButtons();
    void save();
};

} // namespace kavrel
