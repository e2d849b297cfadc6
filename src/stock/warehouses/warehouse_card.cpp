#include "core/messages/dialogs.h"
#include "forms/references/key_usage.h"
#include "stock/cards/card_class.h"

namespace kavrel {

/// The company's warehouses, and who may move stock in and out of them.
class TfrmDepo final : public TfrmCardClass {
    TupMemoryData& tmpRights = detail("DepotTransAuth", R"(
        SELECT * FROM DEPOTTRANSAUTH WHERE COMPANYID = :COMPANYID AND DEPOTID = :DEPOTID)");

    void define() override {
        Caption = "Depo Kartları";
        card({.table = "VE_DEPOT", .key = "DEPOTID", .noun = "Depo"});
        group(cardGroup,
              Choice{"REMCONTROL", "Bakiye Kontrol", {{"", ""}, {"920", "Uyarı Ver"}, {"921", "İşlemi Kes"}}});
        header(Group{"Planlama ve Raf",
                     Columns{Check{"MRPDEPOT", "Mrp hesaplamasında bu depo stoklarını dikkate al"},
                             Check{"STOREHOUSEDEPOT", "Raflama İşleminde bu depo stoklarını dikkate al"}}});
        list({"REMCONTROL", {"MRPDEPOT", "Mrp. Depo"}, {"STOREHOUSEDEPOT", "Raf.Depo"}});
        page("Depo Yetkileri", Grid{tmpRights,
                                    {Column{"EMPLOYEEID", "Personel"}.choice().required().width(32),
                                     {"ENTRY", "Giriş Yetki"},
                                     {"QUIT", "Çıkış Yetki"},
                                     {"ENTRYAPP", "Giriş Onay Yetki"}}}
                                   .named("grdDepotTransAuth"));
    }

    bool mayDelete() override { return KayitVarmi("DEPOT;DEPOTTRANSAUTH", "DEPOTID", masterKey()); }

    void prepareSave() override {
        if (qryMaster["MRPDEPOT"].AsBoolean())
            MsgUyar("Bu alan seçilir ise Mrp hesaplarında sadece seçili olan depolar bakiyeleri kullanılır. Hiç bir "
                    "depoda seçim yapılmaz ise ilgili stoğun stok kartındaki depo bakiyesi kullanılır. ");
        TfrmCardClass::prepareSave();
    }

    void afterSave() override {
        TfrmCardClass::afterSave();
        if (qryMaster["STATUS"].AsInteger() == StatusClosed)
            MsgUyar("Depo Durum bilgisi Pasif olduğu için bu deponun seçili olduğu Stok Kartlarının Depo bilgilerini "
                    "kontrol ediniz. ");
    }
};

const RegisterForm<TfrmDepo> warehouseCard{"TfrmDepo"};

} // namespace kavrel
