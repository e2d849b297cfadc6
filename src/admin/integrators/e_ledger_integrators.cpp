#include "admin/integrators/integrator_form.h"

namespace kavrel {
namespace {

/// The accounts through which e-ledgers are submitted.
class TfrmEDefterEntegrator final : public IntegratorForm {
    void define() override {
        Caption = "eDefter Entegratör Tanımları";
        Icon = "ledger";
        accounts("EDEFTERINTEGRATOR",
                 {Column{"DEFAULTENT", "Varsayılan"}.editable().onChange([this] { BTNKaydetClick(); }),
                  Column{"COMPANYID", "İlgili Şirket"}.choice(),
                  {"INTEGRATORCODE", "Entegratör"},
                  {"CORPORATECODE", "Kurum Kodu"},
                  {"VKNO", "VKNO / TCKNO"},
                  {"SERVICEUSER", "Web Servis Kullanıcı"},
                  Column{"SERVICEPASSWORD", "Web Servis Parola"}.kind(EditKind::Password).width(18),
                  {"HOTFOLDERUSER", "Kullanıcı Adı"},
                  Column{"HOTFOLDERPASSWORD", "Parola"}.kind(EditKind::Password).width(14)});

        ChoiceItems integrators;
        for (const QString code : {"", "DTP-eDefter", "FIT-eDefter", "EFB-eDefter", "Kavrel-eDefter"})
            integrators.push_back({code, code});
        pcDetay.append({
            Page{"Genel", Edit{"INTEGRATORCODE", "Entegratör"}.kind(EditKind::Combo).items(integrators),
                 Edit{"CORPORATECODE", "Kurum Kodu"}, Choice{"COMPANYID", "İlgili Şirket", companies},
                 Edit{"VKNO", "VKNO / TCKNO"}, Check{"DEFAULTENT", "Varsayılan eDefter Tanımı"}},
            Page{"Web Servis", Edit{"SERVICEADDRESS", "Web Servis Adresi"}, Edit{"SERVICEUSER", "Web Servis Kullanıcı"},
                 secret("SERVICEPASSWORD", "Web Servis Parola")},
            Page{"Dosya Aktarımı", Edit{"HOTFOLDERSERVER", "Uzak Dosya Konumu / veya Kullanıcı servisi"},
                 Edit{"HOTFOLDERPORT", "Kapı (Port)"}.format("0"), Edit{"HOTFOLDERUSER", "Kullanıcı Adı"},
                 secret("HOTFOLDERPASSWORD", "Parola"),
                 Check{"HOTFOLDERSFTP", "Güvenli Dosya Aktarım Protokolü (SFTP)"}},
        });

        qryEntegrator.OnNewRecord += [this] { qryEntegrator["HOTFOLDERSFTP"] = true; };
        qryEntegrator.AfterPost += [this] { keepOneDefault(); };
    }

    void qryEntegratorBeforePost() override {
        IntegratorForm::qryEntegratorBeforePost();
        if (qryEntegrator.State() == dsInsert)
            qryEntegrator["DEFAULTENT"] = true;
    }

    void keepOneDefault() {
        if (qryEntegrator["DEFAULTENT"].AsBoolean() &&
            db().execute(
                "UPDATE EDEFTERINTEGRATOR SET DEFAULTENT = 0 WHERE COMPANYID = :CI AND UNIID <> :ID AND DEFAULTENT = 1",
                qryEntegrator["COMPANYID"].value(), qryEntegrator["UNIID"].value()) > 0)
            qryEntegrator.Refresh();
    }
};

const RegisterForm<TfrmEDefterEntegrator> registration{"TfrmEDefterEntegrator"};

} // namespace
} // namespace kavrel
