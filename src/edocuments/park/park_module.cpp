#include "edocuments/park/park_module.h"

#include "core/messages/dialogs.h"
#include "core/settings/settings.h"

namespace kavrel {
namespace {

const RegisterProviderModule<TdmPark> registered("TdmPark");

/// The integration and e-archive services' own namespace, which their descriptions publish.
QString serviceNamespace() { return IniReadString("eBelge", "ParkNamespace", "http://park.example/"); }
/// The e-despatch service's, the placeholder of services whose authors set none.
QString despatchNamespace() { return IniReadString("eBelge", "ParkIrsaliyeNamespace", "http://tempuri.org/"); }
/// The host of the platform's schemas, whose paths are fixed.
QString platformSchemas() {
    QString host = IniReadString("eBelge", "ParkPlatformSchemaHost", "http://platform.example");
    while (host.endsWith('/'))
        host.chop(1);
    return host;
}

const QString& addressOf(const tEProvider& provider, TDocumentType kind) {
    return kind == dteDespatch ? provider.IrsWsURL : kind == dteGrowers ? provider.MusWsURL : provider.wsURL;
}

} // namespace

bool TdmPark::isExpiredSession(const QString& text) {
    return text.contains("Aktif Session bulunamadı.") || text.contains("Oturum bilgisi doğrulanamadı.");
}

void TdmPark::useServiceOf(TDocumentType kind) {
    WSUrl = Provider ? addressOf(*Provider, kind) : QString();
    if (WSUrl.trimmed().isEmpty())
        throw Error("Özel Entegratör Tanımlarınız Eksik");
    WSCorporateCode = Provider->Corporate;
    WSUserName = Provider->UserName;
    WSPassword = Provider->Password;
    WSTempCode = Provider->TempCode.isEmpty() ? "MANUAL" : Provider->TempCode;
    CompanyName = Provider->CompanyName;
}

std::unique_ptr<soap::Client> TdmPark::newClient(TDocumentType kind, bool archiveService) {
    if (kind == dteGrowers)
        throw Error("Bu seçenek bu entegratörde aktif değildir!");
    useServiceOf(kind);
    const QString platform = platformSchemas();
    return GeteDocLink(
        kind == dteDespatch && !archiveService ? despatchNamespace() : serviceNamespace(), soap::Version::Soap11,
        soap::Style::QualifiedParameters, soap::Action::NamespaceAndOperation,
        {{park::ArchiveRole, platform + "/ei/wsdl/archive"}, {park::despatch::PlatformRole, platform + "/ei/wsdl"}});
}

soap::Client& TdmPark::clientOf(TDocumentType kind, bool archiveService) {
    std::unique_ptr<soap::Client>& client = kind == dteDespatch ? eDespatchService
                                            : archiveService    ? eArchiveService
                                                                : Servis;
    if (!client)
        client = newClient(kind, archiveService);
    return *client;
}

QString TdmPark::GetSessionID(TDocumentType kind) {
    if (!Provider)
        return {};
    if (Provider->isOffLine)
        return "OFFLINEDOCUMENT";
    if (kind == dteGrowers)
        return {};
    try {
        // Each log-in has a client of its own; the e-invoice one also opens e-archive sessions once it exists.
        if (kind == dteDespatch)
            eDespatchService = newClient(kind, false);
        else if (kind == dteInvoice)
            Servis = newClient(kind, false);
        else if (!Servis)
            eArchiveService = newClient(kind, true);
    } catch (const Error& error) {
        MsgUyar(error.message(), mtWarning);
        return {};
    }
    return GetNewSessionID(kind);
}

QString TdmPark::GetNewSessionID(TDocumentType kind) {
    QString session;
    const auto take = [&](const auto& reply) {
        session = reply.IsSuccessLogin ? reply.SessionId.value_or(QString()).trimmed() : QString();
    };
    try {
        if (kind == dteDespatch && eDespatchService)
            take(eDespatchService->call(park::Login{.userName = WSUserName, .password = WSPassword}));
        else if (kind != dteDespatch && kind != dteGrowers && Servis)
            take(Servis->call(park::Login{.userName = WSUserName, .password = WSPassword}));
        else if (kind == dteArchiveInvoice && eArchiveService)
            take(eArchiveService->call(park::archive::Login{.userName = WSUserName, .password = WSPassword}));
    } catch (const Error& error) {
        MsgUyar("* Hata : " + error.message(), mtWarning);
    }
    if (session.isEmpty()) {
        MsgUyar("WSUserName : " + WSUserName +
                    "\rWSPassword : ***** Bilgileri İle Oturum açılamadı, oturum kimliği boş döndü.",
                mtWarning);
    }
    return session;
}

const QString& TdmPark::sessionOf(TDocumentType kind) {
    QString& cached = eDocumentAuthorization(kind);
    if (cached.isEmpty())
        cached = GetSessionID(kind);
    return cached;
}

park::REQUEST_HEADERType TdmPark::requestHeader(TDocumentType kind, std::optional<QString> compressed) const {
    return {.SESSION_ID = eDocumentAuthorization(kind), .COMPRESSED = std::move(compressed)};
}

park::archive::REQUEST_HEADERType TdmPark::archiveHeader(const QString& compressed) const {
    return {.SESSION_ID = eDocumentAuthorization(dteArchiveInvoice), .COMPRESSED = compressed};
}

park::UserList TdmPark::isGIBUser(const QString& taxNo, const QString& session, TDocumentType kind) {
    const QString used = session.isEmpty() ? eDocumentAuthorization(kind) : session;
    if (used.isEmpty())
        return {};
    return call(kind == dteDespatch ? dteInvoice : kind,
                park::CheckUser{park::CheckUserRequest{.REQUEST_HEADER = park::REQUEST_HEADERType{.SESSION_ID = used},
                                                       .USER = park::GIBUSER{.IDENTIFIER = taxNo}}});
}

park::UserList TdmPark::isGIBUserDespatch(const QString& taxNo, const QString& session, TDocumentType kind) {
    const QString used = session.isEmpty() ? eDocumentAuthorization(kind) : session;
    if (used.isEmpty())
        return {};
    return call(dteDespatch, park::despatch::DespatchCheckUser{.vknTckn = taxNo, .sessionId = used});
}

} // namespace kavrel
