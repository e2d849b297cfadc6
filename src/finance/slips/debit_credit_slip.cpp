#include "finance/slips/debit_credit_slip.h"

#include "core/data/books_lock.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/definitions.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "documents/numbering/slip_numbers.h"
#include "finance/closing/balance_closing.h"
#include "posting/engine/descriptions.h"
#include "posting/engine/movement_rows.h"

namespace kavrel {

DebitCreditSlip::DebitCreditSlip(const Kind& kind) : Root{.Root = kind.root, .DetayCard = kind.card}, kind_(kind) {
    ARoot = kind.root;
}

// The look

void DebitCreditSlip::define() {
    Caption = kind_.caption;
    const QString view = QString("VE_") + kind_.table;
    master({.table = view, .key = "RECEIPTID", .lines = view + "ITEM"});
    defineHeader();
    defineLines();
    get<MenuItem>("miBakiyeKapama").OnClick += [this] { miBakiyeKapamaClick(); };
}

void DebitCreditSlip::defineHeader() {
    list({Column{"RECEIPTID", "Fiş Ref."}.hidden(),
          {"RECEIPTNO", "Fiş No"},
          {"TRANSDATE", "Tarih"},
          {"DOCUMENTNO", "Evrak No"},
          {"DEBITSUM", "Borç Toplam", Footer::Sum},
          {"CREDITSUM", "Alacak Toplam", Footer::Sum},
          {"DESCRIPTION", "Açıklama"},
          {"GROUPCODE", "Grup Kodu"},
          Column{"STATUS", "Durum"}.choice()});
    group(documentGroup, DateEdit{"TRANSDATE", "Tarih"}.required().named("EDTTRANSDATE"),
          Edit{"RECEIPTNO", "Fiş No"}.named("EDTNO"), Edit{"DOCUMENTNO", "Evrak No"}.named("EDTDOCUMENTNO"));
    group("Özel Kodlar", Lookup{"GROUPCODE", "Grup Kodu"}, Lookup{"SPECCODE1", "Özel 1"},
          Lookup{"SPECCODE2", "Özel 2"});
    group(otherGroup, Edit{"DESCRIPTION", "Açıklama"}, Lookup{"EMPLOYEENAME", "Personel"}, Choice{"STATUS", "Durum"});
    qryMaster["STATUS"].LookupKeyFields = "DOCUMENTSTATUS";

    const auto sum = [](const char* field, const char* caption) {
        return Number{field, caption}.readOnly().noTabStop().bold();
    };
    totals(Fields{sum("DEBITSUM", "Borç Toplam"), sum("CREDITSUM", "Alacak Toplam")}.width(34));
}

void DebitCreditSlip::defineLines() {
    const QString card = kind_.card, noun = kind_.noun;
    lines({Column{"ITEMNO", "Sıra No"}.readOnly().hidden(), Column{card + "ID", noun + " Ref."}.readOnly().hidden(),
           Column{card + "NO", noun + " No"}.lookup().width(13).fixed(),
           Column{card + "NAME", noun + " Adı"}.lookup().width(24).fixed(),
           Column{"DEBIT", "Borç", Footer::Sum}.width(13), Column{"CREDIT", "Alacak", Footer::Sum}.width(13),
           Column{"DESCRIPTION", "Açıklama"}.width(22), Column{"DUEDATE", "Vade"}.width(11),
           Column{"CURRCODE", "Döviz"}.choice().width(7), Column{"CURRDATE", "Döviz Tarihi"}.hidden(),
           Column{"CURREXC", "Döviz Kuru"}.width(10), Column{"CURRDEBIT", "Döviz Borç"}.width(12),
           Column{"CURRCREDIT", "Döviz Alacak"}.width(12), Column{"GROUPCODE", "Grup Kodu"}.lookup().hidden(),
           Column{"SPECCODE1", "Özel 1"}.lookup().hidden(), Column{"SPECCODE2", "Özel 2"}.lookup().hidden()});
    // Only some ledgers have these.
    for (const auto& [field, caption] :
         {std::pair{"DUEDAY", "Vade Gün"}, {"DUETOTAL", "Vade Tutar"}, {"CUTTOTAL", "Kesinti Toplamı"}}) {
        if (tmpDetail.has(field))
            lines({{field, caption}});
    }
    if (tmpDetail.has("PROJECTID"))
        lines({Column{"PROJECTNO", "Proje No"}.lookup(), Column{"PROJECTNAME", "Proje Adı"}.lookup().hidden()});

    tmpDetail[card + "ID"].OnChange += [this] { takeCurrencyOfCard(); };
    for (const char* amount : {"DEBIT", "CREDIT", "CURRDEBIT", "CURRCREDIT"})
        tmpDetail[amount].OnChange += [this](Field& changed) { followAmount(changed); };
    tmpDetail["CURREXC"].OnChange += [this] { followRate(); };
}

// The header

void DebitCreditSlip::qryMasterAfterInsert() {
    TfrmupFisForm::qryMasterAfterInsert();
    qryMaster["TRANSTYPE"] = Root.Root;
    // The totals of no lines, until the first line sums them.
    qryMaster["DEBITSUM"] = qryMaster["CREDITSUM"] = 0;
}

void DebitCreditSlip::qryMasterBeforePost() {
    TfrmupFisForm::qryMasterBeforePost();
    qryMaster["TRANSTYPE"] = Root.Root;
}

void DebitCreditSlip::defaultDocumentNumber() {
    if (qryMaster["DOCUMENTNO"].AsString().isEmpty())
        qryMaster["DOCUMENTNO"] = qryMaster["RECEIPTNO"];
}

// The lines

/// As opposed to loaded, or copied with all their amounts.
bool DebitCreditSlip::linesAreTyped() const {
    return qryMaster.editing() && !OnLoadTmp && tmpDetail.Tag != TagFilledByCode;
}

bool DebitCreditSlip::lineIsBlank() const {
    const auto roundsToZero = [this](const char* amount) { return std::abs(tmpDetail[amount].AsFloat()) <= 0.5; };
    return tmpDetail[Root.DetayCard + "ID"].AsInteger() == 0 && roundsToZero("DEBIT") && roundsToZero("CREDIT");
}

void DebitCreditSlip::tmpDetailAfterInsert() {
    TfrmupFisForm::tmpDetailAfterInsert();
    if (!linesAreTyped() || !tmpDetail.editing())
        return;
    tmpDetail["DUEDATE"] = qryMaster["TRANSDATE"];
    // Balances are closed by the amount in the currency, which a line without a rate would lack.
    KurDuzelt(session().SystemDoviz, "", tmpDetail);
}

void DebitCreditSlip::takeCurrencyOfCard() {
    const QString key = Root.DetayCard + "ID";
    if (!linesAreTyped() || InKayitYapistir || tmpDetail[key].AsInteger() < 1)
        return;
    const QString currency = GetCompanyFieldValue(Root.DetayCard, "CURRCODE", key, tmpDetail[key].AsInteger());
    if (!currency.isEmpty() && currency != tmpDetail["CURRCODE"].AsString())
        tmpDetail["CURRCODE"] = currency;
}

void DebitCreditSlip::followAmount(Field& changed) {
    if (!linesAreTyped() || OnDebitCreditChange)
        return;
    const Override following(OnDebitCreditChange, true);
    const bool debit = changed.FieldName().endsWith("DEBIT");
    const QString own = debit ? "DEBIT" : "CREDIT", other = debit ? "CREDIT" : "DEBIT";
    const Value amount = changed.value();
    Iliskili3Alan(changed, amount, tmpDetail[own], tmpDetail["CURR" + own], tmpDetail["CURREXC"]);
    // The line is stored to the kuruş; the header's totals and the movements must sum what is stored.
    tmpDetail[own] = MyRound(tmpDetail[own].AsFloat(), RoundToKurus);
    // A zero that is typed or pasted on the empty side must not wipe the amount on the other.
    if (amount.toDouble() != 0) {
        tmpDetail[other] = 0;
        tmpDetail["CURR" + other] = 0;
    }
}

void DebitCreditSlip::followRate() {
    for (const char* name : {"CURRDEBIT", "CURRCREDIT", "DEBIT", "CREDIT"}) {
        if (tmpDetail[name].AsFloat() > 0)
            return followAmount(tmpDetail[name]);
    }
}

void DebitCreditSlip::tmpDetailBeforePost() {
    if (!OnLoadTmp && !session().pastingFromExcel && lineIsBlank()) {
        tmpDetail.Cancel();
        throw Abort();
    }
    TfrmupFisForm::tmpDetailBeforePost();
}

void DebitCreditSlip::tmpDetailAfterPost() {
    TfrmupFisForm::tmpDetailAfterPost();
    sumLines();
}

void DebitCreditSlip::tmpDetailAfterDelete() {
    TfrmupFisForm::tmpDetailAfterDelete();
    sumLines();
}

void DebitCreditSlip::sumLines() {
    if (!OnLoadTmp)
        HizliToplamDataSet(qryMaster, tmpDetail, "DEBITSUM;CREDITSUM", "DEBIT;CREDIT");
}

void DebitCreditSlip::qryDetailBeforePost() {
    qryDetail["RECEIPTID"] = masterKey();
    TfrmupFisForm::qryDetailBeforePost();
}

// Saving

// A blank line does not hold the save up.
void DebitCreditSlip::Kaydet(DataSet& Dosya) {
    if (&Dosya == &tmpDetail && tmpDetail.editing() && lineIsBlank())
        tmpDetail.Cancel();
    TfrmupFisForm::Kaydet(Dosya);
}

void DebitCreditSlip::prepareSave() {
    commit();
    Kaydet(tmpDetail);
    sumLines();
    if (!userConfirmsSave())
        throw Abort();
    TfrmupFisForm::prepareSave();
}

void DebitCreditSlip::writeWithRecord() {
    TfrmupFisForm::writeWithRecord();
    if (!isCancelled())
        Entegre();
}

void DebitCreditSlip::StartTrans(const QString& FormName) {
    TfrmupFisForm::StartTrans(FormName);
    lockBooks();
    if (!OnDelete && qryMaster.editing() && qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty())
        qryMaster["RECEIPTNO"] =
            drawSlipNumber(qryMaster, {.kind = Root.Root, .formCode = Tag, .transType = Root.Root});
}

void DebitCreditSlip::fillRootRecord() {
    Root.RootId = masterKey().AsInteger();
    Root.RootNo = qryMaster["RECEIPTNO"].AsString().left(30);
    Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
    Root.TransType = Root.Root;
    Root.TableMaster = &qryMaster;
    Root.TableDetail = &qryDetail;
    Root.SystemCurrCode = session().SystemDoviz;
}

/// The earlier movements are gone already: the card base takes them back before it posts the header.
void DebitCreditSlip::Entegre() {
    fillRootRecord();
    MovementRows movement(Root.DetayCard);
    DescriptionFormula formula(Root, Root.DetayCard + "TRANS");
    qryDetail.forEach([&] {
        if (qryDetail[Root.DetayCard + "ID"].AsInteger() == 0)
            return;
        movement.Append();
        KarsilikliAlanYaz(qryDetail, movement);
        movement["TRANSDATE"] = Root.TransDate;
        movement["TRANSTYPE"] = kind_.movementType;
        movement["ROOT"] = Root.Root;
        movement["ROOTID"] = Root.RootId;
        movement["ROOTRECEIPTNO"] = Root.RootNo;
        movement["ROOTRECEIPTITEMNO"] = qryDetail["ITEMNO"];
        if (const QString text = formula.text(); !text.isEmpty())
            movement["DESCRIPTION"] = text;
        DNTableBeforePostEvent(movement);
        movement.Post();
    });
    movement.write();
}

// Balance closings

bool DebitCreditSlip::isFreeOfClosings() {
    DetayKayitAc();
    return BakiyeKapamaKontrol(Root.Root);
}

void DebitCreditSlip::miBakiyeKapamaClick() {
    requireBalanceClosingRight();
    BakiyeKapat(Root.Root, masterKey().AsInteger(), FieldValueOrDefault(tmpDetail, "ACTID", 0).toInt(), false);
}

} // namespace kavrel
