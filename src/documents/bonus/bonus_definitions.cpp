// The rules by which customers earn bonus points: per stock group or special codes, and per stock.

#include "core/data/conditions.h"
#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The codes that the company's stock cards use in that field.
ChoiceItems stockCodes(const QString& field) {
    ChoiceItems codes{{"", ""}};
    for (DataSet& row : TupQuery("SELECT CODE FROM GLBSPECDEF WHERE ROOT = 'VE_STOCK' AND ROOTFIELD = :FIELD AND " +
                                     CompanyCond() + " ORDER BY CODE",
                                 field))
        codes.push_back({row["CODE"].value(), row["CODE"].AsString()});
    return codes;
}

class TfrmBonusTanim final : public TfrmupFisForm {
    void define() override {
        Caption = "Bonus Tanımları";
        master({.table = "VE_BONUSDEF", .key = "BONUSDEFID", .lines = "VE_BONUSDEFITEM"});
        const auto code = [](const char* field, const char* caption) {
            return Choice{QString("STOCK") + field, caption, stockCodes(field)};
        };
        group("Stok Kodları", code("GROUPCODE", "Stok Grup Kodu"), code("SPECCODE1", "Stok Özel Kod 1"),
              code("SPECCODE2", "Stok Özel Kod 2"), code("SPECCODE3", "Stok Özel Kod 3"));
        group("Diğer Kodlar", code("SPECCODE4", "Stok Özel Kod 4"), code("SPECCODE5", "Stok Özel Kod 5"),
              Choice{"STATUS", "Durum"}, Check{"NOTPARTYSALES", "Taksitli Satışlarda bonus kullanımını kapat"});
        group("Bonus", DateEdit{"STARTDATE", "Baş. Tarihi"}.required(),
              DateEdit{"FINISHDATE", "Bitiş Tarihi"}.required(), Number{"BONUSRATE", "Oran"},
              Number{"BONUSPOINT", "Puan [YTL]"}, Number{"LIMIT", "Min Tutar"}, Edit{"DESCRIPTION", "Açıklama"});
        list({{"BONUSDEFID", "Fiş Ref."},
              Column{"STOCKGROUPCODE", "Stok Grup Kodu"}.choice(stockCodes("GROUPCODE")),
              Column{"STOCKSPECCODE1", "Stok Özel Kod 1"}.choice(stockCodes("SPECCODE1")),
              {"STARTDATE", "Baş. Tarihi"},
              {"FINISHDATE", "Bitiş Tarihi"},
              {"BONUSRATE", "Oran"},
              {"BONUSPOINT", "Puan [YTL]"},
              Column{"STATUS", "Durum"}.choice(),
              Column{"DESCRIPTION", "Açıklama"}.width(30)});
        lines({Column{"ITEMNO", "Sıra No"}.readOnly(),
               Column{"STOCKNO", "Stok No"}.lookup().width(14),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(30),
               {"BONUSRATE", "Oran"},
               {"BONUSPOINT", "Puan"},
               Column{"DESCRIPTION", "Açıklama"}.width(30)});
    }
};

const RegisterForm<TfrmBonusTanim> registration{"TfrmBonusTanim"};

} // namespace
} // namespace kavrel
