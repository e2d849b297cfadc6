#include "finance/cheques/cheque_slip.h"

#include "core/data/books_lock.h"
#include "core/data/queries.h"
#include "core/documents/receipt_types.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/risk/credit_risk.h"
#include "documents/slips/voucher_writing.h"
#include "forms/base/record_checks.h"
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
    const QDate date = qryMaster["TRANSDATE"].AsDateTime().date();
    double total = 0, weightedDays = 0;
    for (const DataRow line : tmpDetail.rows()) {
        const double amount = line["TOTAL"].AsFloat();
        total += amount;
        if (const QDateTime due = line["DUEDATE"].AsDateTime(); due.isValid() && date.isValid())
            weightedDays += static_cast<double>(date.daysTo(due.date())) * amount;
    }
    total = RoundTo(total, -2);
    const double days = total > 0 && weightedDays > 0 ? weightedDays / total : 0;
    qryMaster["TOTAL"] = total;
    // In the default rounding mode nearbyint takes a half to the even day.
    const double wholeDays = averageDays() == AverageDays::Cut ? std::trunc(days) : std::nearbyint(days);
    if (date.isValid())
        qryMaster["DUEAVG"] = QDateTime(date.addDays(static_cast<qint64>(wholeDays)), QTime());
    const double rate = qryMaster["CURREXC"].AsFloat();
    qryMaster["CURRTOTAL"] = rate > 0 ? RoundTo(total / rate, -2) : total;
}

void ChequeSlip::tmpDetailAfterPost() {
    TfrmupFisForm::tmpDetailAfterPost();
    sumLines();
}

void ChequeSlip::tmpDetailAfterDelete() {
    TfrmupFisForm::tmpDetailAfterDelete();
    sumLines();
}

void ChequeSlip::qryMasterBeforePost() {
    TfrmupFisForm::qryMasterBeforePost();
    qryMaster["TRANSTYPE"] = qryMaster["TRANSTYPE"].AsInteger() > 0 ? qryMaster["TRANSTYPE"].value() : Value(Root.Root);
    if (qryMaster["DOCUMENTNO"].AsString().isEmpty())
        qryMaster["DOCUMENTNO"] = qryMaster["RECEIPTNO"];
}

void ChequeSlip::qryDetailBeforePost() {
    qryDetail["RECEIPTID"] = masterKey();
    TfrmupFisForm::qryDetailBeforePost();
}

void ChequeSlip::StartTrans(const QString& FormName) {
    // The account's limits and black list, once a save, for what the slip adds since it was last stored.
    if (FormName == saveTransaction && !OnDelete && checksCreditRisk() && isRiskChecked() &&
        qryMaster["ACTID"].AsInteger() > 0) {
        const bool sameAccount = qryMaster["ACTID"].OldValue().toInt() == qryMaster["ACTID"].AsInteger();
        const auto added = [&](const char* total) {
            return qryMaster[total].AsFloat() - (sameAccount ? qryMaster[total].OldValue().toDouble() : 0);
        };
        if (!CariRiskKontrol(qryMaster["ACTID"].AsInteger(), Root.Root, added("TOTAL"), added("CURRTOTAL")))
            throw Abort();
    }
    TfrmupFisForm::StartTrans(FormName);
    lockBooks();
    if (!OnDelete && qryMaster.editing() && qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty())
        qryMaster["RECEIPTNO"] =
            drawSlipNumber(qryMaster, {.kind = Root.Root, .formCode = Tag, .transType = Root.Root});
}

void ChequeSlip::fillRootRecord() {
    Root.RootId = masterKey().AsInteger();
    Root.RootNo = qryMaster["RECEIPTNO"].AsString().left(30);
    Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
    Root.TransType = qryMaster["TRANSTYPE"].AsInteger();
    Root.TableMaster = &qryMaster;
    Root.TableDetail = &qryDetail;
    Root.SystemCurrCode = session().SystemDoviz;
    Root.CarriedOver = isCarryOver();
}

// The accounting voucher

/// By the slip's document type, else by the kind's parameter.
bool ChequeSlip::automaticVoucher() const {
    if (const int type = qryMaster["RECEIPTTYPE"].AsInteger(); type > 0)
        return GetDocumentTypeValue(type, "AUTOACC").toBool();
    return isSwitchOn("YESNO_AUTOACC_" + QString::number(Root.Root));
}

void ChequeSlip::qryMasterAfterInsert() {
    TfrmupFisForm::qryMasterAfterInsert();
    if (const int type = GetDefaultReceiptType(Root.Root); type > 0) {
        qryMaster["RECEIPTTYPE"] = type;
        if (const int cash = GetDocumentTypeValue(type, "CASHID").toInt(); cash > 0 && qryMaster.has("CASHID"))
            qryMaster["CASHID"] = cash;
    }
}

void ChequeSlip::writeWithRecord() {
    TfrmupFisForm::writeWithRecord();
    // The voucher follows the commit: until it is made, the slip's transaction notes that it is due.
    if (!OnDelete && !isCarryOver() && automaticVoucher()) {
        fillRootRecord();
        notePendingVoucher(Root);
    }
}

void ChequeSlip::afterSaveCommitted() {
    TfrmupFisForm::afterSaveCommitted();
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

void ChequeSlip::qryMasterBeforeDelete() {
    fillRootRecord();
    if (kavrel::MuhasebeFisiVar(Root.Root, Root.RootId)) {
        requireChangeableVoucher();
        deleteVoucherRows(Root);
    }
    TfrmupFisForm::qryMasterBeforeDelete();
}

} // namespace kavrel
