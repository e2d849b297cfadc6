// The questions and warnings that the program logged with the user's answer, day by day.

#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmUpEventMsg final : public TfrmupDBForm {
    TupQuery& qryList = add<TupQuery>("qryList").sql(R"(
        SELECT * FROM UPEVENTMSG
        WHERE COMPANYID = :COMPANYID AND CAST(TARIHSAAT AS DATE) BETWEEN :BeginDate AND :EndDate
        ORDER BY TARIHSAAT DESC)");
    TupDateEdit &BeginDate = add<TupDateEdit>("BeginDate"), &EndDate = add<TupDateEdit>("EndDate");
    TupFlatButton &BTNSil = add<TupFlatButton>("BTNSil"), &btnTumunuSil = add<TupFlatButton>("btnTumunuSil");

    void define() override {
        Caption = "Sistem Mesajları";
        WindowSize = {1200, 600};
        layout({
            Inline{DateEdit{BeginDate, "Başlangıç"}.onChange([this] { BeginDatePropertiesChange(); }),
                   DateEdit{EndDate, "Bitiş"}.onChange([this] { BeginDatePropertiesChange(); }), Stretch{},
                   Button{BTNSil, "Sil", [this] { BTNSilClick(); }}.icon("delete").tag(RightDelete),
                   Button{btnTumunuSil, "Tümünü Sil", [this] { btnTumunuSilClick(); }}.icon("delete").tag(RightDelete),
                   closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Grid{qryList,
                 {Column{"TARIHSAAT", "Tarih/Saat"}.kind(EditKind::DateTime), Column{"OLAYTIPI", "Olay"}.width(8),
                  Column{"FORMCAPTION", "Kaynak"}.width(20), Column{"KAYNAKID", "Kaynak Ref."},
                  Column{"ACIKLAMA", "Açıklama"}.width(40), Column{"CEVAP", "Cevap"}.width(6),
                  Column{"BILGISAYAR", "Bilgisayar"}.width(14),
                  Column{"BILGISAYARKULLANICI", "Bilgisayar Kullanıcısı"}.width(14),
                  Column{"KULLANICI", "Kullanıcı"}.width(12), Column{"FORMNAME", "Kaynak Sınıfı"}.width(16),
                  Column{"IPADRESI", "İp Adresi"}.width(12)}}
                .readOnly()
                .filterRow()
                .named("grdList"),
        });
        BeginDate.setEditValue(QDate::currentDate());
        EndDate.setEditValue(QDate::currentDate());
        showDeleting(false);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        BeginDatePropertiesChange();
    }

    void BeginDatePropertiesChange() {
        qryList.open(session().CompanyId, BeginDate.EditValue().toDate(), EndDate.EditValue().toDate());
    }

    void BTNSilClick() {
        if (qryList.IsEmpty() || !MsgSor("Kayıt Silinsin mi?", false))
            return;
        qryList.Delete();
    }

    /// The rows of the listed days, and none other.
    void btnTumunuSilClick() {
        if (qryList.IsEmpty() || !MsgSor("Tüm Kayıtlar Silinsin mi?"))
            return;
        qryList.First();
        while (!qryList.IsEmpty())
            qryList.Delete();
    }

    void showDeleting(bool shown) {
        BTNSil.Visible = shown;
        btnTumunuSil.Visible = shown;
    }

    /// The delete buttons come only with Ctrl+Alt+Enter, and go with any other key.
    void FormKeyDown(KeyEvent& key) override {
        showDeleting(key.is("Ctrl+Alt+Enter"));
        if (key.is("Ctrl+Alt+Enter"))
            key.swallow();
        TfrmupDBForm::FormKeyDown(key);
    }
};

const RegisterForm<TfrmUpEventMsg> registration{"TfrmUpEventMsg"};

} // namespace
} // namespace kavrel
