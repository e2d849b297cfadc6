// The set-up of a money slip, its header and its currency.
#include "documents/slips/money_slip.h"

#include "documents/saving/document_save.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_save.h"
#include "documents/slips/bank_instructions.h"
#include "documents/slips/money_slip_totals.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"

namespace kavrel {
namespace {

using namespace kind;

/// `EtiketNo`, and a word for the cards that it leaves unnamed.
QString nounOf(const QString& cardKind) {
    const QString noun = TfrmFISPARACLASS::EtiketNo(cardKind);
    return !noun.isEmpty() ? noun : cardKind == "WORKER" ? "Personel" : cardKind == "EXPREV" ? "Gelir/Gider" : "Kart";
}

} // namespace

QString TfrmFISPARACLASS::EtiketNo(const QString& cardKind) {
    static const QHash<QString, QString> nouns{{"CASH", "Kasa"}, {"ACT", "Cari"}, {"BANK", "Banka"}, {"STOCK", "Stok"}};
    return nouns.value(cardKind);
}

// Creation

void TfrmFISPARACLASS::define() {
    TfrmFISCLASS::define();
    IslemKartiniDuzenle();
    defineMoneyLines();

    const auto amount = [](const char* field, const char* caption) {
        return Number{field, caption}.readOnly().noTabStop();
    };
    totals(inSlot(Slot::DocumentTotals,
                  Fields{amount("TOTAL", "Toplam").bold(), amount("CURRTOTAL", "Döviz Toplam")}.width(34)));
    TotalToStrFld = "TOTAL";
    // A document type shows as "884-Avans Maaş - Banka-(884)", longer than any other value of the header.
    for (Control* group : slot<Container>(Slot::HeaderGroups).controls())
        group->Weight = group->Caption() == documentGroup ? 12 : group->Name == "gbCari" ? 10 : 9;

    int place = dbgSorgulaTv.column("TRANSDATE").Index();
    for (const Column& column : {Column{headerCardNo().FieldName()}, Column{headerCardName().FieldName()}.width(30),
                                 Column{"TOTAL", "Toplam", Footer::Sum}, Column{"CURRCODE", "Döviz"}})
        column.build(dbgSorgulaTv).setIndex(++place);
    list({Column{headerCard().FieldName()}.hidden()});
    if (qryMaster.has("ACCRECEIPTID") && qryMaster.has("ACCCHECK") && qryMaster["ACCCHECK"].FieldKind == fkData)
        list({{"ACCCHECK", "Muh. Kayıt"}, Column{"ACCRECEIPTID", "Muh.Fiş Ref."}.hidden()});

    headerCard().OnChange += [this](Field& card) { qryMasterCARDIDChange(card); };
    qryMaster["CURREXC"].OnChange += [this] { qryMasterCURREXCChange(); };
    miIslemler.item("miBankaTalimat", "Banka Talimatları", [this] { takeBankInstructions(*this); });
    pmFirmaTanimAlan.item("opluHareketOlutur1", "Toplu Hareket Oluştur", [this] { repostListedDocuments(); });
}

bool TfrmFISPARACLASS::mixesLineCards() { return qryDetail.has("ACTIONCODE"); }

QString TfrmFISPARACLASS::cardGroup() const {
    return TranslateText(trMasterCaption + " Bilgileri", ClassName(), Root.Root, -1, "gbCari");
}

void TfrmFISPARACLASS::defineMainGroups() {
    if (trMasterCaption.isEmpty())
        trMasterCaption = nounOf(Root.BaslikCard);
    if (trDetayCaption.isEmpty())
        trDetayCaption = lineCardStem == "CARD" ? "Kart" : nounOf(Root.DetayCard);
    const auto rateTyped = [this] {
        if (rateRecalculatesCurrencyTotal)
            updateCurrencyTotal();
    };
    group(documentGroup, inSlot(Slot::DocumentNumber, Edit{"DOCUMENTNO", "Evrak No"}));
    group(cardGroup(), inSlot(Slot::CardNo, Lookup{Root.BaslikCard + "NO", trMasterCaption + " No"}),
          inSlot(Slot::CardName, Lookup{Root.BaslikCard + "NAME", trMasterCaption + " Adı"}))
        .Name = "gbCari";
    Container& currency =
        group(currencyGroup, inSlot(Slot::CurrencyCode, Choice{"CURRCODE", "Döviz"}.disabled(!Root.IslemDoviz)),
              inSlot(Slot::CurrencyDate, DateEdit{"CURRDATE", "Döviz Tarih"}.required()),
              inSlot(Slot::Rate, Number{"CURREXC", "Döviz Kur"}.onChange(rateTyped)));
    currency.Name = "gbDovizbilgileri";
    fillSlot(Slot::CurrencyGroup, currency);
}

Control& TfrmFISPARACLASS::totalsBefore(const Item& item) { return insertBefore(slot(Slot::DocumentTotals), item); }

void TfrmFISPARACLASS::IslemKartiniDuzenle() {
    const QString key = headerCard().FieldName();
    declareLookup(qryMaster, key,
                  {{headerCardNo().FieldName(), Root.BaslikCard + "NO"},
                   {headerCardName().FieldName(), Root.BaslikCard + "NAME"}},
                  kindHas(KindTrait::HeaderBankIsCardTerminal) ? key + "POS" : key);
    headerCard().Required = true;

    const auto name = [this](Field& field, const QString& label) {
        field.DisplayLabel =
            TranslateText(label, ClassName(), Root.Root * 10, -1, field.dataSet().Name + field.FieldName());
    };
    name(headerCard(), trMasterCaption + " Ref.");
    name(headerCardNo(), trMasterCaption + " No");
    name(headerCardName(), trMasterCaption + " Adı");
    name(lineCard(), trDetayCaption + " Ref.");
    name(lineCardNo(), trDetayCaption + " No");
    name(lineCardName(), trDetayCaption + " Adı");
}

void TfrmFISPARACLASS::upFormBeforeCreate() {
    const QString ofKind = QString::number(Root.Root);
    DefaultAciklama = GetSysParam("DEFAULTACIKLAMA_" + ofKind);
    DefPAYMENTTYPE = paymentTypeOf(Root.Root, DocumentType{});
    DefOtoAcc = isSwitchOn("YESNO_AUTOACC_" + ofKind);
    DefActCheck = kindHas(KindTrait::PostsToAccount);
    TfrmFISCLASS::upFormBeforeCreate();
}

void TfrmFISPARACLASS::MainPopupMenuOnPopup() {
    TfrmFISCLASS::MainPopupMenuOnPopup();
    const bool onLines = currentView() == &DBGDetailBand;
    if (kindHas(KindTrait::OffersLineCommands))
        miIslemler.Visible = onLines;
    showMenuItem("miBankaTalimat", onLines && kindHas(KindTrait::TakesBankInstructions));
    enableMenuItem("miBankaTalimat", qryMaster.editing());
}

// The document type

void TfrmFISPARACLASS::SetDefaultSetting() {
    TfrmFISCLASS::SetDefaultSetting();
    GroupCodeAct = documentType().accountGroup;
    if (Root.BaslikCard == "ACT")
        restrictAccountsToGroup();
}

void TfrmFISPARACLASS::restrictAccountsToGroup() {
    for (Field* field : {&headerCard(), &headerCardNo(), &headerCardName()})
        field->Origin = GroupCodeAct.isEmpty() ? QString() : "GROUPCODE = " + QuoteStr(GroupCodeAct);
    if (GroupCodeAct.isEmpty() || !qryMaster.editing() || headerCard().AsInteger() == 0)
        return;
    const QString itsGroup = GetCompanyFieldValue("ACT", "GROUPCODE", "ACTID", headerCard().AsInteger());
    if (compareText(itsGroup, GroupCodeAct) == 0)
        return;
    MsgUyar("Seçili Carinin Grup Kodu " + itsGroup + " Siz Evrak Türü Tanımından Dolayı \r" + GroupCodeAct +
            " Grup Kodlu Cari Seçmelisiziniz");
    headerCard() = 0;
}

void TfrmFISPARACLASS::qryMasterRECEIPTTYPEChange() {
    TfrmFISCLASS::qryMasterRECEIPTTYPEChange();
    if (qryMaster["RECEIPTTYPE"].AsInteger() == 0)
        return;
    DefaultAciklama = documentType().defaultDescription;
    Root.FiyatFarki = documentType().priceDifference;
}

// The header

void TfrmFISPARACLASS::qryMasterAfterInsert() {
    TfrmFISCLASS::qryMasterAfterInsert();
    OldMasterCurr.clear();
    headerCard() = 0;
    DovizChange = true;
}

void TfrmFISPARACLASS::qryMasterAfterEdit() {
    TfrmFISCLASS::qryMasterAfterEdit();
    DovizChange = true;
    OldMasterCurr = qryMaster["CURRCODE"].AsString();
}

DocumentDraft TfrmFISPARACLASS::draft() {
    DocumentDraft document = TfrmFISCLASS::draft();
    // The voucher that follows the commit is the screen's (`afterSaveCommitted`), by the same choice as after a save
    // by the hooks (`fillRootRecord`).
    Root.AUTOACC = integerIn(qryMaster, "RECEIPTTYPE") != 0 ? documentType().automaticVoucher : DefOtoAcc;
    draftPosting(document);
    return document;
}

void TfrmFISPARACLASS::store() {
    try {
        TfrmFISCLASS::store();
    } catch (const PostingFailed& failure) {
        MsgUyar(failure.message());
        MsgUyar("Entegrasyonda Oluşan Uyarı Sebebi İle Programı Kapayıp Açın");
        throw;
    }
}

void TfrmFISPARACLASS::qryMasterCARDIDChange(Field&) {
    const int card = headerCard().AsInteger();
    if (card < 1 || !qryMaster.editing())
        return;
    if (Root.BaslikCard == "ACT") {
        GetACTBilgi(card, false);
        if (const int employee = qryACT["EMPLOYEEID"].AsInteger(); employee > 0)
            assignIfPresent(qryMaster, "EMPLOYEEID", employee);
    }
    if (!Root.IslemDoviz || !tableHasColumn(Root.BaslikCard, "CURRCODE"))
        return;
    const QString currency = GetCompanyFieldValue(Root.BaslikCard, "CURRCODE", headerCard().FieldName(), card);
    if (!currency.isEmpty() && currency != qryMaster["CURRCODE"].AsString())
        qryMaster["CURRCODE"] = currency;
}

// Currency and totals

void TfrmFISPARACLASS::OnDovizFieldChange(Field& Sender) {
    const bool asHeader = &Sender == tmpDetail.FindField("CURRCODE") && Sender.value() == qryMaster["CURRCODE"].value();
    // The header's rate may be an agreed one, so the day's is not even looked for.
    if (asHeader && !OnLoadTmp && tmpDetail.Tag != TagFilledByCode && tmpDetail.editing())
        tmpDetail["CURREXC"] = qryMaster["CURREXC"];
    else
        TfrmFISCLASS::OnDovizFieldChange(Sender);
}

void TfrmFISPARACLASS::qryMasterCURREXCChange() {
    if (InKayitYapistir || OnLoadTmp || OnInsert || OnIslemSecim || !qryMaster.editing())
        return;
    if (tmpDetail.RecordCount() > 0) {
        if (AskAboutPriceChange && !DontAskAgain.DontAsk) {
            DontAskAgain.SetActive();
            DontAskAgain.Result = MsgSor("Fiş detayındaki fiyatlar değiştirilsin mi?");
        }
        if (DontAskAgain.DontAsk && !DontAskAgain.Result)
            return;
        spreadRateOverLines();
        BaslikHesapla();
        TmpDetailSatirTopla();
    }
    OldMasterCurr = qryMaster["CURRCODE"].AsString();
}

void TfrmFISPARACLASS::spreadRateOverLines() {
    const Override rewriting(MasterKurChange, true);
    const Override totalsLater(OnBaslikHesapla, true);
    tmpDetail.forEach([this] {
        // A line that changes its currency keeps what it is worth.
        const bool converts = tmpDetail["CURRCODE"].value() != qryMaster["CURRCODE"].value();
        const double worth = converts ? tmpDetail["TOTAL"].AsFloat() : 0;
        tmpDetail.Edit();
        {
            const Override copying(tmpDetail.Tag, TagFilledByCode);
            for (const char* field : {"CURRDATE", "CURRCODE", "CURREXC"})
                tmpDetail[field] = qryMaster[field];
        }
        TmpDetailSatirAlanDegisti(tmpDetail["CURREXC"]);
        if (worth > 0) {
            tmpDetail["TOTAL"] = worth;
            TmpDetailSatirAlanDegisti(tmpDetail["TOTAL"]);
        }
        tmpDetail.Post();
    });
}

void TfrmFISPARACLASS::TmpDetailSatirTopla() {
    if (DetaySatirToplama || !qryMaster.editing())
        return;
    const MoneySlipTotals totals =
        moneySlipTotals({.kind = Root.Root,
                         .linesTotal = tmpDetail.sum("TOTAL"),
                         .fee = qryMaster.has("EXPREVTOTAL") ? qryMaster["EXPREVTOTAL"].AsFloat() : 0,
                         .rate = qryMaster["CURREXC"].AsFloat()});
    qryMaster["TOTAL"] = totals.total;
    qryMaster["CURRTOTAL"] = totals.currencyTotal;
}

void TfrmFISPARACLASS::updateCurrencyTotal() {
    const double rate = qryMaster["CURREXC"].AsFloat();
    if (qryMaster.editing())
        qryMaster["CURRTOTAL"] = rate > 0 ? qryMaster["TOTAL"].AsFloat() / rate : 0;
}

const RegisterForm<TfrmFISPARACLASS> moneySlip{"TfrmFISPARACLASS"};

} // namespace kavrel
