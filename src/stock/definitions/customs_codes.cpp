#include "forms/cards/card_form.h"

namespace kavrel {

/// The positions of the customs tariff.
class TfrmGTIPTanim final : public TfrmUpKartForm {
    void define() override {
        Caption = "GTIP Tanımları";
        master({.table = "VE_GTYPE", .key = "GTYPEID"});
        group("GTIP", Edit{"GTYPENO", "GTIP No"}.required(), Edit{"GTYPENAME", "GTIP Adı"}, Choice{"UNITID", "Birim"},
              Edit{"RATE", "Oran"});
        group("Özel Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel Kod 1"},
              Choice{"SPECCODE2", "Özel Kod 2"});
        group("Diğer Bilgiler", Choice{"EMPLOYEEID", "Personel"}, Choice{"STATUS", "Durum"},
              DateEdit{"CANCELDATE", "İptal Tarihi"});
        page("Açıklama", Memo{"DESCRIPTION"});
        list({Column{"GTYPEID", "GTIP Ref."}.hidden(),
              "GTYPENO",
              "GTYPENAME",
              {"DESCRIPTION", "Açıklama"},
              "UNITID",
              "RATE",
              "STATUS"});
    }
};

const RegisterForm<TfrmGTIPTanim> customsCodes{"TfrmGTIPTanim"};

} // namespace kavrel
