#include "platform/ui/screen.h"

namespace kavrel {

class TfrmDepo final : public Form {
    TupQuery& qryDepot = add<TupQuery>("qryDepot").sql("SELECT * FROM DEPOT");
    TupQuery& qryShelves =
        add<TupQuery>("qryShelves").detailOf(qryDepot).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID");
    TupCheckBox& chkEmpty = add<TupCheckBox>("chkEmpty"); // a member only where code needs the control

    void define() override {
        Caption = "Depolar";
        layout({
            Toolbar{Button{"btnKaydet", "Kaydet", [this] { qryDepot.CheckBrowseMode(); }}.icon("save").shortcut("F2")},
            Columns{
                Fields{Edit{"DEPOTNO", "Depo Kodu"}.required(), Edit{"DEPOTNAME", "Depo Adı"}},
                Fields{Lookup{"EMPLOYEENAME", "Sorumlu"}, Choice{"STATUS", "Durum", {{1, "Pasif"}, {2, "Aktif"}}},
                       Check{chkEmpty, "Boş raflar"}},
            }
                .on(qryDepot),
            Pages{Page{"Raflar", Grid{qryShelves, {{"SHELFNO", "Raf"}, {"CAPACITY", "Kapasite", Footer::Sum}}}}},
        });
        qryDepot.Open();
        qryShelves.Open();
    }
};

const RegisterForm<TfrmDepo> registration{"TfrmDepo"};

} // namespace kavrel
