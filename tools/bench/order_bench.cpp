#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/orders/order_status.h"
#include "platform/ui/screen.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

#include <QElapsedTimer>

namespace kavrel::bench {
namespace {

struct Firm : TradingTest {
    void TestBody() override {}
};

std::vector<firm::Row> orderLines(int count) {
    return std::vector<firm::Row>(count, {{"ACTIONCODE", "STOCK"},
                                          {"STOCKID", firm::Pen},
                                          {"QUANTITY", 2},
                                          {"PRICE", 10},
                                          {"CURRPRICE", 10},
                                          {"VAT", 20},
                                          {"STATUS", 2},
                                          {"DQUANTITY", 0},
                                          {"DELIVERYDATE", ServerDate()}});
}

/// "Sipariş Seç" on an invoice, all lines of an order of 1,000 ticked, through the real screens.
const Benchmark takeOver{
    "orders.take_over", [] {
        Firm firm;
        const StoredDocument order(103, {{"ACTID", firm::Customer}, {"DELIVERYDATE", ServerDate()}}, orderLines(1000));
        CardDriver invoice = draft(101, "120.001", {});
        QElapsedTimer clock;
        double opened = 0, taken = 0;
        firm.whenShown("TfrmOrderSelection", [&](Screen picker) {
            opened = clock.nsecsElapsed() / 1e6;
            picker.chooseFromMenu("dbgSecilen", "miTumunuSec");
            clock.restart();
            picker.click("BtnTamam");
        });
        clock.start();
        invoice.chooseFromMenu("DBGDetail", "miSiparis");
        taken = clock.nsecsElapsed() / 1e6;
        report("orders.take_over.picker_1000_lines", opened, "ms");
        report("orders.take_over.take_1000_lines", taken, "ms");
        report("orders.take_over.lines_taken", invoice.form().get<DataSet>("tmpDetail").rowCount(), "lines");
    }};

/// The status window of a customer's orders, 100 of 1,000 lines each.
const Benchmark statusWindow{
    "orders.status", [] {
        Firm firm;
        const StoredDocument order(103, {{"ACTID", firm::Customer}, {"DELIVERYDATE", ServerDate()}}, orderLines(1000));
        for (int copy = 1; copy < 100; ++copy) {
            const int id = order.id() + copy;
            db().execute("INSERT INTO ORDERS (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSTYPE, TRANSDATE, ACTID,"
                         " STATUS) SELECT COMPANYID, CPERIODID, :NEW, :NUMBER, TRANSTYPE, TRANSDATE, ACTID, STATUS"
                         " FROM ORDERS WHERE RECEIPTID = :ID",
                         id, QString("B%1").arg(id), order.id());
            db().execute("INSERT INTO ORDERSITEM (COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ACTIONCODE, STOCKID,"
                         " QUANTITY, STATUS) SELECT COMPANYID, CPERIODID, :NEW, ITEMNO, ACTIONCODE, STOCKID, QUANTITY,"
                         " STATUS FROM ORDERSITEM WHERE RECEIPTID = :ID",
                         id, order.id());
        }
        // The users' server gathers statistics after large changes by itself; this one runs without its vacuum.
        DirectStatement(db().address(), "SELECT 1").command(R"sql(ANALYZE dbo."ORDERS", dbo."ORDERSITEM")sql");
        Component owner;
        QElapsedTimer clock;
        double shown = 0;
        int listed = 0;
        firm.whenShown("TfrmSiparisDurum", [&](Screen window) {
            shown = clock.nsecsElapsed() / 1e6;
            listed = window.as<Form>().get<DataSet>("qrySiparisler").rowCount();
            window.close();
        });
        clock.start();
        showOrderStatus(owner, "", firm::Customer, 0, 0);
        report("orders.status.open_100000_lines", shown, "ms");
        report("orders.status.lines_listed", listed, "lines");
    }};

} // namespace
} // namespace kavrel::bench
