#include "stock/library/stock_deletion.h"

#include "platform/data/database.h"

namespace kavrel {

void deleteStockDependents(int companyId, int stockId) {
    db().execute(R"(
        DELETE FROM STOCKGRADEITEM WHERE COMPANYID = :CI
          AND STOCKGRADEID IN (SELECT STOCKGRADEID FROM STOCKGRADE WHERE COMPANYID = :CI AND STOCKID = :ID)
        DELETE FROM STOCKSERIES WHERE COMPANYID = :CI AND STOCKID = :ID
        DELETE FROM STOCKMIXEDPACKAGE WHERE COMPANYID = :CI AND STOCKID = :ID
        DELETE FROM STOCKMATRIXACCESS WHERE COMPANYID = :CI AND STOCKID = :ID
        DELETE FROM STOCKALTER WHERE COMPANYID = :CI AND STOCKIDALTER = :ID
        DELETE FROM STOCKMATRIX WHERE COMPANYID = :CI AND PARENTSTOCKID = :ID)",
                 companyId, stockId);
}

} // namespace kavrel
