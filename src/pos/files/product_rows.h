#pragma once

#include "platform/sql/connection.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace kavrel {
class DataSet;
}

namespace kavrel::pos {

/// A row of the product list: one barcode of a stock.
struct ProductRow {
    int stockId = 0;
    QString barcode;
    QString weighed; ///< "E" for a weighed unit, else "H"
    int status = 0;
    QDateTime editDate;
    int barcodeType = 0;
    int itemNo = 0;
    int storehouseId = 0;
    double vat = 0;
    double price = 0;
    QString stockTypeName;
    QString stockNo;
    QString stockName;
    QString unitName;
    int department = 0;
    int plu = 0;
    QString specCode4;
    QString groupCode;
};

/// The product list of a branch at a price type, with the closing conditions of the caller; empty, after a
/// warning, when no price type is set anywhere.
std::vector<ProductRow> productRows(const QString& kind, int branchId, int priceTypeId, const QString& closing);
/// The rows of a product list that a screen opened with `GetUrunList`, in the order shown.
std::vector<ProductRow> productRowsOf(DataSet& list);
/// The closing of the lists that product files are written from: rows with a barcode and a price, or of type 3.
extern const QString productFileClosing;

} // namespace kavrel::pos
