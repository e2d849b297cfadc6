// The income and expense cards that expense and revenue documents are entered on, with their ledger accounts.

#include "platform/ui/screen.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

const ChoiceItems cardTypes{{800, "Gelir"}, {801, "Gider"}, {802, "Gelir/Gider"}};

class TfrmExprev final : public TfrmCardClass {
    void define() override {
        Caption = "Gelir  Gider  Hizmet Kartları";
        card({.table = "VE_EXPREV", .key = "EXPREVID", .noun = "Gelir/Gider"});
        const auto account = [](const QString& suffix, const QString& caption) {
            return Inline{Lookup{"ACCNO" + suffix, caption}.width(14), Lookup{"ACCNAME" + suffix}};
        };
        group(cardGroup, Number{"VAT", "Kdv"},
              Choice{"VATINOUT", "Kdv Dahil/Hariç", {{true, "Dahil"}, {false, "Hariç"}}}, Choice{"UNITID", "Birim"});
        group(otherGroup, Lookup{"ACCGROUPCODE", "Muh.Grup Kodu"}, Edit{"COUNTRY", "Ülke"},
              Edit{"CLASSIFICATIONCODE", "Kamu Sınıflandırma Kodu"}, Check{"POLICY", "Poliçe"});
        page("Muhasebe Kodları",
             Columns{Fields{account("", "Muh. No"), account("1", "Bu Yıl Dönem 1"), account("2", "Bu Yıl Dönem 2"),
                            account("3", "Bu Yıl Dönem 3"), account("4", "Bu Yıl Dönem 4")},
                     Fields{account("5", "Önümüzdeki Yıl Dönem 1"), account("6", "Önümüzdeki Yıl Dönem 2"),
                            account("7", "Önümüzdeki Yıl Dönem 3"), account("8", "Önümüzdeki Yıl Dönem 4")}},
             Group{" Kanunen Kabul Edilmeyen ",
                   Columns{Fields{Number{"KKEPERCENT", "Oran"},
                                  Inline{Lookup{"KKEACCNO", "Hesap No"}.width(14), Lookup{"KKEACCNAME"}}},
                           Fields{Inline{Lookup{"VATKKEACCNO", "Kdv Hesap No"}.width(14), Lookup{"VATKKEACCNAME"}}}}});
        list({Column{"EXPREVTYPE", "Tip"}.choice(cardTypes),
              {"ACCNO", "Muh. No"},
              Column{"DEBIT", "Borç"},
              Column{"CREDIT", "Alacak"},
              Column{"REMTOTAL", "Bakiye"},
              Column{"REMTYPE", "B/A"}.choice()});
    }

    /// A new card has no type until one is chosen.
    void qryMasterAfterInsert() override {
        TfrmCardClass::qryMasterAfterInsert();
        qryMaster["EXPREVTYPE"] = Value();
    }
};

const RegisterForm<TfrmExprev> incomeExpenseCard{"TfrmExprev"};
const RegisterForm<TfrmExprev> incomeExpenseCardOfMenu{"TfrmEXPREV"};

} // namespace
} // namespace kavrel
