#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "core/systemlib/document_kinds.h"
#include "finance/ledger/kind_assignments.h"

namespace kavrel {
namespace {

/// The voucher that takes the postings of a kind and type of document.
class TfrmMuhKaynakFisTanim final : public KindAssignmentForm {
    TupQuery& qryRoots = add<TupQuery>("qryRoots").sql("SELECT * FROM VE_ACCRECEIPTROOT WHERE" + CompanyPeriodCond());

    void define() override {
        using namespace kind;
        Caption = "İşlemlerin Öndeğer Fiş Numaraları";
        dsMaster.setDataSet(&qryRoots);
        append(Grid{dsMaster,
                    {kindColumn("Kaynak", {SalesDispatch, SalesOrder, PurchaseDispatch, PurchaseOrder}).required(),
                     Column{"RECEIPTID", "Muhasebe Fiş No"}.format("0").width(16)}}
                   .named("grdRoots"));
        append(Columns{typeEdit(qryRoots, "Kaynak Evrak Türü"),
                       Number{"RECEIPTID", "Muhasebe Fiş No"}.format("0").on(qryRoots), Stretch{}});
        qryRoots.BeforePost += DNTableBeforePostEvent;
    }

    void BTNVazgecClick() override { Vazgec(qryRoots); }
};

const RegisterForm<TfrmMuhKaynakFisTanim> defaultVouchers{"TfrmMuhKaynakFisTanim"};

} // namespace
} // namespace kavrel
