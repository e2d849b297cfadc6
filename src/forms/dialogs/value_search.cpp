#include "forms/dialogs/value_search.h"

#include "core/data/select_text.h"
#include "core/messages/captions.h"
#include "forms/dialogs/drop_down_form.h"

namespace kavrel {
namespace {

class TfrmReportQuickSearch final : public DropDownForm {
public:
    TfrmReportQuickSearch(const QString& SQL, Editor& anchor, const QString& field, Editor& target)
        : strFieldName(field), Obj(&anchor.element()), targetElement(&target.element()), TEditCont(&target) {
        SelectText select(SQL);
        select.addCondition(field + " LIKE :Key1");
        select.order.clear();
        qryHizli.SQL = "SELECT DISTINCT * FROM (" + select.text() + ") V ORDER BY 1";
    }

private:
    const QString strFieldName;
    const Watched<Element> Obj, targetElement;
    Editor* const TEditCont; ///< good while `targetElement` is
    TupQuery& qryHizli = add<TupQuery>("qryHizli");
    TupTextEdit& EDTSEARCHTEXT = add<TupTextEdit>("EDTSEARCHTEXT");
    TupAdvGrid& grid = add<TupAdvGrid>("grdHizli");

    void define() override {
        Caption = "Hızlı Arama";
        WindowSize = {520, 320};
        StayOnTop = true;
        layout({
            Inline{Edit{EDTSEARCHTEXT, GetFieldTitle(strFieldName)}.value(TEditCont->Text() + "*"),
                   Button{"BTNSEARCH", "Getir", [this] { search(); }}.icon("search")},
            Grid{qryHizli}.view("tbvHizli").readOnly().fitColumns().onDblClick([this] { choose(); }).as(grid),
            Buttons{Button{"BTNOK", "Tamam", [this] { choose(); }}.primary(), CancelButton{}},
        });
        search();
    }

    void FormShow() override {
        DropDownForm::FormShow();
        grid.SetFocus();
    }

    void FormKeyDown(KeyEvent& key) override {
        if (!key.is("Enter") || dynamic_cast<TupFlatButton*>(ActiveControl()))
            return DropDownForm::FormKeyDown(key);
        key.swallow();
        ActiveControl() == &grid ? choose() : search();
    }

    void search() {
        if (const QString typed = EDTSEARCHTEXT.Text(); !typed.isEmpty())
            qryHizli.ParamByName("Key1") = QString(typed).replace('*', '%') + '%';
        qryHizli.Requery();
        qryHizli.Fields().front()->DisplayLabel = EDTSEARCHTEXT.Caption;
        if (Showing())
            grid.SetFocus();
    }

    void choose() {
        if (qryHizli.IsEmpty() || !targetElement)
            return;
        TEditCont->setEditValue(qryHizli.Fields().front()->value());
        if (auto* control = dynamic_cast<Control*>(Obj.get()))
            control->SetFocus();
        if (Showing())
            Close();
    }
};

} // namespace

void ShowReportQuickSearch(const QString& SQL, Editor& Anchor, const QString& FieldName, Editor& Target) {
    Form& window =
        keepUntilClosed(makeForm<TfrmReportQuickSearch>(Anchor.element().form(), SQL, Anchor, FieldName, Target));
    static_cast<DropDownForm&>(window).dropDown(Anchor);
}

} // namespace kavrel
