#pragma once

#include "forms/base/data_form.h"

namespace kavrel {

/// What the list and definition forms share: a toolbar and its keys, which work on the current row of `dsMaster`.
/// The buttons' handlers are virtual; an override calls its base's.
class RowEditingForm : public TfrmupDBForm {
public:
    RowEditingForm();

    TupDataSource& dsMaster = add<TupDataSource>("dsMaster");
    TupFlatButton &BTNYeni = button("BTNYeni"), &BTNDuzelt = button("BTNDuzelt"), &BTNSil = button("BTNSil"),
                  &BTNKaydet = button("BTNKaydet"), &BTNVazgec = button("BTNVazgec"), &BTNYaz = button("BTNYaz"),
                  &BTNSec = button("BTNSec"), &BTNKapat = button("BTNKapat");
    PopupMenu& pmIslemler = add<PopupMenu>("pmIslemler"); ///< its items join the grids' menu at creation

    virtual void BTNYeniClick();
    void startNewRecord() override { BTNYeniClick(); }
    virtual void BTNDuzeltClick();
    void editShownRecord() override { BTNDuzeltClick(); }
    virtual void BTNSilClick() = 0;
    virtual void BTNKaydetClick();
    virtual void BTNVazgecClick();
    virtual void BTNYazClick() = 0;
    virtual void BTNSecClick();
    void SetButtons() override;
    void FormKeyDown(KeyEvent& key) override;

protected:
    /// Adds to the toolbar, after the standard buttons.
    Control& toolbar(const Item& item);

    void FormCreate() override;
    void FormCloseQuery(bool& canClose) override;
    bool isEditingRow() const;
    TupFlatButton& button(const QString& name) { return add<TupFlatButton>(name); }

private:
    void focusRow();
};

/// Moves the items of `source` to the head of a form's grid menu.
void joinGridMenu(TfrmupDBForm& form, PopupMenu& source);

} // namespace kavrel
