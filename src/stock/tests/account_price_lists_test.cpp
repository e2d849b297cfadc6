#include "stock/tests/stock_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using AccountPriceLists = StockScreens;

TEST_F(AccountPriceLists, EveryLineCarriesTheAccountStatusAndValidityOfItsHeaderAsSaved) {
    insert("ACT", {{"ACTID", 7}, {"ACTNO", "320.01"}, {"ACTNAME", "Ada Ltd"}, {"STATUS", 2}});
    for (const auto& [name, code, table, line] :
         {std::tuple{"frmActStockPrice", 347, "ACTSTOCKPRICEITEM",
                     CardDriver::Entries{{"STOCKNO", "KALEM"}, {"CURRPRICE", "8,5"}}},
          {"frmActStockDiscount", 348, "ACTSTOCKDISCOUNTITEM",
           CardDriver::Entries{{"STOCKNO", "KALEM"}, {"DISCOUNT1", "5"}}}}) {
        SCOPED_TRACE(name);
        auto list = openCard(name, code);
        list.add().enter({{"ACTNO", "320.01"}, {"BEGINDATE", "01.02.2026"}, {"FINISHDATE", "28.02.2026"}});
        list.addLine(line);
        list.enter({{"FINISHDATE", "31.03.2026"}});
        list.screenshot(QString(name).mid(3).toLower());
        list.save();
        EXPECT_THAT(rows(QString("SELECT ACTID, STATUS, CONVERT(VARCHAR(10), BEGINDATE, 104), CONVERT(VARCHAR(10), "
                                 "FINISHDATE, 104) FROM %1")
                             .arg(table)),
                    ElementsAre("7|2|01.02.2026|31.03.2026"));
        list.change().enter({{"FINISHDATE", "15.03.2026"}}).save();
        EXPECT_THAT(rows(QString("SELECT CONVERT(VARCHAR(10), FINISHDATE, 104) FROM %1").arg(table)),
                    ElementsAre("15.03.2026"))
            << "a line left as it was follows its header too";
        list.close();
    }
}

} // namespace
} // namespace kavrel
