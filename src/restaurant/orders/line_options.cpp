// Option lines under a product line.
#include "restaurant/orders/line_options.h"

#include "core/session/session.h"
#include "platform/data/database.h"

namespace kavrel::restaurant {
namespace {

const QString optionList = R"(
    SELECT DESCRIPTION, PRICE FROM GLBSPECDEF
    WHERE COMPANYID = :CI AND ROOT = '4156' AND ROOTFIELD = 'OZELLIK'
      AND (GROUPCODE1 IS NULL OR GROUPCODE1 = '' OR GROUPCODE1 = :GROUPCODE) %1
    ORDER BY CASE WHEN ISNUMERIC(CODE) = 1 THEN CAST(CODE AS INT) ELSE 9999 END)";

} // namespace

std::vector<LineOption> optionsFor(const QString& stockNo, const QString& groupCode) {
    const auto& s = session();
    const QString prefix = stockNo.left(3) + '%';
    const bool named = db().scalar("SELECT COUNT(*) FROM GLBSPECDEF WHERE COMPANYID = :CI AND DESCRIPTION2 LIKE :P",
                                   s.CompanyId, prefix)
                           .toInt() > 0;
    const auto rows =
        db().select(optionList.arg(named ? "AND DESCRIPTION2 LIKE :P" : ""), s.CompanyId, groupCode, prefix);
    std::vector<LineOption> options;
    for (const auto& row : rows.rows)
        options.push_back({row[0].toString(), row[1].toDouble()});
    return options;
}

void addOptions(RestaurantOrder& order, int index, const std::vector<LineOption>& options) {
    if (options.empty())
        return;
    OrderLine* main = &order.lines().at(index);
    if (main->ilave > 0 && main->quantity > 1) {
        OrderLine added;
        added.stockId = main->stockId;
        added.stockName = main->stockName;
        added.description = main->description;
        added.price = main->price;
        added.groupCode = main->groupCode;
        added.employeeId = main->employeeId;
        RestaurantOrder::setQuantity(added, main->ilave);
        RestaurantOrder::setQuantity(*main, main->quantity - main->ilave);
        main->ilave = 0;
        order.appendLine(added);
        index = int(order.lines().size()) - 1;
        main = &order.lines().back();
    }
    const int mainIndex = main->isOption() ? -1 : index;
    for (const LineOption& option : options) {
        OrderLine line;
        line.description = "  > " + option.text;
        line.quantity = 1;
        line.price = line.total = option.price;
        if (mainIndex >= 0) {
            order.appendOption(mainIndex, line);
        } else {
            // An option touched as the current line: the new one joins the same main line.
            const OrderLine& current = order.lines().at(index);
            line.siraNo = line.dsgnId = current.siraNo;
            line.operId1 = current.operId1;
            order.lines().push_back(line);
            order.post(order.lines().back());
        }
    }
}

} // namespace kavrel::restaurant
