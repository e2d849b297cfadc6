// The colour rules of a grid: a row or a cell is painted when a field of its record meets a value.
#include "core/data/conditions.h"
#include "core/screens/screen_roles.h"
#include "custom/conditions/condition_dialog.h"
#include "platform/data/database.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/look/theme.h"

namespace kavrel {
namespace {

class TfrmGlbScrCondition final : public ConditionDialog, public GridToolScreen {
public:
    TfrmGlbScrCondition() : ConditionDialog("GLBSCRCONDITION", 0) {}

    void workOn(GridView& view, int formCode) override {
        formCode_ = formCode;
        view_ = &view;
        DataSet* offered = view.dataSet();
        if (offered && sameName(offered->Name, "qryMasterList"))
            offered = masterRecordOf(view);
        reopenFor(view.Name);
        if (offered)
            EkranHazirla(view, *offered);
        showSelectedRowColour();
    }

private:
    TupTextEdit& edtSeciliSatir = add<TupTextEdit>("edtSeciliSatirRengi");
    TupDBCheckBox& chkHucresel = add<TupDBCheckBox>("chkHucresel");
    bool showing_ = false;

    void define() override {
        lay("Koşullu Renk Tanımlama",
            {
                Edit{"FONTCOLOR", "Font Rengi"}.kind(EditKind::Color),
                Edit{"BACKROUNDCOLOR", "Zemin Rengi"}.kind(EditKind::Color),
                Check{chkHucresel, "Hücresel Bazda Renklendir."}.onChange([this] { describeColouring(); }),
            },
            {Fields{Edit{edtSeciliSatir, "Seçili Satır Rengi"}.kind(EditKind::Color).onChange([this] {
                storeSelectedRowColour();
            })}});
        chkHucresel.bind(&dsKosul, "ISCELLCOLORING");
        qryKosul.AfterScroll += [this] { describeColouring(); };
    }

    void reopenFor(const QString& gridName) {
        qryKosul.Close();
        qryKosul.SQL = "SELECT * FROM GLBSCRCONDITION WHERE TAGNO = :QTAGNO AND GRDNAME = :GRDNAME AND ITEMNO > 0";
        gridName_ = gridName;
        qryKosul.open(formCode_, gridName);
    }

    void describeColouring() {
        chkHucresel.Caption = qryKosul["ISCELLCOLORING"].AsBoolean() ? "Hücresel Bazda Renklendiriliyor"
                                                                     : "Satır Bazında Renklendiriliyor";
    }

    void showSelectedRowColour() {
        const Override loading(showing_, true);
        edtSeciliSatir.setEditValue(
            db().scalar("SELECT SELECTEDROWCOLOR FROM GLBSCRCONDITION WHERE TAGNO = :T AND ITEMNO = 0", formCode_));
    }

    /// The colour of the selected row is stored at once, without the rule being saved.
    void storeSelectedRowColour() {
        if (showing_)
            return;
        const int colour = edtSeciliSatir.EditValue().toInt();
        if (colour == 0) {
            db().execute("DELETE GLBSCRCONDITION WHERE TAGNO = :T AND ITEMNO = 0", formCode_);
        } else if (db().scalar("SELECT COUNT(*) FROM GLBSCRCONDITION WHERE TAGNO = :T AND ITEMNO = 0", formCode_)
                       .toInt() > 0) {
            db().execute("UPDATE GLBSCRCONDITION SET SELECTEDROWCOLOR = :C WHERE TAGNO = :T AND ITEMNO = 0", colour,
                         formCode_);
        } else {
            db().execute("INSERT INTO GLBSCRCONDITION (TAGNO, ITEMNO, SELECTEDROWCOLOR) VALUES (:T, 0, :C)", formCode_,
                         colour);
        }
    }
};

const RegisterForm<TfrmGlbScrCondition> registration{"TfrmGlbScrCondition"};

} // namespace
} // namespace kavrel
