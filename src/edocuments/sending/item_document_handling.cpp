// What the screens of invoices and dispatches ask about e-documents while a document is entered, saved or removed.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/edocuments/checks.h"
#include "core/edocuments/tax_numbers.h"
#include "core/messages/dialogs.h"
#include "core/numbers/dates.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/items/carriage.h"
#include "documents/items/e_document_port.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/item_document.h"
#include "documents/numbering/e_document_numbers.h"
#include "documents/saving/document_marks.h"
#include "edocuments/sending/document_sending.h"
#include "edocuments/sending/registered_users.h"
#include "forms/library/dispatch_type_picker.h"

namespace kavrel {
namespace {

using namespace kind;
using Document = TfrmFISPARAMIKTARCLASS;

constexpr int NoticeMilliseconds = 1500;

/// The despatch time is typed to the minute.
constexpr int SecondsThatCountAsNow = 60;

/// Takes a dispatch that should not have been written out of invoicing: it has gone out, so it cannot be deleted.
void miIrsaliyeHataliGirildiClick(Document& document) {
    if (document.qryMaster.editing() || document.documentId() == 0 || !MsgSor("Eminmisiniz?"))
        return;
    const int type = FaturalasmayanEvrakSec();
    if (type < 0)
        return;
    const QString reason = ShowInputBox("Giriş", "Neden : ").value_or("");
    // RECEIPTTYPE is what the invoice screens look at.
    // A dispatch marked as entered wrongly is no longer one to invoice: only the kind it counts as and why change.
    markDocument("DELIVERY", document.documentId(),
                 {{"DOCUMENTTYPE", QString::number(type)},
                  {"RECEIPTTYPE", type},
                  {"DESCRIPTION2", reason.left(document.qryMaster["DESCRIPTION2"].Size)}});
    document.qryMaster.Refresh();
}

/// For an account outside the e-invoice system. Nothing leaves the type as it is.
std::optional<int> archiveTypeFor(const DataSet& account, int root) {
    const QString taxNo = account["TAXNO"].AsString().trimmed(), identityNo = account["TCNO"].AsString().trimmed();
    if (!taxNo.isEmpty() && identityNo.isEmpty() && !IsValidTaxNo(taxNo, true)) {
        ShowCustomMessageDlg("Cari kartın " + alarming("vergi no bilgisini") + " kontrol edin.<br><b>" +
                                 TaxNoWarningText(identityNo, taxNo) + "</b>",
                             mtError, {mrOk});
        return {};
    }
    return eArchiveRegistrations() > 0 ? std::optional(GetDefaultReceiptTypeEArs(root)) : std::nullopt;
}

std::optional<int> documentTypeFor(Document& document) {
    const int root = document.Root.Root;
    const bool invoices = !document.kindHas(KindTrait::IssuesEDispatch);
    if (!HasEDocIntegrator({invoices ? dteInvoice : dteDespatch})) {
        return SqlLookupInt("DOCUMENTTYPE", "DOCUMENTTYPEID", "COMPANYID;DEFAULTDOCUMENTTYPE;ROOT",
                            {session().CompanyId, true, root});
    }
    if (document.kindHas(KindTrait::ArrivesAsEInvoice))
        return {};

    const TupQuery account("SELECT EFATURA, EIRSALIYE, TAXNO, TCNO FROM ACT WHERE " + CompanyCond() +
                               " AND ACTID = :ID",
                           document.accountId());
    const QString flag = invoices ? "EFATURA" : "EIRSALIYE";
    if (account[flag].AsBoolean())
        document.notify(flag + " Carisi Seçtiniz", NoticeMilliseconds);
    if (!invoices)
        return GetDefaultReceiptTypeEIrs(root);
    return account[flag].AsBoolean() ? GetDefaultReceiptTypeEFat(root) : archiveTypeFor(account, root);
}

class ItemDocumentHandling final : public EDocumentHandling {
    void addMenuItems(Document& document) override {
        if (document.kindHas(KindTrait::OffersEDispatchCancel)) {
            document.pmIslemler
                .item("miIrsaliyeHataliGirildi", "Hatalı Girilen İrsaliye İptali",
                      [&document] { miIrsaliyeHataliGirildiClick(document); })
                .hidden();
        }
    }

    void eIrsaliyeAlanlariniDoldur(Document& document) override {
        if (Field* time = document.qryMaster.FindField("ACTUALDESPATCHTIME"))
            *time = ServerNow();
    }

    void despatchTimeChanged(Document& document) override {
        const Field& time = document.qryMaster["ACTUALDESPATCHTIME"];
        const QDateTime now = ServerNow();
        if (time.IsNull() || time.AsDateTime().secsTo(now) < SecondsThatCountAsNow)
            return;
        MsgUyar("Sevk Zamanı (" + time.DisplayText() + "), " + time.textOf(now) +
                " tarihininden büyük yada eşit olmalıdır.");
        // Only the page of the carriage shows the time.
        if (Carriage* carriage = document.carriage())
            carriage->focusDespatchTime();
    }

    void SetDocumentTypeByAccount(Document& document) override {
        if (document.accountId() == 0 || !document.kindHas(KindTrait::TypeFollowsAccount))
            return;
        Field& type = document.qryMaster["RECEIPTTYPE"];
        if (const int suited = documentTypeFor(document).value_or(0); suited > 0 && suited != type.AsInteger())
            type = suited;
    }

    QString CheckEDispatchRegistration(Document& document, const QString& taxId, TupQuery& account) override {
        const QString name = document.headerCardName().AsString();
        if (taxId.isEmpty() || !account.has("EIRSALIYE"))
            return name;
        if (account["EIRSALIYE"].AsBoolean()) {
            if (!account["EIRSGIBETIKET"].AsString().isEmpty())
                return name;
            document.notify("GİB Etiketi olmayan bir e-irsaliye carisi seçtiniz.");
        }
        const std::optional<RegisteredUser> user = findRegisteredUser(taxId, dteDespatch);
        if (!user)
            return name;
        if (!session().topluMesajGosterilsin &&
            !AskYesNo("Seçtiğiniz cari bir e-irsaliye mükellefi olan caridir.\r\nCari bilgiler güncellensin mi ?\r\n"
                      "Cari Ünvan   :" +
                      user->unvan + "\r\nKayıt Tarihi :" + user->kayitZamani))
            return name;
        account.Edit();
        if (account["NAME"].AsString().isEmpty())
            account["NAME"] = user->unvan;
        account["EIRSALIYE"] = true;
        account["EIRSALIYEREGISTERDATE"] = ParseDateText(user->kayitZamani.trimmed().left(10));
        account["EIRSGIBETIKET"] = user->etiket;
        account.Post();
        return account["NAME"].AsString();
    }

    std::optional<RegisteredUser> findRegisteredUser(const QString& taxId, TDocumentType kind) override {
        // Without a number the register would answer with every taxpayer.
        if (taxId.trimmed().isEmpty() || !HasEDocIntegrator({kind}))
            return {};
        const std::unique_ptr<AliasList> found =
            LoadEDocProviders(taxId.trimmed(), {kind}, " GİB Portalından Mükellef Bilgisi Kontrol Ediliyor..");
        if (!found || found->IsEmpty())
            return {};
        const DataSet& user = *found;
        return RegisteredUser{user["unvan"].AsString(), user["kayitZamani"].AsString(), user["etiket"].AsString()};
    }

    std::vector<RegisteredUser> registeredMailboxes(const QString& taxId) override {
        if (taxId.trimmed().isEmpty() || !HasEDocIntegrator({dteInvoice, dteDespatch}))
            return {};
        const std::unique_ptr<AliasList> found = LoadEDocProviders(
            taxId.trimmed(), {dteInvoice, dteDespatch}, " GİB Portalından Mükellef Bilgisi Kontrol Ediliyor..");
        std::vector<RegisteredUser> mailboxes;
        if (found) {
            for (const DataSet& user : *found)
                mailboxes.push_back({user["unvan"].AsString(), user["kayitZamani"].AsString(),
                                     user["etiket"].AsString(), user["iseDesPatch"].AsBoolean()});
        }
        return mailboxes;
    }

    std::optional<ProviderSeries> defaultProvider(TDocumentType kind) override {
        const ProviderRef provider = GetDefaultEProvider(kind);
        if (!provider)
            return {};
        return ProviderSeries{.fromType = provider->SerieFromReceiptType, .fromGroup = provider->SerieFromGroup};
    }

    bool CheckSeriesDateOrder(Document& document, const QString& series, const QString& table) override {
        const QDate date = document.qryMaster["TRANSDATE"].AsDate();
        if (document.qryMaster.State() != dsInsert && date == document.TRANSDATEVALUE.date())
            return false;
        const QString refusal = seriesDateRefusal(table, series, document.Root.Root, date);
        if (refusal.isEmpty())
            return false;
        document.InKaydet = false;
        MsgUyar(refusal);
        return true;
    }

    bool HasZeroVatWithoutExemption(Document& document) override {
        return document.qryMaster["EXCLUDEREASON"].AsString().trimmed().isEmpty() && HasZeroVatLine(document.tmpDetail);
    }

    bool IsEDocumentLocked(Document& document, int operation) override {
        if (!document.kindHas(KindTrait::LockedOnceEInvoiced))
            return false;
        TupQuery& header = document.qryMaster;
        header.Refresh();
        const QString lock = eDocumentLock(header["EINVGUID"].AsString(), header["EARCHGUID"].AsString(),
                                           header["EINVSTATUS"].AsString(), operation);
        if (lock.isEmpty())
            return false;
        MsgUyar(lock);
        return true;
    }

    void SendeInvoice(Document& document) override { sendInvoiceOf(document); }
    void SendEDispatch(Document& document) override { sendDispatchOf(document); }
    void SendEProducerReceipt(Document& document, bool sendable) override { sendProducerReceiptOf(document, sendable); }
};

[[maybe_unused]] const auto& connected = eDocumentHandling.connect<ItemDocumentHandling>();

} // namespace
} // namespace kavrel
