#include "edocuments/dtp/dtp_module.h"

#include "core/settings/settings.h"
#include "edocuments/dtp/receipt_messages.h"

namespace kavrel {
namespace {

const RegisterProviderModule<TdmDTP> registered("TdmDTP");

/// The three services share it; DTP's service description names it.
QString serviceNamespace() { return IniReadString("eBelge", "DTPNamespace", "http://tempuri.org/"); }

const QString& addressOf(const tEProvider& provider, TDocumentType kind) {
    return kind == dteDespatch ? provider.IrsWsURL : kind == dteGrowers ? provider.MusWsURL : provider.wsURL;
}

} // namespace

void TdmDTP::useServiceOf(TDocumentType kind) {
    WSUrl = Provider ? addressOf(*Provider, kind) : QString();
    if (WSUrl.isEmpty())
        throw Error("Özel Entegratör Tanımlarınız Eksik");
    WSCorporateCode = Provider->Corporate;
    WSUserName = Provider->UserName;
    WSPassword = Provider->Password;
    WSTempCode = Provider->TempCode.isEmpty() ? "MANUAL" : Provider->TempCode;
    CompanyName = Provider->CompanyName;
}

std::unique_ptr<soap::Client> TdmDTP::serviceOf(TDocumentType kind) {
    useServiceOf(kind);
    return GeteDocLink(serviceNamespace(), kind == dteGrowers ? soap::Version::Soap12 : soap::Version::Soap11);
}

QString TdmDTP::GetTicket(TDocumentType kind, bool offline) {
    if (offline)
        return "OFFLINEDOCUMENT";
    if (!Provider)
        return {};
    useServiceOf(kind);
    const QString cached = eDocumentAuthorization(kind);
    return cached.isEmpty() ? GetNewTicket(kind) : cached;
}

const QString& TdmDTP::ticketOf(TDocumentType kind) { return eDocumentAuthorization(kind) = GetTicket(kind); }

QString TdmDTP::GetNewTicket(TDocumentType kind) {
    const auto service = serviceOf(kind);
    QString ticket;
    try {
        ticket =
            kind == dteGrowers
                ? service->call(dtp::receipts::GetFormsAuthenticationToken{WSCorporateCode, WSUserName, WSPassword})
                : service->call(dtp::GetFormsAuthenticationTicket{WSCorporateCode, WSUserName, WSPassword});
    } catch (const Error& error) {
        MsgUyar("* Hata : " + error.message());
    }
    if (ticket.isEmpty())
        MsgUyar("WSCorporateCode : " + WSCorporateCode + "\rWSUserName : " + WSUserName +
                "\rWSPassword : ***** Bilgileri İle Ticket Alınamadı");
    return ticket;
}

} // namespace kavrel
