#include "shell/general/parameter_windows.h"

#include "core/messages/dialogs.h"
#include "forms/lists/list_form.h"
#include "shell/general/parameter_changes.h"

namespace kavrel {
namespace {

class TfrmGenelAyarEkle final : public TfrmupDBForm {
public:
    explicit TfrmGenelAyarEkle(ParameterPlace place) : place(std::move(place)) {}

private:
    const ParameterPlace place;
    TupQuery& qryParam = ownQuery("qryParam", "SELECT * FROM UPSYSPARAM WHERE 0 = 1");

    void define() override {
        Caption = "Genel Ayar Ekle [" + place.TabSheetName + "]";
        WindowSize = {660, 0};
        qryParam.Open();
        layout({
            Label{"PARAMETRE EKLEMEDEN ÖNCE MUTLAKA KAYDEX ILE GÜNCELLEME YAPILMALIDIR"}.style(TextStyle::Warning),
            Fields{Edit{"PARAMNAME", "Parametre Adı"}, Edit{"PARAMDESCRIPTION", "Parametre Açıklama"},
                   Edit{"PARAMVALUE", "Parametre Değeri"}, Edit{"PARAMDEFAULT", "Default Value"},
                   Choice{"PARAMTYPE", "Alan Tipi", {{0, "String"}, {2, "Float"}, {3, "Integer"}, {4, "DateTime"}}},
                   Memo{"NOTES", "Not"}.height(3)}
                .on(qryParam),
            Label{"(SPECCODE_ ile başlarsa combo, YESNO_ ile başlarsa evet hayır olacak)"}.style(TextStyle::Muted),
            Label{"Parametre adında YESNO varsa bu değer '20' olursa EVET '30' olursa HAYIR"}.style(TextStyle::Muted),
            Buttons{OkButton{[this] { save(); }, "Kaydet"}.tag(RightSave), CancelButton{}},
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        qryParam.Append();
        qryParam["GROUPID"] = place.GroupId;
        qryParam["GROUPTYPE"] = place.GroupType;
        qryParam["USERID"] = place.UserId;
        qryParam["TABSHEETNAME"] = place.TabSheetName;
        qryParam["PARAMTYPE"] = 0;
        qryParam["CHANGEUSER"] = false;
    }

    void save() {
        YetkiKontrol(*Owner(), get<Component>("btnOk"), true);
        qryParam.UpdateRecord();
        qryParam["PARAMNAME"] = qryParam["PARAMNAME"].AsString().trimmed();
        if (!qryParam["PARAMNAME"].AsString().isEmpty())
            addParameter(qryParam);
        copyTemplateStatements();
    }

    static void copyTemplateStatements() {
        QStringList statements;
        for (const Values& row :
             db().select("EXEC sp_generate_insertscripts 'UPSYSPARAM', ' WHERE COMPANYID = 0'").rows)
            statements << row.front().toString();
        if (statements.isEmpty()) {
            MsgUyar("UPSYSPARAM kayıt bulunamadı.");
            return;
        }
        setClipboardText(statements.join(u'\n'));
        MsgUyar("İşlem Başarı İle Tamamlandı.\nUPSYSPARAM kayıtları hafızaya kopyalandı.\n"
                "KAYDEX frmUpdateLib formuna kopyalayabilirsiniz");
    }
};

class TfrmLogGenelAyarlar final : public TfrmUpListForm {
public:
    explicit TfrmLogGenelAyarlar(int groupId) : groupId(groupId) {}

private:
    const int groupId;

    void define() override {
        Caption = "Log Listesi - Genel Ayarlar";
        Icon = "history";
        master({.table = "LOGUPSYSPARAM",
                .key = "ITEMNO",
                .where = QString("GROUPID = %1").arg(groupId),
                .order = "TRANSDATE DESC"});
        list({Column{"TRANSDATE", "Tarih"}.kind(EditKind::DateTime),
              Column{"USERID", "Değiştiren"}.choice(),
              {"TABSHEETNAME", "Bölüm"},
              {"PARAMNAME", "Parametre Adı"},
              {"PARAMDESCRIPTION", "Açıklama"},
              {"PARAMVALUE", "Önceki Değer"}});
        footer(Memo{"NOTES", "Not"}.readOnly().height(3).on(qryMaster));
        toolbar(Button{"btnGeriAl", "Geri Al", [this] { takeBack(); }}.icon("undo").tag(RightPostVoucher));

        dbgSorgulaTv.Editing = dbgSorgulaTv.Inserting = dbgSorgulaTv.Deleting = false;
        for (Control* command : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNKaydet, &BTNVazgec})
            command->Visible = false;
        dbgSorgulaTv.OnCustomDrawCell += [](GridCell& cell) {
            if (cell.column.FieldName() == "PARAMVALUE" && isSecretSetting(cell["PARAMNAME"].toString()))
                cell.text = "********";
        };
    }

    void takeBack() {
        YetkiKontrol(*Owner(), get<Component>("btnGeriAl"), true);
        if (qryMaster.IsEmpty())
            return;
        changeParameter(groupId, qryMaster["UPSYSPARAMID"].AsInteger(),
                        parameterValue(qryMaster["PARAMNAME"].AsString(), qryMaster["PARAMVALUE"].AsString()));
        qryMaster.Requery();
    }
};

} // namespace

void showNewParameterDialog(Form& owner, const ParameterPlace& place) {
    makeForm<TfrmGenelAyarEkle>(&owner, place)->ShowModal();
}

void showParameterHistory(Form& owner, int groupId) { makeForm<TfrmLogGenelAyarlar>(&owner, groupId)->ShowModal(); }

} // namespace kavrel
