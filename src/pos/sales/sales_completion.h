#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace kavrel::pos {

/// What the files leave out, filled in after a reading run over the company's receipts of the range: the stocks of
/// the barcodes, the current accounts of the customer codes, the VAT rates of the departments, the quantities and
/// prices of box barcodes in the stock's base unit (only for the receipts staged after `lastReceiptBefore`, so that
/// no line is converted twice), and each receipt's VAT. `log` hears of the steps.
void completeStagedSales(QDate from, QDate to, int lastReceiptBefore,
                         const std::function<void(const QString&)>& log = {});

/// The points file of INTER registers, "TOPPUAN.DAT" in the folder: each line a customer number, a total and points.
/// Gives each customer its points; answers the lines read (customer, total, points), none when there is no file.
struct PointsLine {
    QString customer;
    double total = 0;
    int points = 0;
};
std::vector<PointsLine> readPointsFile(const QString& folder);

} // namespace kavrel::pos
