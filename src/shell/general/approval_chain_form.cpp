#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "forms/base/row_editing_form.h"
#include "shell/general/approvals.h"

namespace kavrel {
namespace {

/// Kinds of document, their levels, and who approves at each. Nothing is stored before "Tamam".
///
/// The three tables hang together by ID and OWNER, so a changed kind, name or number takes its rows along.
class TfrmOnayTanim final : public RowEditingForm {
    TupMemoryData& tmpKaynak = table("tmpKaynak", {{"ROOT", ftInteger}});
    TupMemoryData& tmpSeviye = table("tmpSeviye", {{"ITEMNO", ftInteger}, {"LVL", ftWideString, 30}});
    TupMemoryData& tmpPersonel = table("tmpPersonel", {{"EMPLOYEEID", ftInteger}});
    int lastId = 0;
    bool changed = false;

    TupMemoryData& table(const QString& name, const std::vector<FieldDef>& fields) {
        return add<TupMemoryData>(name).with({{"ID", ftInteger}, {"OWNER", ftInteger}}).with(fields);
    }

    void define() override {
        Caption = "Onay Tanımları";
        Icon = "check";
        BTNYaz.Visible = false;
        declareLookup(tmpKaynak, "ROOT", {}, "ROOTAPPROVE");
        declareLookup(tmpSeviye, "LVL", {}, "SPECCODE");
        tmpSeviye["LVL"].ConstraintErrorMessage = "GLBAPPROVE";
        layout({
            Columns{grid(tmpKaynak, {Column{"ROOT", "Kaynak"}.choice().required()}),
                    grid(tmpSeviye,
                         {Column{"ITEMNO", "S.No"}.width(6), Column{"LVL", "Seviye"}.lookup().required().width(28)}),
                    grid(tmpPersonel, {Column{"EMPLOYEEID", "Personel"}.choice().required()})},
            Buttons{Button{"btnTamam", "Tamam", [this] { store(); }}.primary().tag(RightSave),
                    Button{"btnIptal", "İptal", [this] { Close(); }}},
        });
        dsMaster.setDataSet(&tmpKaynak);
    }

    Item grid(TupMemoryData& rows, std::vector<Column> columns) {
        return Grid{rows, std::move(columns)}
            .fitColumns()
            .newItemRow()
            .named("grd" + rows.Name.mid(3))
            .with([this, &rows](TupAdvGrid& shown) {
                shown.OnEnter += [this, &rows] {
                    dsMaster.setDataSet(&rows);
                    SetButtons();
                };
                shown.OnExit += [&shown] { shown.view().finishRecord(); };
            });
    }

    void FormCreate() override {
        RowEditingForm::FormCreate();
        load();
        wire(tmpKaynak, nullptr, "ROOT");
        wire(tmpSeviye, &tmpKaynak, "LVL");
        wire(tmpPersonel, &tmpSeviye, "EMPLOYEEID");
        tmpKaynak.AfterScroll(tmpKaynak);
        tmpSeviye.Last();
    }

    void load() {
        for (const Approver& each : readApprovers()) {
            if (!tmpKaynak.Locate("ROOT", each.kind))
                tmpKaynak.append({{"ID", ++lastId}, {"OWNER", 0}, {"ROOT", each.kind}});
            if (!tmpSeviye.Locate("OWNER;LVL", {tmpKaynak["ID"], each.level}))
                tmpSeviye.append(
                    {{"ID", ++lastId}, {"OWNER", tmpKaynak["ID"]}, {"ITEMNO", each.levelNumber}, {"LVL", each.level}});
            tmpPersonel.append({{"ID", ++lastId}, {"OWNER", tmpSeviye["ID"]}, {"EMPLOYEEID", each.employeeId}});
        }
    }

    void wire(TupMemoryData& rows, TupMemoryData* owner, const QString& uniqueField) {
        rows.BeforeInsert += [this, owner] {
            YetkiKontrol(*this, BTNYeni, true);
            if (owner && owner->IsEmpty())
                MessageAbort("Önce soldaki listeye bir satır ekleyiniz.");
        };
        rows.BeforeEdit += [this] { YetkiKontrol(*this, BTNDuzelt, true); };
        rows.BeforeDelete += [this] { YetkiKontrol(*this, BTNSil, true); };
        rows.OnNewRecord += [this, &rows, owner] {
            rows["ID"] = ++lastId;
            rows["OWNER"] = owner ? (*owner)["ID"].AsInteger() : 0;
            if (rows.has("ITEMNO"))
                rows["ITEMNO"] =
                    rows.rowCount() > 1 ? rows.valueAt(rows.rowCount() - 2, rows["ITEMNO"]).toInt() + 1 : 1;
        };
        rows.BeforePost += [&rows, uniqueField] { refuseRepeat(rows, rows[uniqueField]); };
        for (Event<DataSet&>* change : {&rows.AfterPost, &rows.AfterDelete})
            *change += [this] { changed = true; };
        if (!owner)
            return;
        for (Event<DataSet&>* move : {&owner->AfterScroll, &owner->AfterDelete})
            *move += [&rows, owner] {
                rows.setFilter(QString("OWNER = %1").arg((*owner)["ID"].AsInteger()));
                rows.AfterScroll(rows);
            };
    }

    static void refuseRepeat(const DataSet& rows, const Field& field) {
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (row != rows.currentRow() && compareValues(rows.valueAt(row, field), field) == 0)
                MessageAbort("Bu " + field.DisplayLabel + " listede zaten var.");
        }
    }

    void store() {
        YetkiKontrol(*this, get<Component>("btnTamam"), true);
        std::vector<Approver> approvers;
        for (DataSet& kind : tmpKaynak) {
            for (DataSet& level : tmpSeviye) {
                for (DataSet& person : tmpPersonel)
                    approvers.push_back({kind["ROOT"].AsInteger(), level["ITEMNO"].AsInteger(), level["LVL"].AsString(),
                                         person["EMPLOYEEID"].AsInteger()});
            }
        }
        try {
            storeApprovers(approvers);
        } catch (const Error& error) {
            MessageAbort("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + error.message(), mtError);
        }
        changed = false;
        Close();
    }

    void FormCloseQuery(bool& canClose) override {
        RowEditingForm::FormCloseQuery(canClose);
        canClose = canClose && (!changed || VazgecOnay());
    }

    void BTNSilClick() override {
        if (DataSet& rows = *dsMaster.dataSet(); !rows.IsEmpty() && SilmeOnay())
            rows.Delete();
    }

    void BTNYazClick() override {}
};

const RegisterForm<TfrmOnayTanim> registration{"TfrmOnayTanim"};

} // namespace
} // namespace kavrel
