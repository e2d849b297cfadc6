#include "admin/balances/balance_repair.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "forms/base/root_form.h"
#include "platform/sql/error.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// Recomputes the balances of a company's cards from their movements, and turns its old lira into lira.
class TfrmBakiyeDuzenle final : public TfrmUpForm {
    ListBox& lbSirket = add<ListBox>("lbSirket");
    TupCheckBox& cbxMuhBakiye = add<TupCheckBox>("cbxMuhBakiye");

    void define() override {
        Caption = "Bakiye Düzenleme";
        Icon = "sum";
        WindowSize = {520, 420};
        StayOnTop = true;
        layout({
            Group{"Şirket Seçimi", lbSirket},
            Check{cbxMuhBakiye, "Muhasebe Bakiye Düzenle"},
            Buttons{Button{"BTNDUZENLE", "Bakiye Düzenle", [this] { BTNDUZENLEClick(); }}.primary().icon("sum"),
                    Button{"btnSistemYtlTl", "Sistemi YTL den TL ye Çevir", [this] { btnSistemYtlTlClick(); }},
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.cancels()},
        });
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        for (Component* component : Components())
            TranslateComponent(*component);
        lbSirket.Clear();
        for (DataSet& company : TupQuery("SELECT COMPANYID, COMPANYNO, COMPANYNAME FROM COMPANY WHERE COMPANYTYPE = 1 "
                                         "ORDER BY COMPANYNO"))
            lbSirket.Add(company["COMPANYNO"].AsString().trimmed() + "  " + company["COMPANYNAME"].AsString().trimmed(),
                         company["COMPANYID"]);
    }

    int chosenCompany() {
        if (lbSirket.ItemIndex() < 0)
            MessageAbort("Şirket Seçiniz");
        return lbSirket.Items()[size_t(lbSirket.ItemIndex())].value.toInt();
    }

    void BTNDUZENLEClick() {
        const int company = chosenCompany();
        try {
            const BusyCursor busy;
            repairBalances(company, cbxMuhBakiye.Checked());
        } catch (const Error& error) {
            // A repair that failed was once reported as done as well; the screen closes all the same.
            MsgUyar("Düzenleme Sırasında Bir Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            Close();
            return;
        }
        MsgUyar("Bakiye Düzenleme İşlemi Tamamlandı...");
        Close();
    }

    void btnSistemYtlTlClick() {
        const int company = chosenCompany();
        if (!MsgSor("Sistem YTL'den TL'ye dönecek. Eminmisiniz"))
            return;
        int changed = 0;
        {
            const BusyCursor busy;
            changed = convertOldLira(company);
        }
        MsgUyar(QString("İşlem Başarı ile Tamamlandı\r%1 kayıt değişti.").arg(changed));
    }
};

const RegisterForm<TfrmBakiyeDuzenle> registration{"TfrmBakiyeDuzenle"};

} // namespace
} // namespace kavrel
