#include "forms/dialogs/value_search.h"

#include "core/data/select_text.h"
#include "core/messages/captions.h"
#include "forms/dialogs/drop_down_form.h"

namespace kavrel {
namespace {

class TfrmReportQuickSearch final : public DropDownForm {
public:
    TfrmReportQuickSearch(const QString& SQL, CustomEdit& anchor, const QString& field, CustomEdit& target)
        : strFieldName(field), Obj(&anchor), TEditCont(&target) {
        SelectText select(SQL);
        select.addCondition(field + " LIKE :Key1");
        select.order.clear();
        qryHizli.SQL = "SELECT DISTINCT * FROM (" + select.text() + ") V ORDER BY 1";
    }

private:
    const QString strFieldName;
    const Watched<CustomEdit> Obj, TEditCont;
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
        qryHizli.ParamByName("Key1") = EDTSEARCHTEXT.Text().replace('*', '%') + '%';
        qryHizli.Requery();
        qryHizli.Fields().front()->DisplayLabel = EDTSEARCHTEXT.Caption;
        if (Showing())
            grid.SetFocus();
    }

    void choose() {
        if (qryHizli.IsEmpty() || !TEditCont || !Obj)
            return;
        TEditCont->setEditValue(qryHizli.Fields().front()->value());
        Obj->SetFocus();
        if (Showing())
            Close();
    }
};

} // namespace

void ShowReportQuickSearch(const QString& SQL, CustomEdit& Anchor, const QString& FieldName, CustomEdit& Target) {
    Form& window = keepUntilClosed(makeForm<TfrmReportQuickSearch>(Anchor.form(), SQL, Anchor, FieldName, Target));
    static_cast<DropDownForm&>(window).dropDown(Anchor);
}

} // namespace kavrel
