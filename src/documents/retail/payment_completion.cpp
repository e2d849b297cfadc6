#include "documents/retail/payment_completion.h"

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

ChoiceItems choices(const QString& select) {
    ChoiceItems items{{0, ""}};
    for (DataSet& row : TupQuery(select))
        items.push_back({row.Fields()[0]->value(), row.Fields()[1]->AsString()});
    return items;
}

double cents(double amount) { return MyRound(amount, "-1"); }

} // namespace

TfrmSatisFisiSonuc::TfrmSatisFisiSonuc(DataSet& cards) : cards(cards) {
    tmpKrediBilgi.with({{"TOTAL", ftFloat, 0, "Toplam"},
                        {"CASHID", ftInteger, 0, " Kasa"},
                        {"CASHTOTAL", ftFloat, 0, "ÖDENEN"},
                        {"BANKID", ftInteger, 0, " POS"},
                        {"BANKTOTAL", ftFloat, 0, "POS Tutar"},
                        {"PARTCOUNT", ftInteger, 0, "Taksit Sayısı"},
                        {"BONUS", ftFloat, 0, "Kullanılan Bonus"},
                        {"HANDBONUS", ftFloat, 0, " Eldeki Bonus"},
                        {"PARTYPAY", ftBoolean, 0, "Kalan Ödeme [Öncesinde Avans Alınmış]"},
                        {"RETURNCASH", ftFloat, 0, "PARA ÜSTÜ"},
                        {"ODENMESIGEREKEN", ftFloat, 0, "Nakit Ödenecek"}});
    tmpDovizAlim.with({{"CASHCURRCODE", ftWideString, 5, "Döviz"},
                       {"CASHCURRDATE", ftDateTime, 0, "Döviz Tarih"},
                       {"CASHCURREXC", ftFloat, 0, "Döviz Kur"},
                       {"CASHCURRTOTAL", ftFloat, 0, "ALINAN DÖVİZ"},
                       {"YTLKARSILIGI", ftFloat, 0, "TL Karşılığı"},
                       {"CASHRETURNTOTAL", ftFloat, 0, "TL"},
                       {"CASHRETURNCURRTOTAL", ftFloat, 0, "DVZ"},
                       {"RETURNTOTALCURR", ftBoolean, 0, "Para Üstü Döviz Verildi"},
                       {"CASHCASHID", ftInteger, 0, "Kasa"}});
}

TfrmSatisFisiSonuc::~TfrmSatisFisiSonuc() {
    cards.AfterPost -= cardPosted;
    cards.AfterDelete -= cardDeleted;
}

void TfrmSatisFisiSonuc::define() {
    Caption = "Ödemeler";
    const auto large = [](const char* field, const char* caption) {
        return Number{field, caption}.format("#,##0.00").bold().width(14);
    };
    layout({
        Pages{Page{"  Nakit  ",
                   Columns{Fields{large("TOTAL", "Toplam").readOnly(), Choice{"CASHID", " Kasa"},
                                  large("CASHTOTAL", "ÖDENEN").named("EDTODEME"),
                                  large("RETURNCASH", "PARA ÜSTÜ").readOnly(),
                                  large("ODENMESIGEREKEN", "Nakit Ödenecek").readOnly()},
                           Fields{Choice{"BANKID", " POS"}, Number{"BANKTOTAL", "POS Tutar"},
                                  Number{"PARTCOUNT", "Taksit Sayısı"}.width(4)}}
                       .on(tmpKrediBilgi),
                   Group{" Diğer Kredi Kartları ",
                         Grid{cards,
                              {Column{"ITEMNO", "Sıra No"}.width(6), Column{"BANKNO", "Banka No"}.lookup(),
                               Column{"BANKNAME", "Banka Adı"}.readOnly(), Column{"DESCRIPTION", "Açıklama"},
                               Column{"PARTCOUNT", "Taksit"}.width(6), Column{"TOTAL", "Tutar", Footer::Sum}}}
                             .newItemRow()
                             .named("grdInvPayBanka")}},
              Page{"  Dövizle Satış  ",
                   Columns{Fields{Choice{"CASHCASHID", "Kasa"}, Edit{"CASHCURRCODE", "Döviz"}.readOnly().width(6),
                                  DateEdit{"CASHCURRDATE", "Döviz Tarih"}, Number{"CASHCURREXC", "Döviz Kur"},
                                  large("CASHCURRTOTAL", "ALINAN DÖVİZ"),
                                  large("YTLKARSILIGI", "TL Karşılığı").readOnly()},
                           Group{"PARA ÜSTÜ", Number{"CASHRETURNTOTAL", "TL"}, Number{"CASHRETURNCURRTOTAL", "DVZ"},
                                 Check{"RETURNTOTALCURR", "Para Üstü Döviz Verildi"}}}
                       .on(tmpDovizAlim)}}
            .as(pcMain),
        Columns{Fields{Number{"HANDBONUS", " Eldeki Bonus"}.readOnly(), Number{"BONUS", "Kullanılan Bonus"}},
                Fields{Check{"PARTYPAY", "Kalan Ödeme [Öncesinde Avans Alınmış]"}}}
            .on(tmpKrediBilgi)
            .named("pnlBonus"),
        Buttons{
            Button{"BTNTamam", " Kaydet [F6]", [this] { BTNTamamClick(); }}.icon("save").shortcut("F6").hint("Kapat"),
            closeButton(
                Button{"BTNKapat", "ÇIKIŞ", [this] { BTNKapatClick(); }}.icon("close").shortcut("Esc").hint("Kapat"))},
    });
    for (const char* name : {"TOTAL", "CASHTOTAL", "BANKTOTAL", "BONUS"})
        tmpKrediBilgi[name].OnChange += [this, name](Field&) {
            if (QString(name) == "BANKTOTAL" && tmpKrediBilgi["BANKTOTAL"].AsFloat() == 0)
                tmpKrediBilgi["PARTCOUNT"] = Value();
            if (!OnLoad)
                recalculate();
            if (QString(name) == "CASHTOTAL")
                cashChanged();
        };
    tmpDovizAlim["CASHCASHID"].OnChange += [this](Field& box) {
        tmpDovizAlim["CASHCURRCODE"] = db().scalar("SELECT CURRCODE FROM CASH WHERE COMPANYID = :CI AND CASHID = :ID",
                                                   session().CompanyId, box.AsInteger());
    };
    for (const char* name : {"CASHCURRCODE", "CASHCURRDATE"})
        tmpDovizAlim[name].OnChange += [this](Field&) { currencyChanged(); };
    for (const char* name : {"CASHCURREXC", "CASHCURRTOTAL", "CASHRETURNTOTAL"})
        tmpDovizAlim[name].OnChange += [this, name](Field&) { foreignAmountChanged(name); };
    cardPosted = cards.AfterPost += [this] { recalculate(); };
    cardDeleted = cards.AfterDelete += [this] { recalculate(); };
    pcMain.OnChange += [this] { pcMainChange(); };
}

void TfrmSatisFisiSonuc::FormShow() {
    TfrmupDBForm::FormShow();
    TablesAutoEdit(true);
    get<CustomEdit>("edtCASHID")
        .Properties.setItems(choices("SELECT CASHID, CASHNAME FROM CASH WHERE COMPANYID = " +
                                     QString::number(session().CompanyId) + " ORDER BY CASHNAME"));
    get<CustomEdit>("edtBANKID")
        .Properties.setItems(choices("SELECT BANKID, BANKNAME FROM BANK WHERE COMPANYID = " +
                                     QString::number(session().CompanyId) + " AND BILLTYPE = 1410 ORDER BY BANKNAME"));
    get<CustomEdit>("edtCASHCASHID")
        .Properties.setItems(choices("SELECT CASHID AS CASHCASHID, CASHNAME FROM CASH WHERE COMPANYID = " +
                                     QString::number(session().CompanyId) + " AND CASHTYPE = 700 ORDER BY CASHNAME"));
    for (TupMemoryData* row : {&tmpKrediBilgi, &tmpDovizAlim})
        if (!row->editing())
            row->Edit();
    recalculate();
    focus(&get<Control>(onForeignPage() ? "edtCASHCURRTOTAL" : "EDTODEME"));
}

/// The cash handed over is the last thing typed: Enter there goes to the button that takes the payment.
void TfrmSatisFisiSonuc::FormKeyDown(KeyEvent& key) {
    TfrmupDBForm::FormKeyDown(key);
    if (key.is("Enter") && ActiveControl() == &get<Control>("EDTODEME")) {
        key.swallow();
        focus(&get<Control>("BTNTamam"));
    }
}

bool TfrmSatisFisiSonuc::onForeignPage() const { return pcMain.ActivePageIndex() == 1; }

void TfrmSatisFisiSonuc::showForeignPage() { pcMain.setActivePageIndex(1); }

double TfrmSatisFisiSonuc::cardSum() const { return cards.sum("TOTAL"); }

void TfrmSatisFisiSonuc::recalculate() {
    const double total = tmpKrediBilgi["TOTAL"].AsFloat(), bonus = tmpKrediBilgi["BONUS"].AsFloat(),
                 bank = tmpKrediBilgi["BANKTOTAL"].AsFloat(), cash = tmpKrediBilgi["CASHTOTAL"].AsFloat();
    const bool wasEditing = tmpKrediBilgi.editing();
    if (!wasEditing)
        tmpKrediBilgi.Edit();
    const Override loading(OnLoad, true);
    tmpKrediBilgi["RETURNCASH"] = bank + cash + bonus + cardSum() - total;
    tmpKrediBilgi["ODENMESIGEREKEN"] = total - (bonus + bank + cardSum());
}

void TfrmSatisFisiSonuc::cashChanged() {
    if (OnLoad || !Showing() || tmpKrediBilgi["PARTYPAY"].AsBoolean())
        return;
    const double paid = tmpKrediBilgi["CASHTOTAL"].AsFloat() + tmpKrediBilgi["BANKTOTAL"].AsFloat() +
                        tmpKrediBilgi["BONUS"].AsFloat() + cardSum();
    if (cents(paid) < cents(tmpKrediBilgi["TOTAL"].AsFloat()))
        MsgUyar("Ödenen Tutar Fiş Toplamından Küçük");
}

void TfrmSatisFisiSonuc::pcMainChange() {
    if (!onForeignPage())
        return;
    if (!tmpDovizAlim.editing())
        tmpDovizAlim.Edit();
    if (tmpDovizAlim["CASHCURRCODE"].AsString().trimmed().isEmpty())
        tmpDovizAlim["CASHCURRCODE"] = session().SystemDoviz;
    if (tmpDovizAlim["CASHCURREXC"].AsFloat() == 0)
        tmpDovizAlim["CASHCURREXC"] = 1;
    currencyChanged();
}

void TfrmSatisFisiSonuc::currencyChanged() {
    if (OnLoad)
        return;
    const QString currency = tmpDovizAlim["CASHCURRCODE"].AsString().trimmed();
    if (currency.isEmpty())
        return;
    tmpDovizAlim["CASHCURREXC"] = currency == session().SystemDoviz ? 1.0
                                                                    : DovizKur(tmpDovizAlim["CASHCURRDATE"].value(),
                                                                               tmpDovizAlim["CASHCURRCODE"].value());
}

/// The foreign amount that covers the slip follows the rate, and the change follows both; a change typed by hand
/// gives the rate instead.
void TfrmSatisFisiSonuc::foreignAmountChanged(const QString& fieldName) {
    if (OnLoad || inRateChange)
        return;
    const Override once(inRateChange, true);
    const double total = tmpKrediBilgi["TOTAL"].AsFloat();
    double rate = tmpDovizAlim["CASHCURREXC"].AsFloat();
    if (fieldName == "CASHRETURNTOTAL") {
        if (rate > 0 && tmpDovizAlim["CASHCURRTOTAL"].AsFloat() != 0)
            tmpDovizAlim["CASHCURREXC"] = total / tmpDovizAlim["CASHCURRTOTAL"].AsFloat();
    } else {
        if (fieldName == "CASHCURREXC")
            tmpDovizAlim["CASHCURRTOTAL"] = rate > 0 ? total / rate : 0.0;
        rate = tmpDovizAlim["CASHCURREXC"].AsFloat();
        tmpDovizAlim["YTLKARSILIGI"] = tmpDovizAlim["CASHCURRTOTAL"].AsFloat() * rate;
        tmpDovizAlim["CASHRETURNTOTAL"] = rate > 0 ? tmpDovizAlim["YTLKARSILIGI"].AsFloat() - total : 0.0;
        if (rate > 0)
            tmpDovizAlim["CASHRETURNCURRTOTAL"] = tmpDovizAlim["CASHRETURNTOTAL"].AsFloat() / rate;
    }
    tmpDovizAlim["YTLKARSILIGI"] = tmpDovizAlim["CASHCURRTOTAL"].AsFloat() * tmpDovizAlim["CASHCURREXC"].AsFloat();
}

void TfrmSatisFisiSonuc::BTNTamamClick() {
    recalculate();
    if (cards.editing() && cards["BANKID"].AsInteger() == 0)
        cards.Cancel();
    cards.CheckBrowseMode();
    const bool partPayment = tmpKrediBilgi["PARTYPAY"].AsBoolean();
    const auto refuse = [this](const QString& text) {
        MsgUyar(text);
        ModalResult = mrNone;
        throw Abort();
    };
    if (!onForeignPage() && !partPayment && cents(tmpKrediBilgi["RETURNCASH"].AsFloat()) < 0)
        refuse("Para üstü eksi olamaz.");
    if (onForeignPage()) {
        if (!partPayment && tmpDovizAlim["CASHRETURNTOTAL"].AsFloat() < 0)
            refuse("Para üstü eksi olamaz.");
        if (tmpDovizAlim["CASHCASHID"].AsInteger() == 0)
            refuse("Kasa Seçiniz");
    }
    if (tmpKrediBilgi["BANKTOTAL"].AsFloat() > 0 && tmpKrediBilgi["BANKID"].AsInteger() == 0)
        refuse("POS Hesap Seçmek Zorundasınız.");
    if (tmpKrediBilgi["BONUS"].AsFloat() > tmpKrediBilgi["HANDBONUS"].AsFloat())
        refuse("Eldeki Bonustan Fazla Kullanamazsınız.");
    tmpKrediBilgi.CheckBrowseMode();
    tmpDovizAlim.CheckBrowseMode();
    ModalResult = mrOk;
    Close();
}

void TfrmSatisFisiSonuc::BTNKapatClick() {
    tmpKrediBilgi.Cancel();
    ModalResult = mrCancel;
    Close();
}

} // namespace kavrel
