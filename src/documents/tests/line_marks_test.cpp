#include "core/documents/document_kinds.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "tests/support/trading/trading_test.h"

#include <functional>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// A document of three pens at 10 that an import gives, changed as the case says, and what its line stores.
struct LineGiven {
    const char* name;
    int kind;
    std::function<void(DocumentDraft&)> drafted;
    const char* columns;
    const char* stored;
};

void PrintTo(const LineGiven& given, std::ostream* out) { *out << given.name; }

class LineMarks : public TradingTest, public testing::WithParamInterface<LineGiven> {};

/// What the save gives a line that an import leaves it to, at the boundaries of what the screen's line takes of its
/// card; what the import gives stands.
TEST_P(LineMarks, AreGivenWhereTheWriterLeavesThemOut) {
    const LineGiven& given = GetParam();
    DocumentDraft draft =
        drafts::draftOf(given.kind, given.kind > 200 ? firm::Supplier : firm::Customer, {{firm::Pen, 3, 10}});
    draft.origin = DraftOrigin::Import;
    given.drafted(draft);
    const int id = saveDocument(draft).id;
    EXPECT_THAT(
        rows(
            QString("SELECT %1 FROM %2 WHERE RECEIPTID = :ID").arg(given.columns, DocumentTables::of(given.kind).lines),
            {id}),
        testing::ElementsAre(given.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineMarks,
    testing::Values(LineGiven{"WhatTheWriterGivesStands", kind::SalesInvoice,
                              [](DocumentDraft& draft) {
                                  draft.lines[0]
                                      .set("DESCRIPTION", "Kırmızı")
                                      .set("UNITID", 2)
                                      .set("QUANTITY2", 7)
                                      .set("STATUS", 3)
                                      .set("STOCKPRICETYPEID", firm::PurchasePrices)
                                      .set("DEPOTID", firm::BranchDepot);
                              },
                              "DESCRIPTION, UNITID, QUANTITY2, STATUS, STOCKPRICETYPEID, DEPOTID",
                              "Kırmızı|2|7|3|52|32"},
                    // A text file's document takes no warehouse of its type: its line takes that of its stock.
                    LineGiven{"AHeaderOfNoWarehouseGivesTheStocks", kind::SalesInvoice,
                              [](DocumentDraft& draft) {
                                  db().execute("UPDATE STOCK SET DEPOTID = :DEPOT WHERE STOCKID = :ID",
                                               firm::BranchDepot, firm::Pen);
                                  draft.origin = DraftOrigin::TextFile;
                                  draft.header.remove("DEPOTID");
                                  draft.lines[0].remove("DEPOTID");
                              },
                              "DEPOTID", "32"},
                    // A material request that names no warehouse to ask into asks of the stock's.
                    LineGiven{"ARequestAsksOfTheStocksWarehouseWhereItNamesNoneToAskInto", kind::MaterialRequest,
                              [](DocumentDraft& draft) {
                                  db().execute("UPDATE STOCK SET DEPOTID = :DEPOT WHERE STOCKID = :ID",
                                               firm::BranchDepot, firm::Pen);
                                  draft.header = {{"TRANSDATE", ServerDate()},
                                                  {"DEPOTIDREQ", 0},
                                                  {"CURRCODE", session().SystemDoviz},
                                                  {"CURREXC", 1}};
                                  draft.lines[0].remove("DEPOTID");
                              },
                              "DEPOTID, DEPOTIDREQ, STATUS", "32|0|2"},
                    LineGiven{"NoDescriptionWhereLinesAreNotDescribedByTheirCard", kind::SalesInvoice,
                              [](DocumentDraft&) { CompanyTest::setSwitch("YESNO_DEFDESCNONAME"); },
                              "DESCRIPTION, UNITID", "|1"}),
    [](const testing::TestParamInfo<LineGiven>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavrel
