#include "stock/prices/price_history.h"

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "forms/base/data_form.h"
#include "stock/prices/price_types.h"
#include "stock/status/stock_figures.h"

namespace kavrel {
namespace {

class TfrmStokFiyatLog final : public TfrmupDBForm {
public:
    explicit TfrmStokFiyatLog(int stockId) {
        qryMaster.SQL =
            "SELECT L.*, P.STOCKPRICETYPENAME FROM STOCKPRICELOG L JOIN (" + priceTypesSql(false) +
            ") P ON P.STOCKPRICETYPEID = L.STOCKPRICETYPEID WHERE L.STOCKID = :STOCKID AND P.BARRED = 0 AND " +
            AliasCompanyCond("L") + " ORDER BY L.TRANSDATE DESC, L.STOCKPRICETYPEID, L.ITEMNO DESC";
        qryMaster.ParamByName("STOCKID") = stockId;
    }

private:
    static constexpr int formCode = 900044;
    TupQuery& qryMaster = add<TupQuery>("qryMaster");
    DataSet* masterRecord() const override { return &qryMaster; }

    void define() override {
        Caption = "Stok Fiyat Tarihçesi";
        Tag = formCode;
        declareLookup(qryMaster, "INSERTUSERID", {}, "USERID");
        layout({
            Grid{qryMaster,
                 {{"TRANSDATE", "Tarih"},
                  {"STOCKPRICETYPENAME", "Fiyat Tipi"},
                  Column{"PRICE", "Fiyat"}.format(priceFormat),
                  {"CURRCODE", "Döviz"},
                  Column{"INSERTUSERID", "Ekleyen"}.choice(),
                  {"INSERTDATE", "Ekleme Tarihi"},
                  Column{"ITEMNO", "Sıra No"}.hidden()}}
                .readOnly()
                .fitColumns()
                .named("grdFiyatLog"),
            Buttons{closeButton(CancelButton{"Kapat"}.named("btnKapat"))},
        });
    }
};

} // namespace

void showPriceHistory(int stockId) { makeForm<TfrmStokFiyatLog>(nullptr, stockId)->ShowModal(); }

} // namespace kavrel
