// What a module offers integrators' modules and the desks besides building documents.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "edocuments/incoming/document_viewer.h"
#include "edocuments/providers/provider_module.h"
#include "edocuments/rendering/pdf_window.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/sending/send_record.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QFile>
#include <QFileInfo>

namespace kavrel {
namespace {

constexpr int FileMissing = -1, NoDocument = -2;

} // namespace

TdataModuleDocument::TdataModuleDocument() {
    tmpHataliSonuc.with({{"SONUCKODU", ftString, 10}, {"ACIKLAMA", ftString, 200}}).Open();
}

DataSet* TdataModuleDocument::GetHataliSonuc(const QString& code, const QString& text) try {
    tmpHataliSonuc.CloseOpen();
    tmpHataliSonuc.append({{"SONUCKODU", code}, {"ACIKLAMA", text}});
    return &tmpHataliSonuc;
} catch (const Error& error) {
    MsgUyar("GetHataliSonuc : " + error.message(), mtError);
    return nullptr;
}

std::unique_ptr<soap::Client> TdataModuleDocument::GeteDocLink(const QString& nameSpace, soap::Version version,
                                                               soap::Style style, soap::Action action,
                                                               std::map<QString, QString> namespaces) {
    auto client = std::make_unique<soap::Client>(soap::Binding{
        .address = WSUrl,
        .nameSpace = nameSpace,
        .version = version,
        .timeoutMilliseconds = timeoutMilliseconds,
        .style = style,
        .action = action,
        .namespaces = std::move(namespaces),
    });
    client->OnRequest +=
        [this](const QString& operation, const QByteArray& request) { SaveSOAPRequest(operation, request); };
    return client;
}

QString offlineCopyOf(TDocumentType kind, const QString& uuid) {
    return eDocumentPath(foldersOf(kind).XmlOutOffLineFolder, uuid + ".xml");
}

bool isSendingSwitchedOff() {
    if (FindParamIndex("/NOSEND") < 0)
        return false;
    MsgUyar("/NOSEND parametresi gönderimi Engelledi.");
    return true;
}

QString TdataModuleDocument::prepareOffline(TDocumentType kind, SendRecord& record) {
    const QString problem =
        RenderEDocumentPdf(offlineCopyOf(kind, UID), eDocumentPath(foldersOf(kind).DataOutOffLineFolder));
    if (!problem.isEmpty())
        return sendFailure(problem);
    record.markOffline(UID);
    return "ok";
}

QString TdataModuleDocument::deliverOnce(TDocumentType kind, SendRecord& record, const Delivery& delivery) {
    record.claim(UID);
    try {
        const QString result = delivery.post(record);
        if (result == "ok" && kind == dteArchiveInvoice)
            QFile::remove(offlineCopyOf(kind, UID));
        return result;
    } catch (const soap::CallError& error) {
        if (error.kind != soap::CallError::Kind::Unanswered) {
            record.release();
            throw;
        }
        try {
            if (delivery.confirmArrival(record))
                return "ok";
        } catch (const soap::CallError&) {
            // No answer to this either: the send's own error is the one to tell.
        }
        throw Error(error.message() +
                    "\r\nBelge entegratöre ulaşmış olabilir; yeniden düzenlemeden önce durumunu "
                    "sorgulayın. ETTN : " +
                    UID);
    }
}

QString TdataModuleDocument::keepAcceptance(SendRecord& record, const QString& uuid, const QString& number,
                                            const SendRecord::Written& envelope, const SendRecord::Written& state) {
    try {
        record.markSent({uuid, number, envelope, state});
        return "ok";
    } catch (const Error& error) {
        // The document is at the integrator under its claimed UUID; it must not look unsent.
        return sendFailure("Belge entegratöre ulaştı, ancak sonucu kaydedilemedi: " + error.message() +
                           "\r\nBelgeyi yeniden göndermeden önce durumunu sorgulayın. ETTN : " + UID);
    }
}

QString TdataModuleDocument::savedIncomingListFile(TDocumentType kind, bool ofDesk) const {
    return eDocumentPath(foldersOf(kind).SorgulaFolder, QString("%1_GelenBelgeler_%2_%3_%4.xml")
                                                            .arg(GetWindowsUserName(), session().CompanyIdText(),
                                                                 ofDesk ? Provider->Provider : QString(),
                                                                 QString::number(ofDesk ? Provider->UNIID : 0)));
}

void TdataModuleDocument::SaveSOAPRequest(const QString& operation, const QByteArray& request) {
    // The copy is named after the service's method, whose request record some services name "<method>Request".
    const QString method = operation.endsWith("Request") ? operation.chopped(7) : operation;
    const QString name = QString("%1_%2_Before_%3.xml").arg(method, FileTag).arg(ReceiptID);
    try {
        writeFile(eDocumentPath(eDocumentFolders().XmlOutFolder, name), request);
    } catch (const Error&) {
        writeFile(safeFileName(name), request);
    }
}

int TdataModuleDocument::UBLDocumentReader(const QString& file, TDocumentType kind) {
    if (!fileExists(file))
        return FileMissing;
    const QByteArray bytes = readFile(file);
    if (bytes.trimmed().isEmpty())
        return NoDocument;
    readUblDocument(*this, XmlDocument(bytes).root(), kind);
    GenerateSenderACTID();
    qSatici_.Post();
    return 0;
}

void TdataModuleDocument::GenerateSenderACTID() {
    SaticiACTID = findSenderAccount(qSatici_["vergiNo"].AsString(), qSatici_["unvan"].AsString());
    if (!qSatici_.editing())
        qSatici_.Edit();
    qSatici_["saticiACTID"] = SaticiACTID;
}

void TdataModuleDocument::ShowPdf(const QString& file, int receiptId, TDocumentType kind) {
    ShowPdfForm(file, receiptId, kind);
}

int TdataModuleDocument::LoadDocumentFromFile(const QString& file, const QString& outgoingFolder, Component* desk) {
    if (const int failure = LoadEkleBelge(file, desk))
        return failure;
    const QString name = QFileInfo(fileNameOf(file)).completeBaseName();
    QString pdf = folderOf(file) + name + ".pdf";
    if (!fileExists(pdf))
        pdf = eDocumentPath(outgoingFolder.isEmpty() ? eDocumentFolders().DataInFolder : outgoingFolder, name + ".PDF");
    MailSended = false;
    return eDocumentViewer->show({*this, name, pdf, deskDocumentsOf(desk), !outgoingFolder.isEmpty(), &MailSended});
}

void SaveDocumentAttachment(const QString& uuid, const QString& path, const QString& root, qint64 rootId, bool remove) {
    if (uuid.trimmed().isEmpty() || path.trimmed().isEmpty())
        return;
    // Two companies of one database may be the seller and the buyer of the same document.
    const QString filed = " WHERE " + CompanyPeriodCond() + " AND DESCRIPTION = :UUID";
    if (remove) {
        db().execute("DELETE FROM DOCUMENTS" + filed + " AND ROOT = :ROOT AND ROOTID = :ID", uuid, root, rootId);
        return;
    }
    TupQuery entry("SELECT * FROM DOCUMENTS" + filed, uuid);
    const bool isOnRecord = entry["ROOT"].AsString() == root && entry["ROOTID"].AsLargeInt() == rootId;
    entry.Edit();
    if (!isOnRecord)
        entry["ITEMNO"] = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM DOCUMENTS WHERE ROOTID = :ID", rootId);
    entry["COMPANYID"] = session().CompanyId;
    entry["CPERIODID"] = session().CPeriodId;
    entry["ROOT"] = root;
    entry["ROOTID"] = rootId;
    entry["DESCRIPTION"] = uuid;
    entry["DOCUMENTPATH"] = path;
    entry["LINK"] = false;
    entry.Post();
}

} // namespace kavrel
