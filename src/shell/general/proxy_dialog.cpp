#include "core/settings/proxy.h"
#include "forms/base/root_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int HighestPort = 65535;

class TfrmProxySetting final : public TfrmUpForm {
    TupCheckBox &chkVekil = add<TupCheckBox>("chkVekil"), &chkTemel = add<TupCheckBox>("chkTemel");
    TupTextEdit &edtSunucu = add<TupTextEdit>("edtSunucu"), &edtPort = add<TupTextEdit>("edtPort"),
                &edtKullanici = add<TupTextEdit>("edtKullanici"), &edtParola = add<TupTextEdit>("edtParola");

    void define() override {
        Caption = "Vekil (Proxy) Sunucu Ayarları";
        Icon = "globe";
        StayOnTop = true;
        const ProxySettings proxy = LoadProxySettings();
        layout({
            Check{chkVekil, "Bağlantılar için Vekil sunucu Kullanılsın ! "}.value(proxy.useProxy),
            Fields{Edit{edtSunucu, "Sunucu"}.value(proxy.server).width(32),
                   Number{edtPort, "Port"}.format("0").value(proxy.port).width(8),
                   Edit{edtKullanici, "Kullanıcı"}.value(proxy.user).width(32),
                   Edit{edtParola, "Parola"}.password().value(proxy.password).width(32),
                   Check{chkTemel, "Temel Yetkilendirme (BasicAuthantication)"}.value(proxy.basicAuthentication)}
                .named("pnlVekil")
                .disabled(!proxy.useProxy),
            Buttons{Button{"btnSec", "Seç", [this] { save(); }}.primary(), CancelButton{"Kapat"}},
        });
        chkVekil.Properties.OnEditValueChanged += [this] { get<Control>("pnlVekil").Enabled = chkVekil.Checked(); };
    }

    void save() {
        const ProxySettings proxy{.useProxy = chkVekil.Checked(),
                                  .basicAuthentication = chkTemel.Checked(),
                                  .server = edtSunucu.EditValue().toString(),
                                  .port = edtPort.EditValue().toInt(),
                                  .user = edtKullanici.EditValue().toString(),
                                  .password = edtParola.EditValue().toString()};
        if (proxy.useProxy && (proxy.server.trimmed().isEmpty() || proxy.port < 1 || proxy.port > HighestPort))
            throw Error("Vekil sunucunun adresini ve 1 ile 65535 arasındaki portunu giriniz.");
        SaveProxySettings(proxy);
        ModalResult = mrYes;
        if (!isModal())
            Close();
    }
};

const RegisterForm<TfrmProxySetting> registration{"TfrmProxySetting"};

} // namespace
} // namespace kavrel
