#include "stock/lots/entry_lots.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "stock/library/stock_facts.h"
#include "stock/serials/serial_numbers.h"

namespace kavrel {

void deriveLastUseDate(DataSet& lot, int stockId, const QDateTime& from) {
    const DataSet& stock = StokBilgi(stockId);
    if (const int life = stock["SHELFLIFE"].AsInteger(); life > 0)
        lot["LASTUSEDATE"] = GarantiSureHesapla(from, stock["SHELFLIFETYPE"].AsInteger(), life);
}

int storeEntryLot(const EntryLot& entry) {
    QString number;
    for (const auto& [column, value] : entry.values)
        if (column.compare("LOTNO", Qt::CaseInsensitive) == 0)
            number = value.toString();
    TupQuery lot("SELECT * FROM STOCKLOTS WHERE COMPANYID = :CID AND STOCKID = :SID AND ISNULL(GRADEID, 0) = :GID AND "
                 "LOTNO = :LOTNO",
                 session().CompanyId, entry.stockId, entry.gradeId, number);
    const int lotId = lot.IsEmpty() ? GetMaxId("STOCKLOTS", "STOCKLOTSID") : lot["STOCKLOTSID"].AsInteger();
    lot.Edit();
    for (const auto& [column, value] : entry.values) {
        Field* field = lot.FindField(column);
        const bool kept = column.compare("COMPANYID", Qt::CaseInsensitive) == 0 ||
                          column.compare("INSERTUSERID", Qt::CaseInsensitive) == 0 ||
                          column.compare("INSERTDATE", Qt::CaseInsensitive) == 0;
        if (field && !kept)
            *field = value;
    }
    lot["STOCKLOTSID"] = lotId;
    if (lot["LOTNO"].AsString().isEmpty())
        lot["LOTNO"] = lotId;
    lot["STOCKID"] = entry.stockId;
    lot["GRADEID"] = entry.gradeId;
    lot["ENTRYDATE"] = entry.entryDate;
    if (!entry.actId.isNull())
        lot["ACTID"] = entry.actId;
    if (lot["LASTUSEDATE"].IsNull())
        deriveLastUseDate(lot, entry.stockId, lot["ENTRYDATE"].AsDateTime());
    DNTableBeforePostEvent(lot);
    lot.Post();
    return lotId;
}

} // namespace kavrel
