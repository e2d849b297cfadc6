#include "documents/instalments/collection_plan.h"

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/instalments/instalment_plan.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Monthly = 0, Weekly = 1;

/// The bank's cut, in percent, for payments in that many instalments.
double cardCutRate(int bankId, int instalments) {
    return db()
        .scalar("SELECT ISNULL(RATE, 0) + ISNULL(OTHERRATE, 0) FROM BANKPOSINFO WHERE COMPANYID = :CI AND BANKID = :ID"
                " AND [MONTH] = :MONTHS",
                session().CompanyId, bankId, instalments)
        .toDouble();
}

double amount(const DataSet& data, const char* name) { return data[name].AsFloat(); }

void editing(DataSet& data) {
    if (!data.editing())
        data.Edit();
}

} // namespace

ContainerItem noteRhythmGroup(const QString& caption, const QString& name) {
    return Group{caption,
                 Number{"SPARTCOUNT", "Taksit Sayısı"}.width(6),
                 DateEdit{"SSTARTDATE", "Başlangıç Tarihi"},
                 Choice{"SWEEKMONTH", "Taksit Şekli", {{Monthly, "Aylık"}, {Weekly, "Haftalık"}}}.width(12),
                 Choice{"SSTARTDAY",
                        "Her Hafta",
                        {{1, "Pazar"},
                         {2, "Pazartesi"},
                         {3, "Salı"},
                         {4, "Çarşamba"},
                         {5, "Perşembe"},
                         {6, "Cuma"},
                         {7, "Cumartesi"}}}
                     .named("edtSSTARTDAY")
                     .width(12),
                 Number{"SMONTHDAY", "Her Ayın"}.named("edtSMONTHDAY").width(6)}
        .named(name);
}

void showNoteRhythm(Form& form, const DataSet& plan) {
    const bool weekly = plan["SWEEKMONTH"].AsInteger() != Monthly;
    form.get<Control>("edtSSTARTDAY").Visible = weekly;
    form.get<Control>("edtSMONTHDAY").Visible = !weekly;
}

TfrmFaturaOdeme::TfrmFaturaOdeme(SalePlan sale, std::function<bool()> saleEditing, std::function<bool()> saleComputing)
    : sale(sale), saleEditing(std::move(saleEditing)), saleComputing(std::move(saleComputing)), tmpInvPay(sale.plan),
      tmpInvPayBanka(sale.cards), tmpInvPayCek(sale.cheques), tmpInvPaySenet(sale.notes) {}

void TfrmFaturaOdeme::define() {
    Caption = "Fatura Ödeme";
    WindowSize = {1180, 660};
    const auto sum = [](const char* field, const char* caption) {
        return Number{field, caption}.format("#,##0.00").readOnly().noTabStop().width(12);
    };
    layout({
        Columns{
            Group{" Ödeme ", Number{"TOTAL", "FATURA TOPLAMI"}.format("#,##0.00").readOnly().bold().width(12),
                  Number{"CASHTOTAL", "Nakit Alınan"}.format("#,##0.00").named("edtNakit").width(12),
                  Inline{Number{"DISCOUNT", "Nakit Isk. %"}.width(6), Number{"DISCOUNTTOTAL"}.readOnly().width(10)},
                  sum("BANKTOTAL", "Kredi Tutar"), sum("BANKDIFFTOTAL", "Kredi Vade Farkı"),
                  Number{"CRATE", "Çek'e Uygulanacak Vade Farkı"}.width(6), sum("CTOTAL", "Çek Tutar"),
                  sum("CDIFFTOTAL", "Çek Vade Farkı"), sum("STOTAL", "Senet Tutar"),
                  sum("SDIFFTOTAL", "Senet Vade Farkı"), sum("DIFFTOTAL", "Vade Farkı Toplamı"),
                  Inline{sum("REMTOTAL", "KALAN").bold(),
                         Button{"btnKalaniSifirla", "Kalanı Sıfırla", [this] { resetRemainder(); }}}}
                .weight(1),
            noteRhythmGroup(" Senet Bilgileri ", "gbSenet").weight(1),
        }
            .on(tmpInvPay)
            .named("pnlPlan"),
        Pages{Page{" Senetler ", Grid{tmpInvPaySenet,
                                      {Column{"ITEMNO", "S.N"}.readOnly().width(4), Column{"DUEDATE", "Vade Tarihi"},
                                       Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00"),
                                       Column{"CURRCODE", "Döviz"}.width(5), Column{"CURREXC", "Döviz Kur"},
                                       Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum}.format("#,##0.00")}}
                                     .fixedRows()
                                     .fitColumns()
                                     .named("grdSenet")},
              Page{" Kredi Ödeme Bilgileri",
                   Grid{tmpInvPayBanka,
                        {Column{"BANKNO", "Banka No"}.lookup().width(10), Column{"BANKNAME", "Banka Adı"}.readOnly(),
                         Column{"PARTCOUNT", "Taksit"}.width(5), Column{"TOTAL", "Tutar", Footer::Sum},
                         Column{"DIFFTOTAL", "Net Vade Farkı", Footer::Sum}.readOnly(),
                         Column{"BRUTDIFFTOTAL", "Vade Farkı", Footer::Sum}.readOnly(),
                         Column{"GRANDTOTAL", "TOPLAM", Footer::Sum}.readOnly(),
                         Column{"DESCRIPTION", "Açıklama"}.width(16)}}
                       .newItemRow()
                       .fitColumns()
                       .named("grdKrediInfo")},
              Page{" Çek Ödeme Bilgileri ",
                   Grid{tmpInvPayCek,
                        {Column{"BANKNAME", "Banka Adı"}.width(12), Column{"BANKCITY", "Banka Şehir"}.width(10),
                         Column{"BANKCSNO", "Banka Çek No"}.width(10), Column{"BANKACCNO", "Banka Hesap No"}.width(13),
                         Column{"DUEDAY", "Vade"}.width(5), Column{"DUEDATE", "Vade Tarihi"},
                         Column{"TOTAL", "Tutar", Footer::Sum}, Column{"DIFFTOTAL", "Net Vade Farkı"}.readOnly(),
                         Column{"BRUTDIFFTOTAL", "Vade Farkı"}.readOnly(),
                         Column{"GRANDTOTAL", "ÇEK TUTAR", Footer::Sum}.readOnly(),
                         Column{"CASHNO", "Çek Kasa"}.lookup().width(8)}}
                       .newItemRow()
                       .fitColumns()
                       .named("grdCekInfo")}}
            .named("pcOdemeler"),
        Buttons{
            Button{"btnKaydet", "Kaydet [F6]", [this] { confirm(); }}.icon("save").shortcut("F6"), closeButton(Button{
                                                                                                       "btnKapat",
                                                                                                       "[F3] Kapat",
                                                                                                       [this] {
                                                                                                           ModalResult =
                                                                                                               mrCancel;
                                                                                                           Close();
                                                                                                       }}.icon("close"))},
    });
    get<Container>("gbSenet").append(
        {Number{"SRATE", "Vade Farkı"}.width(6),
         Choice{"FATWHR", "Kusuratlar", {{0, "Son Senede"}, {1, "İlk Senede"}}}.width(12),
         Inline{Lookup{"CASHNO", "Senet Kasa"}.width(10), Edit{"CASHNAME"}.readOnly().width(20)},
         Inline{Edit{"CURRCODE", "Döviz"}.width(6), Number{"CURREXC", "Kur"}.width(10)},
         Edit{"SPECCODE1", "Özel Kod 1"}.width(12), Check{"CUTADDPRICE", "Banka kesintilerini fiyatlara uygulama"}});
    get<Control>("grdKrediInfo").Caption =
        TranslateText(" Kredi Ödeme Bilgileri", ClassName(), 0, -1, "grdKrediInfoBands");
    get<Control>("grdCekInfo").Caption = TranslateText(" Çek Ödeme Bilgileri ", ClassName(), 0, -1, "grdCekInfoBands");

    tmpInvPay["CASHTOTAL"].DisplayLabel = "Nakit Tutar"; // as the plan's columns name it
    // Leaving a grid posts its row, so that the sums above are those of what it shows.
    get<Control>("grdKrediInfo").OnExit += [this] { tmpInvPayBanka.CheckBrowseMode(); };
    get<Control>("grdCekInfo").OnExit += [this] { tmpInvPayCek.CheckBrowseMode(); };
    get<Control>("grdCekInfo").OnEnter += [this] {
        if (tmpInvPayCek.IsEmpty() && saleEditing())
            tmpInvPayCek.Append();
    };
    tmpInvPay.OnCalcFields += [this] { planCalcFields(); };
    tmpInvPayBanka.OnCalcFields += [this] {
        tmpInvPayBanka["GRANDTOTAL"] = amount(tmpInvPayBanka, "TOTAL") + amount(tmpInvPayBanka, "BRUTDIFFTOTAL");
    };
    tmpInvPayCek.OnCalcFields +=
        [this] { tmpInvPayCek["GRANDTOTAL"] = amount(tmpInvPayCek, "TOTAL") + amount(tmpInvPayCek, "BRUTDIFFTOTAL"); };

    tmpInvPay["DISCOUNT"].OnChange += [this](Field&) {
        if (OnLoadTmp)
            return;
        tmpInvPay["DISCOUNTTOTAL"] = amount(tmpInvPay, "DISCOUNT") * amount(tmpInvPay, "CASHTOTAL") / 100;
    };
    tmpInvPay["DISCOUNTTOTAL"].OnChange += [this](Field&) {
        if (!OnLoadTmp && saleEditing())
            sale.header["DISCOUNTTOTAL1"] = tmpInvPay["DISCOUNTTOTAL"].value();
    };
    for (const char* name : {"SPARTCOUNT", "SRATE", "SSTARTDATE", "SSTARTDAY", "SMONTHDAY", "SWEEKMONTH"})
        tmpInvPay[name].OnChange += [this, name](Field&) {
            if (QString(name) == "SWEEKMONTH")
                showNoteRhythm(*this, tmpInvPay);
            if (!OnLoadTmp && CanChange)
                buildNotes();
        };
    tmpInvPay["CUTADDPRICE"].OnChange += [this](Field&) {
        if (OnLoadTmp || !CanChange)
            return;
        // Every card is worked out again with its own amount.
        const KeepPosition keep(tmpInvPayBanka);
        for (DataSet& card : tmpInvPayBanka) {
            card.Edit();
            EskiFaturaToplam = amount(tmpInvPay, "TOTAL") - amount(card, "BRUTDIFFTOTAL");
            EskiBankaVadeFarki = amount(card, "DIFFTOTAL");
            cardChanged();
            card.Post();
        }
    };
    tmpInvPay["CRATE"].OnChange += [this](Field&) {
        if (OnLoadTmp || !CanChange)
            return;
        const KeepPosition keep(tmpInvPayCek);
        for (DataSet& cheque : tmpInvPayCek) {
            cheque.Edit();
            EskiFaturaToplam = amount(tmpInvPay, "TOTAL") - amount(cheque, "BRUTDIFFTOTAL");
            EskiCekVadeFarki = amount(cheque, "DIFFTOTAL");
            chequeChanged(true);
            cheque.Post();
        }
    };
    for (const char* name : {"BANKDIFFTOTAL", "CDIFFTOTAL", "SDIFFTOTAL"})
        tmpInvPay[name].OnChange += [this](Field&) { applyDueDifferences(); };

    // Cards: the cut of the bank, and the rise of the sale that it causes.
    const auto cardTaken = [this] {
        EskiFaturaToplam = amount(tmpInvPay, "TOTAL") - amount(tmpInvPayBanka, "BRUTDIFFTOTAL");
        EskiBankaVadeFarki = amount(tmpInvPayBanka, "DIFFTOTAL");
        YeniFaturaToplam = 0;
    };
    tmpInvPayBanka.AfterInsert += cardTaken;
    tmpInvPayBanka.AfterEdit += cardTaken;
    for (const char* name : {"PARTCOUNT", "TOTAL", "BANKID"})
        tmpInvPayBanka[name].OnChange += [this](Field&) {
            if (!OnLoadTmp && CanChange)
                cardChanged();
        };
    tmpInvPayBanka.AfterPost += [this] { sumCards(); };
    tmpInvPayBanka.AfterDelete += [this] { sumCards(); };

    // Cheques: a monthly rate for the days until each falls due.
    tmpInvPayCek.OnNewRecord += [this] {
        tmpInvPayCek["CURRCODE"] = session().SystemDoviz;
        tmpInvPayCek["CURRDATE"] = QDateTime(ServerDate(), QTime());
        tmpInvPayCek["CURREXC"] = 1;
        if (defaults.chequeCashId > 0)
            tmpInvPayCek["CASHID"] = defaults.chequeCashId;
        EskiFaturaToplam = amount(tmpInvPay, "TOTAL");
        EskiCekVadeFarki = 0;
        YeniFaturaToplam = 0;
    };
    tmpInvPayCek.AfterEdit += [this] { YeniFaturaToplam = 0; };
    for (const char* name : {"TOTAL", "DUEDATE"})
        tmpInvPayCek[name].OnChange += [this](Field&) {
            if (!OnLoadTmp && CanChange)
                chequeChanged(false);
        };
    tmpInvPayCek["DUEDAY"].OnChange += [this](Field&) {
        if (!OnLoadTmp && CanChange)
            tmpInvPayCek["DUEDATE"] = QDateTime(ServerDate().addDays(tmpInvPayCek["DUEDAY"].AsInteger()), QTime());
    };
    tmpInvPayCek.BeforePost += [this] {
        // A cheque without an amount is none.
        if (!OnLoadTmp && amount(tmpInvPayCek, "TOTAL") == 0) {
            tmpInvPayCek.Cancel();
            throw Abort();
        }
    };
    tmpInvPayCek.AfterPost += [this] { sumCheques(); };
    tmpInvPayCek.AfterDelete += [this] { sumCheques(); };

    // A note changed by hand keeps its amounts in step, and the notes' sum follows.
    for (const char* name : {"TOTAL", "CURREXC", "CURRTOTAL"})
        tmpInvPaySenet[name].OnChange += [this, name](Field&) {
            if (OnLoadTmp || !CanChange)
                return;
            const Override once(CanChange, false);
            const double rate = amount(tmpInvPaySenet, "CURREXC");
            if (QString(name) == "CURRTOTAL")
                tmpInvPaySenet["TOTAL"] = amount(tmpInvPaySenet, "CURRTOTAL") * rate;
            else if (rate > 0)
                tmpInvPaySenet["CURRTOTAL"] = amount(tmpInvPaySenet, "TOTAL") / rate;
        };
    tmpInvPaySenet.AfterPost += [this] {
        if (CanChange)
            sumNotes();
    };
}

void TfrmFaturaOdeme::startPlan(const PlanDefaults& given) {
    defaults = given;
    const Override loading(OnLoadTmp, true);
    tmpInvPay.EmptyTable();
    tmpInvPay.Append();
    tmpInvPay["TOTAL"] = sale.header["TOTAL"].value();
    tmpInvPay["SWEEKMONTH"] = Monthly;
    tmpInvPay["SSTARTDAY"] = 2;
    tmpInvPay["SSTARTDATE"] = QDateTime(sale.header["TRANSDATE"].AsDate().addMonths(1), QTime());
    tmpInvPay["SMONTHDAY"] = 0;
    tmpInvPay["FATWHR"] = 0;
    tmpInvPay["CURRCODE"] = session().SystemDoviz;
    tmpInvPay["CURRDATE"] = QDateTime(ServerDate(), QTime());
    tmpInvPay["CURREXC"] = 1;
    tmpInvPay["CUTADDPRICE"] = defaults.cutAddsToPrice;
    if (defaults.noteCashId > 0)
        tmpInvPay["CASHID"] = defaults.noteCashId;
    tmpInvPay.Post();
}

bool TfrmFaturaOdeme::show(const PlanDefaults& given) {
    defaults = given;
    return ShowModal() == mrOk;
}

void TfrmFaturaOdeme::FormShow() {
    TfrmupDBForm::FormShow();
    const bool open = saleEditing();
    get<Control>("pnlPlan").Enabled = open;
    TablesAutoEdit(open);
    for (const char* grid : {"grdKrediInfo", "grdCekInfo", "grdSenet"})
        get<Control>(grid).Enabled = open;
    get<Control>("btnKaydet").Visible = open;
    get<Control>("btnKalaniSifirla").Enabled = open;
    showNoteRhythm(*this, tmpInvPay);
    if (!open)
        return;
    if (tmpInvPay.IsEmpty())
        startPlan(defaults);
    editPlan();
    const Override loading(OnLoadTmp, true);
    tmpInvPay["TOTAL"] = sale.header["TOTAL"].value();
    tmpInvPay["FATWHR"] = 0;
    focus(&get<Control>("edtNakit"));
}

void TfrmFaturaOdeme::FormKeyDown(KeyEvent& key) {
    if (key.is("F3") || key.is("Esc")) {
        key.swallow();
        ModalResult = mrCancel;
        Close();
        return;
    }
    TfrmupDBForm::FormKeyDown(key);
}

void TfrmFaturaOdeme::editPlan() {
    tmpInvPay.First();
    editing(tmpInvPay);
}

void TfrmFaturaOdeme::saleTotalChanged() {
    if (tmpInvPay.IsEmpty() || !saleEditing())
        return;
    const Override loading(OnLoadTmp, true);
    editPlan();
    tmpInvPay["TOTAL"] = sale.header["TOTAL"].value();
}

void TfrmFaturaOdeme::planCalcFields() {
    tmpInvPay["REMTOTAL"] = amount(tmpInvPay, "TOTAL") - amount(tmpInvPay, "CASHTOTAL") -
                            amount(tmpInvPay, "BANKTOTAL") - amount(tmpInvPay, "CTOTAL") - amount(tmpInvPay, "STOTAL");
    tmpInvPay["DIFFTOTAL"] =
        amount(tmpInvPay, "CDIFFTOTAL") + amount(tmpInvPay, "SDIFFTOTAL") + amount(tmpInvPay, "BANKDIFFTOTAL");
}

double TfrmFaturaOdeme::paidBeforeNotes() const {
    return amount(tmpInvPay, "TOTAL") - amount(tmpInvPay, "CASHTOTAL") - amount(tmpInvPay, "BANKTOTAL") -
           amount(tmpInvPay, "CTOTAL");
}

void TfrmFaturaOdeme::applyDueDifferences() {
    if (!CanChange || OnLoadTmp || saleComputing() || !saleEditing())
        return;
    const double due =
        amount(tmpInvPay, "CDIFFTOTAL") + amount(tmpInvPay, "SDIFFTOTAL") + amount(tmpInvPay, "BANKDIFFTOTAL");
    if (sale.header["INTEREST"].AsFloat() != due) {
        const Override once(CanChange, false);
        sale.header["INTEREST"] = due; // the sale works out its total again, and tells the plan
    }
    YeniFaturaToplam = amount(tmpInvPay, "TOTAL");
}

void TfrmFaturaOdeme::buildNotes() {
    // The notes take what the cards and cheques leave.
    tmpInvPayBanka.CheckBrowseMode();
    tmpInvPayCek.CheckBrowseMode();
    editPlan();
    {
        const Override quiet(CanChange, false);
        tmpInvPaySenet.EmptyTable();
    }
    tmpInvPay["STOTAL"] = 0;
    tmpInvPay["SDIFFTOTAL"] = 0;
    const int count = tmpInvPay["SPARTCOUNT"].AsInteger();
    if (count <= 0)
        return;
    tmpInvPay["SDIFFTOTAL"] = amount(tmpInvPay, "SRATE") * paidBeforeNotes() / 100;
    const double total = paidBeforeNotes(); // with the sale's new total
    tmpInvPay["STOTAL"] = total;

    const NoteRhythm rhythm{.start = tmpInvPay["SSTARTDATE"].AsDate(),
                            .count = count,
                            .weekly = tmpInvPay["SWEEKMONTH"].AsInteger() != Monthly,
                            .weekday = tmpInvPay["SSTARTDAY"].AsInteger(),
                            .monthDay = tmpInvPay["SMONTHDAY"].AsInteger()};
    const std::vector<QDate> dates = noteDueDates(rhythm);
    const std::vector<double> amounts = noteAmounts(total, count, tmpInvPay["FATWHR"].AsInteger() == 1);
    const QString currency = tmpInvPay["CURRCODE"].AsString().trimmed();
    const double rate = amount(tmpInvPay, "CURREXC");
    {
        const Override quiet(CanChange, false);
        for (int note = 0; note < count; ++note) {
            tmpInvPaySenet.Append();
            tmpInvPaySenet["ITEMNO"] = note + 1;
            tmpInvPaySenet["DUEDATE"] = tmpInvPaySenet["CURRDATE"] = QDateTime(dates[note], QTime());
            tmpInvPaySenet["TOTAL"] = tmpInvPaySenet["CURRTOTAL"] = amounts[note];
            tmpInvPaySenet["CURRCODE"] = currency;
            tmpInvPaySenet["CURREXC"] = rate;
            tmpInvPaySenet["CASHID"] = tmpInvPay["CASHID"].value();
            if (currency != session().SystemDoviz && rate > 0)
                tmpInvPaySenet["CURRTOTAL"] = amounts[note] / rate;
            tmpInvPaySenet.Post();
        }
    }
    tmpInvPaySenet.First();
    sumNotes();
}

void TfrmFaturaOdeme::sumNotes() {
    editPlan();
    tmpInvPay["STOTAL"] = tmpInvPaySenet.sum("TOTAL");
}

void TfrmFaturaOdeme::cardChanged() {
    DataSet& card = tmpInvPayBanka;
    const double net =
        tmpInvPay["CUTADDPRICE"].AsBoolean()
            ? 0.0
            : amount(card, "TOTAL") * cardCutRate(card["BANKID"].AsInteger(), card["PARTCOUNT"].AsInteger()) / 100;
    card["DIFFTOTAL"] = net;
    editPlan();
    tmpInvPay["BANKDIFFTOTAL"] = amount(tmpInvPay, "BANKDIFFTOTAL") + net - EskiBankaVadeFarki;
    EskiBankaVadeFarki = net;
    if (YeniFaturaToplam != 0)
        card["BRUTDIFFTOTAL"] = RoundTo(YeniFaturaToplam - EskiFaturaToplam, -2); // two totals to the kuruş
}

void TfrmFaturaOdeme::chequeChanged(bool byRate) {
    DataSet& cheque = tmpInvPayCek;
    const QDate from = byRate ? ServerDate() : sale.header["TRANSDATE"].AsDate();
    const QDate due = cheque["DUEDATE"].AsDate();
    const double days = due.isValid() ? from.daysTo(due) : 0;
    const double net = days * (amount(tmpInvPay, "CRATE") / 100 / 30 * amount(cheque, "TOTAL"));
    cheque["DIFFTOTAL"] = net;
    {
        const Override once(CanChange, false);
        if (const double rate = amount(cheque, "CURREXC"); rate > 0)
            cheque["CURRTOTAL"] = amount(cheque, "TOTAL") / rate;
    }
    editPlan();
    tmpInvPay["CDIFFTOTAL"] = amount(tmpInvPay, "CDIFFTOTAL") + net - EskiCekVadeFarki;
    EskiCekVadeFarki = net;
    if (YeniFaturaToplam != 0)
        cheque["BRUTDIFFTOTAL"] = RoundTo(YeniFaturaToplam - EskiFaturaToplam, -2);
}

void TfrmFaturaOdeme::sumCards() {
    if (OnLoadTmp)
        return;
    editPlan();
    double net = 0, gross = 0;
    for (const DataRow card : tmpInvPayBanka.rows()) {
        net += card["DIFFTOTAL"].AsFloat();
        gross += card["TOTAL"].AsFloat() + card["BRUTDIFFTOTAL"].AsFloat();
    }
    tmpInvPay["BANKDIFFTOTAL"] = net;
    tmpInvPay["BANKTOTAL"] = gross;
}

void TfrmFaturaOdeme::sumCheques() {
    if (OnLoadTmp)
        return;
    editPlan();
    double net = 0, gross = 0;
    for (const DataRow cheque : tmpInvPayCek.rows()) {
        net += cheque["DIFFTOTAL"].AsFloat();
        gross += cheque["TOTAL"].AsFloat() + cheque["BRUTDIFFTOTAL"].AsFloat();
    }
    tmpInvPay["CDIFFTOTAL"] = net;
    tmpInvPay["CTOTAL"] = gross;
}

void TfrmFaturaOdeme::resetRemainder() {
    if (!tmpInvPay.editing())
        return;
    tmpInvPay["CASHTOTAL"] = amount(tmpInvPay, "CASHTOTAL") + amount(tmpInvPay, "REMTOTAL");
}

void TfrmFaturaOdeme::confirm() {
    for (DataSet* grid : {&tmpInvPayBanka, &tmpInvPayCek, &tmpInvPaySenet})
        grid->CheckBrowseMode();
    for (const DataRow note : tmpInvPaySenet.rows())
        if (note["CURRCODE"].AsString().trimmed().isEmpty() || note["CURREXC"].AsFloat() == 0) {
            MsgUyar("Senet Döviz Bilgileri Girilmemiş");
            throw Abort();
        }
    tmpInvPay.CheckBrowseMode();
    ModalResult = mrOk;
    Close();
}

} // namespace kavrel
