#include "forms/library/bulk_updates.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class BulkUpdates : public CompanyTest {};

TEST_F(BulkUpdates, TheReservedQuantityIsWhatTheCompanysReservationsHold) {
    insertPencilInItsWarehouse();
    const int pencil = rows("SELECT STOCKID FROM STOCK").at(0).toInt();
    insert("STOCKRESERVE", {{"STOCKRESERVEID", 1}, {"STOCKID", pencil}, {"QENTRY", 10}, {"QEXIT", 3}});
    insert("STOCKRESERVE", {{"STOCKRESERVEID", 2}, {"STOCKID", pencil}, {"QENTRY", 5}});
    insert("STOCKRESERVE", {{"COMPANYID", 99}, {"STOCKRESERVEID", 3}, {"STOCKID", pencil}, {"QENTRY", 100}});
    StokRezerveUpdate(pencil, 0, 0);
    EXPECT_THAT(rows("SELECT QRESERVE FROM STOCK"), ElementsAre("12"));
    db().execute("DELETE FROM STOCKRESERVE WHERE COMPANYID = 11");
    StokRezerveUpdate(pencil, 0, 0);
    EXPECT_THAT(rows("SELECT QRESERVE FROM STOCK"), ElementsAre(""));
}

TEST_F(BulkUpdates, TextileReceiptsOfTheSourceDocumentTakeItsStatus) {
    for (int id : {1, 2, 3})
        insert("TSTOCKRECEIPT", {{"RECEIPTID", id}, {"STATUS", 1}, {"DELIVERYSTATUS", 0}});
    insert("TSTOCKRECEIPTTRANS", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"TRANSITEMNO", 1}, {"ROOT", 103}, {"ROOTID", 7}});
    insert("TSTOCKRECEIPTTRANS", {{"RECEIPTID", 1}, {"ITEMNO", 2}, {"TRANSITEMNO", 1}, {"ROOT", 103}, {"ROOTID", 7}});
    insert("TSTOCKRECEIPTTRANS", {{"RECEIPTID", 2}, {"ITEMNO", 1}, {"TRANSITEMNO", 1}, {"ROOT", 203}, {"ROOTID", 7}});
    TupMemoryData source({{"RECEIPTID", ftInteger}});
    source.Open();
    source.append({{"RECEIPTID", 7}});
    IplikKumasGonderildi(source, 103, 3);
    EXPECT_THAT(rows("SELECT RECEIPTID, STATUS, DELIVERYSTATUS FROM TSTOCKRECEIPT ORDER BY 1"),
                ElementsAre("1|3|15075", "2|1|0", "3|1|0"));
    IplikKumasGonderildi(source, 103, 2);
    EXPECT_THAT(rows("SELECT STATUS, DELIVERYSTATUS FROM TSTOCKRECEIPT WHERE RECEIPTID = 1"), ElementsAre("2|15076"));
}

} // namespace
} // namespace kavrel
