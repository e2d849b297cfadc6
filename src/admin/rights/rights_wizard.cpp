#include "admin/rights/stored_rights.h"
#include "admin/rights/wizard_page.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "forms/base/root_form.h"
#include "platform/ui/controls/list_box.h"

namespace kavrel {
namespace {

const QString title = "Şirketlerde Yetki İşlemleri";

/// The users, roles and rights of one company, page by page.
class TfrmSirketYetki final : public TfrmUpForm {
    TupLabel& lbCaption = add<TupLabel>("lbCaption");
    TupPageControl& pcYeniSirket = add<TupPageControl>("pcYeniSirket");
    ListBox &lbSirket = add<ListBox>("lbSirket"), &lbKopyaSirket = add<ListBox>("lbKopyaSirket");
    TupCheckBox& cbSirketKopya = add<TupCheckBox>("cbSirketKopya");
    TupFlatButton &btnGeri = add<TupFlatButton>("btnGeri"), &btnIleri = add<TupFlatButton>("btnIleri"),
                  &BTNTamam = add<TupFlatButton>("BTNTamam"),
                  &btnSirketKopyala = add<TupFlatButton>("btnSirketKopyala");
    std::map<const TabSheet*, std::unique_ptr<WizardPage>> pages;
    bool busy = false;

    void define() override {
        Caption = title;
        Icon = "key";
        WindowSize = {1180, 680};
        layout({
            Label{lbCaption}.style(TextStyle::Heading),
            pcYeniSirket,
            Buttons{Button{btnGeri, "&Geri", [this] { turn(-1); }}.icon("prior"),
                    Button{btnIleri, "&İleri", [this] { turn(+1); }}.icon("next"),
                    Button{BTNTamam, "Kapat", [this] { Close(); }}.cancels()},
        });
        defineCompanyPages();
        addPage("tsRoles", "Rol Tanım ve Yetkileri", makeRolesPage(*this));
        addPage("tsUsers", "Kullanıcı Tanım ve Yetkileri", makeUsersPage(*this));
        addPage("tsYetkiDonem", "Kullanıcılara Dönem Yetkisi Atama", makePeriodAssignmentPage(*this));
        addPage("tsUsersRoles", "Kullanıcılara Rol Yetkisi Atama", makeRoleAssignmentPage(*this));
        addPage("tsADiliski", "ActiveDirectory Yetkilendirme", makeDomainPage(*this));
        pcYeniSirket.setHideTabs(true);
        pcYeniSirket.OnChange += [this] { PageChange(); };
        lbSirket.OnDblClick += [this] { turn(+1); };
    }

    void defineCompanyPages() {
        pcYeniSirket.addPage("tsIlkSayfa", "").append(Group{"Şirket Seçimi", lbSirket});
        pcYeniSirket.addPage("tsYetkiKopya", "Yetki Kopyala")
            .append(
                {Check{cbSirketKopya, "Rol, kullanıcı ve yetkileri aşağıdaki şirketten al"}.onChange(
                     [this] { enableTakeOver(); }),
                 lbKopyaSirket,
                 Inline{Button{btnSirketKopyala, "Yetkileri Al", [this] { takeRights(); }}.icon("copy"), Stretch{}}});
        enableTakeOver();
    }

    void addPage(const QString& name, const QString& caption, std::unique_ptr<WizardPage> page) {
        TabSheet& sheet = pcYeniSirket.addPage(name, caption);
        page->define(sheet);
        page->OnBusy += [this](bool isBusy) {
            busy = isBusy;
            enableTurning();
        };
        pages[&sheet] = std::move(page);
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        for (DataSet& company :
             TupQuery("SELECT COMPANYID, COMPANYNO FROM COMPANY WHERE COMPANYTYPE = 1 ORDER BY COMPANYNO")) {
            for (ListBox* list : {&lbSirket, &lbKopyaSirket})
                list->Add(company["COMPANYNO"].AsString(), company["COMPANYID"]);
        }
        if (lbSirket.Count() == 1)
            lbSirket.ItemIndex = 0;
        PageChange();
    }

    void FormCloseQuery(bool& canClose) override {
        if (busy)
            canClose = MsgSor("Kaydedilmemiş değişiklikler var. Kapatılsın mı?");
    }

    static int chosenCompany(const ListBox& list) {
        return list.ItemIndex < 0 ? 0 : list.Items()[list.ItemIndex].value.toInt();
    }

    void turn(int step) {
        if (chosenCompany(lbSirket) == 0)
            MessageAbort("Şirket Seçimi Yapınız!");
        pcYeniSirket.setActivePageIndex(pcYeniSirket.ActivePageIndex() + step);
    }

    void PageChange() {
        const TabSheet& sheet = *pcYeniSirket.ActivePage();
        const int index = sheet.PageIndex();
        // The company's choice leads in; the steps after it are counted.
        const int steps = pcYeniSirket.PageCount() - 1;
        lbCaption.Caption =
            index == 0 ? TranslateText(title, ClassName(), 0, -1, "lbCaption") + QString(" [1 / %1]").arg(steps)
                       : lbSirket.Items()[lbSirket.ItemIndex].text + " - " + sheet.Caption() +
                             QString("  [%1 / %2]").arg(index).arg(steps);
        enableTurning();
        if (const auto page = pages.find(&sheet); page != pages.end())
            page->second->enter(chosenCompany(lbSirket));
    }

    void enableTurning() {
        const int index = pcYeniSirket.ActivePageIndex();
        btnGeri.Enabled = !busy && index > 0;
        btnIleri.Enabled = !busy && index < pcYeniSirket.PageCount() - 1;
        BTNTamam.Enabled = !busy;
    }

    void enableTakeOver() { lbKopyaSirket.Enabled = btnSirketKopyala.Enabled = cbSirketKopya.Checked(); }

    void takeRights() {
        if (chosenCompany(lbKopyaSirket) == 0)
            MessageAbort("Kopyalanacak Şirket Seçmediniz!");
        takeRightsOfCompany(chosenCompany(lbKopyaSirket), chosenCompany(lbSirket));
        MsgUyar("İşlem başarı ile tamamlandı");
    }
};

const RegisterForm<TfrmSirketYetki> registration{"TfrmSirketYetki"};

} // namespace
} // namespace kavrel
