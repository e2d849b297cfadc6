#pragma once

#include "edocuments/providers/provider_module.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// The register of e-document users as an integrator lists it, beside the company's own accounts of each number.
/// The opener fills `tmpGIBAdresList`; with `btnTamam` shown, the user picks one alias.
class TfrmKullaniciListele final : public Form {
public:
    TfrmKullaniciListele();

    void SetProvider(ProviderRef provider) { fProvider = std::move(provider); }
    /// Copies the rows of an integrator's list.
    void copyFrom(DataSet& aliases);
    /// Shows only the rows of this number.
    void showOnly(const QString& taxNo);

    TupMemoryData& tmpGIBAdresList;
    ProviderRef fProvider;
    TdataModuleDocument* fModule = nullptr;
    QString SelectedAlias;

private:
    void define() override;
    void FormShow() override;
    void Action1Execute();
    void findAccounts();

    QString onlyNumber_;
};

} // namespace kavrel
