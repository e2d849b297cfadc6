#include "edocuments/providers/contract.h"

#include "edocuments/providers/provider_module.h"

#include <array>
#include <map>

namespace kavrel {
namespace {

/// By `TISoap`.
const QStringList IntegratorCodes = {"DTP", "ING", "FIT", "PARK", "EDM"};

/// By class name in capitals.
std::map<QString, std::function<ProviderModule()>>& moduleClasses() {
    static std::map<QString, std::function<ProviderModule()>> classes;
    return classes;
}

std::array<QString, dteGrowers + 1> tickets;

} // namespace

std::optional<TISoap> integratorOf(const QString& providerName) {
    const qsizetype place = IntegratorCodes.indexOf(providerName.section('_', 0, 0).toUpper());
    return place < 0 ? std::nullopt : std::optional(static_cast<TISoap>(place));
}

void registerProviderModule(const QString& className, std::function<ProviderModule()> make) {
    moduleClasses()[className.toUpper()] = std::move(make);
}

std::optional<DeskDocuments> deskDocumentsOf(const Component* component) {
    const auto* desk = dynamic_cast<const EDocumentDesk*>(component);
    return desk ? std::optional(desk->deskDocuments) : std::nullopt;
}

/// The class of an integrator whose module is not named by its code.
QString moduleNameOf(const QString& code) { return code == "EFB" ? "FINANSBANK" : code; }

ProviderModule CreateDocumentModule(const QString& providerName, const Component* user) {
    static const QStringList codes = IntegratorCodes + QStringList{"EFB"};
    const auto code = std::ranges::find_if(codes, [&](const QString& one) { return providerName.contains(one); });
    const auto found = code == codes.end() ? moduleClasses().end() : moduleClasses().find("TDM" + moduleNameOf(*code));
    if (found == moduleClasses().end())
        return nullptr;

    ProviderModule module = found->second();
    module->Name = "dm" + moduleNameOf(*code);
    module->OwnerDesk = deskDocumentsOf(user).value_or(DeskDocuments{});
    module->DocDirection = module->OwnerDesk.direction;
    return module;
}

ProviderModule CreateEProviderModule(ProviderRef provider, const Component* user) {
    if (!provider)
        provider = GetDefaultEProvider(dteInvoice);
    const QString name = provider ? provider->Provider : "";
    ProviderModule module = CreateDocumentModule(name, user);
    if (!module)
        throw Error("eFatura (" + name + ") Dağıtım modülü yüklenemedi!");
    module->SetProviderAyarlar(provider, {});
    module->Provider = provider;
    if (name.contains("_eArsiv"))
        module->fProviderEArsiv = provider;
    return module;
}

QString& eDocumentAuthorization(TDocumentType kind) { return tickets[kind]; }

void FreeDocumentModules() { tickets = {}; }

} // namespace kavrel
