#include "core/session/session.h"
#include "platform/data/database.h"
#include "restaurant/orders/order_saving.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"

#include <algorithm>

namespace kavrel::bench {
namespace {

struct Restaurant : CompanyTest {
    void TestBody() override {}

    /// 120 tables in six groups, 80 of them with an open order of 12 lines, and 50 products.
    Restaurant() {
        db().run(R"(
            WITH D AS (SELECT N FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) V (N))
            SELECT 1 + A.N + 10 * B.N + 100 * C.N AS N INTO #N FROM D A, D B, D C
            INSERT INTO ACT (COMPANYID, ACTID, ACTNO, ACTNAME, GROUPCODE, SPECCODE4)
            SELECT 11, 1000 + N, 'M' + CAST(N AS NVARCHAR(10)), 'M' + CAST(N AS NVARCHAR(10)),
                   'G' + CAST(N % 6 AS NVARCHAR(10)), 'MASA' FROM #N WHERE N <= 120
            INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE)
            SELECT 11, 'VE_ACT', 'GROUPCODE', N, 'G' + CAST(N - 1 AS NVARCHAR(10)) FROM #N WHERE N <= 6
            INSERT INTO STOCK (COMPANYID, STOCKID, STOCKNO, STOCKNAME, GROUPCODE, SPECCODE4, STATUS, VATSALES)
            SELECT 11, N, 'U' + CAST(N AS NVARCHAR(10)), N'Ürün ' + CAST(N AS NVARCHAR(10)), 'IZGARA', N'ADİSYON', 2, 10
            FROM #N WHERE N <= 50
            )");
        insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENAME", "Ayşe"}});
        session().EmployeeId = 7;
        for (int table = 1; table <= 80; ++table) {
            auto order = orderOf(1000 + table, 12);
            restaurant::saveOrder(order, 7);
        }
    }

    static restaurant::RestaurantOrder orderOf(int actId, int lines) {
        restaurant::RestaurantOrder order;
        order.header.actId = actId;
        for (int n = 1; n <= lines; ++n) {
            restaurant::OrderLine line;
            line.stockId = n;
            line.employeeId = 7;
            restaurant::RestaurantOrder::setPrice(line, 10 + n);
            restaurant::RestaurantOrder::setQuantity(line, 1 + n % 3);
            order.appendLine(line);
        }
        return order;
    }
};

const Benchmark restaurantTouch{"restaurant.table_touch", [] {
                                    Restaurant restaurant;
                                    Screen map = restaurant.open("TfrmRestSiparis");
                                    // A touch on an occupied table loads its order onto the order page; the way
                                    // back redraws the whole map.
                                    std::vector<double> opening, back;
                                    for (int run = 0; run < 9; ++run) {
                                        opening.push_back(millisecondsOf([&] { map.click("XpnlACT1040"); }));
                                        back.push_back(millisecondsOf([&] { map.click("btnMasalar"); }));
                                    }
                                    for (auto* times : {&opening, &back})
                                        std::sort(times->begin(), times->end());
                                    report("restaurant.table_touch_open_order", opening[4], "ms");
                                    report("restaurant.table_touch_back_to_map", back[4], "ms");
                                }};

const Benchmark restaurantSave{"restaurant.save_order", [] {
                                   Restaurant restaurant;
                                   int table = 80;
                                   restaurant::RestaurantOrder order;
                                   report("restaurant.save_order_30_lines",
                                          medianMilliseconds(
                                              9, [&] { restaurant::saveOrder(order, 7); },
                                              [&] { order = Restaurant::orderOf(1000 + ++table, 30); }),
                                          "ms");
                               }};

} // namespace
} // namespace kavrel::bench
