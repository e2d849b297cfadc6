#include "edocuments/sending/document_sending.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/edocuments/checks.h"
#include "core/edocuments/notices.h"
#include "core/files/files.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/settings/settings.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_marks.h"
#include "edocuments/providers/provider_module.h"
#include "edocuments/sending/registered_users.h"
#include "edocuments/sending/required_fields.h"
#include "edocuments/sending/send_record.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int ShortestTaxNumber = 10;
constexpr int BasicDispatch = 1;
constexpr int Orange = 36095;
const QDate BeforeEArchives(2010, 1, 1);

/// Where export invoices go: the mailbox of the customs administration.
QString customsAlias() { return IniReadString("eBelge", "GumrukEtiketi", "urn:mail:ihracatpk@gtb.gov.tr"); }

bool isInvoiceReceiverManual(const DataSet& header, TDocumentType kind) {
    return hasManualReceiver(header) &&
           header["RECEIVER_GIBINVTAG"].AsString().isEmpty() == (kind == dteArchiveInvoice);
}

/// One send of the document that a form shows.
class Sending {
public:
    Sending(TfrmFISPARAMIKTARCLASS& form, TDocumentType kind, bool sendable = true)
        : form(form), kind(kind), sendable(sendable) {}

    void run() try {
        if (header["STATUS"].AsInteger() == StatusCancelled || SendRecord(kind, id).wasSent() || !findProvider() ||
            !isConfirmed())
            return;
        // A number that cannot be one is told before any module is made for it.
        if (kind == dteInvoice)
            addressee = receiver("GIBETIKET", "RECEIVER_GIBINVTAG", "Fatura");
        else if (kind == dteDespatch)
            addressee = receiver("EIRSGIBETIKET", "RECEIVER_GIBDESTAG", "İrsaliye");
        if ((kind == dteInvoice || kind == dteDespatch) && !addressee)
            return;
        module = CreateEProviderModule(provider, &form);
        module->DocumentType = kind;
        SetEDocumentFolders(kind);

        const QString result = kind == dteArchiveInvoice ? sendArchiveInvoice()
                               : kind == dteInvoice      ? eFaturaGonder()
                               : kind == dteGrowers      ? sendProducerReceipt()
                                                         : sendDispatch();
        // Also after a failure, which may have left the document waiting for an answer.
        header.Refresh();
        if (result == "ok")
            fileAndShow();
        else
            reportSendResult(result);
    } catch (const Error& error) {
        // The document is saved, and its state stored: the rest of the save goes on.
        logFailure(names.displayName + " : ", error);
        MsgUyar("Hata : " + error.message());
    }

private:
    struct Receiver {
        QString taxNo, alias;
        bool isManual = false;
    };

    bool findProvider() {
        provider = GetDefaultEProvider(kind);
        if (!provider) {
            MsgUyar(kind == dteArchiveInvoice
                        ? "SendeInvoice : Provider belirlenemedi."
                        : "Herhangi bir entegratör tanımı bulunamadı.\r\n\r\n" + names.displayName + " gönderilemedi.");
            return false;
        }
        if (kind == dteArchiveInvoice && provider->RegisterDateeArsiv.date() <= BeforeEArchives) {
            if (!account["EFATURA"].AsBoolean())
                MsgUyar("Lütfen e-Arşiv Kayıt Tarihini Kontrol ediniz.");
            return false;
        }
        if (!provider->eDocSendNow)
            ShowDocSentNotice("Giden " + names.displayName + (kind == dteDespatch ? "ler'e" : "lar'a"), &form);
        return provider->eDocSendNow;
    }

    bool isConfirmed() const {
        const bool archived = kind == dteArchiveInvoice;
        const DocumentType& type = form.documentType();
        const bool wanted = archived             ? type.eArchive
                            : kind == dteInvoice ? type.eInvoice
                            : kind == dteGrowers ? header["EGROWER"].AsBoolean()
                                                 : type.eDispatch;
        if (!wanted)
            return false;
        const QString bold = "<b>" + names.displayName + "</b>";
        QString question = provider->isOffLine
                               ? "Bu belge, <u><b>offline</b></u> " + (archived ? bold : names.displayName) +
                                     " olarak oluşturucaktır. Oluşturulsun mu?"
                               : "Bu belge, " + bold + " olarak gönderilsin mi?";
        if (archived && isInvoiceReceiverManual(header, kind)) {
            const QString remark =
                QString("Carisi \"%1\" olan, %2 isimli müşteriye ait\r\n%3 oluşturuldu.")
                    .arg(form.headerCardName().AsString(), header["RECEIVER_NAME"].AsString(), names.displayName);
            question.prepend(FormatRichText(remark, true, Orange) + "\r\n");
        }
        return ShowCustomMessageDlg(question, mtConfirmation, {mrYes, mrNo}, mrYes) == mrYes;
    }

    /// Nothing, after a warning, for a number that cannot be one.
    std::optional<Receiver> receiver(const char* accountAlias, const char* manualAlias, const QString& noun) const {
        const Receiver found =
            hasManualReceiver(header)
                ? Receiver{header["RECEIVER_TAXNO"].AsString(), header[manualAlias].AsString(), true}
                : Receiver{account[account["TCNO"].AsString().isEmpty() ? "TAXNO" : "TCNO"].AsString(),
                           account[accountAlias].AsString()};
        // Measured as it is stored: that is the number that the integrator is given.
        if (!found.taxNo.trimmed().isEmpty() && found.taxNo.size() >= ShortestTaxNumber)
            return found;
        MsgUyar("Cari Vergi/TC Numarası Hatalı veya Eksik!\r\n\r\n" + noun + " alıcısına gönderilmedi.");
        return {};
    }

    std::optional<QString> mailboxOf(const Receiver& to) const {
        return to.isManual && !to.alias.isEmpty() ? to.alias : SelectMusteriAlias(to.taxNo, *module, to.alias, kind);
    }

    QString whileBusy(const std::function<QString()>& call) const {
        ShowBusyStatus(names.displayName + " gönderiliyor...");
        const auto done = qScopeGuard(HideBusyStatus);
        return call();
    }

    QString sendTo(const Receiver& to, const QString& alias, const QString& scenario) const {
        return whileBusy(
            [&] { return module->SendeDocumentData(id, to.taxNo, alias, scenario, kind, provider->isOffLine); });
    }

    // These answer "ok", a text to show, or an empty text when the user knows already.

    QString sendArchiveInvoice() const {
        if (const QString lack = CheckRequriedFields(header, provider.get(), kind); !lack.isEmpty())
            return sendFailure(names.displayName + " gönderilemedi.\r\n" + lack);
        return whileBusy([&] { return module->SendEArchiveData(id, "EARSIVFATURA", provider->isOffLine, {}, kind); });
    }

    QString eFaturaGonder() const {
        const bool isExport = DetectProFileID(header, "RECEIPTTYPE").toBool();
        const QString alias = !isExport                     ? mailboxOf(*addressee).value_or("")
                              : provider->Provider == "FIT" ? customsAlias()
                                                            : addressee->alias;
        if (!isExport && alias.isEmpty())
            return addressee->taxNo + " Vergi Numaralı Müşterinizin GIB Alici Posta Kutusuna Ulaşılamadı.";
        if (const QString lack = CheckRequriedFields(header, provider.get(), kind); !lack.isEmpty())
            return sendFailure("eFatura gönderilemedi.\r\n" + lack);
        return sendTo(*addressee, alias, scenarioOf(StoredEDocument(kind, id)));
    }

    /// To the revenue administration, for the farmer of that national id.
    QString sendProducerReceipt() const {
        if (!sendable)
            return "* Hata: " + names.displayName + " gönderilemedi.\r\n";
        return whileBusy([&] {
            return module->SendeDocumentData(id, account["TCNO"].AsString(), {}, "EARSIVBELGE", kind,
                                             provider->isOffLine);
        });
    }

    QString sendDispatch() const {
        const std::optional<QString> alias = mailboxOf(*addressee);
        if (!alias)
            return {};
        // Goods may not leave before their dispatch; a later time that the user has planned stands.
        // The e-dispatch that a stored dispatch goes as, and when its goods leave, are noted as it is sent.
        markDocument("DELIVERY", id,
                     {{"EDESTYPE", BasicDispatch},
                      {"ACTUALDESPATCHTIME", std::max(ServerNow(), header["ACTUALDESPATCHTIME"].AsDateTime())}});
        return sendTo(*addressee, *alias, "TEMELIRSALIYE");
    }

    // After the send

    void fileAndShow() const {
        const QString uuid = SendRecord(kind, id).uuid();
        if (uuid.isEmpty() || !fetchXml(uuid))
            return;
        const EDocumentFolders folders = foldersOf(kind);
        const QString pdf =
            eDocumentPath(provider->isOffLine ? folders.DataOutOffLineFolder : folders.DataOutFolder, uuid + ".PDF");
        if (FileSizeByName(pdf) <= 0)
            fetchPdf(uuid, pdf);
        if (FileSizeByName(pdf) <= 0)
            return;
        SaveDocumentAttachment(uuid, pdf, names.view, id);
        module->ShowPdf(pdf, id, kind == dteDespatch || kind == dteGrowers ? kind : dteInvoice);
    }

    bool fetchXml(const QString& uuid) const {
        if (provider->isOffLine || kind == dteArchiveInvoice || kind == dteGrowers)
            return true;
        const QDateTime date = header["TRANSDATE"].AsDateTime();
        const QString file = eDocumentPath(foldersOf(kind).XmlOutFolder, uuid + ".xml");
        const QString problem = module->GeteDocument(uuid, file, date, date, &form);
        if (!problem.isEmpty())
            form.notify(names.displayName + " gönderildi, ancak kopyası indirilemedi: " + problem);
        return problem.isEmpty();
    }

    void fetchPdf(const QString& uuid, const QString& file) const {
        if (kind != dteArchiveInvoice) {
            const bool byEnvelope = kind == dteInvoice && provider->Provider == "EFB";
            module->GetPDF(byEnvelope ? header["EENVGUID"].AsString() : uuid, file, "OUTBOUND", kind);
        } else if (!provider->isOffLine) {
            // The bare mark comes from a module that has shown its reason itself.
            const QString problem = module->GetEArchiveInvoicePDF(uuid, file, "EA_CUST_PDF_SIGNED", "OUT");
            if (!problem.isEmpty() && problem != "* Hata :")
                MsgUyar(problem, mtError);
        }
    }

    TfrmFISPARAMIKTARCLASS& form;
    const TDocumentType kind;
    const bool sendable;
    const EDocumentKind& names = kindOf(kind);
    TupQuery& header = form.qryMaster;
    const int id = form.documentId();
    const TupQuery account{"SELECT TCNO, TAXNO, GIBETIKET, EIRSGIBETIKET, EFATURA FROM ACT WHERE " + CompanyCond() +
                               " AND ACTID = :ID",
                           form.accountId()};
    ProviderRef provider;
    ProviderModule module;
    std::optional<Receiver> addressee; ///< of an e-invoice or e-dispatch
};

} // namespace

void reportSendResult(const QString& result) {
    if (result == "PersonEmpty")
        MsgUyar("Ticari Fatura da Cari Adı Soyadı mutlaka girilmiş olmalıdır.\r\n"
                "Alıcı Cari Kartı CARIAD ve CARIAD2 alanlarını eksiksiz tamamlayınız !");
    else if (result.contains("href="))
        ShowCustomMessageDlg(QString(result).replace(FailureMark, alarming(FailureMark)), mtError, {mrOk}, mrOk,
                             {"Kapat"});
    else if (!result.isEmpty())
        MsgUyar(result);
}

void sendInvoiceOf(TfrmFISPARAMIKTARCLASS& form) {
    const DataSet& header = form.qryMaster;
    const auto SalesTypeIs = [&](SalesType type) {
        return header.has("SALESTYPE") && header["SALESTYPE"].AsInteger() == type;
    };
    if (SalesTypeIs(EArchiveSale) || isInvoiceReceiverManual(header, dteArchiveInvoice))
        Sending(form, dteArchiveInvoice).run();
    else if (SalesTypeIs(EInvoiceSale) || isInvoiceReceiverManual(header, dteInvoice))
        Sending(form, dteInvoice).run();
}

void sendDispatchOf(TfrmFISPARAMIKTARCLASS& form) { Sending(form, dteDespatch).run(); }

void sendProducerReceiptOf(TfrmFISPARAMIKTARCLASS& form, bool sendable) { Sending(form, dteGrowers, sendable).run(); }

} // namespace kavrel
