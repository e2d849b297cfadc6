#include "finance/accounts/account_documents.h"

#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "finance/accounts/account_records.h"
#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

enum class For { Customers, Suppliers, All };

struct Entry {
    const char* submenu;
    const char* caption;
    const char* form;
    For accounts;
    int transType = 0;
};

constexpr std::pair<const char*, const char*> submenus[] = {
    {"actOdeme", "Ödeme"}, {"actTahsilat", "Tahsilat"}, {"actCekSenet", "Çek Senet"}};
constexpr int ChequeEndorsement = 2300, NoteEndorsement = 2500;

constexpr Entry entries[] = {
    {nullptr, "Satış Faturaları", "frmFaturalar_101", For::Customers},
    {nullptr, "Satış İrsaliyeleri", "frmFISPARAMIKTARCLASS_102", For::Customers},
    {nullptr, "Satış Siparişleri", "frmORDERS_103", For::Customers},
    {nullptr, "Satış İade Faturaları", "frmFatIrsIade_104", For::Customers},
    {nullptr, "Satış İade İrsaliyesi", "frmFatIrsIade_120", For::Customers},
    {nullptr, "Taksitli Satış", "frmTaksitliSatis_101", For::Customers},
    {nullptr, "Satınalma Faturaları", "frmFaturalar_201", For::Suppliers},
    {nullptr, "Satınalma İrsaliyeleri", "frmFISPARAMIKTARCLASS_202", For::Suppliers},
    {nullptr, "Satınalma Siparişleri", "frmORDERS_203", For::Suppliers},
    {nullptr, "Satınalma İade Faturaları", "frmFatIrsIade_204", For::Suppliers},
    {nullptr, "Satınalma İade İrsaliyesi", "frmFatIrsIade_220", For::Suppliers},
    {nullptr, "Cari Virman", "frmFISPARACLASS_408", For::All},
    {"actOdeme", "Kasa", "frmFISPARACLASS_403", For::Suppliers},
    {"actOdeme", "Banka", "frmFISPARACLASS_404", For::Suppliers},
    {"actTahsilat", "Kasa", "frmFISPARACLASS_406", For::Customers},
    {"actTahsilat", "Banka", "frmFISPARACLASS_407", For::Customers},
    {"actCekSenet", "Müşteri Çek Giriş Bordrosu", "frmCekMusGiris", For::Customers},
    {"actCekSenet", "Müşteri Senet Giriş Bordrosu", "frmSenMusGir", For::Customers},
    {"actCekSenet", "Firma Çek Çıkış Bordrosu", "frmCekFirCik", For::Suppliers},
    {"actCekSenet", "Firma Senet Çıkış Bordrosu", "frmSenFirCik", For::Suppliers},
    {"actCekSenet", "Müşteri Çek Hareket Bordrosu", "frmCekMusHar", For::Suppliers, ChequeEndorsement},
    {"actCekSenet", "Müşteri Senet Hareket Bordrosu", "frmSenMusHar", For::Suppliers, NoteEndorsement},
    {"actCekSenet", "Firma Çek Hareket Bordrosu", "frmCekFirHar", For::All},
    {"actCekSenet", "Firma Senet Hareket Bordrosu", "frmSenFirmaHar", For::All},
};

QString itemName(const Entry& entry) { return QString("act") + entry.form; }

bool suits(For accounts, int accountType) {
    return accounts == For::All || accountType == CustomerAndSupplierAccount ||
           accountType == (accounts == For::Customers ? CustomerAccount : SupplierAccount);
}

void actPopupMenu(const Entry& entry, int actId) {
    ExecuteFormNewRecord(entry.form);
    auto* document = dynamic_cast<TfrmupFisForm*>(findForm('T' + QString(entry.form).section('_', 0, 0)));
    if (!document || document->qryMaster.State() != dsInsert)
        return;
    if (entry.transType != 0)
        document->qryMaster["TRANSTYPE"] = entry.transType;
    document->qryMaster["ACTID"] = actId;
    document->DBGDetail.SetFocus();
}

} // namespace

void addAccountDocuments(TfrmUpKartForm& form) {
    form.pmIslemler.separator();
    const auto add = [&form](MenuItem& menu, const char* submenu) {
        for (const Entry& entry : entries) {
            // A document that this program lacks is offered disabled.
            if (QString(entry.submenu) == submenu)
                menu.item(itemName(entry), entry.caption,
                          [&form, &entry] { actPopupMenu(entry, form.masterKey().AsInteger()); })
                    .Enabled = isFormRegistered('T' + QString(entry.form).section('_', 0, 0));
        }
    };
    add(form.pmIslemler, nullptr);
    for (const auto& [name, caption] : submenus)
        add(form.pmIslemler.item(name, caption), name);
}

void showAccountDocuments(TfrmUpKartForm& form) {
    const bool hasAccount = form.masterKey().AsInteger() > 0 && form.qryMaster.State() != dsInsert;
    for (const Entry& entry : entries)
        form.showMenuItem(itemName(entry), hasAccount && suits(entry.accounts, form.qryMaster["ACTTYPE"].AsInteger()));
    for (const auto& submenu : submenus) {
        MenuItem& menu = form.get<MenuItem>(submenu.first);
        menu.Visible = std::ranges::any_of(menu.Items(), [](const MenuItem* item) { return item->Visible(); });
    }
}

} // namespace kavrel
