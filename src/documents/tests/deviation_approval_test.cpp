// Goods under a new-product introduction, or of batches that production orders made, go out only as approved.
#include "documents/items/item_document.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/event.h"
#include "platform/data/memory_data.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr int NotApproved = 5702, WithDeviation = 5703;

const QString notApproved = "Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Onaysız İşlem Yapamazsınız";
const QString pastDate = "Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Sapma Tarihini Geçmiş İşlem Yapamazsınız";
const QString overQuantity =
    "Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Sapma Miktarını Geçiyorsunuz İşlem Yapamazsınız";

class DeviationApproval : public TradingTest {
protected:
    static void introduce(int status, QDate lastDay = {}, double quantity = 0) {
        insert("PNEWPRODREC", {{"PNEWPRODRECID", 1},
                               {"STOCKID", firm::Pen},
                               {"ACTID", firm::Customer},
                               {"CHECKSTATUS", status},
                               {"DEVIATIONDATE", lastDay.isValid() ? Value(QDateTime(lastDay, {})) : Value()},
                               {"DEVIATIONQUANTITY", quantity}});
    }

    /// A document of the kind, a sales dispatch unless said, to the customer, whose line of pens is being typed.
    static CardDriver typing(double pens, int kind = 102) {
        CardDriver dispatch = openDocuments(kind);
        dispatch.add().enter({{"ACTNO", "120.001"}});
        dispatch.addLine({{"CARDNO", "KALEM"}, {"QUANTITY", QString::number(pens)}});
        return dispatch;
    }

    /// Checks the line at hand, which is refused with that text or, when it is empty, passes.
    void check(CardDriver& document, const QString& refusal, int tip = 1) {
        if (!refusal.isEmpty())
            expectMessage(refusal);
        bool refused = false;
        try {
            document.as<TfrmFISPARAMIKTARCLASS>().SapmaOnayKontrol(tip);
        } catch (const Abort&) {
            refused = true;
        }
        EXPECT_EQ(refused, !refusal.isEmpty());
    }
};

TEST_F(DeviationApproval, AnIntroducedStockGoesOutOnlyWithinTheApprovedDeviation) {
    issue(102, "120.001", {{"KALEM", 8}}); // sent before under the deviation
    struct Case {
        int status;
        QDate lastDay;
        double limit, pens;
        QString refusal;
    };
    const QDate today = ServerDate(); // a new document's date
    for (const Case& c :
         {Case{WithDeviation, today, 15, 7, ""}, Case{WithDeviation, today, 0, 50, ""},
          Case{WithDeviation, today, 15, 8, overQuantity}, Case{WithDeviation, today.addDays(-1), 0, 1, pastDate},
          Case{NotApproved, today, 100, 1, notApproved}}) {
        SCOPED_TRACE(QString("%1 until %2, %3 of %4")
                         .arg(c.status)
                         .arg(c.lastDay.toString())
                         .arg(c.pens)
                         .arg(c.limit)
                         .toStdString());
        db().execute("DELETE FROM PNEWPRODREC");
        introduce(c.status, c.lastDay, c.limit);
        CardDriver dispatch = typing(c.pens);
        check(dispatch, c.refusal);
        DataSet& lines = dispatch.as<TfrmFISPARAMIKTARCLASS>().tmpDetail;
        EXPECT_EQ(lines.State() == dsInsert, c.refusal.isEmpty()) << "a refused line is not added";
        if (c.refusal.isEmpty())
            dispatch.grid().navigate(GridView::NavigatorButton::Post);
        EXPECT_EQ(lines.RecordCount(), c.refusal.isEmpty() ? 1 : 0);
        answer(Yes).to("Vazgeçmek");
        dispatch.cancel().command("Kapat");
    }
}

TEST_F(DeviationApproval, AChangedDispatchDoesNotCountWhatItSentItselfAsSentBefore) {
    introduce(WithDeviation, thisYear(12, 31), 15);
    CardDriver dispatch = issue(102, "120.001", {{"KALEM", 8}});
    dispatch.change().clickCell("DBGDetail", 0, "QUANTITY").type("9\t");
    check(dispatch, "");
    dispatch.clickCell("DBGDetail", 0, "QUANTITY").type("16\t");
    check(dispatch, overQuantity);
    answer(Yes).to("Vazgeçmek");
    dispatch.cancel();
}

TEST_F(DeviationApproval, ARefusedStoredLineIsDeletedWhenAskedAndADispatchedOneIsNotChecked) {
    introduce(NotApproved);
    CardDriver dispatch = typing(3);
    auto& document = dispatch.as<TfrmFISPARAMIKTARCLASS>();
    dispatch.grid().navigate(GridView::NavigatorButton::Post);
    dispatch.clickCell("DBGDetail", 0, "QUANTITY").type("4\t");
    check(dispatch, notApproved, 1);
    EXPECT_THAT(dispatch.lines({"QUANTITY"}), ElementsAre("3")) << "the change is undone, the line kept";
    dispatch.clickCell("DBGDetail", 0, "QUANTITY").type("4\t");
    check(dispatch, notApproved, 2);
    EXPECT_EQ(document.tmpDetail.RecordCount(), 0);
    answer(Yes).to("Vazgeçmek");
    dispatch.cancel();

    CardDriver invoice = typing(3, 101);
    auto& links = invoice.as<TfrmFISPARAMIKTARCLASS>().tmpDeliveryTrans;
    links.Append();
    links["ROOTRECEIPTITEMNO"] = invoice.as<TfrmFISPARAMIKTARCLASS>().tmpDetail["ITEMNO"].value();
    links.Post();
    check(invoice, ""); // its dispatch was checked
    answer(Yes).to("Vazgeçmek");
    invoice.cancel();
}

TEST_F(DeviationApproval, ABatchOfAProductionOrderGoesOutOnlyAsTheOrderApproved) {
    const QDate today = ServerDate(); // a new document's date
    insert("PORDERS", {{"PORDERSID", 1},
                       {"PORDERSNO", "P-1"},
                       {"CHECKSTATUS", WithDeviation},
                       {"DEVIATIONDATE", QDateTime(today, {})},
                       {"DEVIATIONQUANTITY", 5}});
    insert("PORDERS", {{"PORDERSID", 2},
                       {"PORDERSNO", "P-2"},
                       {"CHECKSTATUS", WithDeviation},
                       {"DEVIATIONDATE", QDateTime(today.addDays(-1), {})}});
    const auto withBatch = [&](double pens, const QString& batch, const QString& refusal) {
        CardDriver dispatch = typing(pens);
        auto& document = dispatch.as<TfrmFISPARAMIKTARCLASS>();
        document.tmpStockLots.Append();
        document.tmpStockLots["ROOTRECEIPTITEMNO"] = document.tmpDetail["ITEMNO"].value();
        document.tmpStockLots["BATCHNO"] = batch;
        document.tmpStockLots.Post();
        check(dispatch, refusal);
        answer(Yes).to("Vazgeçmek");
        dispatch.cancel().command("Kapat");
    };
    withBatch(5, "P-1", "");
    withBatch(6, "P-1", "Bu Stoğun Üretim Siparişlerindeki Sapma Miktarını Geçiyorsunuz İşlem Yapamazsınız");
    withBatch(1, "P-2", "Bu Stoğun Üretim Siparişlerindeki Sapma Tarihini Geçmiş İşlem Yapamazsınız");
    withBatch(1, "YOK", ""); // no production order made it
}

} // namespace
} // namespace kavrel
