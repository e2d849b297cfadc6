#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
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
        qryRoots.BeforePost += [this] { refuseSecondDefinition(); };
        qryRoots.BeforePost += DNTableBeforePostEvent;
    }

    void refuseSecondDefinition() {
        const Field& root = qryRoots["ROOTID"];
        const Field& type = qryRoots["DOCUMENTTYPEID"];
        const bool keepsItsKey = qryRoots.State() == dsEdit && root.AsInteger() == root.OldValue().toInt() &&
                                 type.AsInteger() == type.OldValue().toInt();
        if (!keepsItsKey &&
            TableHasRecord("ACCRECEIPTROOT", CompanyPeriodCond() + " AND ROOTID = :ROOT AND DOCUMENTTYPEID = :TYPE",
                           {root.AsInteger(), type.AsInteger()}))
            MessageAbort("Bu Kaynak ve Evrak Türü İçin Zaten Bir Tanım Var.");
    }

    void BTNVazgecClick() override { Vazgec(qryRoots); }
};

const RegisterForm<TfrmMuhKaynakFisTanim> defaultVouchers{"TfrmMuhKaynakFisTanim"};

} // namespace
} // namespace kavrel
