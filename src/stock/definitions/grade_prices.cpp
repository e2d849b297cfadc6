#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "forms/slips/slip_form.h"
#include "stock/definitions/grade_choices.h"
#include "stock/status/stock_figures.h"

namespace kavrel {

/// A grade of a stock, with its price of each type.
class TfrmStokNitelik final : public TfrmupFisForm {
    void define() override {
        Caption = "Stok Nitelik Tanımları";
        master({.table = "VE_STOCKGRADE", .key = "STOCKGRADEID", .lines = "VE_STOCKGRADEITEM"});
        group("Stok", Lookup{"STOCKNO", "Stok No"}.required(), Lookup{"STOCKNAME", "Stok Adı"});
        group("Nitelik", Choice{"GRADEID", "Nitelik", gradeChoices()}.required());
        list({Column{"STOCKGRADEID", "Stok Nitelik Ref."}.hidden(),
              "STOCKNO",
              Column{"STOCKNAME"}.width(36),
              {"GRADENAME", "Nitelik Adı"}});
        lines({Column{"ITEMNO", "Sıra No"}.readOnly(),
               Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice().required().width(30),
               Column{"PRICE", "Fiyat"}.format(priceFormat).width(14)});
        DetailUniqeField = "STOCKPRICETYPEID";
    }

    bool mayDelete() override {
        const int grade = qryMaster["GRADEID"].AsInteger();
        if (grade > 0 && TableHasRecord("STOCKTRANS", CompanyCond() + " AND GRADEID = :ID", {grade}))
            MessageAbort("Bu Nitelik Hareket Görmüş. Silemezsiniz");
        return true;
    }
};

const RegisterForm<TfrmStokNitelik> gradePrices{"TfrmStokNitelik"};

} // namespace kavrel
