#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

/// The order being taken at a table, held in memory until it is saved.
namespace kavrel::restaurant {

struct OrderLine {
    int itemNo = 0; ///< given once when the line is posted, and kept while the order is open
    int siraNo = 0; ///< display group: a main line and its option lines share it
    int dsgnId = 0; ///< 0 for a main line; for an option line the display group of its main line
    int stockId = 0;
    QString stockName, description, description2, groupCode, employeeName;
    double quantity = 0, price = 0, total = 0;
    double oldQty = 0; ///< the quantity as last saved
    double ilave = 0;  ///< units added since the last save
    int unitId = 0, gradeId = 0, depotId = 0, employeeId = 0, operId1 = 0, glbAlertId = 0;
    double dQuantity = 0;
    bool ikram = false; ///< a treat, free of charge

    bool isOption() const { return dsgnId > 0; }
};

struct OrderHeader {
    int siparisId = 0; ///< the saved order's RECEIPTID; 0 until the first save
    int actId = 0;     ///< the table's account
    int employeeId = 0;
    int deliveryAddressId = 0;
    QString description, description1, description2, transCode;
    QDateTime transDate = QDateTime::currentDateTime();
    double discount1 = 0, discountTotal1 = 0;
    bool reserve = false;
};

class RestaurantOrder {
public:
    OrderHeader header;
    QStringList OkutulanBarkod; ///< codes of the scale's sale files read into the order, deleted when it is saved

    const std::vector<OrderLine>& lines() const { return items; }
    std::vector<OrderLine>& lines() { return items; }

    /// Appends a main line in a display group of its own.
    OrderLine& appendLine(const OrderLine& line);
    /// Appends an option line after the main line at `mainIndex`, in that line's display group.
    OrderLine& appendOption(int mainIndex, const OrderLine& option);
    /// Gives a line without a number the next one, and an empty option link 0.
    void post(OrderLine& line);
    /// Sets the quantity or the price, keeping the total their product.
    static void setQuantity(OrderLine& line, double quantity);
    static void setPrice(OrderLine& line, double price);

    /// The lines as the order grid shows them: by display group, each main line before its options.
    std::vector<const OrderLine*> displayOrder() const;

    /// Forgets everything: a new table, a loaded order or the new-order button.
    void clear();

    int lastItemNo() const { return tmpItemNo; }
    void setLastItemNo(int itemNo) { tmpItemNo = itemNo; }
    int lastGroup() const { return satirSiraNo; }
    void setLastGroup(int group) { satirSiraNo = group; }

private:
    std::vector<OrderLine> items;
    int tmpItemNo = 0;   ///< the highest line number given so far
    int satirSiraNo = 0; ///< the display group of the last main line
};

} // namespace kavrel::restaurant
