#include "posting/engine/cost_rows.h"

#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "platform/data/query.h"

namespace kavrel {

void CostTransAdd(int VRoot, int VRootId, int VRootReceiptItemNo, int VTRoot, int VTRootId, int VStockId, double VPrice,
                  double VCostQty, double VCostValue) {
    TupQuery costs("SELECT * FROM COSTTRANS WHERE 0 = 1");
    costs.BeforePost += DNTableBeforePostEvent;
    costs.append({{"ROOT", VRoot},
                  {"ROOTID", VRootId},
                  {"ROOTRECEIPTITEMNO", VRootReceiptItemNo},
                  {"TROOT", VTRoot},
                  {"TROOTID", VTRootId},
                  {"STOCKID", VStockId},
                  {"PRICE", VPrice},
                  {"COSTQTY", VCostQty},
                  {"COSTVALUE", VCostValue}});
}

void CostTransDelete(int VTRoot, int VTRootId) {
    db().execute("DELETE FROM COSTTRANS WHERE" + CompanyPeriodCond() + " AND TROOT = :TROOT AND TROOTID = :TROOTID",
                 VTRoot, VTRootId);
}

} // namespace kavrel
