#include "documents/items/e_document_rules.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/receipt_types.h"
#include "core/edocuments/checks.h"
#include "core/edocuments/tax_numbers.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/carriage.h"
#include "documents/items/e_document_port.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/slips/slip_kinds.h"

namespace kavrel {
namespace {

using namespace kind;
using Document = TfrmFISPARAMIKTARCLASS;

bool invoicesElectronically(const Document& document) {
    return handlesEDocuments(document) && HasEDocIntegrator({dteInvoice, dteArchiveInvoice});
}

bool dispatchesElectronically(const Document& document) {
    return document.kindHas(KindTrait::IssuesEDispatch) && handlesEDocuments(document) &&
           HasEDocIntegrator({dteDespatch});
}

bool isEDispatch(const Document& document) {
    return dispatchesElectronically(document) && document.carriage() && document.carriage()->SetEDispatchCarrierTab();
}

const DataSet& accountOf(Document& document) {
    document.GetACTBilgi(document.accountId(), false);
    return document.qryACT;
}

// The account

void warnAboutTaxNumber(const DataSet& account) {
    const QString taxNumber = account["TAXNO"].AsString(), identityNumber = account["TCNO"].AsString();
    const auto say = [](const QString& subject, const QString& finding, const QString& advice, TMsgDlgType type) {
        ShowCustomMessageDlg(subject + alarming(finding) + advice, type, {mrOk});
    };
    if (taxNumber.isEmpty() && identityNumber.isEmpty())
        say("TC No / Vergi No ", "bulunamadı!", "  Cari Kartta TC No veya Vergi No'yu tanılayın.", mtError);
    else if (taxNumber.isEmpty() && !IsValidTaxNo(identityNumber, false))
        say("TC No ", "doğrulanamadı!", " Kontrol edin.", mtError);
    else if (!taxNumber.isEmpty() && taxNumber.size() != 10)
        say("Vergi No ", "doğrulanamadı!", " Kontrol edin.", mtError);
    else if (!taxNumber.isEmpty() && account["TAXOFFICE"].AsString().isEmpty())
        say("Vergi Dairesi ", "boş olmamalı!", " Cari kartı Kontrol edin.", mtWarning);
}

/// Offers to record an account that has joined the e-invoice system since its card was written. Answers the name for
/// the header: the account's, which takes the registered title where it had none, once it is recorded.
QString MukellefKontrol(const QString& taxId, TupQuery& account, const QString& cardName) {
    const std::optional<RegisteredUser> user = eDocumentHandling->findRegisteredUser(taxId, dteInvoice);
    if (!user) {
        taxNoState = TaxNoState::NotRegistered;
        return cardName;
    }
    if (!session().topluMesajGosterilsin &&
        !AskYesNo("Seçtiğiniz cari bir e-fatura mükellefi olan caridir.\r\nCari bilgiler güncellensin mi ?\r\n"
                  "Cari Ünvan   :" +
                  user->unvan + "\r\nKayıt Tarihi :" + user->kayitZamani))
        return cardName;
    account.Edit();
    if (account["NAME"].AsString().isEmpty())
        account["NAME"] = user->unvan;
    account["EFATURA"] = true;
    account["EFATURAREGISTERDATE"] = Value(user->kayitZamani.trimmed().left(10)).toDate();
    account["GIBETIKET"] = user->etiket;
    account.Post();
    return account["NAME"].AsString();
}

void takeRegistration(Document& document, TupQuery& account) {
    DataSet& header = document.qryMaster;
    const QString taxId = header["TAXNO"].AsString();
    const auto named = [&](const QString& name) {
        if (name != document.headerCardName().AsString())
            document.headerCardName() = name;
    };
    const auto lookUpAsDispatchUser = [&] {
        named(eDocumentHandling->CheckEDispatchRegistration(document, taxId, account));
    };
    const auto lookUpAsInvoiceUser = [&] {
        named(MukellefKontrol(taxId, account, document.headerCardName().AsString()));
    };

    if (dispatchesElectronically(document)) {
        header["EDESTYPE"] = account["EIRSALIYETYPE"];
        if (!account["EIRSALIYE"].AsBoolean())
            lookUpAsDispatchUser();
    } else if (document.screenHas(FormRule::ChecksAccountTaxNumber) && invoicesElectronically(document)) {
        warnAboutTaxNumber(account);
        header["EINVTYPE"] = account["EFATURATYPE"];
        if (!account["EFATURA"].AsBoolean() && !taxId.isEmpty())
            lookUpAsInvoiceUser();
    } else if (document.screenHas(FormRule::RegistersInvoiceAccount)) {
        header["EINVTYPE"] = account["EFATURATYPE"];
        if (account["EFATURA"].AsBoolean() && account["GIBETIKET"].AsString().isEmpty())
            document.notify("GİB Etiketi olmayan bir e-fatura carisi seçtiniz.");
        else if (!account["EFATURA"].AsBoolean() && !taxId.isEmpty())
            lookUpAsInvoiceUser();
    }
}

// The save

void checkManualReceiver(Document& document) {
    const DataSet& header = document.qryMaster;
    if (!document.screenHas(FormRule::TakesManualReceiver) || header["RECEIVER_TAXNO"].AsString().isEmpty())
        return;
    const bool isKnown =
        !header["RECEIVER_GIBINVTAG"].AsString().isEmpty() && !header["RECEIVER_GIBDESTAG"].AsString().isEmpty();
    if (isKnown || !HasEDocIntegrator({dteInvoice, dteArchiveInvoice, dteDespatch, dteGrowers}))
        return;
    if (const QString warning = AdjustEDocumentType(document); !warning.isEmpty())
        document.refuseAt(header["RECEIVER_NAME"], warning);
}

/// Whether the provider wants the series of the document type, which has none.
bool GrupUnutuldumu(Document& document) {
    DataSet& header = document.qryMaster;
    const bool goesToAccount = document.kindHas(KindTrait::IssuesEInvoice) &&
                               (document.kindHas(KindTrait::SeriesIgnoresReceiver) || !hasManualReceiver(header));
    if (!goesToAccount || IsNonEDocType(header["RECEIPTTYPE"].AsInteger()))
        return false;
    const std::optional<ProviderSeries> provider = eDocumentHandling->defaultProvider(dteInvoice);
    if (!provider || !provider->fromGroup)
        return false;
    const bool isUser = accountOf(document)["EFATURA"].AsBoolean();
    if (CheckEInvoiceDocType(header, isUser, document.Root.Root, "RECEIPTNO"))
        return true;
    if (!isUser || !document.documentType().eDocumentSeries.isEmpty())
        return false;
    MsgUyar("eFatura 'Evrak Türü Belge Seri Nodan Seri Oluştur' seçilmiş\r\n"
            "Lütfen Evrak Tanımlarıdan EBelge Seri No Tanımlayıp Tekrar Deneyin !");
    return true;
}

TDocumentType kindOfInvoice(Document& document, const DataSet& account, int eArchiveCount) {
    const DataSet& header = document.qryMaster;
    const bool receiverHasNoMailbox = !document.kindHas(KindTrait::EInvoiceIgnoresReceiver) &&
                                      hasManualReceiver(header) && header["RECEIVER_GIBINVTAG"].AsString().isEmpty();
    const bool accountHasNoMailbox =
        !account["EFATURA"].AsBoolean() &&
        (!account["TCNO"].AsString().isEmpty() || IsValidTaxNo(account["TAXNO"].AsString(), true));
    return eArchiveCount > 0 && (receiverHasNoMailbox || accountHasNoMailbox) ? dteArchiveInvoice : dteInvoice;
}

QString seriesOf(const Document& document, const ProviderSeries& provider) {
    if (provider.fromGroup)
        return document.documentType().eDocumentSeries;
    const QString letters = document.documentType().code.left(3);
    return letters.isEmpty() ? "DDD" : letters;
}

/// The series of the invoice's provider, which goes with the account's mailbox; refuses without a provider.
ProviderNumbering invoiceSeries(Document& document, ProviderSeries& provider) {
    // Counted anew for each number, not taken from the log-on.
    const int eArchiveCount = eArchiveRegistrations();
    const DataSet& account = accountOf(document);
    const std::optional<ProviderSeries> found =
        eDocumentHandling->defaultProvider(kindOfInvoice(document, account, eArchiveCount));
    if (!found)
        throw Error("e-Fatura Provider atanmamış!");
    provider = *found;
    return {.eInvoiceUser = account["EFATURA"].AsBoolean(),
            .eArchiveCount = eArchiveCount,
            .fromGroup = provider.fromGroup,
            .fromReceiptType = provider.fromType};
}

/// An invoice to an account without a mailbox goes on paper, unless the company sends e-archive invoices or a manual
/// receiver takes it.
bool takesInvoiceNumber(const Document& document, const ProviderNumbering& series) {
    return series.eInvoiceUser || series.eArchiveCount > 0 ||
           (!document.kindHas(KindTrait::EInvoiceIgnoresReceiver) && hasManualReceiver(document.qryMaster));
}

/// The sale that the number makes of the invoice (its SALESTYPE), read from its document type before the number.
bool isEArchiveType(int type) {
    return !GetDocumentTypeValue(type, "EFAT").toBool() && GetDocumentTypeValue(type, "EARS").toBool();
}

/// What the invoice's number asks of its document type, its series and its lines, before the save.
void checkInvoiceNumber(Document& document) {
    DataSet& header = document.qryMaster;
    ProviderSeries provider;
    const ProviderNumbering series = invoiceSeries(document, provider);
    if (CheckEInvoiceDocType(header, series.eInvoiceUser, document.Root.Root, "RECEIPTNO"))
        throw Abort();
    if (!takesInvoiceNumber(document, series))
        return;
    if (!IsNonEDocType(header["RECEIPTTYPE"].AsInteger()) && (provider.fromGroup || provider.fromType) &&
        eDocumentHandling->CheckSeriesDateOrder(document, seriesOf(document, provider), "INVOICE"))
        throw Abort();
    if (document.screenHas(FormRule::ChoosesEArchiveSale) && isEArchiveType(header["RECEIPTTYPE"].AsInteger()) &&
        eDocumentHandling->HasZeroVatWithoutExemption(document)) {
        MessageAbort("Detay bilgilerinde bir veya birden fazla mal/hizmetin KDV tutarı 0 olarak girilmiş.\r\n"
                     "0 KDV için bir istisna nedeni belirtmelisiniz.");
    }
}

void checkDispatchNumber(Document& document) {
    const std::optional<ProviderSeries> provider = eDocumentHandling->defaultProvider(dteDespatch);
    if (!provider)
        return;
    const QString series = provider->fromGroup ? seriesOf(document, *provider) : QString();
    if (eDocumentHandling->CheckSeriesDateOrder(document, series, "DELIVERY"))
        throw Abort();
}

bool takesEInvoiceNumber(const Document& document) {
    return document.kindHas(KindTrait::NumberedAsEInvoice) && invoicesElectronically(document);
}

int documentTypeForReceiver(const Document& document) {
    const int root = document.Root.Root;
    const DataSet& header = document.qryMaster;
    if (document.kindHas(KindTrait::IssuesEDispatch))
        return GetDefaultReceiptTypeEIrs(root);
    if (!hasManualReceiver(header))
        return SqlLookupInt("DOCUMENTTYPE", "DOCUMENTTYPEID", "COMPANYID;DEFAULTDOCUMENTTYPE;ROOT",
                            {session().CompanyId, true, root});
    return header["RECEIVER_GIBINVTAG"].AsString().isEmpty() ? GetDefaultReceiptTypeEArs(root)
                                                             : GetDefaultReceiptTypeEFat(root);
}

} // namespace

bool handlesEDocuments(const Document& document) {
    return eDocumentHandling && IsEDocCompany() && !document.screenHas(FormRule::WithoutEDocuments);
}

void takeTaxDetails(Document& document) {
    taxNoState = TaxNoState::Fine;
    TupQuery account(R"(
        SELECT COMPANYID, ACTID, ACTNAME NAME, TAXNO, TCNO, TAXOFFICE, EFATURA, EFATURATYPE, EFATURAREGISTERDATE,
            GIBETIKET, EIRSALIYE, EIRSALIYETYPE, EIRSALIYEREGISTERDATE, EIRSGIBETIKET
        FROM VE_ACT WHERE COMPANYID = :CI AND ACTID = :ID)",
                     session().CompanyId, document.accountId());
    DataSet& header = document.qryMaster;
    header["TAXNO"] = taxNumberOf(account);
    header["TAXOFFICE"] = account["TAXOFFICE"];
    if (!handlesEDocuments(document))
        return;
    takeRegistration(document, account);
    if (document.kindHas(KindTrait::TypeFollowsAccount))
        eDocumentHandling->SetDocumentTypeByAccount(document);
}

QString AdjustEDocumentType(Document& document) {
    DataSet& header = document.qryMaster;
    const QString taxId = header["RECEIVER_TAXNO"].AsString();
    if (taxId.isEmpty() || !header.editing() || !handlesEDocuments(document))
        return {};

    // Each mailbox in turn: the name comes from the first that has one, and the last mailbox of a kind stands.
    const bool takesInvoices = document.kindHas(KindTrait::ReceiverHasInvoiceMailbox);
    const bool takesDispatches = document.kindHas(KindTrait::ReceiverHasDispatchMailbox);
    for (const RegisteredUser& user : eDocumentHandling->registeredMailboxes(taxId)) {
        if (user.isDispatch ? !takesDispatches : !takesInvoices)
            continue;
        if (header["RECEIVER_NAME"].AsString().isEmpty())
            header["RECEIVER_NAME"] = user.unvan;
        header[user.isDispatch ? "RECEIVER_GIBDESTAG" : "RECEIVER_GIBINVTAG"] = user.etiket;
    }
    if (document.kindHas(KindTrait::PassesReceiverOn))
        return {};

    if (const int type = documentTypeForReceiver(document); type != header["RECEIPTTYPE"].AsInteger()) {
        header["RECEIPTTYPE"] = type;
        if (const QString name = document.slot<CustomEdit>(Slot::ReceiptType).Text(); !name.isEmpty())
            document.notify("Evrak Türü, \"" + name + "\" olarak değiştirildi.", 2000);
    }
    return header["RECEIVER_NAME"].AsString().isEmpty() ? "!! Manuel Teslimat Adresinde Alıcı Adı Eksik !!" : "";
}

void checkEDocumentDetails(Document& document) {
    if (!handlesEDocuments(document))
        return;
    if (isEDispatch(document))
        document.carriage()->requireDriver();
    if (document.screenHas(FormRule::NeedsExemptionReason) && invoicesElectronically(document) &&
        ExemptionReasonMissing(document.qryMaster, document.tmpDetail, {PurchaseReturn}))
        document.refuseAt(document.qryMaster["EXCLUDEREASON"], "İstisna nedeni boş geçilemez.");
    checkManualReceiver(document);
    if (GrupUnutuldumu(document))
        throw Abort();
    if (takesEInvoiceNumber(document))
        checkInvoiceNumber(document);
    else if (isEDispatch(document))
        checkDispatchNumber(document);
}

std::optional<ProviderNumbering> eDocumentSeriesOf(Document& document) {
    if (takesEInvoiceNumber(document)) {
        ProviderSeries provider;
        const ProviderNumbering series = invoiceSeries(document, provider);
        return takesInvoiceNumber(document, series) ? std::optional(series) : std::nullopt;
    }
    if (!isEDispatch(document))
        return std::nullopt;
    const std::optional<ProviderSeries> provider = eDocumentHandling->defaultProvider(dteDespatch);
    if (!provider)
        return std::nullopt;
    return ProviderNumbering{.eInvoiceUser = accountOf(document)["EFATURA"].AsBoolean(),
                             .fromGroup = provider->fromGroup,
                             .fromReceiptType = provider->fromType};
}

void sendEDocument(Document& document) {
    if (dispatchesElectronically(document))
        eDocumentHandling->SendEDispatch(document);
    else if (document.kindHas(KindTrait::IssuesEInvoice) && invoicesElectronically(document))
        eDocumentHandling->SendeInvoice(document);
}

QString alarming(const QString& words) { return "<font color=red><b>" + words + "</b></font>"; }

QString eDocumentLock(const QString& eInvoiceId, const QString& eArchiveId, const QString& state, int operation) {
    const QString made = !eInvoiceId.isEmpty() ? "EFatura" : !eArchiveId.isEmpty() ? "EArşiv" : "";
    if (made.isEmpty() || session().EInvoiceAuth || state == "OFFL")
        return {};
    const QString act = operation == RightEdit     ? ",  düzenleme işlemini "
                        : operation == RightDelete ? ",  silme işlemini "
                                                   : "İşlem";
    return made + " oluşturulmuş" + act + "yapamazsınız!";
}

} // namespace kavrel
