// The bank choice of a card payment and the foreign cash dialog of the payment screen.
#include "restaurant/screens/payment_dialogs.h"

#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/screens/touch_dialogs.h"

namespace kavrel::restaurant {
namespace {

constexpr int CardBanks = 1410, ForeignCash = 700, BankButtons = 10;

class TfrmRestTahsilKrediKartli final : public Form {
public:
    int VBankId = 0;
    TupMemoryData& tmpPos =
        add<TupMemoryData>("tmpPos").with({{"TUTAR", ftFloat, 0, "POS TUTAR"}, {"TAKSIT", ftInteger, 0, "Taksit"}});

    void start(double amount) {
        tmpPos.Append();
        tmpPos["TUTAR"] = amount;
        tmpPos["TAKSIT"] = 1;
    }

private:
    void define() override {
        Caption = "Kredi Kart Seçimi";
        WindowSize = {900, 460};
        tmpPos.Open();
        // Two rows of five, each large enough to touch.
        Columns firstBanks, otherBanks;
        for (int n = 1; n <= BankButtons; ++n)
            (n <= BankButtons / 2 ? firstBanks : otherBanks)
                .add(Button{"btnBanka" + QString::number(n), "RESERV " + QString::number(n),
                            [this, n] { bankChosen(n); }}
                         .disabled()
                         .with([](TupFlatButton& b) {
                             b.Height = 3;
                             b.FontSize = 12;
                         }));
        layout({Rows{Number{"TUTAR", "POS TUTAR"}.format("#,##0.00").named("edtBankaTutar"),
                     Number{"TAKSIT", "Taksit Sayısı"}.named("edtTaksitTutar")}
                    .on(tmpPos),
                Group{"Banka", Rows{firstBanks, otherBanks}}, Buttons{CancelButton{"VAZGEÇ"}}});
        get<TupFlatButton>("btnCancel").Height = 3;
        const auto rows = db().select(R"(SELECT BANKID, BANKNAME FROM BANK WHERE COMPANYID = :CI AND BILLTYPE = :TYPE
                ORDER BY BANKNAME)",
                                      session().CompanyId, CardBanks)
                              .rows;
        for (size_t n = 0; n < rows.size() && n < size_t(BankButtons); ++n) {
            auto& button = get<TupFlatButton>("btnBanka" + QString::number(n + 1));
            button.Caption = rows[n][1].toString();
            button.Tag = rows[n][0].toInt();
            button.Enabled = true;
        }
        giveKeyboards(*this);
    }

    void bankChosen(int n) {
        tmpPos.CheckBrowseMode();
        VBankId = get<TupFlatButton>("btnBanka" + QString::number(n)).Tag;
        ModalResult = mrOk;
    }
};

/// Foreign money received, and its change in either currency.
class TfrmSatisDovizKasa final : public Form {
public:
    TupMemoryData& tmpDovizAlim = add<TupMemoryData>("tmpDovizAlim")
                                      .with({{"CURRCODE", ftWideString, 10, "Döviz"},
                                             {"CASHID", ftInteger, 0, "Kasa"},
                                             {"CASHNO", ftWideString, 30, "Kasa No"},
                                             {"CASHNAME", ftWideString, 50, "Kasa Adı"},
                                             {"CASHCURRDATE", ftDate, 0, "Döviz Tarih"},
                                             {"CASHCURREXC", ftFloat, 0, "Döviz Kur"},
                                             {"CASHCURRTOTAL", ftFloat, 0, "ALINAN DÖVİZ"},
                                             {"YTLKARSILIGI", ftFloat, 0, "Hesap Tutarı TL"},
                                             {"HESAPDOVIZKARSILIGI", ftFloat, 0, "Hesap Tutarı DVZ"},
                                             {"CASHRETURNCURRTOTAL", ftFloat, 0, "PARA ÜSTÜ DVZ"},
                                             {"CASHRETURNTOTAL", ftFloat, 0, "PARA ÜSTÜ TL"},
                                             {"RETURNTOTALCURR", ftBoolean, 0, "Para Üstü Döviz Verildi"}});

    void start(double amount) {
        tmpDovizAlim.Append();
        tmpDovizAlim["YTLKARSILIGI"] = amount;
        tmpDovizAlim["RETURNTOTALCURR"] = false;
    }

    CurrencyCash result() {
        tmpDovizAlim.CheckBrowseMode();
        const DataSet& r = tmpDovizAlim;
        return {.cashId = r["CASHID"].AsInteger(),
                .cashNo = r["CASHNO"].AsString(),
                .cashName = r["CASHNAME"].AsString(),
                .currCode = r["CURRCODE"].AsString(),
                .currDate = r["CASHCURRDATE"].AsDateTime().date(),
                .rate = r["CASHCURREXC"].AsFloat(),
                .currTotal = r["CASHCURRTOTAL"].AsFloat(),
                .returnTotal = r["CASHRETURNTOTAL"].AsFloat(),
                .returnCurrTotal = r["CASHRETURNCURRTOTAL"].AsFloat(),
                .changeInCurrency = r["RETURNTOTALCURR"].AsBoolean()};
    }

private:
    bool recalculating = false;

    void define() override {
        Caption = "Dövizli Tahsilat";
        WindowSize = {900, 460};
        tmpDovizAlim.Open();
        // The currency and its cash box beside what is received and given back, so that the boxes keep the height
        // of a touch.
        layout({Columns{Rows{Choice{"CURRCODE", "Döviz"}, Choice{"CASHID", "Kasa"},
                             Edit{"CASHNO", "Kasa No"}.readOnly(), DateEdit{"CASHCURRDATE", "Döviz Tarih"}.readOnly(),
                             Number{"CASHCURREXC", "Döviz Kur"}.format("#,##0.0000").readOnly()},
                        Rows{Number{"CASHCURRTOTAL", "ALINAN DÖVİZ"}.format("#,##0.00"),
                             Number{"YTLKARSILIGI", "Hesap Tutarı (TL)"}.format("#,##0.00"),
                             Number{"HESAPDOVIZKARSILIGI", "Hesap Tutarı (DVZ)"}.format("#,##0.00").readOnly(),
                             Number{"CASHRETURNCURRTOTAL", "PARA ÜSTÜ (DVZ)"}.format("#,##0.00"),
                             Number{"CASHRETURNTOTAL", "PARA ÜSTÜ (TL)"}.format("#,##0.00"),
                             Check{"RETURNTOTALCURR", "Para Üstü Döviz Verildi"}}}
                    .on(tmpDovizAlim),
                Buttons{Button{"btnKaydet", "Kaydet [F6]", [this] { ModalResult = mrOk; }}.shortcut("F6").primary(),
                        CancelButton{"ÇIKIŞ"}}});
        for (const char* name : {"btnKaydet", "btnCancel"})
            get<TupFlatButton>(name).Height = 3;
        tmpDovizAlim["CURRCODE"].OnChange += [this](Field&) { currencyChosen(); };
        tmpDovizAlim["CASHID"].OnChange += [this](Field&) { cashChosen(); };
        for (const char* name : {"CASHCURRTOTAL", "YTLKARSILIGI"})
            tmpDovizAlim[name].OnChange += [this](Field&) { recalculate(); };
        giveKeyboards(*this);
    }

    void FormShow() override {
        ChoiceItems currencies;
        for (const auto& row : db().select(R"(SELECT DISTINCT CURRCODE FROM CASH WHERE COMPANYID = :CI
                AND CASHTYPE = :TYPE ORDER BY CURRCODE)",
                                           session().CompanyId, ForeignCash)
                                   .rows)
            currencies.push_back({row[0].toString(), row[0].toString()});
        get<CustomEdit>("edtCURRCODE").Properties.setItems(currencies);
        enableSave();
    }

    /// A currency offers its cash boxes; a single one is chosen at once.
    void currencyChosen() {
        const QString currency = tmpDovizAlim["CURRCODE"].AsString();
        {
            const Quiet quiet{tmpDovizAlim};
            for (const char* name : {"CASHNO", "CASHCURREXC", "CASHCURRDATE", "CASHRETURNCURRTOTAL", "CASHRETURNTOTAL",
                                     "HESAPDOVIZKARSILIGI"})
                tmpDovizAlim[name].Clear();
            tmpDovizAlim["CASHID"] = -1;
        }
        ChoiceItems boxes;
        for (const auto& row :
             db().select(R"(SELECT CASHID, CASHNAME FROM CASH WHERE COMPANYID = :CI AND CASHTYPE = :TYPE
                AND CURRCODE = :CURR ORDER BY CASHNAME)",
                         session().CompanyId, ForeignCash, currency)
                 .rows)
            boxes.push_back({row[0].toInt(), row[1].toString()});
        get<CustomEdit>("edtCASHID").Properties.setItems(boxes);
        if (boxes.size() == 1)
            tmpDovizAlim["CASHID"] = boxes.front().value.toInt();
        enableSave();
    }

    /// The rate is today's buying rate on the server's clock.
    void cashChosen() {
        const int cashId = tmpDovizAlim["CASHID"].AsInteger();
        const auto rows =
            db().select("SELECT CASHNAME, CASHNO, CURRCODE FROM CASH WHERE COMPANYID = :CI AND CASHID = :ID",
                        session().CompanyId, cashId)
                .rows;
        if (rows.empty())
            return enableSave();
        const QDate today = ServerNow().date();
        const QString currency = rows[0][2].toString();
        const Quiet quiet{tmpDovizAlim};
        tmpDovizAlim["CASHNAME"] = rows[0][0].toString();
        tmpDovizAlim["CASHNO"] = rows[0][1].toString();
        tmpDovizAlim["CASHCURRDATE"] = today;
        tmpDovizAlim["CASHCURREXC"] = currency == session().SystemDoviz ? 1.0 : DovizKur(today, currency, "CURRBUY");
        recalculating = false;
        recalculateQuietly();
    }

    void recalculate() {
        if (recalculating)
            return;
        const Quiet quiet{tmpDovizAlim};
        recalculateQuietly();
    }

    void recalculateQuietly() {
        const double rate = tmpDovizAlim["CASHCURREXC"].AsFloat();
        if (rate > 0) {
            const double due = tmpDovizAlim["YTLKARSILIGI"].AsFloat() / rate;
            const double change = tmpDovizAlim["CASHCURRTOTAL"].AsFloat() - due;
            tmpDovizAlim["HESAPDOVIZKARSILIGI"] = due;
            tmpDovizAlim["CASHRETURNCURRTOTAL"] = change;
            tmpDovizAlim["CASHRETURNTOTAL"] = rate * change;
        }
        enableSave();
    }

    /// Only a usable rate, money received and no change below 0 can be saved.
    void enableSave() {
        const DataSet& r = tmpDovizAlim;
        const bool usable = r["CASHCURREXC"].AsFloat() > 0 && r["CASHCURRTOTAL"].AsFloat() > 0 &&
                            MyRound(r["CASHRETURNTOTAL"].AsFloat(), RoundToKurus) >= 0 &&
                            MyRound(r["CASHRETURNCURRTOTAL"].AsFloat(), RoundToKurus) >= 0;
        get<TupFlatButton>("btnKaydet").Enabled = usable;
        for (const char* name :
             {"edtYTLKARSILIGI", "edtRETURNTOTALCURR", "edtCASHRETURNCURRTOTAL", "edtCASHRETURNTOTAL"})
            get<Control>(name).Enabled = usable;
    }
};

const RegisterForm<TfrmRestTahsilKrediKartli> cardForm{"TfrmRestTahsilKrediKartli"};
const RegisterForm<TfrmSatisDovizKasa> currencyForm{"TfrmSatisDovizKasa"};

} // namespace

std::optional<CardChoice> chooseCardBank(double amount) {
    if (db().scalar("SELECT COUNT(*) FROM BANK WHERE COMPANYID = :CI AND BILLTYPE = :TYPE", session().CompanyId,
                    CardBanks)
            .toInt() == 0) {
        MsgUyar("Kredi kartı tahsilatı için POS hesabı tanımlı değil: Zododo Yönetimi > Banka > Banka Kartları'nda "
                "\"Hesap Tipi\" Pos Hesabı olan bir banka hesabı açınız. Hesap bir bankanın şubesine açılır: "
                "banka (\"Tip\" Banka) ve şubesi (\"Tip\" Şube) aynı ekranda önce kaydedilir.");
        return std::nullopt;
    }
    auto dialog = makeForm<TfrmRestTahsilKrediKartli>();
    dialog->start(amount);
    if (dialog->ShowModal() != mrOk || dialog->VBankId <= 0)
        return std::nullopt;
    return CardChoice{dialog->VBankId, dialog->tmpPos["TUTAR"].AsFloat(),
                      std::max(dialog->tmpPos["TAKSIT"].AsInteger(), 1)};
}

std::optional<CurrencyCash> takeForeignCash(double amount) {
    auto dialog = makeForm<TfrmSatisDovizKasa>();
    dialog->start(amount);
    if (dialog->ShowModal() != mrOk)
        return std::nullopt;
    return dialog->result();
}

} // namespace kavrel::restaurant
