#include "pos/sending/changed_products.h"

#include "core/screens/dispatcher.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel::pos {
namespace {

constexpr int FormCode = 900078;

/// The products that the last send of changed products wrote or looked at.
class TfrmShowDegisenUrun final : public TfrmupDBForm {
public:
    TupMemoryData& tmpDegisenUrunler = add<TupMemoryData>("tmpDegisenUrunler")
                                           .with({{"SUBEID", ftInteger, 0, "Şube Ref."},
                                                  {"SUBENO", ftWideString, 10, "Şube No"},
                                                  {"STOCKNO", ftWideString, 30, "Stok No"},
                                                  {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                                  {"UNITNAME", ftWideString, 30, "Birim"},
                                                  {"POSDEPARTMAN", ftInteger, 0, "Departman"},
                                                  {"POSPLU", ftInteger, 0, "PLU No"},
                                                  {"BARCODE", ftWideString, 16, "Barcode"},
                                                  {"STOCKTYPENAME", ftWideString, 30, "Tip"},
                                                  {"PRICE", ftFloat, 0, "Fiyatı"},
                                                  {"POSTARTILI", ftWideString, 1, "Tartılı"},
                                                  {"STATUS", ftInteger, 0, "Durum"},
                                                  {"BARCODETYPE", ftInteger},
                                                  {"SPECCODE4", ftWideString, 30, "Özel Kod 4"},
                                                  {"EDITDATE", ftDateTime}});

private:
    void define() override {
        Caption = "Değişen Ürünleri Göster";
        WindowSize = {1260, 560};
        layout({Grid{tmpDegisenUrunler,
                     {Column{"STOCKNO"}.width(14), Column{"STOCKNAME"}.width(26), Column{"UNITNAME"}.width(8),
                      Column{"POSDEPARTMAN"}, Column{"POSPLU"}, Column{"BARCODE"}.width(14),
                      Column{"STOCKTYPENAME"}.width(12), Column{"PRICE"}.format("#,##0.00"), Column{"POSTARTILI"},
                      Column{"STATUS"}, Column{"SPECCODE4"}.width(10)}}
                    .named("grdDegisenUrunler")
                    .readOnly(),
                Buttons{closeButton(CancelButton{"Çıkış"}.named("btnCikis"))}});
    }
};

const RegisterForm<TfrmShowDegisenUrun> changedProductsWindow{"TfrmShowDegisenUrun"};

} // namespace

void showChangedProducts(const std::vector<ChangedProduct>& products) {
    const Owned<> form = makeFormWithCode("TfrmShowDegisenUrun", FormCode);
    TupMemoryData& list = static_cast<TfrmShowDegisenUrun&>(*form).tmpDegisenUrunler;
    for (const ChangedProduct& changed : products) {
        const ProductRow& row = changed.product;
        list.append({{"SUBEID", changed.branchId},
                     {"SUBENO", changed.branchNo},
                     {"STOCKNO", row.stockNo},
                     {"STOCKNAME", row.stockName},
                     {"UNITNAME", row.unitName},
                     {"POSDEPARTMAN", row.department},
                     {"POSPLU", row.plu},
                     {"BARCODE", row.barcode},
                     {"STOCKTYPENAME", row.stockTypeName},
                     {"PRICE", row.price},
                     {"POSTARTILI", row.weighed},
                     {"STATUS", row.status},
                     {"BARCODETYPE", row.barcodeType},
                     {"SPECCODE4", row.specCode4},
                     {"EDITDATE", row.editDate}});
    }
    list.First();
    form->ShowModal();
}

} // namespace kavrel::pos
