// The e-dispatches that weighbridge tickets become: numbered when they are built for printing, and sent in place of
// the paper.
#include "core/data/conditions.h"
#include "core/documents/receipt_types.h"
#include "core/files/files.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/items/e_document_rules.h"
#include "documents/numbering/e_document_numbers.h"
#include "documents/saving/document_marks.h"
#include "documents/weighbridge/weighbridge_ports.h"
#include "edocuments/providers/kinds.h"
#include "edocuments/providers/provider.h"
#include "edocuments/providers/provider_module.h"
#include "edocuments/sending/document_sending.h"
#include "edocuments/sending/registered_users.h"
#include "edocuments/sending/send_record.h"
#include "platform/ui/application.h"

#include <QThread>

namespace kavrel {
namespace {

constexpr int ShortestTaxNumber = 10;
constexpr int SentFromHere = 1;

QString bold(const QString& text) { return "<b>" + text + "</b>"; }

class TicketDispatches final : public WeighbridgeDispatches {
    QString numberDispatch(int dispatchId, const QString& plate) override {
        const ProviderRef provider = GetDefaultEProvider(dteDespatch);
        if (!provider) {
            ShowCustomMessageDlg("İrsaliye oluşturuldu, ancak " +
                                     alarming("e-İrsaliye için gerekli olan fiş numarası oluşturulamadı") +
                                     ". İlgili şirkete ait " + bold("entegratör") + " tanımlamasını kontrol edin.",
                                 mtWarning, {mrOk}, mrOk);
            return {};
        }
        TupQuery header("SELECT * FROM DELIVERY WHERE COMPANYID = :CI AND CPERIODID = :PI AND RECEIPTID = :ID",
                        session().CompanyId, session().CPeriodId, dispatchId);
        // The stored dispatch takes its e-dispatch number and what goes with it as a mark of it.
        header.BeforePost += [&header] { markEditedRow(header, "DELIVERY"); };
        const TupQuery account("SELECT TAXOFFICE, TAXNO, TCNO FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                               session().CompanyId, header["ACTID"].AsInteger());
        const QString taxNo = account["TAXNO"].AsString().trimmed();
        header.Edit();
        header["TAXOFFICE"] = account["TAXOFFICE"].value();
        header["TAXNO"] = taxNo.isEmpty() ? account["TCNO"].AsString().trimmed() : taxNo;
        header["RECEIPTTYPE"] = GetDefaultReceiptTypeEIrs(102);
        EvrakNoOlustur(header, {.kind = 102,
                                .seriesFromGroup = provider->SerieFromGroup,
                                .seriesFromReceiptType = provider->SerieFromReceiptType,
                                .renumber = true});
        header["DOCUMENTNO"] = header["RECEIPTNO"].value();
        header["DESCRIPTION"] = (header["DESCRIPTION"].AsString() + " Araç Plaka No : " + plate).trimmed();
        header.Post();
        return header["RECEIPTNO"].AsString();
    }

    void sendDispatch(int dispatchId, Component& window) override {
        guarded([&] { send(dispatchId, window); });
    }

    static void send(int id, Component& window) {
        const ProviderRef provider = GetDefaultEProvider(dteDespatch);
        if (!provider || !provider->eDocSendNow || SendRecord(dteDespatch, id).wasSent())
            return;
        const TupQuery header("SELECT ACTID, TRANSDATE FROM DELIVERY WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                              "RECEIPTID = :ID",
                              session().CompanyId, session().CPeriodId, id);
        const TupQuery account(
            "SELECT TCNO, TAXNO, GIBETIKET, EIRSGIBETIKET FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
            session().CompanyId, header["ACTID"].AsInteger());
        const QString tcNo = account["TCNO"].AsString().trimmed();
        const QString taxNo = tcNo.isEmpty() ? account["TAXNO"].AsString().trimmed() : tcNo;
        if (taxNo.size() < ShortestTaxNumber) {
            MsgUyar("Cari Vergi/TC Numarası Hatalı veya Eksik!\r\n\r\nİrsaliye alıcısına gönderilmedi.");
            return;
        }
        // A dispatch goes to the receiver's dispatch mailbox; an account that lacks one has its invoice mailbox.
        const QString usual = account["EIRSGIBETIKET"].AsString().trimmed().isEmpty()
                                  ? account["GIBETIKET"].AsString().trimmed()
                                  : account["EIRSGIBETIKET"].AsString().trimmed();
        ProviderModule module = CreateEProviderModule(provider, &window);
        // The ticket's window is no dispatch desk: the module is told what it works on.
        module->OwnerDesk = {dteDespatch, edocOut};
        const std::optional<QString> alias = SelectMusteriAlias(taxNo, *module, usual, dteDespatch);
        // Cancelling the choice of mailbox sends nothing.
        if (!alias || alias->isEmpty())
            return;
        module->DocumentType = dteDespatch;
        SetEDocumentFolders(dteDespatch);
        // The e-dispatch that the ticket's dispatch goes as, and when its goods leave, are noted as it is sent.
        markDocument("DELIVERY", id, {{"EDESTYPE", SentFromHere}, {"ACTUALDESPATCHTIME", ServerNow()}});
        const QString result =
            module->SendeDocumentData(id, taxNo, *alias, "TEMELIRSALIYE", dteDespatch, provider->isOffLine);
        if (result != "ok")
            return reportSendResult(result);
        fileAndShow(id, *module, *provider, header["TRANSDATE"].AsDateTime(), window);
    }

    static void fileAndShow(int id, TdataModuleDocument& module, const tEProvider& provider, const QDateTime& date,
                            Component& window) {
        const QString uuid = SendRecord(dteDespatch, id).uuid();
        if (uuid.isEmpty())
            return;
        const EDocumentFolders folders = foldersOf(dteDespatch);
        if (!provider.isOffLine &&
            !module.GeteDocument(uuid, eDocumentPath(folders.XmlOutFolder, uuid + ".xml"), date, date, &window)
                 .isEmpty())
            return;
        const QString pdf =
            eDocumentPath(provider.isOffLine ? folders.DataOutOffLineFolder : folders.DataOutFolder, uuid + ".PDF");
        if (FileSizeByName(pdf) <= 0 && module.GetPDF(uuid, pdf, "OUTBOUND", dteDespatch) != 0)
            return;
        if (FileSizeByName(pdf) <= 0)
            return;
        SaveDocumentAttachment(uuid, pdf, "VE_DELIVERY", id);
        QThread::msleep(500);
        module.ShowPdf(pdf, id, dteDespatch);
    }
};

[[maybe_unused]] const auto& connected = weighbridgeDispatches.connect<TicketDispatches>();

} // namespace
} // namespace kavrel
