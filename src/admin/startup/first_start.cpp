#include "admin/startup/first_start.h"

#include "admin/users/users.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "forms/cards/card_form.h"
#include "shell/login/login.h"

namespace kavrel {
namespace {

class TfrmIlkSifre final : public TfrmUpForm {
    TupTextEdit &edtSifre = add<TupTextEdit>("edtSifre"), &edtSifreOnayi = add<TupTextEdit>("edtSifreOnayi");

    void define() override {
        Caption = "İlk Kurulum";
        Icon = "key";
        WindowSize = {480, 0};
        layout({
            Label{"Yönetici şifresini belirleyin"}.style(TextStyle::Heading),
            Label{"Şirketleri ve kullanıcıları ADMIN kullanıcısı tanımlar. Kavrel'e de ilk olarak bu kullanıcı ve bu "
                  "şifre ile gireceksiniz. Şifreyi unutmayın: sonradan görüntülenemez."}
                .wrap(),
            Fields{Edit{edtSifre, "Şifre"}.password(), Edit{edtSifreOnayi, "Şifre Onayı"}.password()},
            Buttons{OkButton{[this] { store(); }}, CancelButton{}},
        });
    }

    void store() {
        const QString password = edtSifre.EditValue().toString().trimmed();
        if (password != edtSifreOnayi.EditValue().toString().trimmed())
            MessageAbort("Şifre ile onayı aynı değil. İkisine de aynı şifreyi yazın.", mtWarning);
        setFirstPassword(password);
        // The program must not open for nobody, with nothing denied.
        if (!LoadUserProperties(AdministratorCode, password))
            throw Abort();
        session().AdminMode = true;
    }
};

/// Starts each of the two records for the user, and says above it what to do.
class CompanyGuide : public Component {
public:
    CompanyGuide(TfrmUpKartForm& card, std::function<void()> done) : card(card), done(std::move(done)) {
        card.upPanel4.prepend(Label{advice}.style(TextStyle::Heading).wrap());
        card.OnRecSave += [this] {
            later([guide = Watched<CompanyGuide>(this)] {
                if (guide)
                    guide->nextStep();
            });
        };
    }

    void nextStep() {
        if (!advice.Visible)
            return;
        TupQuery company("SELECT * FROM COMPANY WHERE COMPANYTYPE = 1");
        if (anyCompanyIsReady()) {
            advice.Visible = false;
            done();
        } else if (company.IsEmpty()) {
            start(TypeCompany, "Adım 1 / 2: Şirketinize kısa bir kod ve adını verin, sonra Kaydet'e basın.");
            card.get<Control>("edtCOMPANYNO").SetFocus();
        } else {
            start(TypePeriod, "Adım 2 / 2: Çalışacağınız dönemin tarihlerini denetleyin, sonra Kaydet'e basın.");
            suggestPeriod(company);
        }
    }

private:
    void start(CompanyType type, const QString& text) {
        advice.Caption = text;
        startRecord(card, {{"COMPANYTYPE", type}});
    }

    void suggestPeriod(DataSet& company) {
        const int year = ServerDate().year();
        DataSet& period = card.qryMaster;
        period["PARENTID"] = company["COMPANYID"];
        period["COMPANYNO"] = suggestedPeriodCode(company["COMPANYNO"].AsString(), year);
        period["COMPANYNAME"] = company["COMPANYNAME"];
        period["STARTDATE"] = QDate(year, 1, 1);
        period["FINISHDATE"] = QDate(year, 12, 31);
        card.get<Control>("edtSTARTDATE").SetFocus();
    }

    TfrmUpKartForm& card;
    TupLabel& advice = card.add<TupLabel>("lblRehber");
    std::function<void()> done;
};

} // namespace

bool logOnToAdministration() {
    if (administratorLacksPassword()) {
        const QString configured = qEnvironmentVariable("KAVREL_ADMIN_PASSWORD");
        if (configured.trimmed().isEmpty())
            return makeForm<TfrmIlkSifre>()->ShowModal() == mrOk;
        setFirstPassword(configured);
    }
    return showAdministrationLogin();
}

void guideToFirstCompany(const std::function<void()>& done) {
    ExecuteForm(nullptr, "frmSirketTanimlari");
    auto& card = dynamic_cast<TfrmUpKartForm&>(*dispatcher().lastOpened.get());
    card.add<CompanyGuide>("guide", card, done).nextStep();
}

} // namespace kavrel
