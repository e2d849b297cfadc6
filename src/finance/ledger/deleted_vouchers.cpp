#include "finance/ledger/deleted_vouchers.h"

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/screens/dispatcher.h"
#include "finance/ledger/amount_column.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int FormCode = 900022;

class TfrmMuhFisSilinen final : public TfrmupDBForm {
public:
    TupQuery& qryMaster = add<TupQuery>("qryMaster")
                              .sql("SELECT * FROM VE_DACCRECEIPT WHERE" + CompanyPeriodCond() + " ORDER BY ID DESC");
    DataSet* masterRecord() const override { return &qryMaster; }
    TupQuery& qryDetail = add<TupQuery>("qryDetail")
                              .detailOf(qryMaster)
                              .sql("SELECT * FROM VE_DACCRECEIPTITEM WHERE ID = :ID ORDER BY ITEMNO");

private:
    void define() override {
        Caption = "Silinen Muhasebe Fişleri";
        WindowSize = {940, 600};
        const Column debit = amountColumn("DEBIT", "Borç"), credit = amountColumn("CREDIT", "Alacak");
        const Column description = Column{"DESCRIPTION", "Açıklama"}.width(34);
        declareLookup(qryMaster, "TRANSTYPE", {}, "ACCRECEIPTTRANSTYPE");
        layout({SplitRows{Grid{qryMaster,
                               {{"TRANSDATE", "Tarih"},
                                Column{"TRANSTYPE", "Fiş Tipi"}.choice(),
                                Column{"RECEIPTNO", "Fiş No"}.width(14),
                                description,
                                debit,
                                credit}}
                              .named("grdMaster")
                              .readOnly(),
                          Grid{qryDetail,
                               {Column{"ACCNO", "Hesap Kodu"}.width(14), Column{"ACCNAME", "Hesap Adı"}.width(28),
                                description, debit, credit}}
                              .named("grdDetail")
                              .readOnly()},
                Buttons{OkButton{{}, "Seç"}.named("BTNSec"), closeButton(CancelButton{"Kapat"}.named("btnKapat"))}});
    }
};

const RegisterForm<TfrmMuhFisSilinen> deletedVouchers{"TfrmMuhFisSilinen"};

} // namespace

void showDeletedVouchers(const std::function<void(DataSet& header, DataSet& lines)>& restore) {
    const Owned<> form = makeFormWithCode("TfrmMuhFisSilinen", FormCode);
    auto& window = static_cast<TfrmMuhFisSilinen&>(*form);
    window.get<Control>("BTNSec").Visible = restore && !window.qryMaster.IsEmpty();
    if (window.ShowModal() == mrOk && restore)
        restore(window.qryMaster, window.qryDetail);
}

} // namespace kavrel
