#include "edocuments/sending/registered_users.h"

#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "documents/items/e_document_rules.h"
#include "edocuments/desks/registered_user_list.h"
#include "edocuments/providers/provider_module.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// Its choice is the current row, or with `ticks` the ticked ones.
class AliasWindow final : public Form {
public:
    AliasWindow(DataSet& aliases, const QString& caption, bool ticks)
        : aliases(aliases), title(caption), ticks(ticks) {}

private:
    void define() override {
        Caption = title;
        WindowSize = {640, 300};
        const std::vector<Column> columns{
            // Posted at once, so that the tick which it replaces goes.
            Column{"Sec", "Seç"}.editable().hidden(!ticks).onChange([this] { aliases.CheckBrowseMode(); }),
            Column{"etiket", "GİB Etiket"}.width(36),
            Column{"unvan", "Ünvan"}.hidden(ticks),
            {"kayitZamani", "Kayıt Zamanı"},
            Column{"iseDesPatch", "e-İrsaliye"}.hidden(!ticks)};
        layout({
            Grid{aliases, columns}.readOnly().fitColumns().onDblClick([this] {
                if (!ticks)
                    ModalResult = mrOk;
            }),
            Buttons{OkButton{}, CancelButton{}},
        });
    }

    DataSet& aliases;
    QString title;
    bool ticks;
};

} // namespace

std::unique_ptr<AliasList> LoadEDocProviders(const QString& taxNo, const TDocumentsType& kinds,
                                             const QString& waitText) {
    std::unique_ptr<AliasList> found;
    bool hasProvider = false;
    for (const TDocumentType kind : kinds) {
        const ProviderRef provider = GetDefaultEProvider(kind);
        if (!provider)
            continue;
        hasProvider = true;
        const ProviderModule module = CreateEProviderModule(provider);
        ShowBusyStatus(waitText);
        const auto done = qScopeGuard(HideBusyStatus);
        DataSet* aliases = module->GetCustomerByVN(taxNo, {kind});
        if (!aliases)
            continue;
        if (!found)
            found = std::make_unique<AliasList>();
        for (const DataSet& alias : *aliases) {
            found->Append();
            found->copyRecordFrom(alias);
            found->Post();
        }
        found->First();
    }
    if (!hasProvider) {
        ShowCustomMessageDlg("Herhangi bir " + alarming("entegratör hesabı") + " bulunamadı.<br>" +
                                 alarming("Lütfen Vovudiv yazılımından entegratör ayarlarını kontrol ediniz."),
                             mtWarning);
    }
    return found;
}

std::optional<QString> SelectMusteriAlias(const QString& taxNo, TdataModuleDocument& module, const QString& usual,
                                          TDocumentType kind) {
    const bool invoices = kind != dteDespatch;
    const bool reload = !module.Provider || module.Provider->Provider != "EFB";
    DataSet* aliases = module.GetKullaniciListesi(
        taxNo, {}, reload, invoices ? TDocumentsType{dteInvoice, dteArchiveInvoice} : TDocumentsType{dteDespatch});
    // A card's mailbox of blanks names none: nothing may be sent to it.
    const QString given = usual.trimmed();
    if (!aliases || aliases->RecordCount() < 2)
        return given;
    const auto window = makeForm<TfrmKullaniciListele>();
    window->SetProvider(module.Provider);
    window->fModule = &module;
    window->get<TupFlatButton>("btnYenile").Visible = false;
    window->copyFrom(*aliases);
    window->showOnly(taxNo);
    window->tmpGIBAdresList.Locate("etiket", given);
    if (window->ShowModal() != mrYes)
        return {};
    return window->SelectedAlias;
}

bool tickAliases(AliasList& aliases, const QString& caption) {
    const bool confirmed = makeForm<AliasWindow>(nullptr, aliases, caption, true)->ShowModal() == mrOk;
    aliases.CheckBrowseMode();
    return confirmed;
}

} // namespace kavrel
