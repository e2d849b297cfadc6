#include "stock/library/stock_facts.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/session/session.h"
#include "platform/ui/forms/forms.h"

namespace kavrel {
namespace {

TupQuery& companyRows(const QString& table, const QString& keyField, const Value& key, const QString& fields = "*") {
    return GetDynamicQuery(
               QString("SELECT %1 FROM %2 WHERE COMPANYID = :COMPANYID AND %3 = :VALUE").arg(fields, table, keyField))
        .open(session().CompanyId, key);
}

} // namespace

TupQuery& StokBilgi(int StockId) { return companyRows("STOCK", "STOCKID", StockId); }

TupQuery& StokBilgi(const QString& Data, const QString& FieldName, const QString& Fields) {
    return companyRows("STOCK", checkedName(FieldName), Data, Fields);
}

TupQuery& GetStokBilgi(int StockId) { return companyRows("VE_STOCK", "STOCKID", StockId); }

TupQuery& GetLotBilgi(int StockLotsId) { return companyRows("STOCKLOTS", "STOCKLOTSID", StockLotsId); }

TupQuery& GetLotNoBilgi(const QString& LotNo) { return companyRows("STOCKLOTS", "LOTNO", LotNo); }

TupQuery& orderBlockages(int receiptId) {
    return GetDynamicQuery("SELECT * FROM STOCKBLOCKAGE "
                           "WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID")
        .open(session().CompanyId, session().CPeriodId, receiptId);
}

int GetStokStoreId(int StockId) {
    return companyRows("STOCK", "STOCKID", StockId, "STOREHOUSEID")["STOREHOUSEID"].AsInteger();
}

int GetStokIdByBarcode(const QString& BarkodNo) {
    const Value stock = db().scalar(R"(
        SELECT COALESCE((SELECT TOP 1 S.STOCKID FROM STOCKBARCODES B
                         JOIN STOCK S ON S.COMPANYID = B.COMPANYID AND S.STOCKID = B.STOCKID
                         WHERE B.COMPANYID = :COMPANYID AND B.BARCODE = :CODE),
                        (SELECT TOP 1 STOCKID FROM STOCK WHERE COMPANYID = :COMPANYID AND STOCKNO = :CODE)))",
                                    session().CompanyId, BarkodNo);
    return stock.toInt();
}

double GetBaslikMiktar(int PProtreeId, int ItemId) {
    const Value quantity = db().scalar(R"(
        SELECT P.QUANTITY FROM PPROTREEOPEN I
        JOIN PPROTREEOPEN P ON P.COMPANYID = I.COMPANYID AND P.PPROTREEID = I.PPROTREEID AND P.ITEMID = I.PARENTID
        WHERE I.COMPANYID = :COMPANYID AND I.PPROTREEID = :PPROTREEID AND I.ITEMID = :ITEMID)",
                                       session().CompanyId, PProtreeId, ItemId);
    return quantity.toDouble() > 0 ? quantity.toDouble() : 1;
}

double GetNm(int StockId) {
    // The table is made when the first technical parameter is defined.
    if (!tableHasColumn("STOCKTECPARAM", "NM"))
        return 0;
    return db().scalar("SELECT NM FROM STOCKTECPARAM WHERE STOCKID = :STOCKID", StockId).toDouble() * 100;
}

int GetDepartmanVat(int PosDepartman) {
    // The company's own department goes before another company's of the same number.
    const Value vat = db().scalar(R"(
        SELECT TOP 1 VAT FROM STOCKDEPARTMAN WHERE POSDEPARTMAN = :POSDEPARTMAN
        ORDER BY CASE WHEN COMPANYID = :COMPANYID THEN 0 ELSE 1 END)",
                                  PosDepartman, session().CompanyId);
    return vat.toInt();
}

int GetStockPackageId(int VStokId, int VActId) {
    const Value agreed = db().scalar(R"(
        SELECT TOP 1 STOCKPACKAGEID FROM STOCKPACKAGES WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND ACTID = :ACTID
        ORDER BY STOCKPACKAGEID)",
                                     session().CompanyId, VStokId, VActId);
    return agreed.isNull() ? StokBilgi(VStokId)["STOCKPACKAGEID"].AsInteger() : agreed.toInt();
}

PackageQuantity GetStockPackageQty(int VStokId, int VPaketTipi, int VActId) {
    const TupQuery package(R"(
        SELECT TOP 1 QUANTITY, QTYSELECT FROM STOCKPACKAGES
        WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND STOCKPACKAGEID = :PACKAGE AND ACTID IN (:ACTID, 0)
        ORDER BY ACTID DESC)",
                           session().CompanyId, VStokId, VPaketTipi, VActId);
    if (!package.IsEmpty())
        return {package["QUANTITY"].AsFloat(), package["QTYSELECT"].AsString()};
    const TupQuery& stock = StokBilgi(VStokId);
    const bool isOwnPackage = stock["STOCKPACKAGEID"].AsInteger() == VPaketTipi;
    return {isOwnPackage ? stock["PACKAGEQUANTITY"].AsFloat() : 0, stock["QTYSELECT"].AsString()};
}

void ResimAc(int StockId, const QString& GrupKod) {
    const Owned<> window = makeForm("TfrmResimZoom");
    auto& pictures = window->get<TupQuery>("qryStockPicture");
    pictures.ParamByName("QCI") = session().CompanyId;
    pictures.ParamByName("QSI") = StockId;
    pictures.Requery();
    if (!GrupKod.isEmpty())
        pictures.Locate("GROUPCODE", GrupKod);
    window->ShowModal();
}

} // namespace kavrel
