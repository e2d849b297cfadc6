#include "pos/files/product_rows.h"

#include "core/messages/dialogs.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "pos/library/pos_library.h"

namespace kavrel::pos {

const QString productFileClosing =
    " AND (ISNULL(B.BARCODE, '') <> '' AND  ( (CASE WHEN ISNULL(FG.CURRPRICE , 0) > 0 THEN  FG.CURRPRICE  ELSE "
    "ISNULL(C.PRICE,0) END)>0 OR B.BARCODETYPE = 3))  ORDER BY 3";

std::vector<ProductRow> productRows(const QString& kind, int branchId, int priceTypeId, const QString& closing) {
    if (priceTypeId == 0)
        priceTypeId = GetDefaultFiyatTipi();
    if (priceTypeId == 0) {
        MsgUyar("Stok Yönetimde > Ayarlar > Pos Ayarlarında Satış Fiyat tipini seçiniz");
        return {};
    }
    const sql::Result found = db().select(productListSql(kind, branchId, priceTypeId, closing));
    const auto at = [&](const char* name) { return found.indexOf(name); };
    const int stockId = at("STOCKID"), barcode = at("BARCODE"), weighed = at("POSTARTILI"), status = at("STATUS"),
              editDate = at("EDITDATE"), barcodeType = at("BARCODETYPE"), itemNo = at("ITEMNO"),
              storehouse = at("STOREHOUSEID"), vat = at("VATSALES"), price = at("PRICE"),
              typeName = at("STOCKTYPENAME"), stockNo = at("STOCKNO"), stockName = at("STOCKNAME"),
              unit = at("UNITNAME"), department = at("POSDEPARTMAN"), plu = at("POSPLU"), spec = at("SPECCODE4"),
              group = at("GROUPCODE");
    std::vector<ProductRow> rows;
    rows.reserve(found.rows.size());
    for (const Values& row : found.rows)
        rows.push_back({.stockId = row[stockId].toInt(),
                        .barcode = row[barcode].toString(),
                        .weighed = row[weighed].toString(),
                        .status = row[status].toInt(),
                        .editDate = row[editDate].toDateTime(),
                        .barcodeType = row[barcodeType].toInt(),
                        .itemNo = row[itemNo].toInt(),
                        .storehouseId = row[storehouse].toInt(),
                        .vat = row[vat].toDouble(),
                        .price = row[price].toDouble(),
                        .stockTypeName = row[typeName].toString(),
                        .stockNo = row[stockNo].toString(),
                        .stockName = row[stockName].toString(),
                        .unitName = row[unit].toString(),
                        .department = row[department].toInt(),
                        .plu = row[plu].toInt(),
                        .specCode4 = row[spec].toString(),
                        .groupCode = row[group].toString()});
    return rows;
}

std::vector<ProductRow> productRowsOf(DataSet& list) {
    std::vector<ProductRow> rows;
    rows.reserve(list.RecordCount());
    Field &stockId = list["STOCKID"], &barcode = list["BARCODE"], &barcodeType = list["BARCODETYPE"],
          &vat = list["VATSALES"], &price = list["PRICE"], &stockNo = list["STOCKNO"], &stockName = list["STOCKNAME"],
          &department = list["POSDEPARTMAN"], &plu = list["POSPLU"];
    list.forEach([&] {
        rows.push_back({.stockId = stockId.AsInteger(),
                        .barcode = barcode.AsString(),
                        .barcodeType = barcodeType.AsInteger(),
                        .vat = vat.AsFloat(),
                        .price = price.AsFloat(),
                        .stockNo = stockNo.AsString(),
                        .stockName = stockName.AsString(),
                        .department = department.AsInteger(),
                        .plu = plu.AsInteger()});
    });
    return rows;
}

} // namespace kavrel::pos
