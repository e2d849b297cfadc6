#pragma once

#include "platform/data/query.h"

/// Reads of the current company's stocks and lots. A query that is answered is empty when there is no such record,
/// and good until the same routine is called again: `GetStokBilgi(id)["FOLLOWLOT"].AsBoolean()`.
namespace kavrel {

/// The row of STOCK.
TupQuery& StokBilgi(int StockId);
/// The `Fields` ("A, B") of the stocks whose column `FieldName` holds `Data`.
TupQuery& StokBilgi(const QString& Data, const QString& FieldName, const QString& Fields);
/// The row of VE_STOCK, which also has the names of what the card refers to.
TupQuery& GetStokBilgi(int StockId);
/// The row of STOCKLOTS.
TupQuery& GetLotBilgi(int StockLotsId);
TupQuery& GetLotNoBilgi(const QString& LotNo);
/// The STOCKBLOCKAGE rows of an order of this period.
TupQuery& orderBlockages(int receiptId);

int GetStokStoreId(int StockId);
/// By barcode, else by stock number; 0 when neither is known.
int GetStokIdByBarcode(const QString& BarkodNo);
/// The quantity of the node above an item of a production tree; 1 when there is none.
double GetBaslikMiktar(int PProtreeId, int ItemId);
/// The technical parameter NM, times 100; 0 where the company has defined none.
double GetNm(int StockId);
int GetDepartmanVat(int PosDepartman);

/// The package type agreed with the account, else the card's.
int GetStockPackageId(int VStokId, int VActId);
struct PackageQuantity {
    double quantity = 0;
    QString QTYSELECT; ///< the unit that it is given in: "1", "2" or "3"
};
/// The account's own, else the general one, else the card's.
PackageQuantity GetStockPackageQty(int VStokId, int VPaketTipi, int VActId);

/// Shows the stock's pictures, starting at the first of that group.
void ResimAc(int StockId, const QString& GrupKod = {});

} // namespace kavrel
