#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"

namespace kavrel {
namespace {

const ChoiceItems yesNo{{0, "Hayır"}, {1, "Evet"}};
constexpr int FromThePanel = 0; ///< the INSERTUSERID of a pass that the access-control panel wrote

/// The passes of an employee through the entry and exit points. Those of the panel stay as it wrote them.
class TfrmPerGirisCikis final : public TfrmupDBForm {
    TupQuery& qryPersonel = add<TupQuery>("qryPersonel").sql(R"(
        SELECT COMPANYID,CPERIODID,EMPLOYEEID,EMPLOYEENO,EMPLOYEENAME FROM VE_EMPLOYEEWORKTRANS WHERE COMPANYID =:pCID
        GROUP BY COMPANYID,CPERIODID,EMPLOYEEID,EMPLOYEENO, EMPLOYEENAME ORDER BY EMPLOYEENAME)");
    TupQuery& qryDetay = add<TupQuery>("qryDetay").sql(R"(
        SELECT * FROM EMPLOYEEWORKTRANS WHERE COMPANYID = :COMPANYID AND EMPLOYEEID= :EMPLOYEEID
        AND ( PASSDATE BETWEEN :BASTARIH AND :BITTARIH) ORDER BY PASSDATE, TRANSID)");
    TupDateEdit &edtBaslangic = add<TupDateEdit>("edtBaslangic"), &edtBitis = add<TupDateEdit>("edtBitis");

    void define() override {
        Caption = "Personel Giriş Çıkış Hareketleri";
        WindowSize = {1000, 600};
        const auto command = [this](const char* name, const char* caption, const char* icon, int right,
                                    std::function<void()> work) {
            return Button{name, caption,
                          [this, right, work] {
                              if (right != 0)
                                  requireRight(Tag, right);
                              work();
                              SetButtonStates();
                          }}
                .icon(icon)
                .tag(right);
        };
        layout({
            Toolbar{command("btnYeni", "Yeni Kayıt", "add", RightAdd, [this] { qryDetay.Append(); }),
                    command("btnDuzelt", "Kayıt Değişikliği", "edit", RightEdit, [this] { qryDetay.Edit(); }),
                    command("btnSil", "Kayıt Sil", "delete", RightDelete, [this] { btnSilClick(); }),
                    command("btnKaydet", "Kaydet", "save", RightSave, [this] { qryDetay.Post(); }),
                    command("btnVazgec", "Vazgeç", "undo", 0, [this] { btnVazgecClick(); }),
                    command("btnFirst", "", "first", 0, [this] { qryDetay.First(); }),
                    command("btnPrior", "", "prior", 0, [this] { qryDetay.Prior(); }),
                    command("btnNext", "", "next", 0, [this] { qryDetay.Next(); }),
                    command("btnLast", "", "last", 0, [this] { qryDetay.Last(); }), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())},
            Inline{DateEdit{edtBaslangic, "Başlangıç"}.kind(EditKind::DateTime),
                   DateEdit{edtBitis, "Bitiş"}.kind(EditKind::DateTime),
                   command("btnRefresh", "Getir", "search", 0, [this] { btnRefreshClick(); }), Stretch{}},
            Columns{
                Grid{qryPersonel,
                     {Column{"EMPLOYEENO", "Personel No"}.width(12), Column{"EMPLOYEENAME", "Personel Adı"}.width(26)}}
                    .readOnly()
                    .named("grdPersonel"),
                Grid{qryDetay,
                     {Column{"TRANSID", "No"}.readOnly().width(8),
                      Column{"PASSDATE", "Geçiş Tarih/Saat"}.kind(EditKind::DateTime).width(18),
                      Column{"WENTER", "Giriş"}.choice(yesNo).width(8),
                      Column{"WEXIT", "Çıkış"}.choice(yesNo).width(8)}}
                    .named("grdDetay")
                    .weight(2)},
        });
        qryPersonel.AfterScroll += [this] { btnRefreshClick(); };
        qryDetay.BeforePost += [this] { qryDetayBeforePost(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        const QDateTime now = QDateTime::currentDateTime();
        edtBaslangic.setEditValue(now.addSecs(-168 * 3600));
        edtBitis.setEditValue(now);
        qryPersonel.open(session().CompanyId);
        btnRefreshClick();
        SetButtonStates();
    }

    void btnRefreshClick() {
        qryDetay.open(session().CompanyId, qryPersonel["EMPLOYEEID"].AsInteger(), edtBaslangic.EditValue(),
                      edtBitis.EditValue());
    }

    void SetButtonStates() {
        const bool browsing = qryDetay.State() == dsBrowse;
        for (const char* name : {"btnYeni", "btnDuzelt", "btnSil", "btnFirst", "btnPrior", "btnNext", "btnLast",
                                 "btnRefresh", "grdPersonel", "edtBaslangic", "edtBitis"})
            get<Control>(name).Enabled = browsing;
        for (const char* name : {"btnKaydet", "btnVazgec"})
            get<Control>(name).Enabled = !browsing;
    }

    void qryDetayBeforePost() {
        const TfrmFinansLib& state = session();
        if (qryDetay.State() == dsInsert) {
            qryDetay["COMPANYID"] = state.CompanyId;
            qryDetay["CPERIODID"] = state.CPeriodId;
            qryDetay["EMPLOYEEID"] = qryPersonel["EMPLOYEEID"].AsInteger();
            TableMaxValueForEdit(qryDetay, "EMPLOYEEWORKTRANS", "TRANSID;EMPLOYEEID");
            qryDetay["INSERTUSERID"] = state.UserId;
            qryDetay["INSERTDATE"] = ServerNow();
            return;
        }
        if (qryDetay["INSERTUSERID"].AsInteger() == FromThePanel) {
            MsgUyar("ZIZ Panelden gelen kayıtları değiştiremezsiniz!");
            qryDetay.Cancel();
            SetButtonStates();
            throw Abort();
        }
        qryDetay["EDITUSERID"] = state.UserId;
        qryDetay["EDITDATE"] = ServerNow();
    }

    void btnSilClick() {
        if (qryDetay.IsEmpty() || !MsgSor("Bu satırı silmek istiyormusunuz?"))
            return;
        if (qryDetay["INSERTUSERID"].AsInteger() == FromThePanel)
            MessageAbort("ZIZ Panelden gelen kayıtları silemezsiniz!");
        qryDetay.Delete();
    }

    void btnVazgecClick() {
        if (MsgSor("işlemi iptal etmek istiyormusunuz?"))
            qryDetay.Cancel();
    }
};

const RegisterForm<TfrmPerGirisCikis> workPasses{"TfrmPerGirisCikis"};

} // namespace
} // namespace kavrel
