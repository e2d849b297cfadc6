#include "admin/rights/account_page.h"

#include "admin/rights/rights_copy.h"
#include "admin/users/users.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"

namespace kavrel {
namespace {

constexpr std::pair<ButtonCode, const char*> commonRights[] = {
    {RightRun, "Çalıştır"},
    {RightAdd, "Ekle"},
    {RightEdit, "Düzelt"},
    {RightDelete, "Sil"},
    {RightPrint, "Yazdır"},
    {RightEditView, "Görünüm Düzenle"},
    {RightPostVoucher, "Muhasebe Kayıt"},
    {RightRemoveVoucher, "Muhasebe Sil"},
    {RightOpenVoucher, "Muhasebe Fişi"},
    {RightDocuments, "Dökümanlar && Sorgu"},
};

} // namespace

AccountPage::AccountPage(Form& wizard, const QString& kind)
    : WizardPage(wizard), kind(kind), accounts(wizard.add<TupQuery>("q" + kind + 's')),
      related(wizard.add<TupQuery>("q" + kind + "Related").detailOf(accounts)),
      tree(wizard.add<RightsTree>("tmp" + kind + "Yetki")) {
    accounts.BeforePost += [this] { prepareAccountRow(accounts, isRole()); };
}

void AccountPage::define(TabSheet& sheet) {
    TupDataSource& source = wizard.sourceOf(accounts);
    source.AutoEdit = false;
    sheet.append(Columns{
        Rows{rowButtons(), Rows{fields()}.on(accounts).named("pnl" + kind),
             Columns{Grid{accounts, listColumns()}.readOnly().multiSelect().fitColumns().named(gridName()),
                     relatedList()}
                 .named("pnl" + kind + "List")}
            .weight(3),
        Rows{rightsPane()}.weight(2),
    });
    source.OnStateChange += [this] { SetButtons(); };
    accounts.AfterScroll += [this] { SetButtons(); };
}

Item AccountPage::rowButtons() {
    const auto start = [this](bool isNew) {
        return [this, isNew] {
            isNew ? accounts.Append() : accounts.Edit();
            wizard.get<Control>("pnl" + kind).SetFocus();
        };
    };
    return Toolbar{
        Button{named("Ekle"), "Yeni", start(true)}.icon("new").hint("Yeni Kayıt"),
        Button{named("Duzelt"), "Düzelt", start(false)}.icon("edit").hint("Kayıt Değişikliği"),
        Button{named("Sil"), "Sil", [this] { remove(); }}.icon("delete").hint("Kayıt Sil"),
        Separator{},
        Button{named("Kaydet"), "Kaydet", [this] { save(); }}.icon("save"),
        Button{named("Vazgec"), "Vazgeç", [this] { cancel(); }}.icon("undo").cancels(),
        Stretch{},
        Button{named("YetkiKopya"), copyCaption(), [this] { copyRights(); }}.icon("copy"),
    };
}

Item AccountPage::rightsPane() {
    return Rows{
        Toolbar{
            Button{named("YetkiDuzenle"), "Yetkilere Bak && Düzenle", [this] { ButonControl(true); }}.icon("key"),
            Separator{},
            Button{named("YetkiKaydet"), "Kaydet", [this] { saveRights(); }}.icon("save"),
            Button{named("YetkiVazgec"), "Vazgeç", [this] { cancel(); }}.icon("undo").cancels(),
            Stretch{},
        },
        tree.layout({Column{"CAPTION", "Ekranlar"}.readOnly().width(36),
                     Column{"ALLOWED", "Yetkisi"}.hidden().onChange([this] { tree.NodeYetki(tree.currentRow()); }),
                     Column{"BYROLES", "Rol Yetkisi"}.readOnly().hidden()})
            .fixedRows()
            .fitColumns()
            .withView([](GridView& view) { view.ColumnSorting = false; })
            .named(treeName())
            .menu(bulkMenu()),
    };
}

PopupMenu& AccountPage::bulkMenu() {
    auto& menu = wizard.add<PopupMenu>("pop" + kind + "Yetki");
    const auto add = [&](int code, const QString& caption) {
        MenuItem& item = menu.item(QString("mi%1%2").arg(kind).arg(code), caption);
        item.AutoCheck = true;
        item.OnClick += [this, code](MenuItem& clicked) {
            tree.setAll(clicked.Checked, code == RightMenu ? QString() : withoutAccelerator(clicked.Caption));
        };
    };
    add(RightMenu, "Tüm Yetkiler");
    for (const auto& [code, caption] : commonRights)
        add(code, caption);
    menu.OnPopup += [this, &menu] {
        for (MenuItem* item : menu.Items())
            item->Enabled = editingRights;
    };
    return menu;
}

void AccountPage::open() {
    if (tree.IsEmpty()) {
        tree.fill(readMenuNodes(MenuDepth::EntriesAndRights));
        view(treeName()).FullCollapse();
    }
    related.ParamByName("CI") = companyId;
    accounts.Requery();
    related.Requery();
    SetButtons();
}

void AccountPage::showRights() {
    const Rights denied = deniedRights(companyId, accountId());
    tree.MenuGuncelle("ALLOWED", [&](const MenuNode& node) { return !denied.contains(node.right); });
}

void AccountPage::ButonControl(bool editing) {
    tree.Cancel();
    if (editing)
        showRights();
    editingRights = editing;
    view(treeName()).column("ALLOWED").Visible = editing;
    view(treeName()).column("BYROLES").Visible = editing && !isRole();
    SetButtons();
}

void AccountPage::SetButtons() {
    const bool idle = !accounts.editing() && !editingRights;
    const auto enable = [this](const QStringList& buttons, bool enabled) {
        for (const QString& button : buttons)
            wizard.get<Control>(named(button)).Enabled = enabled;
    };
    enable({"Ekle"}, idle);
    enable({"Duzelt", "Sil", "YetkiDuzenle", "YetkiKopya"}, idle && !accounts.IsEmpty());
    enable({"Kaydet", "Vazgec"}, accounts.editing());
    enable({"YetkiKaydet", "YetkiVazgec"}, editingRights);
    wizard.get<Control>("pnl" + kind).Enabled = !editingRights;
    wizard.get<Control>("pnl" + kind + "List").Enabled = idle;
    view(treeName()).Editing = editingRights;
    OnBusy(!idle);
}

void AccountPage::saveRights() {
    tree.CheckBrowseMode();
    const Rights denied = tree.denied();
    const BusyCursor busy;
    for (const int id : selected(gridName(), "USERID")) {
        try {
            setDeniedRights(companyId, id, denied);
        } catch (const Error& error) {
            MsgUyar("Database Bağlanırken Hata Oluştu. Takrar deneyiniz.\rHata : " + error.message());
        }
    }
    ButonControl(false);
}

void AccountPage::cancel() {
    accounts.Cancel();
    ButonControl(false);
}

void AccountPage::copyRights() {
    const auto dialog = makeForm<TfrmYetkiKopyala>(&wizard);
    dialog->SirketId = companyId;
    dialog->Role = isRole();
    dialog->ShowModal();
}

} // namespace kavrel
