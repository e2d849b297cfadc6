#include "forms/cards/card_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The lawsuits and enforcement proceedings between the company and its current accounts. They post nothing.
class TfrmDavaIcraTakip final : public TfrmUpKartForm {
    void define() override {
        Caption = "Dava ve İcra Takibi";
        master({.table = "VE_DAVATAKIP", .key = "DAVATAKIPID"});
        list({Column{"DAVATAKIPID", "Fiş Ref."}, Column{"DAVATURU", "İşlem Türü"}.width(16),
              Column{"ACTNAME", "Davalı / Borçlu Adı"}.width(30), Column{"DOSYANO", "Dosya No"}.width(14),
              Column{"ACILISTARIHI", "Açılış Tarihi"}, Column{"SONRAKIDURUSMA", "Duruşma Tarihi"},
              Column{"DAVADEGERI", "Dava / Takip Değeri"}.format("#,##0.00")});
        group(" İşlem Bilgileri ",
              Choice{"DAVATURU",
                     "İşlem Türü",
                     {{"Hukuk Davası", "Hukuk Davası"}, {"Ceza Davası", "Ceza Davası"}, {"İcra Takibi", "İcra Takibi"}}}
                  .required(),
              Choice{"DAVACI", "Davacı / Alacaklı"},
              Inline{Lookup{"ACTNO", "Kart No"}.width(14), Lookup{"ACTNAME", "Kart Adı"}}, Edit{"DOSYANO", "Dosya No"},
              Choice{"MAHKEME", "Mahkeme"}, Choice{"STATUS", "Durum"});
        group(" Detay Bilgiler ", Edit{"DAVAKONUSU", "Dava Konusu"},
              Number{"DAVADEGERI", "Dava / Takip Değeri"}.format("#,##0.00"), DateEdit{"ACILISTARIHI", "Açılış Tarihi"},
              DateEdit{"SONRAKIDURUSMA", "S. Duruşma Tarihi"}, Number{"MASRAF", "Yapılan Masraflar"}.format("#,##0.00"),
              Number{"HACIZ", "Yapılan Hacizler"}.format("#,##0.00"));
        page("Açıklama", Memo{"ACIKLAMA", "Açıklamalar"}.height(6));
        qryMaster["ACTID"].DisplayLabel = "Davalı Ref.";
        // The plaintiffs and the courts are lists that the company keeps, as special codes.
        for (const char* chosen : {"DAVACI", "MAHKEME"})
            qryMaster[chosen].LookupKeyFields = "SPECCODE";
    }
};

const RegisterForm<TfrmDavaIcraTakip> lawsuits{"TfrmDavaIcraTakip"};

} // namespace
} // namespace kavrel
