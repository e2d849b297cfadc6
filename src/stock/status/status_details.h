#pragma once

#include <functional>
#include <set>
#include <vector>

#include <QString>

namespace kavrel {

class DataSet;
class Item;
class Form;
class TupQuery;

/// The tabs of the stock status window that list a stock's lots, shelves, serials, variant balances, reservations,
/// blocked order lines and open documents, with the two commands that change data: "Lot Blokaj" and
/// "Rezervasyon Kaldır". Their queries take `STOCKID` when their tab is first shown.
class StatusDetails {
public:
    using AddTab =
        std::function<void(const QString& caption, const std::vector<TupQuery*>& queries, const Item& content)>;

    StatusDetails(Form& window, const AddTab& addTab);
    ~StatusDetails();

    /// Shows the tabs that suit the stock, when the user may see them at all.
    void showStock(int stockId, const DataSet& stock, bool mayView);
    /// Queries that are read again each time their tab is shown.
    const std::set<TupQuery*>& readOnEachShowing() const;
    /// The query has been read for the stock on its tab.
    void afterReading(TupQuery& query);

    void blockLotOfRow();
    void removeReservation();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

} // namespace kavrel
