// The cashiers and salespeople of the company, and the rights profiles that the registers enforce for them.
#include "core/data/number_series.h"
#include "forms/cards/card_form.h"
#include "pos/registers/stored_secret.h"

#include <array>

namespace kavrel::pos {
namespace {

/// A cashier's number on the registers, name, password and rights profile.
class TfrmKasiyer final : public TfrmUpKartForm {
    void define() override {
        Caption = "Kasiyer Tanımları";
        master({.table = "VE_KASIYER", .key = "KASIYERID", .order = "KASIYERKODU"});
        list({{"KASIYERID", "Kasiyer Ref."},
              {"KASIYERKODU", "Kasiyer Kodu"},
              Column{"KASIYERADI", "Kasiyer Adı"}.width(30),
              {"YETKI", "Yetki"},
              {"SATICI", "Satıcı"}});
        group("Kasiyer", Edit{"KASIYERKODU", "Kasiyer Kodu"}.required().maxLength(4),
              Edit{"KASIYERADI", "Kasiyer Adı"}.required(), Edit{"SIFRE", "Şifre"}.password().maxLength(10),
              Edit{"YETKI", "Yetki"}.maxLength(1).upperCase(), Check{"SATICI", "Satıcı"});
    }

    void BTNYeniClick() override {
        TfrmUpKartForm::BTNYeniClick();
        CustomEdit& code = get<CustomEdit>("edtKASIYERKODU");
        qryMaster["KASIYERKODU"] = GetKartLastNo("VE_KASIYER", "KASIYERKODU", code.Text());
    }

    void qryMasterBeforePost() override {
        TfrmUpKartForm::qryMasterBeforePost();
        encipherField(qryMaster["SIFRE"]);
    }
};

/// The 35 rights of a profile, by group and position: group 1 is stored in YETKI1, its p-th character "*" or "-".
constexpr std::array<std::array<const char*, 8>, 5> rightCaptions = {{
    {"indirim yetkisi \"Ürüne\"", "indirim yetkisi \"Aratoplama\"", "ürün iptali yetkisi", "belge iptali yetkisi",
     "fiyat gör listesine girme yetkisi", "fiyat görden satış yetkisi", "Çekmece açma yetkisi",
     "cari listeden müşteri seçme yetkisi"},
    {"ürüne Fiyat girme yetkisi", "kredi kart numarasını elle girme yetkisi", "Gider Pusulası Düzenleme yetkisi",
     "Gider Pusulası Raporu alma yetkisi", "X raporu alma yetkisi", "Z raporu alma yetkisi",
     "Mali bellek raporu ve FMC program dökümü yetkisi", "0 bakiyeli fiş kapatma yetkisi"},
    {"Düzeltme tuşu yetkisi", "Askıya alma ve yazdırma yetkisi", "Fatura tekrarı yetkisi", "kasa giriş yetkisi",
     "Diplomatik satış yetkisi", "Fişi faturaya aktarma yetkisi", "Çekmece açıkken satış yapma yetkisi",
     "adetli ürün satma yetkisi"},
    {"Taksitli satış yetkisi", "döviz kuru görme yetkisi", "bağlantı yokken z raporu alma yetkisi",
     "Müşteri Kart Numarasını elle girme yetkisi", "Kasa Çıkış yetkisi", "Serbest fiyat yetkisi",
     "Hareket Dosyası aktarma yetkisi", "Saat Değiştirme yetkisi"},
    {"İrsaliye Düzenleme Yetkisi", "Fiyatgörde çizgi kodu ile ürün fiyatı görme yetkisi", "Puan Kullanma yetkisi",
     nullptr, nullptr, nullptr, nullptr, nullptr},
}};

/// A rights profile: a code that cashiers refer to, and a tick box a right.
class TfrmKasiyerYetki final : public TfrmUpKartForm {
    std::vector<std::vector<TupCheckBox*>> boxes{5};
    bool loading = false;

    void define() override {
        Caption = "Kasiyer Yetki";
        master({.table = "VE_KASIYERYETKI", .key = "KASIYERYETKIID", .order = "YETKIKODU"});
        list({{"KASIYERYETKIID", "Yetki Ref."}, {"YETKIKODU", "Yetki Kodu"}});
        group("Yetki", Edit{"YETKIKODU", "Yetki Kodu"}.required().maxLength(1).upperCase());
        std::vector<Item> columns;
        for (int group = 1; group <= 5; ++group) {
            Fields ticks;
            for (int position = 1; position <= 8; ++position) {
                const char* caption = rightCaptions[group - 1][position - 1];
                if (!caption)
                    continue;
                TupCheckBox& box = add<TupCheckBox>(QString("cb%1%2").arg(group).arg(position));
                boxes[group - 1].push_back(&box);
                ticks.add(Check{box, QString::fromUtf8(caption)}.onChange([this] {
                    if (!loading)
                        qryMaster.Edit();
                }));
            }
            columns.push_back(Group{QString("Yetki %1").arg(group), ticks});
        }
        TsTabAyrinti1.Caption = "Yetkiler";
        TsTabAyrinti1.append(
            Columns{Rows{columns[0], columns[3]}, Rows{columns[1], columns[4]}, Rows{columns[2], Stretch{}}});
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmUpKartForm::OnAfterScroll(data);
        if (&data == &qryMaster)
            SetYetkiButon();
    }

    void SetYetkiButon() {
        loading = true;
        for (int group = 1; group <= 5; ++group) {
            const QString rights = qryMaster[QString("YETKI%1").arg(group)].AsString();
            for (std::size_t position = 0; position < boxes[group - 1].size(); ++position)
                boxes[group - 1][position]->setChecked(rights.mid(static_cast<qsizetype>(position), 1) == "*");
        }
        loading = false;
    }

    void qryMasterBeforePost() override {
        for (int group = 1; group <= 5; ++group) {
            QString rights;
            for (const TupCheckBox* box : boxes[group - 1])
                rights += box->Checked() ? "*" : "-";
            qryMaster[QString("YETKI%1").arg(group)] = rights;
        }
        TfrmUpKartForm::qryMasterBeforePost();
    }
};

const RegisterForm<TfrmKasiyer> cashierCard{"TfrmKasiyer"};
const RegisterForm<TfrmKasiyerYetki> cashierRightsCard{"TfrmKasiyerYetki"};

} // namespace
} // namespace kavrel::pos
