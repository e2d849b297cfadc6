// Saving a money slip with its postings, and its accounting voucher.
#include "core/data/conditions.h"
#include "core/data/held_writes.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "core/text/digests.h"
#include "documents/saving/document_save.h"
#include "documents/slips/closing_transfers.h"
#include "documents/slips/duplicate_vouchers.h"
#include "documents/slips/money_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/voucher_writing.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_tools.h"
#include "forms/slips/slip_ports.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel {
namespace {

using namespace kind;

bool isCancelled(const DataSet& header) { return integerIn(header, "STATUS") == StatusCancelled; }

/// The menu item that follows the save of a form's document; null when its goods do not move on the shelves.
const char* shelfCommandOf(int formCode) {
    if (hasTrait(formCode, KindTrait::FillsShelves))
        return "miRafaYerletir";
    return hasTrait(formCode, KindTrait::TakesFromShelves) ? "miRafCik" : nullptr;
}

bool RafTakipliStokVarmi(const DataSet& lines) {
    return TableHasRecord("STOCK",
                          CompanyCond() + " AND FOLLOWSTOREHOUSE = 1 AND STOCKID IN (" + stockIdsOf(lines) + ")");
}

/// Before a window opens, the user must have seen what the save had to say.
void showCollectedWarnings() {
    session().topluMesajGosterilsin = false;
    TopluMsgUyarGoster();
}

} // namespace

void TfrmFISPARACLASS::describeStored(TRootRecord& document) {
    const bool hasType = integerIn(qryMaster, "RECEIPTTYPE") != 0;
    const bool toAccount = documentType().postsToAccount;
    document.RootId = documentId();
    document.RootNo = qryMaster["RECEIPTNO"].AsString().left(30);
    document.TransDate = qryMaster["TRANSDATE"].AsDateTime();
    document.TransType = qryMaster["TRANSTYPE"].AsInteger();
    document.TableMaster = &qryMaster;
    document.TableDetail = &qryDetail;
    document.SystemCurrCode = session().SystemDoviz;
    document.ACTCHECK = kindHas(KindTrait::PostsToAccountByType) && hasType ? toAccount : DefActCheck;
    document.WORKERENT = !(kindHas(KindTrait::AccruesWages) && toAccount);
    document.FiyatFarki = documentType().priceDifference;
    document.YurtDisi = documentType().exportInvoice;
    document.AUTOACC = hasType ? documentType().automaticVoucher : DefOtoAcc;
    document.FasonSevk = CutingType;
    handOnDocumentType(document);
    describeForPosting(document);
}

void TfrmFISPARACLASS::describeForPosting(TRootRecord&) {}

bool TfrmFISPARACLASS::EvrakBagli(const QString& DosyaAdi) {
    return TableHasRecord(checkedName(DosyaAdi), CompanyPeriodCond() + " AND RECEIPTID = :ID", {documentId()});
}

bool TfrmFISPARACLASS::IrsaliyeBaglimi() { return kindHas(KindTrait::InvoicedLater) && EvrakBagli("DELIVERYTRANS"); }

// Saving

void TfrmFISPARACLASS::prepareSave() {
    commit();
    if (tmpDetail.Modified())
        Kaydet(tmpDetail);
    TfrmFISCLASS::prepareSave();
}

bool TfrmFISPARACLASS::postsOnSave() { return !EvraktaStokTransferFisiSecildi(); }

/// A voucher made at once after the save begins by reading the record again, with the check for vouchers written
/// twice, and then asks for the accounts of the document's cards, which do not depend on the record read again: they
/// all go behind the COMMIT.
std::vector<sql::Connection::Batch> TfrmFISPARACLASS::readingsAfterCommit() {
    if (!makesVoucherAfterSave())
        return {};
    std::vector<sql::Connection::Batch> readings = readingsBeforeVoucher();
    TRootRecord stored = Root;
    describeStored(stored);
    std::ranges::move(firstVoucherReadings(stored), std::back_inserter(readings));
    return readingsOfRecordReadAgain(readings);
}

bool TfrmFISPARACLASS::reviewsVoucherAfterCommit() { return !TopluIslem && makesVoucherAfterSave(); }

bool TfrmFISPARACLASS::makesVoucherAfterSave() {
    return Root.AUTOACC && btnMuhKayitAt.Visible && !isCancelled(qryMaster);
}

void TfrmFISPARACLASS::afterSaveCommitted() {
    TfrmFISCLASS::afterSaveCommitted();
    if (makesVoucherAfterSave()) {
        showCollectedWarnings();
        // Where the memory tables show the lines as stored already, the details' rows, which the voucher reads, are
        // copied into them while the server makes the voucher durable rather than before it is shown; and, whatever
        // became of it, before anything else.
        DefersTempTables = showsDetailsAsStored();
        guarded([this] { btnMuhKayitAt.Click(); });
        guarded([this] { loadOwedTempTables(); });
    }
    guarded([this] { BakiyeKapa(); });
    offerShelves();
}

void TfrmFISPARACLASS::offerShelves() {
    const char* command = shelfCommandOf(Tag);
    if (command && shelfChooser && RafTakipliStokVarmi(tmpDetail)) {
        showCollectedWarnings();
        get<MenuItem>(command).Click();
    }
}

void TfrmFISPARACLASS::draftPosting(DocumentDraft& document) {
    if (document.kind == kind::CashTransfer && document.id > 0 && isClosingTransfer(document.id))
        postAsClosingTransfer(document);
}

/// Each listed document's movements made again as its save makes them, with the save's checks: one that is refused
/// stops the rest, and those before it stay posted.
void TfrmFISPARACLASS::repostListedDocuments() {
    if (qryMaster.editing() || !MsgSor(" Eminmisiniz?"))
        return;
    YetkiKontrol(*this, BTNKaydet, true);
    forEachListed(*this, qryMasterList.currentRow(), [this] {
        if (!DonemIslemKontrol())
            return;
        qryMaster.Requery();
        SetDefaultSetting();
        TableLoadAllTemp();
        if (qryMaster.IsEmpty())
            return;
        DocumentDraft document{.kind = Root.Root, .id = documentId(), .formCode = Tag};
        document.header = Record::of(qryMaster);
        document.headerLogTable = GetTableNameFromSQL(qryMaster.SQL);
        document.linesLogTable = GetTableNameFromSQL(qryDetail.SQL);
        draftPosting(document);
        // The movements of a document that is posted elsewhere, or by a step of its own, are not made here.
        if (document.posting == PostingMode::None)
            return;
        try {
            postAgain(document);
        } catch (const SaveRefused& refusal) {
            MessageAbort(refusal.message());
        }
    });
}

// The other buttons

void TfrmFISPARACLASS::BTNDuzeltClick() {
    TfrmFISCLASS::BTNDuzeltClick();
    DovizChange = true;
}

void TfrmFISPARACLASS::BTNSilClick() {
    DetayKayitAc();
    Root.RootId = documentId();
    Root.TableMaster = &qryMaster;
    TfrmFISCLASS::BTNSilClick();
}

void TfrmFISPARACLASS::BTNYazClick() {
    DetayKayitAc();
    if (hasTrait(qryMaster["TRANSTYPE"].AsInteger(), KindTrait::PrintAsksForEInvoiceAccount)) {
        GetACTBilgi(integerIn(qryMaster, "ACTID"), false);
        if (qryACT["EFATURA"].AsBoolean() &&
            !MsgSor("EFatura Müşterisine Fatura/İade Faturası Yazdırmak İstiyorsunuz.\r\n"
                    "Yazdırmak istediğinizden Emin misiniz ?"))
            return;
    }
    TfrmFISCLASS::BTNYazClick();
}

void TfrmFISPARACLASS::btnMuhKayitAtClick() {
    TfrmFISCLASS::btnMuhKayitAtClick();
    if (isCancelled(qryMaster)) {
        MsgUyar("İptal Edilmiş İşleme Muhasebe Entegrasyonu Yapılamaz!");
        return;
    }
    if (!session().edefterSirketi && MukerrerMuhasebeVarmi())
        throw Abort();
    fillRootRecord();
    writeVoucher(*this, [this] { FisParaMuhasebe(Root, TopluIslem); });
}

/// The check for vouchers written twice reads nothing of the document, and goes with the reading of its record.
std::vector<sql::Connection::Batch> TfrmFISPARACLASS::readingsBeforeVoucher() {
    if (session().edefterSirketi || isCancelled(qryMaster))
        return {};
    return {duplicateVouchersReading()};
}

} // namespace kavrel
