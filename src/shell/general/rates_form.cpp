#include "core/data/standard_columns.h"
#include "core/files/http.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "forms/base/root_form.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"
#include "shell/general/daily_rates.h"

namespace kavrel {
namespace {

constexpr int RatesFormCode = 21;
const QTime TomorrowsRatesFrom(15, 30);

QString textOf(QDate day) { return formatDate(day.startOfDay()); }

/// The rates of one day, typed or fetched.
class TfrmKur final : public TfrmUpForm {
    friend void kavrel::fetchTodaysRates();

public:
    TupDateEdit& EDTCURR_DATE = add<TupDateEdit>("EDTCURR_DATE");
    TupFlatButton& BTNSec = add<TupFlatButton>("BTNSec");

private:
    TupQuery& qryKur = add<TupQuery>("qryKur").sql("SELECT * FROM GLBCURRTRANS WHERE CURRDATE = :CURRDATE");

    void define() override {
        Caption = "Kur Girişleri";
        Icon = "money";
        WindowSize = {820, 520};
        const bool mayEdit = GetYetki(RatesFormCode, RightEdit);
        const auto move = [this](const QString& name, const QString& icon, const QString& hint, int days) {
            return Button{name, "", [this, days] { moveBy(days); }}.icon(icon).hint(hint);
        };
        const auto rate = [](const QString& field, const QString& caption) {
            return Column{field, caption}.format("#,##0.0000##").width(14);
        };
        layout({
            Toolbar{move("btnOncekiHafta", "first", "Bir önceki hafta", -7),
                    move("btnOncekiGun", "prior", "Bir önceki gün", -1),
                    DateEdit{EDTCURR_DATE}.noLabel().onChange([this] { showDay(); }),
                    move("btnSonrakiGun", "next", "Bir sonraki gün", 1),
                    move("btnSonrakiHafta", "last", "Bir sonraki hafta", 7), Separator{},
                    Button{"btninternet", "İnternetten Al", [this] { btninternetClick(); }}
                        .icon("globe")
                        .tag(RightEdit)
                        .disabled(!mayEdit),
                    Button{BTNSec, "Seç", [this] { qryKur.CheckBrowseMode(); }}.icon("select").result(mrOk).hidden(),
                    Stretch{}, Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels()},
            Grid{qryKur,
                 {Column{"CURRCODE", "Döviz"}.readOnly(), rate("CURRBUY", "Döviz Alış"),
                  rate("CURRSELL", "Döviz Satış"), rate("CURREFFBUY", "Efektif Alış"),
                  rate("CURREFFSELL", "Efektif Satış"), Column{"DESCRIPTION", "Kaynak"}.readOnly().width(24)}}
                .fixedRows()
                .withView([mayEdit](GridView& view) { view.Editing = mayEdit; })
                .named("grdKur"),
        });
        qryKur.BeforeEdit += [] { requireRight(RatesFormCode, RightEdit); };
        qryKur.BeforePost += DNTableBeforePostEvent;
        EDTCURR_DATE.setEditValue(ServerDate());
    }

    void FormCloseQuery(bool&) override { qryKur.CheckBrowseMode(); }

    QDate day() const { return EDTCURR_DATE.EditValue().toDate(); }

    void showDay() {
        if (!day().isValid())
            return;
        if (qryKur.editing())
            qryKur.CheckBrowseMode();
        ensureRateRows(day());
        qryKur.open(day());
    }

    void moveBy(int days) {
        const QDate wanted = (day().isValid() ? day() : ServerDate()).addDays(days);
        const bool isFuture = days > 0 && wanted > ServerDate();
        if (isFuture)
            MsgUyar("Sonraki Güne Kur Kaydı Giremezsiniz");
        EDTCURR_DATE.setEditValue(isFuture ? ServerDate() : wanted);
    }

    void btninternetClick() {
        requireRight(RatesFormCode, RightEdit);
        qryKur.CheckBrowseMode();
        if (!day().isValid() || day() > ServerDate())
            EDTCURR_DATE.setEditValue(ServerDate());
        const int sinceFriday = day().dayOfWeek() - Qt::Friday;
        if (sinceFriday <= 0)
            OtoGetir("İnternet : Bugün", day());
        else if (MsgSor("Girilen tarih hafta sonu. \nCuma Gününün Verileri Alınsın mı?"))
            OtoGetir("İnternet : Cuma Günü", day().addDays(-sinceFriday));
    }

    void OtoGetir(const QString& Nereden, QDate AlinanTarih) {
        if (ServerNow().time() >= TomorrowsRatesFrom)
            MsgUyar("Dikkat : Merkez Bankası 15:30'dan Sonra Yarınki Kurları Yayınlar.");
        const BusyCursor busy;
        if (!storeRateFile(HttpGetText(rateFileAddress(AlinanTarih)), day(), Nereden))
            offerLastRates(AlinanTarih);
        qryKur.Requery();
    }

    void offerLastRates(QDate wanted) {
        if (!MsgSor(textOf(wanted) + " Tarihli Kurlara Ulaşılamadı.\nSistemdeki Verileri Olan Son Gün Alınsın mı?"))
            return;
        const QDate last = lastDayWithRates(wanted);
        if (!last.isValid())
            MsgUyar("Sistemde kurları girilmiş bir gün yok.");
        else if (MsgSor(textOf(last) + " Tarihli kur bilgileri kayıt edilecek Eminmisiniz?"))
            copyRates(last, day());
    }
};

class RateEntry final : public ExchangeRateEntry {
    bool enterRates(QDate date) override {
        const Owned<> form = makeFormWithCode("TfrmKur", RatesFormCode);
        auto& rates = static_cast<TfrmKur&>(*form);
        rates.BTNSec.Visible = true;
        rates.EDTCURR_DATE.setEditValue(date);
        return rates.ShowModal() == mrOk;
    }
};

} // namespace

void fetchTodaysRates() {
    const Owned<> form = makeFormWithCode("TfrmKur", RatesFormCode);
    static_cast<TfrmKur&>(*form).btninternetClick();
}

namespace {

const RegisterForm<TfrmKur> registration{"TfrmKur"};
[[maybe_unused]] const auto& connected = exchangeRateEntry.connect<RateEntry>();

} // namespace
} // namespace kavrel
