#include "finance/slips/debit_credit_slip.h"

#include "core/data/field_copy.h"
#include "core/lookups/definitions.h"
#include "core/session/session.h"
#include "finance/closing/balance_closing.h"

namespace kavrel {

DebitCreditSlip::DebitCreditSlip(const Kind& kind)
    : Root{.Root = kind.root, .DetayCard = kind.card}, kind_(kind), amounts_(*this, kind.card) {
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

    amounts_.wire();
}

// The header

void DebitCreditSlip::qryMasterAfterInsert() {
    DraftedSlip::qryMasterAfterInsert();
    qryMaster["TRANSTYPE"] = Root.Root;
    // The totals of no lines, until the first line sums them.
    qryMaster["DEBITSUM"] = qryMaster["CREDITSUM"] = 0;
}

// The lines

void DebitCreditSlip::tmpDetailAfterInsert() {
    DraftedSlip::tmpDetailAfterInsert();
    amounts_.lineInserted();
}

void DebitCreditSlip::tmpDetailBeforePost() {
    amounts_.refuseBlankLine();
    DraftedSlip::tmpDetailBeforePost();
}

void DebitCreditSlip::tmpDetailAfterPost() {
    DraftedSlip::tmpDetailAfterPost();
    amounts_.sum();
}

void DebitCreditSlip::tmpDetailAfterDelete() {
    DraftedSlip::tmpDetailAfterDelete();
    amounts_.sum();
}

// Saving

// A blank line does not hold the save up.
void DebitCreditSlip::Kaydet(DataSet& Dosya) {
    if (&Dosya == &tmpDetail)
        amounts_.dropBlankLine();
    DraftedSlip::Kaydet(Dosya);
}

void DebitCreditSlip::prepareSave() {
    commit();
    Kaydet(tmpDetail);
    amounts_.sum();
    if (!userConfirmsSave())
        throw Abort();
    DraftedSlip::prepareSave();
}

void DebitCreditSlip::fillRootRecord() { amounts_.describe(Root); }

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
