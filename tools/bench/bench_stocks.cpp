#include "tools/bench/bench_stocks.h"

#include "platform/data/database.h"
#include "tests/support/books/small_firm.h"

#include <map>

namespace kavrel::bench {

void addStocks(int first, int count, double onHand) {
    db().execute(R"(
        DECLARE @ID INT = :FIRST
        WHILE @ID < :FIRST + :STOCKS BEGIN
            INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, STOCKTYPE, STATUS, UNITID, DEPOTID, CURRCODE,
                               VATSALES, FOLLOWSTOCK, STOCKPRICETYPEID)
            SELECT COMPANYID, @ID, CONCAT('S', @ID), CONCAT(STOCKNAME, ' ', @ID), STOCKTYPE, STATUS, UNITID, DEPOTID,
                   CURRCODE, VATSALES, FOLLOWSTOCK, STOCKPRICETYPEID
            FROM STOCK WHERE STOCKID = :MODEL
            SET @ID = @ID + 1
        END)",
                 first, count, firm::Pen);
    for (const auto& [table, columns] : std::map<QString, QString>{
             {"STOCKPRICE", "COMPANYID, GRADEID, STOCKPRICETYPEID, CURRCODE, PRICE"},
             {"STOCKCARDACC", "COMPANYID, TRANSTYPE, ACCID"},
             {"STOCKTRANS", "COMPANYID, CPERIODID, TRANSDATE, ITEMNO, TRANSTYPE, ROOT, ROOTID, DEPOTID, GRADEID, "
                            "STOCKLOTSID, UNITID, QENTRY, QEXIT, PRICE, TOTAL, CURRCODE, CURREXC"}})
        db().execute(QString("INSERT INTO %1 (STOCKID, %2) SELECT S.ID, %2 FROM %1, (SELECT STOCKID AS ID FROM STOCK "
                             "WHERE STOCKID >= :FIRST AND STOCKID < :END) S WHERE STOCKID = :MODEL")
                         .arg(table, columns),
                     first, first + count, firm::Pen);
    db().execute("UPDATE STOCKTRANS SET QENTRY = :ONHAND, TOTAL = :ONHAND * PRICE WHERE STOCKID >= :FIRST AND "
                 "STOCKID < :END",
                 onHand, first, first + count);
}

} // namespace kavrel::bench
