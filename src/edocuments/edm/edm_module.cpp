#include "edocuments/edm/edm_module.h"

#include "core/messages/dialogs.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "edocuments/edm/despatch_messages.h"
#include "edocuments/edm/invoice_messages.h"
#include "platform/data/change_log.h"

#include <QFileInfo>
#include <QUuid>

namespace kavrel {
namespace {

const RegisterProviderModule<TdmEDM> registered("TdmEDM");

/// Both services share it; EDM's service descriptions name it.
QString serviceNamespace() { return IniReadString("eBelge", "EDMNamespace", "http://tempuri.org/"); }

const QString& addressOf(const tEProvider& provider, TDocumentType kind) {
    return kind == dteDespatch ? provider.IrsWsURL : kind == dteGrowers ? provider.MusWsURL : provider.wsURL;
}

QString applicationName() {
    return QFileInfo(GetModulePath()).fileName() + ' ' + FileVersionString().replace(',', '.');
}

} // namespace

void TdmEDM::useServiceOf(TDocumentType kind) {
    WSUrl = Provider ? addressOf(*Provider, kind) : QString();
    if (WSUrl.isEmpty())
        throw Error("Özel Entegratör Tanımlarınız Eksik");
    WSCorporateCode = Provider->Corporate;
    WSUserName = Provider->UserName;
    WSPassword = Provider->Password;
    WSTempCode = Provider->TempCode.isEmpty() ? "MANUAL" : Provider->TempCode;
    CompanyName = Provider->CompanyName;
}

std::unique_ptr<soap::Client> TdmEDM::serviceOf(TDocumentType kind) {
    if (kind == dteGrowers)
        throw Error("EDM'nin e-Müstahsil servisi yok.");
    useServiceOf(kind);
    return GeteDocLink(serviceNamespace(), soap::Version::Soap11, soap::Style::Bare, soap::Action::Operation);
}

QString TdmEDM::GetTicket(TDocumentType kind, bool offline) {
    if (offline)
        return "OFFLINEDOCUMENT";
    if (!Provider)
        return {};
    useServiceOf(kind);
    const QString cached = eDocumentAuthorization(kind);
    return cached.isEmpty() ? GetNewTicket(kind) : cached;
}

const QString& TdmEDM::ticketOf(TDocumentType kind) { return eDocumentAuthorization(kind) = GetTicket(kind); }

QString TdmEDM::GetNewTicket(TDocumentType kind) {
    const QString ticket = OpenSession(kind);
    if (ticket.isEmpty()) {
        MsgUyar("WSCorporateCode : " + WSCorporateCode + "\rWSUserName : " + WSUserName +
                "\rWSPassword : *****\r\nBilgileri İle Ticket Alınamadı" +
                (ReturnMessage.isEmpty() ? QString() : "\r\n" + ReturnMessage));
    }
    return ticket;
}

QString TdmEDM::OpenSession(TDocumentType kind) {
    ReturnMessage = "Kullanıcı Bulunamadı!";
    ReturnErrorCode = "11010";
    try {
        const auto reply = call(kind, edm::LoginRequest{.REQUEST_HEADER = requestHeader(kind, HeaderUse::LogIn),
                                                        .USER_NAME = WSUserName,
                                                        .PASSWORD = WSPassword});
        if (reply.REQUEST_RETURN) {
            const auto& warnings = reply.REQUEST_RETURN->WARNINGS;
            ReturnMessage = warnings.empty() ? QString() : warnings.front();
            ReturnErrorCode = QString::number(reply.REQUEST_RETURN->RETURN_CODE);
            // A refused log-in may come with a session id all the same; it opens nothing.
            if (reply.REQUEST_RETURN->RETURN_CODE != 0)
                return {};
        } else {
            ReturnMessage.clear();
            ReturnErrorCode = "0";
        }
        return reply.SESSION_ID.value_or(QString()).trimmed();
    } catch (const Error& error) {
        ReturnMessage = error.message();
        return {};
    }
}

edm::REQUEST_HEADERType TdmEDM::requestHeader(TDocumentType kind, HeaderUse use, const QString& transaction) const {
    edm::REQUEST_HEADERType header{
        .SESSION_ID = use == HeaderUse::LogIn ? QString("0") : eDocumentAuthorization(kind),
        .CLIENT_TXN_ID = transaction.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : transaction,
        .ACTION_DATE = QDateTime::currentDateTime(),
        .REASON = Provider && Provider->TestAccount ? "TEST" : "PROD",
        .APPLICATION_NAME = applicationName(),
        .HOSTNAME = GetComputerName(),
        .CHANNEL_NAME = CompanyName,
    };
    if (use == HeaderUse::Work)
        header.COMPRESSED = "N";
    return header;
}

} // namespace kavrel
