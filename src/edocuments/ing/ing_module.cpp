#include "edocuments/ing/ing_module.h"

#include "core/settings/settings.h"
#include "platform/os/files.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

const RegisterProviderModule<TdmING> registered("TdmING");

/// The e-invoice service's namespace, which its description publishes: one slash follows the scheme.
QString invoiceNamespace() { return IniReadString("eBelge", "INGNamespace", "http:/fit.example/eInvoice/"); }
/// The namespace of the e-archive service's invoice operations.
QString archiveNamespace() {
    return IniReadString("eBelge", "INGeArsivNamespace", "http://fit.example/earchive/invoice");
}

constexpr int FiveMinutes = 300'000;

} // namespace

TdmING::TdmING() { timeoutMilliseconds = FiveMinutes; }

std::unique_ptr<soap::Client> TdmING::bind(bool archive) {
    const ProviderRef account = archive ? ProviderEArsiv() : Provider;
    WSUrl = account ? account->wsURL.trimmed() : QString();
    // Without an address nothing is sent: the credentials travel in the header of every request.
    if (WSUrl.isEmpty())
        throw Error(archive ? "e-Arşiv servis adresi tanımlı değil; Özel Entegratör Tanımlarınız Eksik"
                            : "e-Fatura servis adresi tanımlı değil; Özel Entegratör Tanımlarınız Eksik");
    auto client = GeteDocLink(archive ? archiveNamespace() : invoiceNamespace(), soap::Version::Soap11,
                              archive ? soap::Style::Bare : soap::Style::BareQualified, soap::Action::Operation);
    // Always the e-invoice account's log-in, also for the e-archive service.
    const QString login = Provider ? Provider->UserName + ':' + Provider->Password : QString(":");
    client->useHeader("Authorization: Basic " + login.toUtf8().toBase64());
    client->OnRequest +=
        [this](const QString& operation, const QByteArray& request) { copyRequest(operation, request); };
    client->OnReply += [this](const QString&, const QByteArray& reply) { copyReply(reply); };
    return client;
}

void TdmING::copyRequest(const QString& operation, const QByteArray& request) {
    const QString folder = eDocumentPath(foldersOf(dteInvoice).SorgulaFolder);
    if (_BeforeExecFileName.isEmpty() || !_BeforeExecFileName.startsWith(eDocumentPath(QString())))
        _BeforeExecFileName = folder + QString(operation).remove(QRegularExpression("Request(Type)?$")) + ".xml";
    try {
        writeFile(_BeforeExecFileName, request);
    } catch (const Error&) {
        // A copy is only for reading afterwards; the call goes on without it.
    }
}

void TdmING::copyReply(const QByteArray& reply) {
    if (!keepReplies || _AfterExecFileName.isEmpty())
        return;
    try {
        writeFile(_AfterExecFileName, reply);
    } catch (const Error&) {
    }
}

void TdmING::copiesAs(const QString& request, const QString& reply) {
    const QString folder = eDocumentPath(foldersOf(dteInvoice).SorgulaFolder);
    _BeforeExecFileName = request.isEmpty() ? QString() : folder + request + "TdmING.xml";
    _AfterExecFileName = reply.isEmpty() ? QString() : folder + reply + "TdmING.xml";
    keepReplies = !reply.isEmpty();
}

} // namespace kavrel
