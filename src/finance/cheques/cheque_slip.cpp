#include "finance/cheques/cheque_slip.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/receipt_types.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/risk/credit_risk.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/slips/voucher_writing.h"
#include "forms/base/record_checks.h"
#include "platform/data/query.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/pending_vouchers.h"
#include "posting/vouchers/voucher_locks.h"

namespace kavrel {

ChequeSlip::ChequeSlip(int root, const QString& cardWord) : Root{.Root = root}, KartName(cardWord) { ARoot = root; }

void ChequeSlip::defineSlip(const QString& caption, const QString& view) {
    Caption = caption;
    master({.table = view, .key = "RECEIPTID", .lines = view + "ITEM"});
    list({Column{"RECEIPTID", "Bordro Ref."}.hidden(),
          {"RECEIPTNO", "Bordro No"},
          {"TRANSDATE", "Tarih"},
          {"DOCUMENTNO", "Evrak No"},
          {"TOTAL", "Toplam", Footer::Sum},
          {"CURRCODE", "Döviz"},
          {"DESCRIPTION", "Açıklama"},
          {"ACCCHECK", "Muh.Kayıt"}});
    const auto offersTypes = [this](CustomEdit& edit) { LoadReceiptType(edit.Properties, Root.Root); };
    group(documentGroup, Choice{"RECEIPTTYPE", "Evrak Türü"}.named("EDTRECEIPTTYPE").with(offersTypes),
          DateEdit{"TRANSDATE", "Tarih"}.required().named("EDTTRANSDATE"),
          Edit{"RECEIPTNO", "Bordro No"}.named("EDTNO"), Edit{"DOCUMENTNO", "Evrak No"}.named("EDTDOCUMENTNO"));
    group("Döviz Bilgileri", Choice{"CURRCODE", "Döviz"}.named("EDTCURRCODE"),
          DateEdit{"CURRDATE", "Döviz Tarih"}.named("EDTCURRDATE"), Number{"CURREXC", "Döviz Kur"}.named("EDTCURREXC"));
    group(otherGroup, Edit{"DESCRIPTION", "Açıklama"}, Lookup{"GROUPCODE", "Grup Kodu"}, Check{"ERA", "Devir"});
    const auto sum = [](const char* field, const char* caption) {
        return Number{field, caption}.readOnly().noTabStop();
    };
    totals(Fields{sum("TOTAL", "Toplam").bold(), sum("CURRTOTAL", "Döviz Tutar"),
                  DateEdit{"DUEAVG", "Ortalama Vade"}.readOnly().noTabStop()}
               .width(34));
    btnMuhKayitAt.OnClick += [this] { btnMuhKayitAtClick(); };
    btnMuhKayitSil.OnClick += [this] { btnMuhKayitSilClick(); };
    btnMuhFisBul.OnClick += [this] { btnMuhFisBulClick(); };
}

bool ChequeSlip::linesAreTyped() const { return qryMaster.editing() && !OnLoadTmp && tmpDetail.Tag != TagFilledByCode; }

bool ChequeSlip::mayChangeMovedPapers() { return session().glbCSAccess; }

void ChequeSlip::refuseAmountBelowOneKurus() {
    if (RoundTo(tmpDetail["TOTAL"].AsFloat(), -2) > 0)
        return;
    const QString number = tmpDetail["CSNO"].AsString().trimmed();
    MessageAbort((number.isEmpty() ? KartName : number + " Nolu " + KartName) + ": Tutar sıfırdan büyük olmalıdır.");
}

void ChequeSlip::sumLines() {
    if (OnLoadTmp || !qryMaster.editing())
        return;
    sumChequeLines(qryMaster, tmpDetail, averageDays());
}

void ChequeSlip::tmpDetailAfterPost() {
    DraftedSlip::tmpDetailAfterPost();
    sumLines();
}

void ChequeSlip::tmpDetailAfterDelete() {
    DraftedSlip::tmpDetailAfterDelete();
    sumLines();
}

void ChequeSlip::askCreditRisk() {
    if (!checksCreditRisk() || !isRiskChecked() || qryMaster["ACTID"].AsInteger() <= 0)
        return;
    const bool sameAccount = qryMaster["ACTID"].OldValue().toInt() == qryMaster["ACTID"].AsInteger();
    const auto added = [&](const char* total) {
        return qryMaster[total].AsFloat() - (sameAccount ? qryMaster[total].OldValue().toDouble() : 0);
    };
    if (!CariRiskKontrol(qryMaster["ACTID"].AsInteger(), Root.Root, added("TOTAL"), added("CURRTOTAL")))
        throw Abort();
}

void ChequeSlip::store() {
    askCreditRisk();
    DraftedSlip::store();
    // The lines show their papers where the slip has put them.
    const HoldControls hold(*this);
    const Override loading(OnLoadTmp, true);
    qryDetail.Requery();
    SaveTempTable(qryDetail, tmpDetail);
    tmpDetail.First();
}

bool ChequeSlip::mayDelete() {
    fillRootRecord();
    return !kavrel::MuhasebeFisiVar(Root.Root, Root.RootId) ||
           MuhFisindeIslemYap(Root.TransDate, false, Root.Root, Root.RootId);
}

void ChequeSlip::withdrawSlip() {
    fillRootRecord();
    try {
        // Its voucher goes with it, in the withdraw's transaction: a refused delete keeps both.
        withdrawDocument({.kind = Root.Root,
                          .id = Root.RootId,
                          .formCode = Tag,
                          .deleteProcedure = deleteProcedure(),
                          .deletesVoucher = true});
    } catch (const SaveRefused& refusal) {
        // The delete's transaction is rolled back, and the refusal told.
        throw Error(refusal.message());
    }
    recordWithdrawn();
}

void ChequeSlip::fillRootRecord() { describeChequeSlip(Root, masterKey().AsInteger(), qryMaster, qryDetail); }

// The accounting voucher

/// By the slip's document type, else by the kind's parameter.
bool ChequeSlip::automaticVoucher() const {
    if (const int type = qryMaster["RECEIPTTYPE"].AsInteger(); type > 0)
        return GetDocumentTypeValue(type, "AUTOACC").toBool();
    return isSwitchOn("YESNO_AUTOACC_" + QString::number(Root.Root));
}

void ChequeSlip::qryMasterAfterInsert() {
    DraftedSlip::qryMasterAfterInsert();
    if (const int type = GetDefaultReceiptType(Root.Root); type > 0) {
        qryMaster["RECEIPTTYPE"] = type;
        if (const int cash = GetDocumentTypeValue(type, "CASHID").toInt(); cash > 0 && qryMaster.has("CASHID"))
            qryMaster["CASHID"] = cash;
    }
}

void ChequeSlip::afterSaveCommitted() {
    DraftedSlip::afterSaveCommitted();
    if (!OnDelete && !isCarryOver() && automaticVoucher())
        guarded([this] { btnMuhKayitAtClick(); });
}

void ChequeSlip::requireChangeableVoucher() {
    if (!MuhFisindeIslemYap(Root.TransDate, false, Root.Root, Root.RootId))
        throw Abort();
}

void ChequeSlip::btnMuhKayitAtClick() {
    YetkiKontrol(*this, btnMuhKayitAt, true);
    if (qryMaster.editing())
        return;
    DetayKayitAc();
    if (qryMaster.IsEmpty())
        return;
    if (MuhasebeFisiVar(false))
        MessageAbort("Muhasebe Kaydı Var.");
    if (isCarryOver())
        MessageAbort("Devir İşlemi. Muhasebe Fişi Oluşturamazsınız");
    CheckTransDateInPeriod(qryMaster, MasterTblName);
    fillRootRecord();
    qryDetail.Open();
    writeVoucher(*this, [this] { makeVoucher(); });
}

void ChequeSlip::btnMuhKayitSilClick() {
    DetayKayitAc();
    fillRootRecord();
    requireChangeableVoucher();
    MuhasebeFisiniGeriAl(Root);
}

void ChequeSlip::btnMuhFisBulClick() {
    YetkiKontrol(*this, btnMuhFisBul, true);
    if (!MuhasebeFisiVar(true))
        return;
    fillRootRecord();
    MuhasebeFisiGetir(Root);
}

} // namespace kavrel
