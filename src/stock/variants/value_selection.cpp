#include "stock/variants/value_selection.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int AlreadyChosen = 1; ///< in GLBALERTID: the stock had the value before, so its tick is not cleared alone

class TfrmMatrisSecim final : public TfrmUpForm {
public:
    int VMatrixId = 0;
    QString dimension; ///< the text of the dimension's combo on the card
    TupMemoryData& tmpMatris = add<TupMemoryData>("tmpMatris")
                                   .with({{"COMPANYID", ftInteger},
                                          {"MATRIXID", ftInteger},
                                          {"ITEMNO", ftInteger},
                                          {"MATRIXNO", ftWideString, 75},
                                          {"MATRIXUNIQID", ftInteger},
                                          {"ORDBY", ftInteger},
                                          {"ACCESS", ftBoolean, 0, "Yetki"},
                                          {"GLBALERTID", ftInteger}});
    TupQuery& qryMatris = add<TupQuery>("qryMatris");

    /// Loads the values of the matrix; those the stock has are ticked and stay so.
    void load(const QList<int>& chosen) {
        qryMatris.sql("SELECT * FROM MATRIXITEM WHERE COMPANYID = :COMPANYID AND MATRIXID = :MATRIXID ORDER BY "
                      "ORDBY, MATRIXNO");
        qryMatris.setParams({session().CompanyId, VMatrixId});
        qryMatris.CloseOpen();
        tmpMatris.Close();
        tmpMatris.Open();
        for (const DataSet& value : qryMatris) {
            const bool has = chosen.contains(value["MATRIXUNIQID"].AsInteger());
            tmpMatris.append({{"COMPANYID", value["COMPANYID"].value()},
                              {"MATRIXID", value["MATRIXID"].value()},
                              {"ITEMNO", value["ITEMNO"].value()},
                              {"MATRIXNO", value["MATRIXNO"].value()},
                              {"MATRIXUNIQID", value["MATRIXUNIQID"].value()},
                              {"ACCESS", has},
                              {"GLBALERTID", has ? AlreadyChosen : 0}});
        }
        tmpMatris.First();
        lblDeger.Caption = dimension;
        tmpMatris["MATRIXNO"].DisplayLabel = dimension;
    }

    QList<int> ticked() const {
        QList<int> values;
        for (int row = 0; row < tmpMatris.rowCount(); ++row)
            if (tmpMatris.valueAt(row, tmpMatris["ACCESS"]).toBool())
                values.append(tmpMatris.valueAt(row, tmpMatris["MATRIXUNIQID"]).toInt());
        return values;
    }

    void YetkiVer(bool on) {
        tmpMatris.CheckBrowseMode();
        for (DataSet& value : tmpMatris) {
            value.Edit();
            value["ACCESS"] = on;
            value.Post();
        }
        tmpMatris.First();
    }

private:
    TupTextEdit& edtYeni = add<TupTextEdit>("edtYeni");
    TupLabel& lblDeger = add<TupLabel>("lblDeger");
    TupCheckBox& chkTumu = add<TupCheckBox>("chkTumunuSec");
    PopupMenu& pmSecim = add<PopupMenu>("pmSecim");

    void define() override {
        Caption = "Seçim";
        tmpMatris["ACCESS"].DisplayLabel = "Seç";
        for (const char* name : {"COMPANYID", "MATRIXID", "ITEMNO", "MATRIXUNIQID", "ORDBY", "GLBALERTID"})
            tmpMatris[name].Visible = false;
        tmpMatris["MATRIXNO"].ReadOnly = true;
        pmSecim.item("miTumunuSec", "Tümünü Seç", [this] { YetkiVer(true); });
        pmSecim.item("miTumunuIptal", "Tümünü İptal Et", [this] { YetkiVer(false); });
        layout({
            Inline{Label{lblDeger}, Edit{edtYeni}.noLabel().width(30),
                   Button{"btnEkle", "EKLE", [this] { addValue(); }}.icon("add"), Stretch{}},
            Grid{tmpMatris, {Column{"ACCESS"}.width(6), Column{"MATRIXNO"}.width(36)}}
                .fixedRows()
                .named("grdMatris")
                .menu(pmSecim)
                .withView([this](GridView& view) {
                    view.OnEditing += [this](GridColumn& column, bool& allowed) {
                        // A value the stock already had goes only with "Tümünü İptal Et".
                        if (column.FieldName() == "ACCESS" && tmpMatris["GLBALERTID"].AsInteger() == AlreadyChosen)
                            allowed = false;
                    };
                }),
            Check{chkTumu, "Tümünü Seç"}.onChange([this] { YetkiVer(chkTumu.Checked()); }),
            Buttons{OkButton{[this] { tmpMatris.CheckBrowseMode(); }}, CancelButton{}},
        });
    }

    /// A new value of the matrix is written at once, and comes ticked.
    void addValue() {
        const QString name = edtYeni.Text().trimmed();
        if (name.isEmpty())
            return;
        for (int row = 0; row < tmpMatris.rowCount(); ++row)
            if (tmpMatris.valueAt(row, tmpMatris["MATRIXNO"]).toString().trimmed().compare(name, Qt::CaseInsensitive) ==
                0)
                MessageAbort("Bu " + lblDeger.Caption() + " Tanımlı");
        const int key = GetMaxId("MATRIXITEM", "MATRIXUNIQID");
        const int itemNo = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM MATRIXITEM WHERE COMPANYID = "
                                       ":COMPANYID AND MATRIXID = :MATRIXID",
                                       session().CompanyId, VMatrixId)
                               .toInt();
        db().execute(
            "INSERT INTO MATRIXITEM (COMPANYID, MATRIXID, ITEMNO, MATRIXNO, ORDBY, MATRIXUNIQID, INSERTUSERID, "
            "INSERTDATE) VALUES (:COMPANYID, :MATRIXID, :ITEMNO, :MATRIXNO, :ORDBY, :MATRIXUNIQID, :USERID, "
            "GETDATE())",
            session().CompanyId, VMatrixId, itemNo, name, itemNo, key, session().UserId);
        tmpMatris.append({{"COMPANYID", session().CompanyId},
                          {"MATRIXID", VMatrixId},
                          {"ITEMNO", itemNo},
                          {"MATRIXNO", name},
                          {"MATRIXUNIQID", key},
                          {"ACCESS", true},
                          {"GLBALERTID", 0}});
        edtYeni.setEditValue("");
    }
};

} // namespace

std::optional<QList<int>> chooseMatrixValues(int matrixId, const QString& dimension, const QList<int>& chosen,
                                             Component* owner) {
    const auto dialog = makeForm<TfrmMatrisSecim>(owner);
    dialog->VMatrixId = matrixId;
    dialog->dimension = dimension;
    dialog->load(chosen);
    if (dialog->ShowModal() != mrOk)
        return {};
    return dialog->ticked();
}

} // namespace kavrel
