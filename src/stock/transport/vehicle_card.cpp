// The company's vehicles, whose use the vehicle slips record.
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

/// A vehicle card: its make, its meter and the dates by which its insurances and inspections run out.
class TfrmVehicle final : public TfrmCardClass {
    void define() override {
        Caption = "Araç Tanımları";
        card({.table = "VE_VEHICLE", .key = "VEHICLEID", .noun = "Araç"});
        group(cardGroup,
              Choice{"VEHICLETYPE", "Araç Tipi", {{1, "Firma Aracı"}, {2, "Kiralık Araç"}, {3, "Taşeron Aracı"}}}
                  .required()
                  .named("EDTTYPE"));
        group("Araç Bilgileri", Edit{"WHICLEMARK", "Marka"}, Edit{"PRODUCTYEAR", "Model"},
              DateEdit{"PURCHASEDATE", "Satınalma Tarihi"}, Edit{"PURCHASEKM", "Satınalma Km"},
              Choice{"FUELTYPE", "Yakıt Tipi", {{1, "Dizel"}, {2, "Benzin"}}},
              Choice{"COUNTERTYPE", "Sayaç Tipi", {{1, "Km"}, {2, "Saat"}}},
              Inline{Lookup{"ACTNO", "Cari No"}, Lookup{"ACTNAME"}});
        header(Group{"Bitiş Tarihleri",
                     Columns{Fields{DateEdit{"TRAFFICINSEND", "Trafik Sigortası"}, DateEdit{"INSURANCEDEND", "Kasko"}},
                             Fields{DateEdit{"EXAMINTATIONENDDATE", "Muayene"},
                                    DateEdit{"EXHAUSTENDDATE", "Egzoz Muayenesi"}}}});
        list({{"WHICLEMARK", "Marka"},
              {"PRODUCTYEAR", "Model"},
              Column{"FUELTYPE", "Yakıt Tipi"}.choice(),
              Column{"COUNTERTYPE", "Sayaç Tipi"}.choice(),
              {"EMPLOYEENO", "Personel No"},
              {"EMPLOYEENAME", "Personel Adı"}});
    }

    void BTNYeniClick() override {
        TfrmCardClass::BTNYeniClick();
        qryMaster["VEHICLETYPE"] = 1;
    }
};

const RegisterForm<TfrmVehicle> vehicleCard{"TfrmVehicle"};

} // namespace
} // namespace kavrel
