// The day-end window: a courier, the money they bring back, and their delivered packages.
#include "restaurant/screens/day_end.h"

#include "core/messages/dialogs.h"
#include "platform/data/memory_data.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/dayend/courier_settlement.h"
#include "restaurant/screens/touch_dialogs.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

QString amountText(double amount) {
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(amount, 'f', 2);
}

class TfrmRestGunSonuIslemleri final : public Form {
    TupMemoryData& tmpGunSonuIslemleri =
        add<TupMemoryData>("tmpGunSonuIslemleri")
            .with({{"EMPLOYEEID", ftInteger, 0, "Personel"}, {"NAKIT", ftFloat, 0, "Nakit"}});
    TupMemoryData& tmpBankTotal =
        add<TupMemoryData>("tmpBankTotal")
            .with(
                {{"BANKID", ftInteger}, {"BANKNAME", ftWideString, 100, "Kart Adı"}, {"TOTAL", ftFloat, 0, "Toplam"}});
    TupMemoryData& tmpPaket = add<TupMemoryData>("tmpPaket")
                                  .with({{"RECEIPTID", ftInteger, 0, "Fiş No"},
                                         {"ACTNAME", ftWideString, 100, "Müşteri"},
                                         {"TOTAL", ftFloat, 0, "Toplam"},
                                         {"SECIM", ftBoolean, 0, "Seç"}});
    TupLabel& lblSatilan = add<TupLabel>("lblSatilan");
    TupLabel& lblAlinan = add<TupLabel>("lblAlinan");
    CourierDay day;
    bool loading = false;

    void define() override {
        Caption = "Gün Sonu İşlemleri";
        WindowSize = {1000, 680};
        tmpGunSonuIslemleri.Open();
        tmpBankTotal.Open();
        tmpPaket.Open();
        layout({Columns{Rows{Rows{Choice{"EMPLOYEEID", "Personel"}, Number{"NAKIT", "Nakit"}.format("#,##0.00")}.on(
                                 tmpGunSonuIslemleri),
                             Grid{tmpBankTotal,
                                  {Column{"BANKNAME", "Kart Adı"}.width(24),
                                   Column{"TOTAL", "Toplam", Footer::Sum}.format("#,##0.00").editable()}}
                                 .named("grdBankTotal")
                                 .fixedRows()
                                 .fitColumns()
                                 .weight(1),
                             Label{lblAlinan, "TOPLAM ALINAN : 0,00"}.style(TextStyle::Title)},
                        Rows{Grid{tmpPaket,
                                  {Column{"SECIM", "Seç"}.editable(), Column{"RECEIPTID", "Fiş No"},
                                   Column{"ACTNAME", "Müşteri"}.width(24),
                                   Column{"TOTAL", "Toplam", Footer::Sum}.format("#,##0.00")}}
                                 .named("grdPaket")
                                 .fixedRows()
                                 .fitColumns()
                                 .weight(1),
                             Label{lblSatilan, "TOPLAM SİPARİŞ : 0,00"}.style(TextStyle::Title)}},
                Buttons{Button{"btnPaketEkleButton", "İşlemleri\nYap", [this] { btnPaketEkleButtonClick(); }}.primary(),
                        CancelButton{"KAPAT"}}});
        for (const char* name : {"btnPaketEkleButton", "btnCancel"}) {
            get<TupFlatButton>(name).Height = 3;
            get<TupFlatButton>(name).FontSize = 12;
        }
        tmpGunSonuIslemleri.Append();
        tmpGunSonuIslemleri["NAKIT"] = 0.0;
        for (const CardHandover& bank : cardBanks()) {
            tmpBankTotal.Append();
            tmpBankTotal["BANKID"] = bank.bankId;
            tmpBankTotal["BANKNAME"] = bank.bankName;
            tmpBankTotal.Post();
        }
        tmpBankTotal.First();
        tmpGunSonuIslemleri["EMPLOYEEID"].OnChange += [this](Field&) { courierChosen(); };
        tmpGunSonuIslemleri["NAKIT"].OnChange += [this](Field&) { AlinanToplamlar(); };
        tmpBankTotal["TOTAL"].OnChange += [this](Field&) { AlinanToplamlar(); };
        tmpPaket["SECIM"].OnChange += [this](Field&) { PaketToplamlari(); };
        giveKeyboards(*this);
    }

    void FormShow() override {
        ChoiceItems couriers;
        for (const auto& [id, name] : settlingCouriers())
            couriers.push_back({id, name});
        get<CustomEdit>("edtEMPLOYEEID").Properties.setItems(couriers);
        focus(&get<Control>("edtEMPLOYEEID"));
    }

    void courierChosen() {
        loading = true;
        {
            const Quiet quiet{tmpPaket};
            tmpPaket.EmptyTable();
            for (const CourierPackage& package : deliveredPackages(tmpGunSonuIslemleri["EMPLOYEEID"].AsInteger())) {
                tmpPaket.Append();
                tmpPaket["RECEIPTID"] = package.receiptId;
                tmpPaket["ACTNAME"] = package.actName;
                tmpPaket["TOTAL"] = package.total;
                tmpPaket["SECIM"] = true;
                tmpPaket.Post();
            }
            tmpPaket.First();
        }
        loading = false;
        PaketToplamlari();
    }

    /// The money and the packages as the window holds them.
    CourierDay collect() {
        tmpGunSonuIslemleri.CheckBrowseMode();
        tmpBankTotal.CheckBrowseMode();
        tmpPaket.CheckBrowseMode();
        CourierDay collected;
        collected.courierId = tmpGunSonuIslemleri["EMPLOYEEID"].AsInteger();
        collected.courierName = get<CustomEdit>("edtEMPLOYEEID").Text();
        collected.cash = tmpGunSonuIslemleri["NAKIT"].AsFloat();
        for (DataRow bank : tmpBankTotal.rows())
            collected.cards.push_back(
                {bank["BANKID"].AsInteger(), bank["BANKNAME"].AsString(), bank["TOTAL"].AsFloat()});
        const auto packages = deliveredPackages(collected.courierId);
        for (DataRow row : tmpPaket.rows())
            for (const CourierPackage& package : packages)
                if (package.receiptId == row["RECEIPTID"].AsInteger()) {
                    collected.packages.push_back(package);
                    collected.packages.back().ticked = row["SECIM"].AsBoolean();
                }
        return collected;
    }

    double AlinanToplamlar() {
        if (loading)
            return 0;
        CourierDay money;
        money.cash = tmpGunSonuIslemleri["NAKIT"].AsFloat();
        for (DataRow bank : tmpBankTotal.rows())
            money.cards.push_back({0, {}, bank["TOTAL"].AsFloat()});
        lblAlinan.Caption = "TOPLAM ALINAN : " + amountText(money.received());
        return money.received();
    }

    double PaketToplamlari() {
        if (loading)
            return 0;
        double sum = 0;
        for (DataRow row : tmpPaket.rows())
            sum += row["SECIM"].AsBoolean() ? row["TOTAL"].AsFloat() : 0;
        lblSatilan.Caption = "TOPLAM SİPARİŞ : " + amountText(sum);
        return sum;
    }

    void btnPaketEkleButtonClick() {
        if (tmpPaket.IsEmpty())
            return;
        day = collect();
        const double difference = day.difference();
        if (difference > 0 && !OnayMesajGoster(amountText(difference) +
                                               " TL Fark Oluştu.\rKasa Fazlası Olarak Atılacak, Onaylıyormusunuz?"))
            return;
        if (difference < 0 && !OnayMesajGoster(amountText(difference) + " TL Fark Oluştu.\r'" + day.courierName +
                                               "' Hesabına Avans Olarak Atılacak. Onaylıyormusunuz?"))
            return;
        try {
            settleCourier(day);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
        }
        ModalResult = mrOk;
    }
};

const RegisterForm<TfrmRestGunSonuIslemleri> registration{"TfrmRestGunSonuIslemleri"};

} // namespace

bool openDayEnd() { return makeForm<TfrmRestGunSonuIslemleri>()->ShowModal() == mrOk; }

} // namespace kavrel::restaurant
