#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QString>

namespace kavrel {

class Item;
class Form;
class TupQuery;

/// The two tabs of the stock status window that analyse the stock: its movements by year, month and kind as a cross
/// table with a chart, whose layout all users share, and its purchase prices with their moving averages. Both are
/// read again each time they are shown.
class StatusAnalyses {
public:
    using AddTab =
        std::function<void(const QString& caption, const std::vector<TupQuery*>& queries, const Item& content)>;

    StatusAnalyses(Form& window, const AddTab& addTab);
    ~StatusAnalyses();

    const std::set<TupQuery*>& readOnEachShowing() const;
    void afterReading(TupQuery& query);
    /// Keeps the cross table's layout for everybody, once it has been shown.
    void saveLayout();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

} // namespace kavrel
